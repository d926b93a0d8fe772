// The settings page through the real binary: a replay changes the volume, the
// window scale, the shake and a binding, leaves, and the game obeys them; a
// restart brings them back from settings.ini; a reset of progress leaves them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.hpp"

namespace {

namespace fs = std::filesystem;

struct PlaySettings : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("coreshard-play-settings-" + std::string(test->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
  }
  void TearDown() override { fs::remove_all(dir); }

  // One run in `room`; the event log's lines.
  std::vector<std::string> run(const std::string& room, const std::string& replay, int frames) {
    const int status = run_binary::run(
        run_binary::room_args(room, dir / "save", frames, replay, dir / "dump.json"),
        dir / "log.txt", dir / "err.txt");
    std::ifstream in(dir / "log.txt");
    EXPECT_EQ(status, 0) << text(dir / "err.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  nlohmann::json dump() { return nlohmann::json::parse(text(dir / "dump.json")); }
  std::string settings() { return text(dir / "save/settings.ini"); }
};

// The frames of the lines ending with `what`.
std::vector<long> frames_of(const std::vector<std::string>& log, const std::string& what) {
  std::vector<long> out;
  for (const std::string& line : log)
    if (line.ends_with(" " + what)) out.push_back(std::stol(line));
  return out;
}

TEST_F(PlaySettings, ThePageChangesWhatTheGameThenObeysAndARestartBringsItBack) {
  run("room_option", "settings_page.txt", 480);
  nlohmann::json d = dump();
  EXPECT_EQ(d["room"], "room_title_main");  // left the page, then the options
  EXPECT_DOUBLE_EQ(d["devices"]["music_volume"].get<double>(), 0.7);
  EXPECT_DOUBLE_EQ(d["devices"]["effects_volume"].get<double>(), 0.7);
  EXPECT_EQ(d["devices"]["window_scale"], 2);
  const std::string file = settings();
  for (const char* line :
       {"master_volume=7\n", "window_scale=2\n", "shake_percent=50\n", "jump=67\n"})
    EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;

  // A new start reads them back before the first frame.
  run("room_option", "", 3);
  d = dump();
  EXPECT_DOUBLE_EQ(d["devices"]["music_volume"].get<double>(), 0.7);
  EXPECT_EQ(d["devices"]["window_scale"], 2);

  // In play, the layout's Z no longer jumps; the bound C does.
  const auto log = run("room_tuto", "settings_jump.txt", 120);
  EXPECT_EQ(frames_of(log, "sound sfx_player_jump0"), std::vector<long>{90});
}

TEST_F(PlaySettings, AResetOfProgressInTheOptionsLeavesTheSettingsFile) {
  run("room_option", "settings_page.txt", 480);
  const std::string before = settings();
  std::ofstream(dir / "save/data.ini", std::ios::app) << "vvv_map=3\n";
  ASSERT_NE(text(dir / "save/data.ini").find("vvv_map=3"), std::string::npos);
  // Up to the reset row, confirm, and W answers yes.
  std::ofstream(dir / "reset.txt") << "40 tap up\n55 tap x\n70 tap w\n";
  std::vector<std::string> args = {"--headless",
                                   "--room",
                                   "room_option",
                                   "--save-dir",
                                   (dir / "save").string(),
                                   "--frames",
                                   "90",
                                   "--replay",
                                   (dir / "reset.txt").string()};
  ASSERT_EQ(run_binary::run(args, dir / "log.txt", dir / "err.txt"), 0) << text(dir / "err.txt");
  EXPECT_EQ(text(dir / "save/data.ini").find("vvv_map=3"), std::string::npos);
  EXPECT_EQ(settings(), before);
}

}  // namespace
