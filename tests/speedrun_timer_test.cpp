// The speedrun timer's keys in settings.ini, beside the player's settings and
// key bindings and the settings page's own store of the same file.
#include "core/speedrun_timer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/settings_file.hpp"
#include "runtime/services/ini.hpp"

namespace {
namespace fs = std::filesystem;

class SpeedrunTimerFile : public ::testing::Test {
 protected:
  SpeedrunTimerFile() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("coreshard_timer_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    game::locate_settings(store_, dir_);
  }
  ~SpeedrunTimerFile() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void write_settings(const std::string& text) { std::ofstream(dir_ / "settings.ini") << text; }
  std::string settings_text() const {
    std::ifstream in(dir_ / "settings.ini", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  fs::path dir_;
  rt::EventLog quiet_;
  rt::IniStore store_{quiet_};
  game::SpeedrunTimer timer_;
};

// A new run drops the last run's splits and the keys of no boss from the file;
// the player's settings and bindings stay as they were, and a run continued
// keeps its splits, written again as they stand.
TEST_F(SpeedrunTimerFile, TheFileHoldsThisRunsSplitsOnlyBesideThePlayersSettings) {
  const std::string kept = "[keys]\njump=44\n";
  write_settings(
      "[settings]\nmaster_volume=7\ntimer_frames=5000\ntimer_split_boss0=900\n"
      "timer_split_j1esdi=2000\ntimer_split_nonsense=5\n" +
      kept);
  timer_.attach(&store_);
  ASSERT_EQ(timer_.splits().size(), 2u);

  ASSERT_TRUE(timer_.save());
  EXPECT_EQ(settings_text(),
            "[settings]\nmaster_volume=7\ntimer_frames=5000\ntimer_split_boss0=900\n"
            "timer_split_j1esdi=2000\n" +
                kept);

  timer_.restart();
  for (int i = 0; i < 40; ++i) timer_.count_frame();
  timer_.split("la1");
  for (int i = 0; i < 2; ++i) timer_.count_frame();
  timer_.split(game::kLastBossSplit);
  timer_.split("la1");  // a flag written again keeps its first time
  ASSERT_TRUE(timer_.save());
  EXPECT_EQ(settings_text(),
            "[settings]\nmaster_volume=7\ntimer_frames=42\ntimer_split_la1=40\n"
            "timer_split_last=42\n" +
                kept);
}

// The timer lets go of the folder's lock after each write, so that the
// settings page's store can write the same file in between: neither loses the
// other's keys. What a killed process left in the folder goes at the first write.
TEST_F(SpeedrunTimerFile, TheSettingsPageAndTheTimerWriteTheFileInTurn) {
  write_settings("[settings]\nmaster_volume=7\n");
  const fs::path stale = dir_ / "settings.ini.4242.tmp";
  std::ofstream(stale) << "[settings]\n";
  timer_.attach(&store_);
  rt::IniStore page(quiet_);
  game::locate_settings(page, dir_);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    timer_.count_frame();
    timer_.split(round == 1 ? "boss0" : round == 2 ? "j1esdi" : "j2esdi");
    page.open();
    page.write(game::kSettingsSection, "master_volume", round);
    ASSERT_TRUE(page.close()) << page.last_error();
    page.release_lock();
  }
  EXPECT_FALSE(fs::exists(stale));
  ASSERT_TRUE(timer_.save());
  EXPECT_EQ(settings_text(),
            "[settings]\nmaster_volume=3\ntimer_frames=3\ntimer_split_boss0=1\n"
            "timer_split_j1esdi=2\ntimer_split_j2esdi=3\n");
}

}  // namespace
