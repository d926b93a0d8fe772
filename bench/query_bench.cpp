// What one collision query costs as the busy room grows at the same density:
// the same with 10,000 movers as with 1,000, when the grid does its job.
#include <benchmark/benchmark.h>

#include <vector>

#include "busy_room.hpp"

namespace {

using bench::BenchMover;
using bench::BusyRoom;

constexpr double kCorner = 1200;

struct Trial {
  rt::Entity* asker;
  double dx, dy;
};

void BM_Query(benchmark::State& state) {
  // As many blocks as movers: what stands near an asker is the same in every room.
  const int movers_count = static_cast<int>(state.range(0));
  BusyRoom busy(movers_count, movers_count);
  rt::Room& room = busy.game->room();
  // Askers from one corner of the same size in every room, so that the data
  // the queries read is as big (and as cached) whatever the room's size.
  std::vector<rt::Entity*> movers;
  room.each<BenchMover>([&](BenchMover& m) {
    if (m.x < kCorner && m.y < kCorner) movers.push_back(&m);
  });
  rt::Random rng(3);
  std::vector<Trial> trials(1024);
  for (Trial& t : trials) {
    t.asker =
        movers[static_cast<std::size_t>(rng.whole(0, static_cast<long long>(movers.size()) - 1))];
    t.dx = rng.range(-3, 3);
    t.dy = rng.range(-3, 3);
  }
  busy.game->tick();  // a frame ends the touched state of every mover `each` handed out

  std::size_t i = 0;
  int blocked = 0;
  for (auto _ : state) {
    // What queries found stays touched until the room re-files it, as at the
    // end of a phase; here that is every round of trials.
    if (i % trials.size() == 0) room.collision().sync_touched();
    const Trial& t = trials[i++ % trials.size()];
    blocked += !t.asker->place_free(t.asker->x + t.dx, t.asker->y + t.dy);
    blocked += t.asker->place_meeting<BenchMover>(t.asker->x + t.dx, t.asker->y + t.dy) != nullptr;
  }
  benchmark::DoNotOptimize(blocked);
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["per_query"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// One place_free and one place_meeting per iteration.
BENCHMARK(BM_Query)->Arg(1000)->Arg(10000);

}  // namespace
