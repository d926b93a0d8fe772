// The water diver beaten in its shipped arena by a scripted fight through the
// real binary, and the way out afterwards.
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

namespace {

namespace fs = std::filesystem;

using fight_run::count;
using fight_run::first;
using fight_run::FightRun;

FightRun play_fight(const std::string& save, const std::string& replay, int frames) {
  return fight_run::fight("room_boss2", replay, save, frames);
}

// From the save the journey gives here (two weapons, level 1: two hits): the
// player fires all the way at ME-1's own damage and steps aside each time the
// diver is called up at it, some 46 seconds, taking one hit.
TEST(PlayBoss2, TheWaterDiverIsBeatenByAScriptedFightAndThePlayerLeavesByTheDoor) {
  const FightRun run = play_fight("wepp1=1\nwepp2=1\nexp=150\n", "fight_boss2.txt", 3400);
  const long beaten = first(run.log, "save j2esdi=1");
  ASSERT_GT(beaten, 0);
  EXPECT_EQ(count(run.log, "save j2esdi=1"), 1);
  EXPECT_EQ(first(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(count(run.log, "sound sfx_boss_hurt"), 80);  // 80 hit points, 1 a bullet
  EXPECT_EQ(count(run.log, "sound sfx_player_hurt"), 1);
  EXPECT_EQ(count(run.log, "sound sfx_player_die"), 0);
  // Once the controls are back, out of the pool and through the door.
  EXPECT_GT(first(run.log, "room room_jungle"), beaten + 300);
  ASSERT_FALSE(run.state.is_null());
  EXPECT_EQ(run.state["room"], "room_jungle");
  EXPECT_EQ(run.state["save"]["j2esdi"], 1);
}

}  // namespace
