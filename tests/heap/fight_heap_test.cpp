// Replayed boss fights through the real game in this process, drawn every
// frame, counting the heap blocks each frame takes: once a fight is past its
// first second (its room built, its music started, its first spawns) no frame
// may take any. Frames that use the save file are the one exception: the save
// store reads the file back, writes, flushes and renames, which a fight does
// a few times (experience picked up, the defeat), never as a steady cost.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "heap_counter.hpp"
#include "live_game.hpp"
#include "runtime/game.hpp"

namespace {

constexpr int kSettleFrames = 60;

struct Fight {
  const char* room;
  const char* replay;
  const char* save;
  int frames;
  const char* defeat_key;
};

class FightHeap : public testing::TestWithParam<Fight> {};

TEST_P(FightHeap, NoFrameAfterTheFirstSecondTakesAHeapBlockButThoseThatSave) {
  const Fight& f = GetParam();
  bench::LiveGame live(f.room, f.save, f.replay);
  ASSERT_TRUE(live.replay.has_value()) << f.replay;
  const rt::IniStore& ini = live.game->ini;
  std::vector<std::string> allocating;
  int saving_frames = 0;
  for (int i = 0; i < f.frames; ++i) {
    const std::uint64_t opened = ini.opened_count();
    const std::uint64_t before = bench::heap_allocations();
    live.frame();
    const std::uint64_t taken = bench::heap_allocations() - before;
    const bool saved = ini.opened_count() != opened;
    if (i < kSettleFrames) continue;
    // Past the defeat the player leaves by the exit: a new room is built.
    if (live.game->room().name() != f.room) break;
    if (saved) {
      ++saving_frames;
      continue;
    }
    if (taken) allocating.push_back(std::to_string(i) + " (" + std::to_string(taken) + ")");
  }
  std::string list;
  for (const std::string& a : allocating) list += " " + a;
  EXPECT_TRUE(allocating.empty()) << allocating.size() << " frames took heap blocks:" << list;
  // The whole fight was played: the boss fell and the save says so, in a few writes.
  live.game->ini.open();
  EXPECT_EQ(ini.read("s", f.defeat_key, 0), 1) << f.defeat_key;
  EXPECT_GT(saving_frames, 0);
  EXPECT_LT(saving_frames, 20);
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

}  // namespace
