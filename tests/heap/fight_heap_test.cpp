// Replayed boss fights through the real game in this process, drawn every
// frame, counting the heap blocks each frame takes: once a fight is past its
// first second (its room built, its music started, its first spawns) no frame
// may take any, not even the frames that use the save file (experience picked
// up, the defeat), which read it back, write, flush and rename.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "core/settings_file.hpp"
#include "heap_counter.hpp"
#include "live_game.hpp"
#include "runtime/game.hpp"
#include "runtime/services/ini.hpp"

namespace {

constexpr int kSettleFrames = 60;

struct Fight {
  const char* room;
  const char* replay;
  const char* save;
  int frames;
  const char* defeat_key;
  friend void PrintTo(const Fight& f, std::ostream* os) { *os << f.room; }
};

// What the save folder holds, as the next start of the game reads it.
double on_disk(const std::filesystem::path& dir, const char* key) {
  rt::EventLog quiet;
  rt::IniStore fresh(quiet);
  fresh.set_location(dir);
  fresh.open();
  return fresh.read("s", key, 0);
}

// What settings.ini holds, as the next start of the game reads it; -1: no such key.
double in_settings(const std::filesystem::path& dir, const char* key) {
  rt::EventLog quiet;
  rt::IniStore fresh(quiet);
  game::locate_settings(fresh, dir);
  fresh.open();
  return fresh.read(game::kSettingsSection, key, -1);
}

// The frames past the first second that took heap blocks ("frame (blocks)"),
// and how many of them used each store.
struct Played {
  std::string allocating;
  int frames_with_blocks = 0;
  int saving_frames = 0;
  int timer_frames = 0;
};

Played play(bench::LiveGame& live, const Fight& f) {
  const rt::IniStore& ini = live.game->ini;
  const rt::IniStore* timer = live.timer_store.get();
  Played p;
  for (int i = 0; i < f.frames; ++i) {
    const std::uint64_t opened = ini.opened_count();
    const std::uint64_t timer_opened = timer ? timer->opened_count() : 0;
    const std::uint64_t before = bench::heap_allocations();
    live.frame();
    const std::uint64_t taken = bench::heap_allocations() - before;
    const bool saved = ini.opened_count() != opened;
    const bool timed = timer && timer->opened_count() != timer_opened;
    if (i < kSettleFrames) continue;
    // Past the defeat the player leaves by the exit: a new room is built.
    if (live.game->room().name() != f.room) break;
    if (saved) ++p.saving_frames;
    if (timed) ++p.timer_frames;
    if (taken) {
      ++p.frames_with_blocks;
      // Appended piece by piece: " " + to_string(...) trips a false overlap
      // warning of the optimiser.
      p.allocating.append(" ").append(std::to_string(i));
      if (saved) p.allocating.append(" saving");
      if (timed) p.allocating.append(" timer");
      p.allocating.append(" (").append(std::to_string(taken)).append(")");
    }
  }
  return p;
}

class FightHeap : public testing::TestWithParam<Fight> {};

TEST_P(FightHeap, NoFrameAfterTheFirstSecondTakesAHeapBlock) {
  const Fight& f = GetParam();
  bench::LiveGame live(f.room, f.save, f.replay);
  ASSERT_TRUE(live.replay.has_value()) << f.replay;
  const Played p = play(live, f);
  EXPECT_EQ(p.frames_with_blocks, 0) << "frames that took heap blocks:" << p.allocating;
  // The whole fight was played and the save was used on the way, so the
  // frames that save were among those counted: the boss fell and the file says so.
  EXPECT_EQ(on_disk(live.save_dir, f.defeat_key), 1) << f.defeat_key;
  EXPECT_GT(p.saving_frames, 0);
  EXPECT_LT(p.saving_frames, 20);
}

// The journey's saves, as the scripted fights play them.
INSTANTIATE_TEST_SUITE_P(
    Fights, FightHeap,
    testing::Values(
        Fight{"room_boss11", "fight_boss11.txt",
              "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=3\nexp=710\nexp_max=1012.5\n", 2420,
              "i3esdi"},
        Fight{"room_boss7", "fight_boss7.txt",
              "wepp1=1\nwepp2=1\nwepp3=1\nplayer_hp=3\nexp=100\nexp_max=1012.5\n", 2700, "d3esdi"},
        Fight{"room_boss15", "fight_boss15.txt",
              "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=5\nexp=990\nexp_max=1012.5\n"
              "player_jump=3\nmini2=1\n",
              7600, "la3"}),
    [](const testing::TestParamInfo<Fight>& p) { return std::string(p.param.room); });

// The same with the speedrun timer on and shown, as a session runs it: the
// defeat's split is written to settings.ini in the frame of the defeat, and
// that takes no heap block either.
TEST(TimedFightHeap, ASplitTakesNoHeapBlockAndIsKeptInTheSettingsFile) {
  const Fight f{"room_boss11", "fight_boss11.txt",
                "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=3\nexp=710\nexp_max=1012.5\n", 2420,
                "i3esdi"};
  bench::LiveGame live(f.room, f.save, f.replay, true);
  ASSERT_TRUE(live.replay.has_value()) << f.replay;
  ASSERT_TRUE(live.game->settings.show_timer);
  const Played p = play(live, f);
  EXPECT_EQ(p.frames_with_blocks, 0) << "frames that took heap blocks:" << p.allocating;
  EXPECT_EQ(on_disk(live.save_dir, f.defeat_key), 1);
  EXPECT_GT(p.timer_frames, 0);
  ASSERT_EQ(live.timer->splits().size(), 1u);
  const double split = in_settings(live.save_dir, "timer_split_i3esdi");
  EXPECT_EQ(split, static_cast<double>(live.timer->splits()[0].frames));
  EXPECT_GT(split, kSettleFrames);
  EXPECT_EQ(in_settings(live.save_dir, "show_timer"), 1);
}

// The save store alone, its event log followed as --log-events follows it:
// once it has read the file, a save that writes known keys, first writes a
// flag and removes one takes no heap block, and the file is written each time.
TEST(SaveStoreHeap, OpeningWritingRemovingAndClosingTakeNoHeapBlockOnceTheFileIsRead) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("coreshard-heap-store-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "data.ini") << "[s]\nexp=5\nexp_max=1012.5\n";
  constexpr std::array<const char*, 12> kFlags = {"i1esdi",
                                                  "i2esdi",
                                                  "i3esdi",
                                                  "d1esdi",
                                                  "d2esdi",
                                                  "d3esdi",
                                                  "la1",
                                                  "la2",
                                                  "la3",
                                                  "mini2",
                                                  "a_flag_of_many_letters",
                                                  "boss0"};
  rt::EventLog events;
  std::string last_line;
  last_line.reserve(256);
  int lines = 0;
  events.set_sink([&](const std::string& line) {
    last_line.assign(line);
    ++lines;
  });
  rt::IniStore store(events);
  store.set_location(dir);
  store.open();
  store.write("s", "exp", 6);
  ASSERT_TRUE(store.close());

  const std::uint64_t before = bench::heap_allocations();
  bool saved = true;
  for (std::size_t i = 0; i < kFlags.size(); ++i) {
    events.set_frame(1000 + i);
    store.open();
    store.write("s", "exp", 7 + static_cast<double>(i));
    store.write("s", "exp_max", 1012.5 * 2.25);
    store.write("s", kFlags[i], 1);
    if (i % 3 == 2) store.remove("s", kFlags[i - 1]);
    saved = store.close() && saved;
  }
  const std::uint64_t taken = bench::heap_allocations() - before;
  EXPECT_EQ(taken, 0u);
  EXPECT_TRUE(saved) << store.last_error();
  EXPECT_EQ(lines, 1 + 3 * 12 + 4);
  EXPECT_EQ(last_line, "1011 delete a_flag_of_many_letters");

  EXPECT_EQ(on_disk(dir, "exp"), 18);
  EXPECT_EQ(on_disk(dir, "exp_max"), 2278.125);
  for (std::size_t i = 0; i < kFlags.size(); ++i)
    EXPECT_EQ(on_disk(dir, kFlags[i]), i % 3 == 1 ? 0 : 1) << kFlags[i];
  fs::remove_all(dir);
}

}  // namespace
