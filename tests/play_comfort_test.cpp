// The speedrun timer through the real binary: a scripted boss fight's split,
// the time in settings.ini and in --dump-state, and splits.json at the credits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fight_run.hpp"
#include "run_binary.hpp"

namespace {

namespace fs = std::filesystem;

struct TimedRun {
  std::vector<std::string> log;
  nlohmann::json state;   // --dump-state at the last frame
  std::string settings;   // settings.ini afterwards
  nlohmann::json splits;  // splits.json, null if none was written
};

// `room` from `save` with `settings` as settings.ini, for `frames` frames.
TimedRun play(const std::string& room, const std::string& save, const std::string& settings,
              const std::string& replay, int frames) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::temp_directory_path() / ("coreshard-timer-" + std::string(test->name()) +
                                                    "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::ofstream(dir / "save/data.ini") << "[s]\n" << save;
  std::ofstream(dir / "save/settings.ini") << "[settings]\n" << settings;
  const int status =
      run_binary::run(run_binary::room_args(room, dir / "save", frames, replay, dir / "state.json"),
                      dir / "log.txt", dir / "err.txt");
  TimedRun run;
  std::ifstream log(dir / "log.txt"), err(dir / "err.txt");
  for (std::string line; std::getline(log, line);) run.log.push_back(line);
  std::stringstream err_text, settings_text;
  err_text << err.rdbuf();
  EXPECT_EQ(status, 0) << err_text.str();
  if (status == 0) run.state = nlohmann::json::parse(std::ifstream(dir / "state.json"));
  settings_text << std::ifstream(dir / "save/settings.ini").rdbuf();
  run.settings = settings_text.str();
  if (fs::exists(dir / "save/splits.json"))
    run.splits = nlohmann::json::parse(std::ifstream(dir / "save/splits.json"));
  fs::remove_all(dir);
  return run;
}

// The water diver's scripted fight from the journey's save, with the timer
// shown. The split is the frames counted up to and including the frame whose
// step wrote the defeat flag: with every frame counted, the defeat's frame
// number plus one; with fades left out, less the 68 frames the arena's entry
// panel covers the screen (20 held, then 49 steps of 10 pixels off to the left).
TEST(PlayComfortTimer, AScriptedBossFightSplitsAtItsFrameCountAndKeepsItInSettingsIni) {
  struct Case {
    const char* settings;
    long fades_left_out;
  };
  for (const Case& c :
       {Case{"show_timer=1\n", 0}, Case{"show_timer=1\ntimer_excludes_fades=1\n", 68}}) {
    SCOPED_TRACE(c.settings);
    const TimedRun run =
        play("room_boss2", "wepp1=1\nwepp2=1\nexp=150\n", c.settings, "fight_boss2.txt", 3400);
    const long beaten = fight_run::first(run.log, "save j2esdi=1");
    ASSERT_GT(beaten, 0);
    ASSERT_FALSE(run.state.is_null());
    const nlohmann::json& timer = run.state["timer"];
    ASSERT_EQ(timer["splits"].size(), 1u);
    EXPECT_EQ(timer["splits"][0]["flag"], "j2esdi");
    EXPECT_EQ(timer["splits"][0]["boss"], "the water diver");
    EXPECT_EQ(timer["splits"][0]["frames"], beaten + 1 - c.fades_left_out);
    // Every frame of the run counts, the way out to the jungle too.
    EXPECT_EQ(timer["frames"], 3400 - c.fades_left_out);
    EXPECT_EQ(run.state["room"], "room_jungle");
    // Kept for the next start beside the player's own settings; the timer's
    // writes are not the save's, so the event log has none of them.
    EXPECT_NE(run.settings.find("show_timer=1\n"), std::string::npos);
    EXPECT_NE(run.settings.find(
                  "timer_split_j2esdi=" + std::to_string(beaten + 1 - c.fades_left_out) + "\n"),
              std::string::npos)
        << run.settings;
    EXPECT_EQ(
        fight_run::count(run.log, "save timer_frames=" + std::to_string(3400 - c.fades_left_out)),
        0);
    EXPECT_TRUE(run.splits.is_null());  // the run is not over
  }
}

// The ending rolls into the end credits, where the run is over: splits.json
// holds the time and every split, and the next run starts from 0.
TEST(PlayComfortTimer, TheCreditsWriteTheRunsSplitsToSplitsJsonAndTheNextRunStartsAtZero) {
  const TimedRun run =
      play("room_ending", "",
           "timer_frames=500000\ntimer_split_boss0=3000\ntimer_split_la3=480000\n", "", 3000);
  const long credits = fight_run::first(run.log, "room room_endcc");
  ASSERT_GT(credits, 0);
  ASSERT_FALSE(run.splits.is_null());
  EXPECT_EQ(run.splits["frames"], 500000 + credits);  // the ending counts; the credits do not
  EXPECT_EQ(credits, 810);                            // the ending's own length
  EXPECT_EQ(run.splits["time"], "2:19:06.83");        // 500810 frames
  EXPECT_EQ(run.splits["frames_per_second"], 60);
  ASSERT_EQ(run.splits["splits"].size(), 2u);
  EXPECT_EQ(run.splits["splits"][0]["flag"], "boss0");
  EXPECT_EQ(run.splits["splits"][0]["time"], "0:50.00");
  EXPECT_EQ(run.splits["splits"][1]["flag"], "la3");
  EXPECT_EQ(run.splits["splits"][1]["segment_frames"], 480000 - 3000);
  EXPECT_NE(run.settings.find("timer_frames=0\n"), std::string::npos) << run.settings;
  EXPECT_EQ(run.settings.find("timer_split_"), std::string::npos) << run.settings;
  EXPECT_EQ(run.state["timer"]["frames"], 0);
}

// The finale from the journey's save (its replay, tests/play_boss_last_test.cpp),
// timed from a run that has beaten the three sea bosses: the last boss, which
// has no defeat flag, splits as its remains appear, and the credits write the
// whole run out.
TEST(PlayComfortTimer, TheLastBossSplitsAtItsDefeatAndTheFinaleEndsInSplitsJson) {
  const std::string journey =
      "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=6\nexp=150\nexp_max=2278.125\n"
      "player_jump=3\nla1=1\nla2=1\nla3=1\nmini2=1\n";
  const TimedRun run = play("room_boss_last", journey,
                            "timer_frames=400000\ntimer_split_la1=300000\n"
                            "timer_split_la2=350000\ntimer_split_la3=390000\n",
                            "fight_boss_last.txt", 21000);
  const long defeat = fight_run::first(run.log, "achievement NEW_ACHIEVEMENT_1_10");
  const long credits = fight_run::first(run.log, "room room_endcc");
  ASSERT_GT(defeat, 0);
  ASSERT_GT(credits, defeat);
  ASSERT_FALSE(run.splits.is_null());
  EXPECT_EQ(run.splits["frames"], 400000 + credits);
  ASSERT_EQ(run.splits["splits"].size(), 4u);
  EXPECT_EQ(run.splits["splits"][2]["flag"], "la3");
  EXPECT_EQ(run.splits["splits"][3]["flag"], "last");
  EXPECT_EQ(run.splits["splits"][3]["boss"], "the last boss");
  EXPECT_EQ(run.splits["splits"][3]["frames"], 400000 + defeat + 1);
  // The new game's title: the next run has not begun, and starts at 0.
  EXPECT_EQ(run.state["room"], "room_title");
  EXPECT_EQ(run.state["timer"]["frames"], 0);
}

}  // namespace
