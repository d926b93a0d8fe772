/*
 * Draws solid rectangles and one-pixel lines directly into the caller's buffer, where pixel (x, y)
 * is at y * w_ + x. Both methods keep writes inside the canvas.
 */
#include "runtime/raster/raster.hpp"

#include <algorithm>
#include <cstdlib>

namespace rt::raster {

Raster::Raster(std::uint32_t* pixels, int w, int h)
    : px_(pixels),
      w_(w),
      h_(h),
      col_texel_(std::size_t(w)),
      row_texel_(std::size_t(h)),
      col_tile_(std::size_t(w)),
      row_tile_(std::size_t(h)) {
  // A run spans at least one column, so w entries are enough.
  tile_runs_.reserve(std::size_t(w));
}

void Raster::fill(int x0, int y0, int x1, int y1, Color c, int alpha) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, w_);
  y1 = std::min(y1, h_);
  if (x0 >= x1 || y0 >= y1 || alpha <= 0) return;
  const std::uint32_t colour = pack(c);
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = px_ + std::size_t(y) * w_;
    if (alpha >= 255)
      std::fill(row + x0, row + x1, colour);
    else
      for (int x = x0; x < x1; ++x) row[x] = mix(row[x], colour, std::uint32_t(alpha));
  }
}

void Raster::line(int x0, int y0, int x1, int y1, Color c, int alpha) {
  if (alpha <= 0) return;
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= w_ && x1 >= w_) || (y0 >= h_ && y1 >= h_))
    return;
  const std::uint32_t colour = pack(c);
  const Paint paint{kWhite, alpha};
  const int dx = std::abs(x1 - x0), step_x = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), step_y = y0 < y1 ? 1 : -1;
  // Integer error stepping: (0,0) to (4,2) starts with err 4 - 2 = 2 and visits (1,1), (2,1),
  // (3,2) and (4,2).
  int err = dx + dy;
  for (;;) {
    // Clipping pixel by pixel leaves the stepping unchanged, so the visible part does not shift
    // when an end lies off canvas.
    if (x0 >= 0 && x0 < w_ && y0 >= 0 && y0 < h_)
      blend(px_[std::size_t(y0) * w_ + x0], colour, paint);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += step_x;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += step_y;
    }
  }
}

}  // namespace rt::raster
