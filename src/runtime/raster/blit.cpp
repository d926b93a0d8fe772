// Sprites, parts and glyphs: every canvas pixel of the placed rectangle's
// bounding box is mapped back to a texel of the source, in fixed point.
#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/raster/raster.hpp"
#include "runtime/raster/trig.hpp"

namespace rt::raster {
namespace {

// Texel coordinates carry 24 fraction bits: enough that a row of 480 steps
// drifts by far less than a texel, with room for offsets far off the canvas.
constexpr int kTexelBits = 24;
constexpr std::int64_t kTexelOne = std::int64_t(1) << kTexelBits;
// Past these a draw is degenerate (or a bug); refusing them keeps the fixed
// point arithmetic well inside 64 bits.
constexpr double kMinScale = 1.0 / 256, kMaxScale = 256;

bool usable_scale(double s) {
  const double a = std::fabs(s);
  return a >= kMinScale && a <= kMaxScale;
}
std::int64_t to_texel_fixed(double t) { return std::llround(t * double(kTexelOne)); }

// (texels per pixel) x (Q16 pixels) -> texels, split so the product cannot overflow.
std::int64_t mul_q16(std::int64_t per_pixel, Q16 pixels) {
  return per_pixel * (pixels >> 16) + ((per_pixel * (pixels & 0xFFFF)) >> 16);
}

// Canvas pixel -> source texel: u = u0 + ux * dx + uy * dy, counted from the
// centre of the box's top-left pixel.
struct Mapping {
  std::int64_t u0, v0, ux, uy, vx, vy;
  std::int64_t w, h;  // size of the source, same units
};

struct Box {
  int x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

int clamp_pixel(double p, int limit) {
  return static_cast<int>(std::clamp(p, -1.0, double(limit) + 1.0));
}

// The canvas pixels the placed rectangle can touch, with a pixel of margin:
// which of them are covered is decided afterwards, exactly, by the mapping.
Box bounding_box(const SourceRect& src, const Placement& at, double ox, double oy, double s,
                 double c, int canvas_w, int canvas_h) {
  const double ax = double(at.anchor_x) / double(kQ16One);
  const double ay = double(at.anchor_y) / double(kQ16One);
  double min_x = std::numeric_limits<double>::infinity(), max_x = -min_x;
  double min_y = min_x, max_y = max_x;
  for (int corner = 0; corner < 4; ++corner) {
    const double dx = ((corner & 1 ? src.w : 0) - ox) * at.scale_x;
    const double dy = ((corner & 2 ? src.h : 0) - oy) * at.scale_y;
    const double px = ax + at.zoom_x * (c * dx + s * dy);
    const double py = ay + at.zoom_y * (c * dy - s * dx);
    min_x = std::min(min_x, px);
    max_x = std::max(max_x, px);
    min_y = std::min(min_y, py);
    max_y = std::max(max_y, py);
  }
  return {std::max(0, clamp_pixel(std::floor(min_x), canvas_w) - 1),
          std::max(0, clamp_pixel(std::floor(min_y), canvas_h) - 1),
          std::min(canvas_w, clamp_pixel(std::ceil(max_x), canvas_w) + 1),
          std::min(canvas_h, clamp_pixel(std::ceil(max_y), canvas_h) + 1)};
}

template <bool kPlain>
inline void put(std::uint32_t& dst, std::uint32_t src, const Paint& paint) {
  if constexpr (kPlain)
    put_plain(dst, src);
  else
    blend(dst, src, paint);
}

inline bool inside(std::int64_t t, std::int64_t size) {
  return static_cast<std::uint64_t>(t) < static_cast<std::uint64_t>(size);
}

// No rotation (or half a turn): each column shows one source column and each
// row one source row, so the columns are worked out once per draw.
template <bool kPlain>
void blit_axis_aligned(std::uint32_t* canvas, int canvas_w, const SourceRect& src, const Mapping& m,
                       const Box& box, const Paint& paint, int* col_texel) {
  int first = box.x1, last = box.x0;
  std::int64_t u = m.u0;
  for (int x = box.x0; x < box.x1; ++x, u += m.ux) {
    if (!inside(u, m.w)) continue;
    col_texel[x] = static_cast<int>(u >> kTexelBits);
    first = std::min(first, x);
    last = x + 1;
  }
  if (first >= last) return;
  const Image& img = *src.image;
  const bool contiguous = m.ux == kTexelOne;
  // At 1:1, straight or mirrored, a row of the box is a stretch of one texel
  // row and can go down run by run.
  const OpacityRuns* runs = src.runs && (m.ux == kTexelOne || m.ux == -kTexelOne) &&
                                    src.runs->width() == img.w && src.runs->height() == img.h
                                ? src.runs
                                : nullptr;
  std::int64_t v = m.v0;
  for (int y = box.y0; y < box.y1; ++y, v += m.vy) {
    if (!inside(v, m.h)) continue;
    const std::uint32_t* texels =
        img.pixels.data() + std::size_t(src.y + (v >> kTexelBits)) * img.w + src.x;
    std::uint32_t* row = canvas + std::size_t(y) * canvas_w;
    if (kPlain && runs) {
      const int texel_row = src.y + static_cast<int>(v >> kTexelBits);
      const std::uint32_t* image_row = img.pixels.data() + std::size_t(texel_row) * img.w;
      const int t = src.x + col_texel[first];
      if (m.ux > 0)
        put_plain_runs(row + first, image_row, runs->row(texel_row), t, last - first);
      else
        put_plain_runs_mirrored(row + first, image_row, runs->row(texel_row), t, last - first);
    } else if (contiguous) {
      const std::uint32_t* from = texels + col_texel[first] - first;
      for (int x = first; x < last; ++x) put<kPlain>(row[x], from[x], paint);
    } else {
      for (int x = first; x < last; ++x) put<kPlain>(row[x], texels[col_texel[x]], paint);
    }
  }
}

// Narrows the steps [lo, hi] to those k where 0 <= start + k * step < size:
// the same answer as testing every pixel, found by division.
void keep_inside(std::int64_t start, std::int64_t step, std::int64_t size, std::int64_t& lo,
                 std::int64_t& hi) {
  if (step == 0) {
    if (!inside(start, size)) hi = lo - 1;
  } else if (step > 0) {
    lo = std::max(lo, ceil_div(-start, step));
    hi = std::min(hi, floor_div(size - 1 - start, step));
  } else {
    lo = std::max(lo, ceil_div(size - 1 - start, step));
    hi = std::min(hi, floor_div(-start, step));
  }
}

template <bool kPlain>
void blit_rotated(std::uint32_t* canvas, int canvas_w, const SourceRect& src, const Mapping& m,
                  const Box& box, const Paint& paint) {
  const Image& img = *src.image;
  const std::uint32_t* texels = img.pixels.data() + std::size_t(src.y) * img.w + src.x;
  std::int64_t row_u = m.u0, row_v = m.v0;
  for (int y = box.y0; y < box.y1; ++y, row_u += m.uy, row_v += m.vy) {
    std::int64_t lo = 0, hi = box.x1 - box.x0 - 1;
    keep_inside(row_u, m.ux, m.w, lo, hi);
    keep_inside(row_v, m.vx, m.h, lo, hi);
    std::uint32_t* row = canvas + std::size_t(y) * canvas_w + box.x0;
    std::int64_t u = row_u + lo * m.ux, v = row_v + lo * m.vx;
    for (std::int64_t k = lo; k <= hi; ++k, u += m.ux, v += m.vx)
      put<kPlain>(row[k], texels[std::size_t(v >> kTexelBits) * img.w + (u >> kTexelBits)], paint);
  }
}

// Cuts the rectangle down to the image, moving the origin with its left/top edge.
bool clip_to_image(SourceRect& src, double& ox, double& oy) {
  const Image& img = *src.image;
  if (src.x < 0) {
    ox += src.x;
    src.w += src.x;
    src.x = 0;
  }
  if (src.y < 0) {
    oy += src.y;
    src.h += src.y;
    src.y = 0;
  }
  src.w = std::min(src.w, img.w - src.x);
  src.h = std::min(src.h, img.h - src.y);
  return src.w > 0 && src.h > 0 &&
         img.pixels.size() >= std::size_t(img.w) * std::size_t(std::max(img.h, 0));
}

}  // namespace

void Raster::blit(SourceRect src, const Placement& at, const Paint& paint) {
  if (!src.image || paint.alpha <= 0) return;
  if (!usable_scale(at.scale_x * at.zoom_x) || !usable_scale(at.scale_y * at.zoom_y)) return;
  double ox = at.origin_x, oy = at.origin_y;
  if (!(std::fabs(ox) < kFarPixels) || !(std::fabs(oy) < kFarPixels)) return;
  if (!clip_to_image(src, ox, oy)) return;

  const SinCos sc = sin_cos_degrees(at.angle);
  const double s = double(sc.sin) / double(kQ30One), c = double(sc.cos) / double(kQ30One);
  const Box box = bounding_box(src, at, ox, oy, s, c, w_, h_);
  if (box.empty()) return;

  // The inverse of: canvas = anchor + zoom * rotate(scale * (texel - origin)).
  Mapping m{};
  m.ux = to_texel_fixed(c / (at.zoom_x * at.scale_x));
  m.uy = to_texel_fixed(-s / (at.zoom_y * at.scale_x));
  m.vx = to_texel_fixed(s / (at.zoom_x * at.scale_y));
  m.vy = to_texel_fixed(c / (at.zoom_y * at.scale_y));
  const Q16 dx = (Q16(box.x0) << 16) + kQ16One / 2 - at.anchor_x;
  const Q16 dy = (Q16(box.y0) << 16) + kQ16One / 2 - at.anchor_y;
  m.u0 = to_texel_fixed(ox) + mul_q16(m.ux, dx) + mul_q16(m.uy, dy);
  m.v0 = to_texel_fixed(oy) + mul_q16(m.vx, dx) + mul_q16(m.vy, dy);
  m.w = std::int64_t(src.w) << kTexelBits;
  m.h = std::int64_t(src.h) << kTexelBits;

  const bool plain = paint.plain();
  if (sc.sin == 0) {
    if (plain)
      blit_axis_aligned<true>(px_, w_, src, m, box, paint, col_texel_.data());
    else
      blit_axis_aligned<false>(px_, w_, src, m, box, paint, col_texel_.data());
  } else if (plain) {
    blit_rotated<true>(px_, w_, src, m, box, paint);
  } else {
    blit_rotated<false>(px_, w_, src, m, box, paint);
  }
}

}  // namespace rt::raster
