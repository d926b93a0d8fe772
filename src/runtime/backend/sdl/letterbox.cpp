#include "runtime/backend/sdl/letterbox.hpp"

#include <algorithm>

namespace rt::sdl {

Size room_for_window(Size usable) {
  constexpr int kSides = 2 * 8, kTitleAndBottom = 40 + 8;
  return {std::max(0, usable.w - kSides), std::max(0, usable.h - kTitleAndBottom)};
}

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
    b.h = std::max(1, out.w * canvas.h / canvas.w);
  } else {
    b.h = out.h;
    b.w = std::max(1, out.h * canvas.w / canvas.h);
  }
  b.x = (out.w - b.w) / 2;
  b.y = (out.h - b.h) / 2;
  return b;
}

namespace {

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
