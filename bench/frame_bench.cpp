// The cost of one frame of a busy room: movers that bounce off 2,000 solid
// blocks, touch each other, and wrap round the room's edges, with drawing off.
// The room grows with the number of entities so that what each one has near it
// stays the same: the cost per entity should too.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "heap_counter.hpp"
#include "runtime/bounce.hpp"
#include "runtime/game.hpp"

namespace {

constexpr int kBlocks = 2000;
constexpr int kTile = 16;
constexpr double kAreaPerEntity = 48.0 * 48.0;
constexpr int kEdgeFree = 32;  // movers that wrap never land in a block
constexpr int kWarmupFrames = 120;

struct BenchBlock : rt::Entity {};

struct BenchMover : rt::Entity {
  static inline double room_size = 0;
  int contacts = 0;
  void on_step() override { rt::bounce_solid(*this, false); }
  void on_end_step() override {
    if (x < 0) x += room_size;
    if (x >= room_size) x -= room_size;
    if (y < 0) y += room_size;
    if (y >= room_size) y -= room_size;
  }
  void hit_block(BenchBlock&) {
    x = xprevious;
    y = yprevious;
  }
  void meet(BenchMover&) { ++contacts; }
};

const rt::Register<BenchBlock> reg_block{"bench_block", [](auto& k) { k.solid(); }};
const rt::Register<BenchMover> reg_mover{"bench_mover", [](auto& k) {
                                           k.template collides<BenchBlock>(&BenchMover::hit_block);
                                           k.template collides<BenchMover>(&BenchMover::meet);
                                         }};

const rt::Sprite& square(rt::AssetBank& assets, const char* name, int size) {
  rt::Sprite s;
  s.name = name;
  s.w = s.h = size;
  s.bbox = {0, 0, size - 1, size - 1};
  s.frames.resize(1);
  return assets.add_sprite(std::move(s));
}

// A room of `movers` movers and the blocks, laid out from a fixed seed.
struct BusyRoom {
  rt::AssetBank assets;
  rt::NullAudioDevice audio;
  rt::NullSystemWindow window;
  std::unique_ptr<rt::Game> game;
  int entities = 0;

  explicit BusyRoom(int movers) {
    const rt::Sprite& block = square(assets, "spr_bench_block", kTile);
    const rt::Sprite& mover = square(assets, "spr_bench_mover", 12);
    const int tiles = static_cast<int>(std::sqrt((movers + kBlocks) * kAreaPerEntity) / kTile);
    const int size = tiles * kTile;
    BenchMover::room_size = size;

    rt::GameConfig config;
    rt::RoomMap map;
    map.name = "room_bench";
    map.width = map.height = size;
    config.rooms.push_back(map);
    game = std::make_unique<rt::Game>(std::move(config), assets, audio, window);
    game->draw.set_enabled(false);
    game->start();
    rt::Room& room = game->room();

    rt::Random rng(7);
    const int edge = kEdgeFree / kTile;
    std::set<std::pair<long long, long long>> used;
    while (static_cast<int>(used.size()) < kBlocks) {
      const auto tx = rng.whole(edge, tiles - 1 - edge), ty = rng.whole(edge, tiles - 1 - edge);
      if (!used.insert({tx, ty}).second) continue;
      room.create<BenchBlock>(static_cast<double>(tx * kTile), static_cast<double>(ty * kTile))
          .sprite = &block;
    }
    for (int placed = 0; placed < movers;) {
      const auto tx = rng.whole(0, tiles - 1), ty = rng.whole(0, tiles - 1);
      if (used.count({tx, ty})) continue;
      auto& m = room.create<BenchMover>(static_cast<double>(tx * kTile + 2),
                                        static_cast<double>(ty * kTile + 2));
      m.sprite = &mover;
      m.set_motion(rng.range(0.5, 2.0), rng.range(0, 360));
      ++placed;
    }
    entities = movers + kBlocks;
  }
};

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
