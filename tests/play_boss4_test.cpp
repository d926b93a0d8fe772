// The twin fists' arena through the real binary: a scripted fight that beats
// the boss, and the beaten arena whose door leads back into the jungle.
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
// tests/fixtures/replays/fight_boss4.txt, for `frames` frames.
FightRun fight(const std::string& save, int frames) {
  return fight_run::fight("room_boss4", "fight_boss4.txt", save, frames);
}

TEST(PlayBoss4, TheTwinFistsAreBeatenByAScriptedFightInTheirArena) {
  // From the save the journey gives here (two weapons, level 2): the player
  // walks up and holds fire into the body at ME-1's own damage, dodging the
  // fists and the leaps, through two punch patterns, some 52 seconds.
  const FightRun run = fight("wepp1=1\nwepp2=1\nplayer_hp=2\nexp=100\nexp_max=450\n", 3600);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save j4esdi=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  // 270 hit points at 1 a bullet, and the sound of the 51 that clink off the
  // leaping body.
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 321u);
  EXPECT_EQ(frames_of(run.log, "sound sfx_player_hurt").size(), 2u);  // of the three it survives
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_die").empty());
  EXPECT_EQ(run.state["room"], "room_boss4");
  EXPECT_EQ(run.state["save"]["j4esdi"], 1);
  EXPECT_EQ(count_kind(run.state, "O_boss4_die"), 1);
  EXPECT_EQ(count_kind(run.state, "O_boss4_body"), 0);
  EXPECT_EQ(count_kind(run.state, "O_boss4_leg2") + count_kind(run.state, "O_boss4_leg22"), 0);
  // The announcement is over: the controls are the player's again.
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBoss4, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss4", "", 104, 230}, {"room_boss4", "j4esdi=1\n", 104, 230}});
}

TEST(PlayBoss4, TheBeatenArenaShowsTheRemainsAndItsDoorLeadsBackToTheJungle) {
  const char* save = "j4esdi=1\njungle_boss_door=1\n";
  // Before the door: the remains stand where the body did, and no boss.
  const nlohmann::json arena = room_walk::run_replay("room_boss4", save, 40);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss4");
  EXPECT_EQ(count_kind(arena, "O_boss4_die"), 1);
  EXPECT_EQ(count_kind(arena, "O_boss4_sys"), 0);
  EXPECT_EQ(count_kind(arena, "O_boss4_body"), 0);
  EXPECT_EQ(count_kind(arena, "stone_fi_boss"), 0);
  for (const nlohmann::json& s : arena["sounds"]) EXPECT_NE(s["name"], "sound_boss4");
  // Walked to the door and pressed: the jungle.
  const nlohmann::json out = room_walk::run_replay("room_boss4", save, 90);
  ASSERT_FALSE(out.is_null());
  EXPECT_EQ(out["room"], "room_jungle");
}

}  // namespace
