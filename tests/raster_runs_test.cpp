// Drawing through an image's opacity runs must give exactly the pixels of
// drawing texel by texel: the runs only skip work.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "runtime/raster/raster.hpp"
#include "runtime/raster/runs.hpp"

namespace {

using rt::raster::OpacityRuns;
using rt::raster::TexelRun;

TEST(OpacityRuns, SplitsEachRowByHowItsTexelsDraw) {
  // The top byte is alpha. The clear texel still carries a colour, so a splitter that tested the
  // whole word instead of its alpha would fail here.
  const std::uint32_t clear = 0x00123456, solid = 0xFF102030, half = 0x80102030;
  const std::vector<std::uint32_t> pixels = {
      clear, solid, solid, half,  half,  clear,  // clear ends are left out
      solid, solid, solid, solid, solid, solid,  // one run for the whole row
      clear, clear, clear, clear, clear, clear,  // nothing
      half,  clear, half,  solid, clear, solid,
  };
  const OpacityRuns runs(pixels.data(), 6, 4);
  using V = std::vector<std::tuple<int, int, bool>>;
  auto row = [&](int y) {
    V out;
    for (const TexelRun& r : runs.row(y)) out.emplace_back(r.begin, r.end, r.opaque);
    return out;
  };
  // Ends are exclusive: texels 1 and 2 are solid, giving {1, 3}, and 3 and 4 are half, giving {3,
  // 5}. The two touch but stay apart, because a run does not mix opaque and translucent texels.
  EXPECT_EQ(row(0), (V{{1, 3, true}, {3, 5, false}}));
  EXPECT_EQ(row(1), (V{{0, 6, true}}));
  EXPECT_EQ(row(2), V{});
  // Clear texels 1 and 4 belong to no run, so the half texels at 0 and 2 are not joined across the
  // gap.
  EXPECT_EQ(row(3), (V{{0, 1, false}, {2, 3, false}, {3, 4, true}, {5, 6, true}}));
}

// Sprite art: opaque bodies, clear borders, a few translucent texels, and
// colours in the clear texels that must never show.
rt::Image art(int w, int h, std::mt19937& rng) {
  rt::Image img;
  img.w = w;
  img.h = h;
  for (int i = 0; i < w * h; ++i) {
    const std::uint32_t colour = rng() & 0x00FFFFFFu;
    const int pick = int(rng() % 10);
    // Picks 0 to 2 are clear, 3 to 8 opaque and 9 translucent; 1 + rng() % 254 gives 1 to 254, so
    // the last case never lands on either extreme.
    const std::uint32_t a = pick < 3 ? 0 : pick < 9 ? 255 : 1 + rng() % 254;
    img.pixels.push_back(a << 24 | colour);
  }
  return img;
}

TEST(OpacityRuns, PlainDrawsMatchTexelByTexel) {
  std::mt19937 rng(7);
  const rt::Image sheet = art(61, 37, rng);
  const OpacityRuns runs(sheet.pixels.data(), sheet.w, sheet.h);
  constexpr int kW = 96, kH = 64;
  std::vector<std::uint32_t> backdrop(kW * kH);
  for (std::uint32_t& p : backdrop) p = 0xFF000000u | (rng() & 0x00FFFFFFu);
  // Both canvases start equal and are not reset between draws, so later draws blend over what
  // earlier ones left.
  std::vector<std::uint32_t> with = backdrop, without = backdrop;
  rt::raster::Raster fast(with.data(), kW, kH), slow(without.data(), kW, kH);
  for (int i = 0; i < 400; ++i) {
    // Rectangles poking out of the sheet and the canvas, at sub-pixel
    // anchors, straight, mirrored, flipped and half-turned.
    rt::raster::SourceRect src{&sheet, int(rng() % 70) - 5, int(rng() % 45) - 4,
                               1 + int(rng() % 40), 1 + int(rng() % 30)};
    rt::raster::Placement at;
    // The cast to a signed type comes before the subtraction, so the anchor can go negative: -20
    // to just under 110 pixels, on a canvas 96 wide.
    at.anchor_x = std::int64_t(rng() % (130 << 16)) - (20 << 16);
    at.anchor_y = std::int64_t(rng() % (100 << 16)) - (20 << 16);
    at.origin_x = int(rng() % 9);
    at.origin_y = int(rng() % 9);
    at.scale_x = rng() % 3 == 0 ? -1 : 1;
    at.scale_y = rng() % 4 == 0 ? -1 : 1;
    at.angle = rng() % 5 == 0 ? 180 : 0;
    // src is rebuilt each round, so this draw happens before the runs are attached; attaching them
    // earlier would send both canvases down the same path.
    slow.blit(src, at, {});
    src.runs = &runs;
    fast.blit(src, at, {});
    ASSERT_EQ(with, without) << "draw " << i;
  }
}

TEST(OpacityRuns, PlainTilesMatchTexelByTexel) {
  std::mt19937 rng(11);
  const rt::Image sheet = art(64, 48, rng);
  const OpacityRuns runs(sheet.pixels.data(), sheet.w, sheet.h);
  std::vector<rt::FrameRect> frames;
  // Four frames to a row: i = 5 gives (16, 16). The twelve cover the 64 by 48 sheet exactly.
  for (int i = 0; i < 12; ++i) frames.push_back({i % 4 * 16, i / 4 * 16});
  std::vector<int> grid;
  for (int i = 0; i < 20 * 12; ++i) grid.push_back(int(rng() % 14));  // 0 and 13: nothing
  constexpr int kW = 160, kH = 90;
  std::vector<std::uint32_t> with(kW * kH, 0xFF203040u), without = with;
  rt::raster::Raster fast(with.data(), kW, kH), slow(without.data(), kW, kH);
  for (int i = 0; i < 20; ++i) {
    const rt::raster::ViewMapping view{std::int64_t(rng() % (200 << 16)) - (40 << 16),
                                       std::int64_t(rng() % (150 << 16)) - (40 << 16), 1, 1};
    rt::raster::TileSheet tiles{&sheet, frames.data(), int(frames.size()), 16, 16};
    slow.tiles({grid.data(), 20, 12, 16, 16}, tiles, view);
    tiles.runs = &runs;
    fast.tiles({grid.data(), 20, 12, 16, 16}, tiles, view);
    ASSERT_EQ(with, without) << "layer " << i;
  }
}

}  // namespace
