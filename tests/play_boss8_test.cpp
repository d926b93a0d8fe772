// The sand leaper's arena through the real binary: a scripted fight that beats
// the boss, the arrival point, and the beaten arena whose door leads back to
// the desert.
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
using fight_run::audible;

// The fight as a player sees it: the arena from `save` with the replay
// tests/fixtures/replays/fight_boss8.txt, for `frames` frames.
FightRun fight(const std::string& save, int frames) {
  return fight_run::fight("room_boss8", "fight_boss8.txt", save, frames);
}

TEST(PlayBoss8, TheSandLeaperIsBeatenByAScriptedFightInItsArena) {
  // From the save the journey gives here (three weapons, level 3): the player
  // holds fire from by the door at ME-1's own damage, turns to face each
  // landing and keeps clear of the balls and stones, through two spins, some
  // 49 seconds, unhit.
  const FightRun run =
      fight("wepp1=1\nwepp2=1\nwepp3=1\nplayer_hp=3\nexp=170\nexp_max=1012.5\n", 3500);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save d4esdi=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 110u);  // 110 hit points, 1 a bullet
  // It curled up twice and fired its stones before the end.
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss8_s2").size(), 2u);
  EXPECT_FALSE(frames_of(run.log, "sound sfx_boss4_swing").empty());
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_die").empty());
  EXPECT_EQ(run.state["room"], "room_boss8");
  EXPECT_EQ(run.state["save"]["d4esdi"], 1);
  EXPECT_EQ(count_kind(run.state, "O_boss8_die"), 2);
  for (const char* gone : {"o_boss8_pa0", "o_boss8_pa1", "o_boss8_ball", "o_se_fier_2"})
    EXPECT_EQ(count_kind(run.state, gone), 0) << gone;
  EXPECT_FALSE(audible(run.state, "sound_boss8"));
  EXPECT_FALSE(audible(run.state, "sound_desert"));
  // The announcement is over: the controls are the player's again.
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBoss8, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss8", "", 104, 198}, {"room_boss8", "d4esdi=1\n", 104, 198}});
}

TEST(PlayBoss8, TheBeatenArenaShowsTheRemainsAndItsDoorLeadsBackToTheDesert) {
  const char* save = "samak_ani=1\nd4esdi=1\n";
  // Before the door: the remains lie where the leaper stood, and no boss.
  const nlohmann::json arena = room_walk::run_replay("room_boss8", save, 40);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss8");
  EXPECT_EQ(count_kind(arena, "O_boss8_die"), 1);
  for (const char* none : {"o_boss8_sys", "o_boss8_pa0", "o_se_fier_2", "stone_fi_boss"})
    EXPECT_EQ(count_kind(arena, none), 0) << none;
  EXPECT_FALSE(audible(arena, "sound_boss8"));
  // Walked to the door and pressed: the desert, at its landing on the mesa.
  room_walk::expect_room_runs({{"room_boss8", save, 90, "room_samak", 664, 246, {{"d4esdi", 1}}}});
}

}  // namespace
