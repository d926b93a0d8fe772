// The twin flyers' arena through the real binary: a scripted fight that beats
// the boss, and the empty arena whose door leads back into the desert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fight_run.hpp"
#include "room_walk.hpp"

namespace {

namespace fs = std::filesystem;

using fight_run::count_kind;
using fight_run::FightRun;
using fight_run::frames_of;

// The fight as a player sees it: the arena from `save` with the replay
// tests/fixtures/replays/fight_boss7.txt, for `frames` frames.
FightRun fight(const std::string& save, int frames) {
  return fight_run::fight("room_boss7", "fight_boss7.txt", save, frames);
}

TEST(PlayBoss7, TheTwinFlyersAreBeatenByAScriptedFightInTheirArena) {
  // From the save the journey gives here (three weapons, level 3): land mines,
  // ME-1 bullets and the spread at their own damage, switched as the flyers
  // come, in under 40 seconds, through the second phase and its fire.
  const FightRun run =
      fight("wepp1=1\nwepp2=1\nwepp3=1\nplayer_hp=3\nexp=100\nexp_max=1012.5\n", 2700);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save d3esdi=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_LT(beaten[0], 2400);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  // 70 hit points: mines of 2, bullets of 1 and spread pellets of 0.5.
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 64u);
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss7_s1").size(), 1u);     // the second phase
  EXPECT_FALSE(frames_of(run.log, "sound sfx_boss6_fire").empty());   // and its fire
  EXPECT_EQ(frames_of(run.log, "sound sfx_player_hurt").size(), 2u);  // of the four it survives
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_die").empty());
  EXPECT_EQ(run.state["room"], "room_boss7");
  EXPECT_EQ(run.state["save"]["d3esdi"], 1);
  EXPECT_EQ(count_kind(run.state, "o_boss7_body") + count_kind(run.state, "o_boss7_body0"), 0);
  EXPECT_EQ(count_kind(run.state, "boss7_fire_creater"), 0);
  // The announcement is over: the controls are the player's again.
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBoss7, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss7", "", 104, 198}, {"room_boss7", "d3esdi=1\n", 104, 198}});
}

TEST(PlayBoss7, TheBeatenArenaIsEmptyAndItsDoorLeadsBackToTheDesert) {
  const char* save = "d3esdi=1\nsamak_ani=1\n";
  // Before the door: no boss, no bar, no boss music.
  const nlohmann::json arena = room_walk::run_replay("room_boss7", save, 40);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss7");
  for (const char* kind : {"o_boss7_sys", "o_boss7_body", "o_boss7_body0", "o_boss7_die"})
    EXPECT_EQ(count_kind(arena, kind), 0) << kind;
  for (const nlohmann::json& s : arena["sounds"]) EXPECT_NE(s["name"], "sound_boss7");
  // Walked to the door and pressed: the desert's landing.
  room_walk::expect_room_runs({{"room_boss7", save, 90, "room_samak", 664, 246, {{"d3esdi", 1}}}});
}

}  // namespace
