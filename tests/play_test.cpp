// Whole runs of the real binary through shipped rooms: what a player does, as
// the event log records it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the game headless in `room` with a save file and an optional replay;
// returns the event log, one line per entry.
std::vector<std::string> play(const std::string& room, const std::string& save,
                              const std::string& replay, int frames) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::temp_directory_path() / ("coreshard-play-" + std::string(test->name()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::ofstream(dir / "save/data.ini") << "[s]\n" << save;
  const int status = run_binary::run(run_binary::room_args(room, dir / "save", frames, replay),
                                     dir / "log.txt", dir / "err.txt");
  std::ifstream in(dir / "log.txt"), err(dir / "err.txt");
  std::stringstream err_text;
  err_text << err.rdbuf();
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  fs::remove_all(dir);
  EXPECT_EQ(status, 0) << err_text.str();
  return lines;
}

// The frame of the first line ending with `what`, or -1.
long first(const std::vector<std::string>& log, const std::string& what) {
  for (const std::string& line : log)
    if (line.size() > what.size() && line.ends_with(" " + what)) return std::stol(line);
  return -1;
}

TEST(Play, AtHomeThePlayerRunsJumpsAndFiresEachWeaponInTurn) {
  const auto log =
      play("start_room", "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\n", "play_home_weapons.txt", 400);
  EXPECT_EQ(first(log, "sound sfx_player_jump0"), 40);
  EXPECT_EQ(first(log, "sound sfx_wep1"), 70);
  EXPECT_EQ(first(log, "sound sfx_cha_we"), 100);
  EXPECT_EQ(first(log, "sound sfx_wep2"), 110);
  EXPECT_EQ(first(log, "sound sfx_wep3"), 210);
  EXPECT_EQ(first(log, "sound sfx_wep4"), 310);
}

TEST(Play, StandingStillInTheFirstArenaThePlayerIsHurtDiesAndContinuesAtHome) {
  // Continue stage 1 is home; one shield, so the second hit is the last.
  const auto log = play("room_boss1", "vvv_map=1\n", "", 700);
  const long hurt = first(log, "sound sfx_player_hurt");
  const long died = first(log, "sound sfx_player_die");
  const long home = first(log, "room start_room");
  ASSERT_GT(hurt, 0);
  ASSERT_GT(died, hurt);
  // The death runs 100 frames (and a frame to leave) before the continue room.
  EXPECT_EQ(home, died + 101);
  EXPECT_EQ(first(log, "room room_tuto"), -1);
}

// Counts the lines ending with `what`.
long count(const std::vector<std::string>& log, const std::string& what) {
  return std::count_if(log.begin(), log.end(),
                       [&](const std::string& line) { return line.ends_with(" " + what); });
}

// Scripted fights with the fixed seed, from the save the journey gives: on the
// bridge that is level 1, one shield and the first weapon. The script decides
// every 12 frames, no faster than a person reacts (tools/fight-search).
TEST(Play, TheBridgeGuardianIsBeatenAtLevelOneByAScriptedFightAndLeavesTheOil) {
  const auto log = play("room_bridge", "anime0=1\nwepp1=1\n", "fight_boss0.txt", 2400);
  EXPECT_EQ(count(log, "sound sfx_boss_hurt"), 70);  // weapon 1 deals 1 of its 70
  const long beaten = first(log, "save boss0=1");
  ASSERT_GT(beaten, 0);
  EXPECT_EQ(count(log, "save boss0=1"), 1);
  EXPECT_EQ(count(log, "achievement NEW_ACHIEVEMENT_1_1"), 1);
  EXPECT_GT(first(log, "save oil=1"), beaten);
  EXPECT_EQ(count(log, "sound sfx_player_die"), 0);
}

TEST(Play, TheJungleJumperIsBeatenByAScriptedFightAndLeavesTheLandMine) {
  // Level 1 as the bridge leaves it, two hits: every ambush gives a shot at the
  // body on its way up and one on its way down, so at ME-1's own damage the
  // fight runs five cycles of ambushes and rolls, some three minutes.
  const auto log = play("room_boss1", "wepp1=1\nexp=70\n", "fight_boss1.txt", 11700);
  EXPECT_EQ(count(log, "sound sfx_boss_hurt"), 80);  // 80 hit points, 1 a bullet
  EXPECT_EQ(count(log, "sound sfx_player_hurt"), 1);
  const long beaten = first(log, "save j1esdi=1");
  ASSERT_GT(beaten, 0);
  EXPECT_EQ(first(log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(count(log, "save j1esdi=1"), 1);
  EXPECT_GT(first(log, "save wepp2=1"), beaten);
  EXPECT_EQ(count(log, "sound sfx_player_die"), 0);
}

}  // namespace
