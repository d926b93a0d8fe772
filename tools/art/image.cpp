/*
 * Draws shapes and copies pixels between Image canvases. All painting goes through Image::set,
 * which drops points off the canvas, so a shape may hang over an edge. Reads go through Image::at,
 * where everything outside counts as transparent. Nothing blends: a written pixel replaces the old
 * one, alpha included.
 */
#include "image.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace art {

void Box::add(int x, int y) {
  // The first point replaces the box outright; growing the default one would stretch it to include
  // 0,0.
  if (empty()) {
    *this = {x, y, x, y};
    return;
  }
  left = std::min(left, x);
  top = std::min(top, y);
  right = std::max(right, x);
  bottom = std::max(bottom, y);
}

void Box::add(const Box& o) {
  if (o.empty()) return;
  add(o.left, o.top);
  add(o.right, o.bottom);
}

Box opaque_bounds(const Image& img) {
  Box b;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.opaque(x, y)) b.add(x, y);
  return b;
}

Image flipped_x(const Image& img) {
  Image out(img.w, img.h);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) out.set(img.w - 1 - x, y, img.at(x, y));
  return out;
}

void blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i)
      if (src.opaque(i, j)) dst.set(x + i, y + j, src.at(i, j));
}

void fill_rect(Image& img, int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) img.set(i, j, c);
}

void fill_disc(Image& img, double cx, double cy, double r, Rgba c) {
  // The inner radius must be negative: with 0, a pixel centred exactly on cx, cy has d = 0 and
  // would stay a hole.
  ring(img, cx, cy, r, -1.0, c);
}

void ring(Image& img, double cx, double cy, double r_outer, double r_inner, Rgba c) {
  int x0 = static_cast<int>(std::floor(cx - r_outer)),
      x1 = static_cast<int>(std::ceil(cx + r_outer));
  int y0 = static_cast<int>(std::floor(cy - r_outer)),
      y1 = static_cast<int>(std::ceil(cy + r_outer));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double d = std::sqrt(dx * dx + dy * dy);
      if (d <= r_outer && d > r_inner) img.set(x, y, c);
    }
}

void line(Image& img, int x0, int y0, int x1, int y1, Rgba c) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    img.set(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    // Both tests use the same e2, so one pass can step diagonally. From 0,0 to 2,1 err starts at
    // 1; e2 = 2 moves x and y, then e2 = 4 moves x alone.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void outline(Image& img, Rgba c) {
  // Neighbours are tested on a copy; otherwise fresh outline pixels would count as opaque and
  // spread.
  Image src = img;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      if (src.opaque(x, y)) continue;
      if (src.opaque(x - 1, y) || src.opaque(x + 1, y) || src.opaque(x, y - 1) ||
          src.opaque(x, y + 1))
        img.set(x, y, c);
    }
}

Image scaled(const Image& img, int factor) {
  Image out(img.w * factor, img.h * factor);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.set(x, y, img.at(x / factor, y / factor));
  return out;
}

}  // namespace art
