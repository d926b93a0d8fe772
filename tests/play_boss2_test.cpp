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

namespace {

namespace fs = std::filesystem;

struct FightRun {
  std::vector<std::string> log;  // --log-events, one line per entry
  nlohmann::json state;          // --dump-state at the end
};

FightRun play_fight(const std::string& save, const std::string& replay, int frames) {
  const fs::path dir = fs::temp_directory_path() / "coreshard-play-boss2";
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::ofstream(dir / "save/data.ini") << "[s]\n" << save;
  std::ostringstream cmd;
  cmd << "'" << CORESHARD_BINARY << "' --headless --seed 1 --room room_boss2 --save-dir '"
      << (dir / "save").string() << "' --frames " << frames << " --log-events --replay '"
      << CORESHARD_SOURCE_DIR << "/tests/fixtures/replays/" << replay << "' --dump-state '"
      << (dir / "state.json").string() << "' >'" << (dir / "log.txt").string() << "' 2>'"
      << (dir / "err.txt").string() << "'";
  const int status = std::system(cmd.str().c_str());
  std::ifstream in(dir / "log.txt"), err(dir / "err.txt"), state(dir / "state.json");
  std::stringstream err_text;
  err_text << err.rdbuf();
  FightRun run;
  for (std::string line; std::getline(in, line);) run.log.push_back(line);
  if (status == 0) run.state = nlohmann::json::parse(state);
  fs::remove_all(dir);
  EXPECT_EQ(status, 0) << err_text.str();
  return run;
}

long first(const std::vector<std::string>& log, const std::string& what) {
  for (const std::string& line : log)
    if (line.ends_with(" " + what)) return std::stol(line);
  return -1;
}

long count(const std::vector<std::string>& log, const std::string& what) {
  return std::count_if(log.begin(), log.end(),
                       [&](const std::string& line) { return line.ends_with(" " + what); });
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
