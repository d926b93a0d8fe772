// The ice thrower's arena through the real binary: a scripted fight that
// dodges every ball with the player's real jump and beats the boss, the
// arrival point on the floor, and the beaten arena whose door leads back to
// the ice field.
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
// tests/fixtures/replays/fight_boss9.txt, for `frames` frames.
FightRun fight(const std::string& save, int frames) {
  return fight_run::fight("room_boss9", "fight_boss9.txt", save, frames);
}

TEST(PlayBoss9, TheIceThrowerIsBeatenByAScriptedFightThatDodgesEveryBall) {
  // From the save the journey gives here (three weapons, level 3): ME-1 at
  // its own damage ends the fight after four rounds of throws, some 57
  // seconds in; the announcement is over five seconds later.
  const FightRun run =
      fight("wepp1=1\nwepp2=1\nwepp3=1\nplayer_hp=3\nexp=430\nexp_max=1012.5\n", 3800);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save i1esdi=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 200u);   // 200 hit points, 1 a bullet
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss7_swing").size(), 48u);  // four full rounds of throws
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());    // all jumped over
  EXPECT_EQ(run.state["room"], "room_boss9");
  EXPECT_EQ(run.state["save"]["i1esdi"], 1);
  EXPECT_EQ(count_kind(run.state, "o_boss9_die"), 1);
  EXPECT_EQ(count_kind(run.state, "o_boss9_idle") + count_kind(run.state, "o_boss9_throw"), 0);
  EXPECT_EQ(count_kind(run.state, "o_boss9_stones"), 0);
  EXPECT_EQ(count_kind(run.state, "ballet4"), 1);
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBoss9, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss9", "", 88, 198}, {"room_boss9", "i1esdi=1\n", 88, 198}});
}

TEST(PlayBoss9, TheBeatenArenaShowsTheRemainsAndItsDoorLeadsBackToTheIceField) {
  const char* save = "i1esdi=1\nwepp4=1\n";
  // Before the door: the remains stand where the giant did, and no boss.
  const nlohmann::json arena = room_walk::run_replay("room_boss9", save, 40);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss9");
  EXPECT_EQ(count_kind(arena, "o_boss9_die"), 1);
  EXPECT_EQ(count_kind(arena, "o_boss9_sys"), 0);
  EXPECT_EQ(count_kind(arena, "o_boss9_idle"), 0);
  EXPECT_EQ(count_kind(arena, "stone_fi_boss"), 0);
  EXPECT_EQ(count_kind(arena, "ballet4"), 0);
  for (const nlohmann::json& s : arena["sounds"]) EXPECT_NE(s["name"], "sound_boss9");
  // Walked to the door and pressed: the ice field.
  const nlohmann::json out = room_walk::run_replay("room_boss9", save, 90);
  ASSERT_FALSE(out.is_null());
  EXPECT_EQ(out["room"], "room_ice");
}

}  // namespace
