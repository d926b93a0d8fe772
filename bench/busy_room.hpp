#pragma once
// A busy room for the benchmarks: movers that bounce off 2,000 solid blocks,
// touch each other and wrap round the room's edges, with drawing off. The room
// grows with the number of entities so that what each one has near it stays
// the same.
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "runtime/bounce.hpp"
#include "runtime/game.hpp"

namespace bench {

inline constexpr int kBlocks = 2000;
inline constexpr int kTile = 16;
inline constexpr double kAreaPerEntity = 48.0 * 48.0;
inline constexpr int kEdgeFree = 32;  // movers that wrap never land in a block
inline constexpr int kWarmupFrames = 120;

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

inline const rt::Register<BenchBlock> reg_block{"bench_block", [](auto& k) { k.solid(); }};
inline const rt::Register<BenchMover> reg_mover{
    "bench_mover", [](auto& k) {
      k.template collides<BenchBlock>(&BenchMover::hit_block);
      k.template collides<BenchMover>(&BenchMover::meet);
    }};

inline const rt::Sprite& square(rt::AssetBank& assets, const char* name, int size) {
  rt::Sprite s;
  s.name = name;
  s.w = s.h = size;
  s.bbox = {0, 0, size - 1, size - 1};
  s.frames.resize(1);
  return assets.add_sprite(std::move(s));
}

// A room of `movers` movers and `blocks` blocks, laid out from a fixed seed.
struct BusyRoom {
  rt::AssetBank assets;
  rt::NullAudioDevice audio;
  rt::NullSystemWindow window;
  std::unique_ptr<rt::Game> game;
  int entities = 0;

  explicit BusyRoom(int movers, int blocks = kBlocks) {
    const rt::Sprite& block = square(assets, "spr_bench_block", kTile);
    const rt::Sprite& mover = square(assets, "spr_bench_mover", 12);
    const int tiles = static_cast<int>(std::sqrt((movers + blocks) * kAreaPerEntity) / kTile);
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
    while (static_cast<int>(used.size()) < blocks) {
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
    entities = movers + blocks;
  }
};

}  // namespace bench
