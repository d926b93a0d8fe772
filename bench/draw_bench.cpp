// The cost of rasterizing a busy gameplay frame: a full screen of 16 x 16
// tiles under a scrolled view, and 300 sprites of player size, most drawn
// plainly, some mirrored, tinted, translucent or turned.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "runtime/room_map.hpp"
#include "runtime/services/draw.hpp"

namespace {

// An opaque body inside a transparent border, as sprite art is.
rt::Image art(int w, int h) {
  // Only the casts to std::size_t keep the pixel count and index from being worked out in int.
  rt::Image img;
  img.w = w;
  img.h = h;
  img.pixels.resize(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixels where x + y leaves 0, 1 or 2 modulo 16 become fully transparent, which cuts
      // diagonal stripes: in row 0, x = 0 to 2 and 16 to 18 are clear, 3 to 15 opaque.
      const bool edge = (x + y) % 16 < 3;
      // On the 128 x 128 sheet x * 7 reaches 889 and y * 5 << 8 reaches 162560; both stay below
      // bit 24, so alpha remains 0xFF.
      img.pixels[std::size_t(y) * w + x] =
          edge ? 0 : 0xFF000000u | std::uint32_t(x * 7) | std::uint32_t(y * 5) << 8;
    }
  return img;
}

// tileset and actor point at what bank.add_sprite returned, so the first sprite has to keep its
// address when the second is added.
struct Scene {
  rt::AssetBank bank;
  const rt::Sprite* tileset;
  const rt::Sprite* actor;
  rt::TileLayer layer;
  // Reaches x = 781.5 and y = 387.25, inside the layer's 1280 x 640 pixels, so tiles lie under the
  // whole screen.
  const rt::View view{301.5, 117.25, 480, 270};

  Scene() {
    rt::Sprite tiles;
    tiles.name = "tiles";
    tiles.sheet = bank.add_sheet(art(128, 128));
    tiles.w = tiles.h = 16;
    for (int i = 0; i < 64; ++i) tiles.frames.push_back({i % 8 * 16, i / 8 * 16});
    tileset = &bank.add_sprite(std::move(tiles));

    rt::Sprite a;
    a.name = "actor";
    a.sheet = bank.add_sheet(art(64, 24));
    a.w = 16;
    a.h = 24;
    a.origin_x = 8;
    a.origin_y = 24;
    for (int i = 0; i < 4; ++i) a.frames.push_back({i * 16, 0});
    actor = &bank.add_sprite(std::move(a));

    layer.cols = 80;
    layer.rows = 40;
    // 13 shares no factor with 64, so any 64 cells in a row use each value from 1 to 64 once; cell
    // 5 gets 1 + 65 % 64 = 2.
    for (int i = 0; i < layer.cols * layer.rows; ++i) layer.tiles.push_back(1 + i * 13 % 64);
  }

  void draw_sprites(rt::Draw& d) const {
    for (int i = 0; i < 300; ++i) {
      // The extra 24 matches origin_y, so an unscaled sprite's top never rises above the view.
      const double x = view.x + (i * 37) % 470, y = view.y + 24 + (i * 53) % 240;
      switch (i % 10) {
        case 0:
          d.sprite(actor, i, x, y, -1, 1);
          break;
        case 1:
          d.sprite(actor, i, x, y, 1, 1, 0, rt::rgb(255, 128, 128), 0.5);
          break;
        case 2:
          d.sprite(actor, i, x, y, 1.5, 1.5, i * 7.0);
          break;
        default:
          d.sprite(actor, i, x, y);
          break;
      }
    }
  }
};

void BM_DrawTilesFullScreen(benchmark::State& state) {
  Scene scene;
  rt::Draw draw(scene.bank);
  for (auto _ : state) {
    draw.begin_room(scene.view, rt::kBlack);
    draw.tiles(scene.layer, scene.tileset);
    benchmark::DoNotOptimize(draw.canvas().pixels());
  }
}
BENCHMARK(BM_DrawTilesFullScreen)->Unit(benchmark::kMicrosecond);

void BM_Draw300Sprites(benchmark::State& state) {
  Scene scene;
  rt::Draw draw(scene.bank);
  for (auto _ : state) {
    draw.begin_room(scene.view, rt::kBlack);
    scene.draw_sprites(draw);
    benchmark::DoNotOptimize(draw.canvas().pixels());
  }
}
BENCHMARK(BM_Draw300Sprites)->Unit(benchmark::kMicrosecond);

void BM_DrawTilesAndSprites(benchmark::State& state) {
  Scene scene;
  rt::Draw draw(scene.bank);
  for (auto _ : state) {
    draw.begin_room(scene.view, rt::kBlack);
    draw.tiles(scene.layer, scene.tileset);
    scene.draw_sprites(draw);
    benchmark::DoNotOptimize(draw.canvas().pixels());
  }
}
BENCHMARK(BM_DrawTilesAndSprites)->Unit(benchmark::kMicrosecond);

}  // namespace
