// The sand worm's arena through the real binary: a scripted fight that beats
// the boss, the arrival point on the sand, and the beaten arena whose door
// leads back into the desert.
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

using fight_run::FightRun;
using fight_run::frames_of;

// The fight as a player sees it: the arena from `save` with the replay
// tests/fixtures/replays/fight_boss6.txt, for `frames` frames.
FightRun fight(const std::string& save, int frames) {
  return fight_run::fight("room_boss6", "fight_boss6.txt", save, frames);
}

// Entities of the dump whose kind starts with `prefix`.
int count_kinds(const nlohmann::json& state, const std::string& prefix) {
  const auto& es = state["entities"];
  return static_cast<int>(std::count_if(es.begin(), es.end(), [&](const nlohmann::json& e) {
    return e["kind"].get<std::string>().starts_with(prefix);
  }));
}

const nlohmann::json* find_kind(const nlohmann::json& state, const std::string& kind) {
  for (const nlohmann::json& e : state["entities"])
    if (e["kind"] == kind) return &e;
  return nullptr;
}

TEST(PlayBoss6, TheSandWormIsBeatenByAScriptedFightInItsArena) {
  // The default damage, weapons 1 to 3 owned and the first level's shield:
  // the ME-1 bullet alone wins from beside the breach, one hit at a time
  // while the tail stands in it, and the player steps back from every swoop;
  // then the ten seconds in which the pieces fly apart.
  const FightRun run = fight("wepp1=1\nwepp2=1\nwepp3=1\n", 5550);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save d2esdi=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_LT(beaten[0], 5000);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 120u);  // 120 hit points, 1 a bullet
  // The fire columns of the last 50 hit points rose, and the player kept clear
  // of them and of the worm.
  EXPECT_FALSE(frames_of(run.log, "sound sfx_boss6_fire").empty());
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());
  EXPECT_EQ(run.state["room"], "room_boss6");
  EXPECT_EQ(run.state["save"]["d2esdi"], 1);
  // Nothing is left of the worm, and the controls are the player's again.
  EXPECT_EQ(count_kinds(run.state, "o_boss6_b") + count_kinds(run.state, "O_boss6_head") +
                count_kinds(run.state, "o_boss6_tail") + count_kinds(run.state, "boss6_fire"),
            0);
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBoss6, ThePlayerArrivesOnTheSandBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss6", "", 88, 198}, {"room_boss6", "d2esdi=1\n", 88, 198}});
}

TEST(PlayBoss6, TheBeatenArenaKeepsTheStillWormUnderTheSandAndItsDoorLeadsBackToTheDesert) {
  const nlohmann::json arena = room_walk::run_replay("room_boss6", "d2esdi=1\n", 40);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss6");
  const nlohmann::json* head = find_kind(arena, "O_boss6_head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ((*head)["x"], 930);
  EXPECT_EQ((*head)["y"], 400);
  EXPECT_EQ(count_kinds(arena, "o_boss6_b"), 13);
  EXPECT_EQ(count_kinds(arena, "stone_fi_boss"), 0);
  for (const nlohmann::json& s : arena["sounds"]) EXPECT_NE(s["name"], "sound_boss6");
  room_walk::expect_room_runs(
      {{"room_boss6", "d2esdi=1\n", 120, "room_samak", 664, 246, {{"d2esdi", 1}}}});
}

}  // namespace
