/*
 * Places the canvas in an output, paints it there and maps pointer positions back onto it.
 * fit_canvas chooses the box, copy_letterboxed fills a pixel buffer from it, and the two mapping
 * functions invert it. Picture and pointer therefore agree only while the Viewport holds the box
 * that was drawn. An empty box is valid throughout: it paints black and maps to a point outside
 * the canvas.
 */
#include "runtime/backend/sdl/letterbox.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace rt::sdl {

Size room_for_window(Size usable) {
  constexpr int kSides = 2 * 8, kTitleAndBottom = 40 + 8;
  return {std::max(0, usable.w - kSides), std::max(0, usable.h - kTitleAndBottom)};
}

// Division rounds down: an area of 1904 x 1032 and a 320 x 240 canvas give min(5, 4) = 4.
int largest_scale(Size area, Size canvas) {
  if (canvas.w <= 0 || canvas.h <= 0) return 1;
  return std::max(1, std::min(area.w / canvas.w, area.h / canvas.h));
}

Letterbox fit_canvas(Size out, Size canvas) {
  Letterbox b;
  if (out.w <= 0 || out.h <= 0 || canvas.w <= 0 || canvas.h <= 0) return b;
  b.scale = std::min(out.w / canvas.w, out.h / canvas.h);
  if (b.scale >= 1) {
    b.w = canvas.w * b.scale;
    b.h = canvas.h * b.scale;
  } else if (out.w * canvas.h <= out.h * canvas.w) {  // width is the tighter side
    b.w = out.w;
    // Integer division could give 0 for a very thin output, so at least one row is kept. An output
    // of 200 x 200 and a 320 x 240 canvas give 200 x 150, with y = 25.
    b.h = std::max(1, out.w * canvas.h / canvas.w);
  } else {
    b.h = out.h;
    b.w = std::max(1, out.h * canvas.w / canvas.h);
  }
  b.x = (out.w - b.w) / 2;
  b.y = (out.h - b.h) / 2;
  return b;
}

void copy_letterboxed(const std::uint32_t* canvas, Size canvas_size, const Letterbox& box,
                      std::uint32_t* out, int out_pitch, Size out_size, PixelLayout layout) {
  const std::uint32_t black = layout.opaque;
  // Clipped to the output, so a box that does not fit draws what does.
  const int x0 = std::clamp(box.x, 0, out_size.w), x1 = std::clamp(box.x + box.w, 0, out_size.w);
  const int y0 = std::clamp(box.y, 0, out_size.h), y1 = std::clamp(box.y + box.h, 0, out_size.h);
  auto row = [&](int y) { return out + std::ptrdiff_t(y) * out_pitch; };
  for (int y = 0; y < y0; ++y) std::fill_n(row(y), out_size.w, black);
  for (int y = y1; y < out_size.h; ++y) std::fill_n(row(y), out_size.w, black);
  // Past this return box.w and box.h are positive, so the divisions below cannot be by zero.
  if (x1 <= x0 || y1 <= y0 || canvas_size.w <= 0 || canvas_size.h <= 0) {
    for (int y = y0; y < y1; ++y) std::fill_n(row(y), out_size.w, black);
    return;
  }

  // Otherwise which canvas column lands in each output column, worked out once a frame.
  const bool whole = box.scale >= 1 && x0 == box.x && x1 == box.x + box.w;
  thread_local std::vector<int> column;
  if (!whole) {
    column.resize(std::size_t(x1 - x0));
    // Counted from box.x, not x0, so a box clipped on the left starts partway into the canvas.
    for (int x = x0; x < x1; ++x)
      column[std::size_t(x - x0)] = int(std::int64_t(x - box.x) * canvas_size.w / box.w);
  }

  // No source row is -1, so the first row is converted and never copied from above.
  int done_src = -1;  // the canvas row the previous output row showed
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* dst = row(y);
    const int src_y = int(std::int64_t(y - box.y) * canvas_size.h / box.h);
    if (src_y == done_src) {  // a repeat of the row above: one copy
      std::memcpy(dst, dst - out_pitch, std::size_t(out_size.w) * 4);
      continue;
    }
    done_src = src_y;
    std::fill_n(dst, x0, black);
    std::fill(dst + x1, dst + out_size.w, black);
    const std::uint32_t* src = canvas + std::ptrdiff_t(src_y) * canvas_size.w;
    // The canvas's own alpha is dropped: with the default layout 0x80332211 becomes 0xFF332211.
    auto convert = [&](std::uint32_t p) {
      return ((p & 0xFFu) << layout.r_shift) | (((p >> 8) & 0xFFu) << layout.g_shift) |
             (((p >> 16) & 0xFFu) << layout.b_shift) | layout.opaque;
    };
    if (whole) {
      // A whole scale that fits: each canvas pixel is `scale` output pixels.
      std::uint32_t* d = dst + x0;
      // Relies on box.w being canvas_size.w * scale, as fit_canvas makes it; a wider canvas would
      // write past the box.
      for (int x = 0; x < canvas_size.w; ++x, d += box.scale)
        std::fill_n(d, box.scale, convert(src[x]));
    } else {
      for (int x = x0; x < x1; ++x) dst[x] = convert(src[column[std::size_t(x - x0)]]);
    }
  }
}

namespace {

// With box.x = 180, box.w = 640 and a canvas 320 wide, px 500 gives 160 and px 100 gives -40.
CanvasPoint output_to_canvas(const Viewport& v, double px, double py) {
  if (v.box.w <= 0 || v.box.h <= 0) return {-1, -1};
  return {(px - v.box.x) * v.canvas.w / v.box.w, (py - v.box.y) * v.canvas.h / v.box.h};
}

}  // namespace

CanvasPoint window_to_canvas(const Viewport& v, double wx, double wy) {
  double rx = v.window.w > 0 ? double(v.drawable.w) / v.window.w : 1;
  double ry = v.window.h > 0 ? double(v.drawable.h) / v.window.h : 1;
  return output_to_canvas(v, wx * rx, wy * ry);
}

CanvasPoint normalized_to_canvas(const Viewport& v, double nx, double ny) {
  return output_to_canvas(v, nx * v.drawable.w, ny * v.drawable.h);
}

bool inside_canvas(const Viewport& v, CanvasPoint p) {
  return p.x >= 0 && p.y >= 0 && p.x < v.canvas.w && p.y < v.canvas.h;
}

}  // namespace rt::sdl
