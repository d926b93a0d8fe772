// Frames of the real game: the cost of a drawn frame in the heaviest rooms,
// and the heap allocations of a replayed boss fight once it is under way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "heap_counter.hpp"
#include "live_game.hpp"

namespace {

constexpr int kSettleFrames = 60;  // the room's first second: creation, music, first spawns

void BM_RoomFrameDrawn(benchmark::State& state, const char* room) {
  bench::LiveGame live(room, "wepp1=1\nplayer_hp=30\n");
  for (int i = 0; i < kSettleFrames; ++i) live.frame();
  for (auto _ : state) live.frame();
  state.SetItemsProcessed(state.iterations());
}
// A fixed count, so that a run under callgrind (--toggle-collect='rt::Game::tick()')
// divides into kSettleFrames + kCountedFrames frames.
constexpr int kCountedFrames = 300;
BENCHMARK_CAPTURE(BM_RoomFrameDrawn, boss11, "room_boss11")
    ->Iterations(kCountedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RoomFrameDrawn, jungle, "room_jungle")
    ->Iterations(kCountedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RoomFrameDrawn, sky, "room_sky")
    ->Iterations(kCountedFrames)
    ->Unit(benchmark::kMicrosecond);

struct Fight {
  const char* room;
  const char* replay;
  const char* save;
  int frames;
};

// The whole fight once per iteration, counting the heap blocks taken after
// its first second. What is left are the frames that use the save file (the
// save store reads it back and rewrites it); tests/heap/fight_heap_test.cpp
// holds every other frame to none.
void BM_FightHeap(benchmark::State& state, Fight f) {
  double allocating_frames = 0, allocations = 0, measured = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto live = std::make_unique<bench::LiveGame>(f.room, f.save, f.replay);
    state.ResumeTiming();
    for (int i = 0; i < f.frames; ++i) {
      const std::uint64_t before = bench::heap_allocations();
      live->frame();
      if (i < kSettleFrames) continue;
      const std::uint64_t n = bench::heap_allocations() - before;
      allocations += double(n);
      allocating_frames += n ? 1 : 0;
      measured += 1;
    }
    state.PauseTiming();
    live.reset();
    state.ResumeTiming();
  }
  state.counters["allocs_per_frame"] = allocations / std::max(measured, 1.0);
  state.counters["allocating_frames"] = allocating_frames / double(state.iterations());
}
const char* const kArmed = "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=30\n";
BENCHMARK_CAPTURE(BM_FightHeap, boss11,
                  Fight{"room_boss11", "fight_boss11.txt", "wepp1=1\nplayer_hp=30\n", 2400})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FightHeap, boss7, Fight{"room_boss7", "fight_boss7.txt", kArmed, 1500})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FightHeap, boss15, Fight{"room_boss15", "fight_boss15.txt", kArmed, 1500})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
