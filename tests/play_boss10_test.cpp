// The ice brooder's arena through the real binary: a scripted fight that beats
// the boss, the arrival point, and the beaten arena whose door leads back to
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
// tests/fixtures/replays/<replay>.txt, for `frames` frames.
// Where the journey stands on reaching the ice brooder: four weapons, level 3.
constexpr const char* kIceSave =
    "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=3\nexp=630\nexp_max=1012.5\n";

FightRun fight(const std::string& save, int frames, const std::string& replay = "fight_boss10") {
  return fight_run::fight("room_boss10", replay + ".txt", save, frames);
}

TEST(PlayBoss10, TheIceBrooderIsBeatenByAScriptedFightInItsArena) {
  // From the save the journey gives here (four weapons, level 3): ME-1 at its
  // own damage wounds the standing form some 30 times a spell, so the player
  // fires into three of them and dodges two whole cycles of stomps and eggs
  // in between, without a hit; the announcement is over by the last frame.
  const FightRun run = fight(kIceSave, 4800);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save i2esdi=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 80u);  // 80 hit points, 1 a bullet
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());
  EXPECT_EQ(run.state["room"], "room_boss10");
  EXPECT_EQ(run.state["save"]["i2esdi"], 1);
  EXPECT_EQ(count_kind(run.state, "o_boss10_die"), 1);
  for (const char* form : {"o_boss10_sys00", "o_boss10_sys", "o_boss10_sys0"})
    EXPECT_EQ(count_kind(run.state, form), 0) << form;
  for (const nlohmann::json& s : run.state["sounds"]) EXPECT_NE(s["name"], "sound_boss10");
  // The announcement is over: the controls are the player's again.
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBoss10, APlayerWhoRunsAndJumpsComesThroughAWholeCycleUnhurt) {
  // Seventeen stomps with their blocks and balls, then sixteen eggs, dodged
  // with the real run and jump only; the standing form is back at the end, no
  // shot fired.
  const FightRun run = fight(kIceSave, 2300, "dodge_boss10");
  ASSERT_FALSE(run.state.is_null());
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss10_s1").size(),
            17u + 16u + 1u);  // and the brooder's leap
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());
  EXPECT_EQ(count_kind(run.state, "o_boss10_sys00"), 1);
  EXPECT_EQ(run.state["globals"]["b10hp"], 80);
}

TEST(PlayBoss10, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss10", "", 104, 182}, {"room_boss10", "i2esdi=1\n", 104, 182}});
}

TEST(PlayBoss10, TheBeatenArenaShowsTheRemainsAndItsDoorLeadsBackToTheIceField) {
  const char* save = "i2esdi=1\n";
  const nlohmann::json arena = room_walk::run_replay("room_boss10", save, 40);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss10");
  EXPECT_EQ(count_kind(arena, "o_boss10_die"), 1);
  EXPECT_EQ(count_kind(arena, "o_boss10_system"), 0);
  EXPECT_EQ(count_kind(arena, "o_boss10_sys00"), 0);
  EXPECT_EQ(count_kind(arena, "stone_fi_boss"), 0);
  for (const nlohmann::json& s : arena["sounds"]) EXPECT_NE(s["name"], "sound_boss10");
  // Walked to the door and pressed: the ice field's landing.
  room_walk::expect_room_runs({{"room_boss10", save, 100, "room_ice", 300, 550, {}}});
}

}  // namespace
