#pragma once
// A plain RGBA canvas and the few drawing operations the generators share.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

struct Image {
  int w = 0, h = 0;
  std::vector<Rgba> px;

  Image() = default;
  Image(int width, int height)
      : w(width), h(height), px(static_cast<std::size_t>(width * height)) {}

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
  Rgba at(int x, int y) const {
    return inside(x, y) ? px[static_cast<std::size_t>(y * w + x)] : Rgba{};
  }
  void set(int x, int y, Rgba c) {
    if (inside(x, y)) px[static_cast<std::size_t>(y * w + x)] = c;
  }
  // Paints only where nothing opaque is yet, so shapes drawn first stay on top.
  void under(int x, int y, Rgba c) {
    if (inside(x, y) && at(x, y).a == 0) set(x, y, c);
  }
  bool opaque(int x, int y) const { return at(x, y).a != 0; }
};

struct Box {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left || bottom < top; }
  void add(int x, int y);
  void add(const Box& o);
};

Box opaque_bounds(const Image& img);
Image flipped_x(const Image& img);
void blit(Image& dst, const Image& src, int x, int y);
void fill_rect(Image& img, int x, int y, int w, int h, Rgba c);
void fill_disc(Image& img, double cx, double cy, double r, Rgba c);
void ring(Image& img, double cx, double cy, double r_outer, double r_inner, Rgba c);
void line(Image& img, int x0, int y0, int x1, int y1, Rgba c);
// Adds a one-pixel outline of colour c around every opaque pixel (4-neighbourhood).
void outline(Image& img, Rgba c);
// Nearest-neighbour enlargement by a whole factor.
Image scaled(const Image& img, int factor);

}  // namespace art
