// The sand burrower's arena through the real binary: a scripted fight that
// beats the boss, the arrival point, and the beaten arena whose door leads back
// into the desert.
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
// tests/fixtures/replays/fight_boss5.txt, for `frames` frames.
FightRun fight(const std::string& save, int frames) {
  return fight_run::fight("room_boss5", "fight_boss5.txt", save, frames);
}

TEST(PlayBoss5, TheSandBurrowerIsBeatenByAScriptedFightInItsArena) {
  // From the save the journey gives here (three weapons, level 2): the player
  // climbs the west platforms to the top one and fires across the gap into
  // the weak point with the default ME-1 damage, keeping clear of the
  // turret's shots, and the fight ends in the first ambush.
  const FightRun run =
      fight("wepp1=1\nwepp2=1\nwepp3=1\nplayer_hp=2\nexp=370\nexp_max=450\n", 1200);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save d1esdi=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_LT(beaten[0], 1200 - 5 * 60);  // the announcement ran its course
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  // 60 hit points, 1 a bullet; the hurt sound rests ten frames between plays.
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 32u);
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_die").empty());
  EXPECT_EQ(run.state["room"], "room_boss5");
  EXPECT_EQ(run.state["save"]["d1esdi"], 1);
  // Nothing of the boss stays: no remains, bodies, legs or weak point.
  for (const char* kind : {"O_boss5_body", "O_boss5_body1", "O_boss5_leg0", "O_boss5_leg1",
                           "O_boss5_h", "O_boss5_tail", "o_boss5_bl"})
    EXPECT_EQ(count_kind(run.state, kind), 0) << kind;
  for (const nlohmann::json& s : run.state["sounds"]) EXPECT_NE(s["name"], "sound_boss5");
  // The announcement is over: the controls are the player's again.
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBoss5, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss5", "", 104, 198}, {"room_boss5", "d1esdi=1\n", 104, 198}});
}

TEST(PlayBoss5, TheBeatenArenaIsEmptyAndItsDoorLeadsBackToTheDesert) {
  const char* save = "d1esdi=1\nsamak_ani=1\n";
  const nlohmann::json arena = room_walk::run_replay("room_boss5", save, 40);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss5");
  for (const char* kind : {"O_boss5_sys", "O_boss5_body", "O_boss5_leg0", "O_boss5_h"})
    EXPECT_EQ(count_kind(arena, kind), 0) << kind;
  for (const nlohmann::json& s : arena["sounds"]) EXPECT_NE(s["name"], "sound_boss5");
  // Walked to the door and pressed: the desert's landing.
  room_walk::expect_room_runs({{"room_boss5", save, 90, "room_samak", 664, 246, {}}});
}

}  // namespace
