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

// The player fires all the way and steps aside each time the diver is called
// up at it; weapon 1 hand-tuned to 3 damage keeps the fight to some thirty
// seconds, and the shields to spare keep the brood from deciding it.
TEST(PlayBoss2, TheWaterDiverIsBeatenByAScriptedFightAndThePlayerLeavesByTheDoor) {
  const FightRun run = play_fight("wepp1=1\nplayer_hp=30\nwd1=3\n", "fight_boss2.txt", 2100);
  const long beaten = first(run.log, "save j2esdi=1");
  ASSERT_GT(beaten, 0);
  EXPECT_EQ(count(run.log, "save j2esdi=1"), 1);
  EXPECT_EQ(first(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(count(run.log, "sound sfx_boss_hurt"), 27);  // 27 hits of 3 for its 80
  EXPECT_EQ(count(run.log, "sound sfx_player_die"), 0);
  // Once the controls are back, out of the pool and through the door.
  EXPECT_GT(first(run.log, "room room_jungle"), beaten + 300);
  ASSERT_FALSE(run.state.is_null());
  EXPECT_EQ(run.state["room"], "room_jungle");
  EXPECT_EQ(run.state["save"]["j2esdi"], 1);
}

}  // namespace
