// The burrowing boulder through the real binary in its shipped arena: a
// scripted fight that beats it, and the beaten arena with its way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fight_run.hpp"
#include "room_walk.hpp"

namespace {

namespace fs = std::filesystem;

using fight_run::count;
using fight_run::first;

// The event log of a headless run of room_boss3 from `save` with the replay
// fight_boss3.txt, one line per entry.
std::vector<std::string> fight_log(const std::string& save, int frames) {
  return fight_run::fight("room_boss3", "fight_boss3.txt", save, frames).log;
}

TEST(PlayBoss3, ThePlayerArrivesOnTheArenaFloorBeforeAndAfterTheFight) {
  room_walk::expect_start_points({
      {"room_boss3", "", 104, 182},
      {"room_boss3", "j3esdi=1\n", 104, 182},
  });
}

TEST(PlayBoss3, TheBurrowingBoulderIsBeatenByAScriptedFight) {
  // From the save the journey gives here (two weapons, level 2): the player
  // fires at the standing form at ME-1's own damage, steps aside from each
  // warning and keeps clear of the rolling form, some 59 seconds, unhit.
  const auto log = fight_log("wepp1=1\nwepp2=1\nplayer_hp=2\nexp=30\nexp_max=450\n", 3700);
  const long beaten = first(log, "save j3esdi=1");
  ASSERT_GT(beaten, 0);
  EXPECT_LT(beaten, 90 * 60);
  EXPECT_EQ(count(log, "save j3esdi=1"), 1);
  EXPECT_EQ(first(log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(count(log, "sound sfx_boss_hurt"), 70);  // 70 hit points, 1 a shot
  EXPECT_EQ(count(log, "sound sfx_player_hurt"), 0);
  EXPECT_EQ(count(log, "sound sfx_player_die"), 0);
  EXPECT_EQ(count(log, "room room_boss3"), 1);
}

TEST(PlayBoss3, TheBeatenArenaHoldsTheRemainsAndItsDoorLeadsBackToTheJungle) {
  // Before the player reaches the door: the beaten scene, with no fight.
  const nlohmann::json state = room_walk::run_replay("room_boss3", "j3esdi=1\n", 20);
  ASSERT_FALSE(state.is_null());
  std::vector<std::string> kinds;
  for (const auto& e : state["entities"]) kinds.push_back(e["kind"]);
  auto has = [&](const char* k) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); };
  EXPECT_TRUE(has("O_boss3_die"));
  EXPECT_FALSE(has("O_boss3_sys"));
  EXPECT_FALSE(has("O_boss3_b1"));
  for (const auto& sound : state["sounds"]) EXPECT_NE(sound["name"], "sound_boss3");

  // Where the jungle puts the player is the jungle's own affair.
  EXPECT_EQ(room_walk::run_replay("room_boss3", "j3esdi=1\n", 120)["room"], "room_jungle");
}

}  // namespace
