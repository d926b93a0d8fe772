// The cost of one frame of a busy room (see busy_room.hpp): the cost per
// entity should stay the same as the room grows.
#include <benchmark/benchmark.h>

#include "busy_room.hpp"
#include "heap_counter.hpp"

namespace {

using bench::BusyRoom;
using bench::kWarmupFrames;

void BM_Frame(benchmark::State& state) {
  const int movers = static_cast<int>(state.range(0));
  BusyRoom busy(movers);
  for (int i = 0; i < kWarmupFrames; ++i) busy.game->tick();

  const std::uint64_t before = bench::heap_allocations();
  for (auto _ : state) busy.game->tick();
  const std::uint64_t allocations = bench::heap_allocations() - before;

  const auto frames = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * busy.entities);
  state.counters["entities"] = busy.entities;
  state.counters["per_entity"] = benchmark::Counter(
      frames * busy.entities, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (movers > 0)
    state.counters["per_mover"] = benchmark::Counter(
        frames * movers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  if (allocations != 0) state.SkipWithError("a frame that creates nothing allocated on the heap");
}
// 0 movers: what the blocks alone cost.
BENCHMARK(BM_Frame)->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
