// The comfort settings and the speedrun timer in the shipped rooms: the drawn
// view's shake, the reduced flash, the game speed's pacing and its record in
// replays, and what the timer counts, keeps and splits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/main_loop.hpp"
#include "app/replay.hpp"
#include "arena_world.hpp"
#include "bosses/boss8.hpp"
#include "core/rooms.hpp"
#include "core/save.hpp"
#include "core/speedrun_timer.hpp"
#include "runtime/backend/backend.hpp"
#include "runtime/backend/sdl/frame_pacer.hpp"
#include "runtime/room.hpp"
#include "test_world.hpp"
#include "world/stone_event.hpp"

namespace {

namespace fs = std::filesystem;

// A shipped room with the run's timer attached the way the app attaches it,
// its time kept in settings.ini of the test's folder.
struct Comfort : arena_testing::ArenaWorld {
  rt::EventLog settings_events;
  rt::IniStore store{settings_events};
  game::SpeedrunTimer timer;

  void start_timed(const std::string& name) {
    store.set_location(dir, "settings.ini", "settings");
    timer.attach(&store);
    start(name);
    g().speedrun = &timer;
    // The room start ran before the timer was there: the app's hook, now.
    game::start_speedrun_clock(room());
  }
  rt::Settings& settings() { return game->settings; }
};

// --- Screen shake ---

// The sand leaper's landings shake the screen (1.5 each). The game reads the
// view jittered whole; the frame is drawn through it calmed by the setting,
// and at 0 it is drawn exactly where a still camera holds this fixed arena.
TEST_F(Comfort, AtZeroShakeABossLandingDrawsNoViewOffsetWhileTheGameStillReadsTheJitter) {
  for (const int percent : {0, 50, 100}) {
    SCOPED_TRACE(percent);
    start_fight<game::o_boss8_pa0>("room_boss8");
    game->draw.set_enabled(true);
    settings().shake_percent = percent;
    int shaken = 0;
    for (int frame = 0; frame < 120 + 2 * 60; ++frame) {
      step();
      const rt::View& read = room().view;
      const rt::View& drawn = game->draw.view();
      if (read.x != 0 || read.y != 0) ++shaken;
      EXPECT_DOUBLE_EQ(drawn.x, read.x * percent / 100.0) << frame;
      EXPECT_DOUBLE_EQ(drawn.y, read.y * percent / 100.0) << frame;
    }
    EXPECT_GT(shaken, 20);  // the landings did shake what the game reads
  }
}

// In a following room the calm view is the smoothed follow itself: a shake
// leaves it where the same frames without any shake leave it.
TEST_F(Comfort, AtZeroShakeAFollowingViewIsDrawnWhereItStandsWithoutAShake) {
  std::vector<rt::View> drawn[2], read[2];
  for (const bool shaken : {false, true}) {
    start("room_jungle");
    game->draw.set_enabled(true);
    settings().shake_percent = 0;
    for (int frame = 0; frame < 90; ++frame) {
      if (shaken && frame % 30 == 10) g().shake = 6;
      step();
      drawn[shaken].push_back(game->draw.view());
      read[shaken].push_back(room().view);
    }
  }
  int jittered = 0;
  for (std::size_t f = 0; f < drawn[0].size(); ++f) {
    jittered += std::abs(read[1][f].x - read[0][f].x) > 0.5;
    EXPECT_NEAR(drawn[1][f].x, drawn[0][f].x, 1e-9) << f;
    EXPECT_NEAR(drawn[1][f].y, drawn[0][f].y, 1e-9) << f;
  }
  EXPECT_GT(jittered, 30);
}

// --- Flashes ---

// The largest change of any pixel's brightest channel between two frames,
// over the life of a flash of light made in a still arena.
int largest_step(Comfort& w, bool reduce, int* frames_alive) {
  // An empty room, so that every change on screen is the flash's.
  if (w.extra_rooms.empty()) w.extra_rooms.push_back(testing_world::World::room("flash_room"));
  w.start("flash_room");
  w.game->draw.set_enabled(true);
  w.settings().reduce_flashes = reduce;
  w.step(2);
  auto brightness = [&] {
    const rt::Canvas& c = w.game->draw.canvas();
    std::vector<int> out(std::size_t(c.width()) * c.height());
    for (std::size_t i = 0; i < out.size(); ++i) {
      const std::uint32_t p = c.pixels()[i];
      out[i] = std::max({int(p & 0xFF), int(p >> 8 & 0xFF), int(p >> 16 & 0xFF)});
    }
    return out;
  };
  std::vector<int> before = brightness();
  const rt::Handle flash = w.room().create<game::light_stone>(240, 135).handle();
  int largest = 0;
  *frames_alive = 0;
  for (int frame = 0; frame < 400 && w.room().get(flash); ++frame) {
    w.step();
    ++*frames_alive;
    const std::vector<int> now = brightness();
    for (std::size_t i = 0; i < now.size(); ++i)
      largest = std::max(largest, std::abs(now[i] - before[i]));
    before = now;
  }
  w.step();  // the frame after it is gone
  const std::vector<int> after = brightness();
  for (std::size_t i = 0; i < after.size(); ++i)
    largest = std::max(largest, std::abs(after[i] - before[i]));
  return largest;
}

TEST_F(Comfort, ReducedFlashesChangeNoPixelByMoreThanATwentiethAFrameAndLastAsLong) {
  int alive_full = 0, alive_reduced = 0;
  const int full = largest_step(*this, false, &alive_full);
  const int reduced = largest_step(*this, true, &alive_reduced);
  EXPECT_GT(full, 200);  // the burst whitens pixels at once
  EXPECT_LE(reduced, 255 / 20 + 1);
  // Only the drawing differs: the flash lives and times its end as before.
  EXPECT_EQ(alive_reduced, alive_full);
}

// --- Game speed ---

TEST(ComfortPacer, AtSeventyPercentFortyTwoFramesFillASecondAndAChangeCountsFromNow) {
  rt::sdl::FramePacer pacer(600'000, 60);  // ticks a second, frames a second
  EXPECT_DOUBLE_EQ(pacer.period_ticks(), 10'000);
  pacer.set_speed_percent(70);
  EXPECT_EQ(pacer.speed_percent(), 70);
  EXPECT_NEAR(pacer.period_ticks(), 600'000.0 / 42, 1e-6);
  std::uint64_t now = 1'000'000, due = 0;
  for (int frame = 0; frame < 42; ++frame) now = due = pacer.next_deadline(now);
  EXPECT_EQ(due, 1'000'000u + 600'000u);  // exactly one second, no drift
  pacer.set_speed_percent(100);
  EXPECT_EQ(pacer.next_deadline(due), due + 10'000);
  // Held to its range.
  for (const auto& [asked, held] : {std::pair{10, 50}, {49, 50}, {150, 100}}) {
    pacer.set_speed_percent(asked);
    EXPECT_EQ(pacer.speed_percent(), held) << asked;
  }
}

TEST(ComfortReplay, SpeedLinesParseFormatAndHoldFromTheirFrameOn) {
  const auto parsed = app::parse_script("0 speed 70\n2 down z\n5 speed 55\n");
  ASSERT_TRUE(std::holds_alternative<app::Script>(parsed));
  const app::Script& script = std::get<app::Script>(parsed);
  ASSERT_EQ(script.size(), 3u);
  std::string text;
  for (const app::ScriptedEvent& e : script) text += app::format_script_line(e) + "\n";
  EXPECT_EQ(text, "0 speed 70\n2 down z\n5 speed 55\n");

  app::ReplayPlayer player(script);
  rt::Input input;
  EXPECT_EQ(player.speed_percent(), 100);  // before any line: full speed
  player.feed(3, input);  // a late start: frame 2's press is dropped, the speed holds
  EXPECT_EQ(player.speed_percent(), 70);
  input.begin_frame();
  EXPECT_FALSE(input.key_held(rt::Key::z));
  player.feed(5, input);
  EXPECT_EQ(player.speed_percent(), 55);

  for (const char* bad : {"0 speed 49\n", "0 speed 101\n", "0 speed fast\n", "0 speed -70\n"}) {
    const auto r = app::parse_script(bad);
    ASSERT_TRUE(std::holds_alternative<std::string>(r)) << bad;
    EXPECT_EQ(std::get<std::string>(r).rfind("line 1: the speed is a whole percent", 0), 0u)
        << std::get<std::string>(r);
  }
}

// A headless backend that remembers the speeds the loop asked of it.
struct SpeedBackend : rt::Backend {
  std::unique_ptr<rt::Backend> inner = rt::make_headless_backend({});
  std::vector<int> speeds;
  rt::AudioDevice& audio() override { return inner->audio(); }
  rt::SystemWindow& window() override { return inner->window(); }
  void load_sounds(const rt::AssetBank& b) override { inner->load_sounds(b); }
  bool poll(rt::Input& in) override { return inner->poll(in); }
  void vibrate(double l, double r) override { inner->vibrate(l, r); }
  bool shows_frames() const override { return false; }
  void present(const rt::Canvas&) override {}
  void wait_frame() override {}
  void set_game_speed(int percent) override { speeds.push_back(percent); }
  std::filesystem::path user_dir() override { return {}; }
};

struct SpeedRun {
  std::vector<int> speeds;
  std::string recording;
};

// Ten frames at the player's speed, which changes to `later` at frame 6,
// recorded, or played from `script` instead.
SpeedRun run_at(int speed, int later, const std::string* script = nullptr) {
  testing_world::World world;
  world.start({testing_world::World::room("speed_room")});
  world.game->settings.game_speed_percent = speed;
  SpeedBackend backend;
  std::ostringstream record;
  std::optional<app::ReplayPlayer> player;
  if (script) player.emplace(std::get<app::Script>(app::parse_script(*script)));
  app::LoopPlan plan;
  plan.frames = 6;
  plan.record = &record;
  plan.replay = player ? &*player : nullptr;
  app::run_loop(*world.game, backend, plan);
  world.game->settings.game_speed_percent = later;
  plan.frames = 4;
  app::run_loop(*world.game, backend, plan);
  return {backend.speeds, record.str()};
}

TEST(ComfortReplay, ARecordingKeepsTheSpeedAndPlaysBackAtItWhateverThePlayerSet) {
  const SpeedRun made = run_at(70, 85);
  EXPECT_EQ(made.speeds, (std::vector<int>{70, 85}));
  EXPECT_EQ(made.recording, "0 speed 70\n6 speed 85\n");
  // Played back by a player who runs at full speed, and one at half.
  for (const int own : {100, 50}) {
    const SpeedRun again = run_at(own, own, &made.recording);
    EXPECT_EQ(again.speeds, (std::vector<int>{70, 85})) << own;
    EXPECT_EQ(again.recording, made.recording) << own;
  }
  // At full speed nothing is asked and nothing recorded.
  const SpeedRun plain = run_at(100, 100);
  EXPECT_TRUE(plain.speeds.empty());
  EXPECT_EQ(plain.recording, "");
}

// --- The speedrun timer ---

TEST(ComfortTimer, TheTimeReadsInMinutesSecondsAndHundredths) {
  for (const auto& [frames, text] : std::vector<std::pair<std::uint64_t, std::string>>{
           {0, "0:00.00"},
           {1, "0:00.01"},
           {59, "0:00.98"},
           {60, "0:01.00"},
           {60 * 61 + 30, "1:01.50"},
           {60 * 3600 - 1, "59:59.98"},
           {60 * 3600, "1:00:00.00"},
           {60ull * 3600 * 125 + 60 * 62, "125:01:02.00"},
       })
    EXPECT_EQ(game::format_run_time(frames), text) << frames;
}

TEST_F(Comfort, TheClockCountsEachFrameButNotWhilePausedAndKeepsTheTimeAtEachRoom) {
  start_timed("room_boss8");
  step(100);
  EXPECT_EQ(timer.frames(), 100u);
  tap(rt::Key::escape);  // the frame of the press still runs the room
  EXPECT_EQ(timer.frames(), 101u);
  step(200);
  EXPECT_EQ(timer.frames(), 101u);
  game->input.handle({rt::InputEvent::Type::key_down, rt::Key::f2});
  step();  // the pause lets the room go in this frame's drawing
  game->input.handle({rt::InputEvent::Type::key_up, rt::Key::f2});
  step(10);
  EXPECT_EQ(timer.frames(), 111u);

  // A room change keeps the time so far in settings.ini.
  game->goto_room("room_boss1");
  step();
  game::SpeedrunTimer reread;
  reread.attach(&store);
  EXPECT_EQ(reread.frames(), 112u);
}

TEST_F(Comfort, RoomFadesCountUnlessTheOptionLeavesThemOut) {
  for (const bool exclude : {false, true}) {
    SCOPED_TRACE(exclude);
    start_timed("room_lab");
    settings().timer_excludes_fades = exclude;
    ASSERT_TRUE(room().exists<game::fade_out>());
    int fading = 0;
    for (int frame = 0; frame < 200; ++frame) {
      fading += room().exists<game::fade_out>();
      step();
    }
    EXPECT_GT(fading, 20);
    EXPECT_EQ(timer.frames(), exclude ? 200u - fading : 200u);
    timer.restart();
  }
}

TEST_F(Comfort, ANewGameStartsTheTimeAgainAndAContinuedOneKeepsIt) {
  std::ofstream(dir / "settings.ini") << "[settings]\ntimer_frames=5000\ntimer_split_boss0=4000\n";
  for (const auto& [telecard, frames] : {std::pair{1, 5000u}, {0, 0u}}) {
    SCOPED_TRACE(telecard);
    write_save("telecard=" + std::to_string(telecard) + "\n");
    start_timed("room_tuto");
    EXPECT_EQ(timer.frames(), frames);
    EXPECT_EQ(timer.splits().size(), telecard ? 1u : 0u);
  }
}

TEST_F(Comfort, ABossDefeatSplitsOnceAtTheFrameItsFlagIsWrittenAndTheSplitsSurvive) {
  std::ofstream(dir / "settings.ini")
      << "[settings]\nshow_timer=1\ntimer_frames=1000\ntimer_split_boss0=900\n"
         "timer_split_nonsense=5\ntimer_split_j1esdi=99999\n";
  start_timed("room_boss8");
  // The stored run: a split later than its time is held to the time; keys of
  // no boss are dropped.
  ASSERT_EQ(timer.splits().size(), 2u);
  EXPECT_EQ(timer.splits()[0].key, "boss0");
  EXPECT_EQ(timer.splits()[1].frames, 1000u);
  step(30);
  g().b8hp = 0;  // the sand leaper beaten
  std::uint64_t written_at = 0;
  for (int i = 0; i < 10 && written_at == 0; ++i) {
    step();
    if (logged("save d4esdi=1") > 0) written_at = timer.frames();
  }
  ASSERT_GT(written_at, 0u);
  ASSERT_EQ(timer.splits().size(), 3u);
  EXPECT_EQ(timer.splits()[2].key, "d4esdi");
  EXPECT_EQ(timer.splits()[2].frames, written_at);
  // Writing the flag again (a save point writes it as it stands) is no new split.
  game::write_keys(s(), {"d4esdi"});
  step(5);
  EXPECT_EQ(timer.splits().size(), 3u);

  game::SpeedrunTimer reread;
  reread.attach(&store);
  ASSERT_EQ(reread.splits().size(), 3u);
  EXPECT_EQ(reread.splits()[2].key, "d4esdi");
  EXPECT_EQ(reread.splits()[2].frames, written_at);
  // The player's own settings in the same file are left as they were.
  store.open();
  EXPECT_EQ(store.read("settings", "show_timer", 0), 1);
  EXPECT_EQ(store.read("settings", "timer_split_nonsense", -1), -1);
  store.close();
}

}  // namespace
