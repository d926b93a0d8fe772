// The terrain tileset recipe: one 16x16 tile per frame, the same layout in
// every region so that rooms can swap regions by swapping the sprite.
//   0 1 2    ground: top-left, top, top-right
//   3 4 5            left, inside, right
//   6 7 8            bottom-left, bottom, bottom-right
//   9               a lone chunk with every edge
//   10 11 12        a thin platform: left, middle, right
//   13              inside, with a detail (stones, a rivet, a crack)
//   14              the hard block: a framed, bevelled block
//   15              the back wall behind the play area, dark and unlined
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "recipe.hpp"

namespace art {

namespace {

constexpr int kTile = 16;

struct Material {
  std::string style;       // grass, snow, sand, plate, brick, plank, rock
  std::vector<Rgba> top;   // surface: light, mid, dark
  std::vector<Rgba> body;  // inside: light, mid, dark
  Rgba edge, accent;
  int seed = 1;
};

struct Edges {
  bool top = false, left = false, right = false, bottom = false;
};

// The inside of the ground, tiling every 16 pixels.
Rgba body_at(const Material& m, int x, int y, bool detail) {
  const auto& b = m.body;
  double n = hash01(x, y, m.seed);
  if (m.style == "plate") {
    int px = x % 16, py = y % 16;
    if (px == 0 || py == 0) return b[2];
    if (px == 1 || py == 1) return b[0];
    if (detail && (px == 3 || px == 12) && (py == 3 || py == 12)) return m.accent;
    if (py == 8 && px > 3 && px < 13) return b[2];
    return b[1];
  }
  if (m.style == "brick") {
    int row = y / 8, bx = (x + (row % 2) * 8) % 16, by = y % 8;
    if (by == 7 || bx == 15) return b[2];
    if (by == 0 || bx == 0) return b[0];
    if (detail && bx > 5 && bx < 9 && by > 2 && by < 6) return m.accent;
    return n < 0.12 ? b[2] : b[1];
  }
  if (m.style == "plank") {
    int by = y % 5;
    if (by == 4) return b[2];
    if (by == 0) return b[0];
    if ((x + (y / 5) * 7) % 16 == 0) return b[2];
    if (detail && (x % 16 == 3 || x % 16 == 12) && by == 2) return m.accent;
    return n < 0.1 ? b[2] : b[1];
  }
  if (m.style == "snow" || m.style == "ice") {
    int d = (x + y) % 11;
    if (d == 0) return b[0];
    if (d == 1 && n < 0.7) return b[0];
    if (detail && n > 0.9) return m.accent;
    return n < 0.18 ? b[2] : b[1];
  }
  if (m.style == "sand") {
    int strata = (y + static_cast<int>(std::sin(x * 0.4) * 1.5)) % 6;
    if (strata == 0) return b[2];
    if (strata == 1) return b[0];
    if (detail && n > 0.93) return m.accent;
    return b[1];
  }
  // grass and rock: soil in two-pixel clumps with a few round stones
  for (int k = 0; k < 2; ++k) {
    double cx = 2 + hash01(k, 1, m.seed + 5) * 12, cy = 2 + hash01(k, 2, m.seed + 5) * 12;
    double dx = (x % 16 + 0.5 - cx) / 2.0, dy = (y % 16 + 0.5 - cy) / 1.4;
    double d = dx * dx + dy * dy;
    if (d < 1.0) return dy < -0.2 ? b[0] : (d > 0.55 && dy > 0 ? b[2] : b[1]);
    if (d < 1.6 && dy > 0) return b[2];
  }
  if (detail && x % 16 > 5 && x % 16 < 8 && y % 16 > 7 && y % 16 < 10) return m.accent;
  double clump = hash01((x % 16) / 2, (y % 16) / 2, m.seed);
  return clump < 0.12 ? b[2] : (clump > 0.95 ? b[0] : b[1]);
}

// How deep the surface layer reaches at column x (grass drips, snow lumps).
int surface_depth(const Material& m, int x) {
  if (m.style == "plate" || m.style == "brick") return 3;
  if (m.style == "plank") return 2;
  int depth = 4;
  double n = hash01(x, 0, m.seed + 2);
  if (n > 0.65) depth += 1;
  if (n > 0.88) depth += 2;
  return depth;
}

Image tile(const Material& m, Edges e, bool detail, bool platform) {
  Image img(kTile, kTile);
  int bottom_row = platform ? 7 : kTile - 1;
  for (int y = 0; y <= bottom_row; ++y)
    for (int x = 0; x < kTile; ++x) {
      // cut the outer corners for a softer silhouette
      bool cut = (e.top && e.left && x + y < 2) || (e.top && e.right && (kTile - 1 - x) + y < 2) ||
                 (e.bottom && e.left && x + (bottom_row - y) < 2) ||
                 (e.bottom && e.right && (kTile - 1 - x) + (bottom_row - y) < 2);
      if (cut) continue;
      bool outer = (e.top && y == 0) || (e.left && x == 0) || (e.right && x == kTile - 1) ||
                   (e.bottom && y == bottom_row);
      if (outer) {
        img.set(x, y, m.edge);
        continue;
      }
      Rgba c = body_at(m, x, y, detail);
      if (e.left && x == 1) c = m.body[0];
      if (e.right && x == kTile - 2) c = m.body[2];
      if (e.bottom && y == bottom_row - 1) c = m.body[2];
      if (e.top) {
        int depth = surface_depth(m, x);
        if (y == 1)
          c = m.top[0];
        else if (y < depth)
          c = m.top[1];
        else if (y == depth)
          c = m.top[2];
      }
      img.set(x, y, c);
    }
  return img;
}

Image hard_block(const Material& m) {
  Image img(kTile, kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      int d = std::min({x, y, kTile - 1 - x, kTile - 1 - y});
      Rgba c;
      if (d == 0)
        c = m.edge;
      else if (d == 1)
        c = (x <= y && x + y < kTile - 1) || y == 1 ? m.top[0] : m.body[2];
      else if (d == 2)
        c = m.top[1];
      else
        c = body_at(m, x, y, false);
      if (d == 0 && ((x == 0 || x == kTile - 1) && (y == 0 || y == kTile - 1))) continue;
      img.set(x, y, c);
    }
  // rivets in the corners so that blocks read as solid objects, not as ground
  for (int cy : {3, 12})
    for (int cx : {3, 12}) {
      img.set(cx, cy, m.top[0]);
      img.set(cx, cy + 1, m.body[2]);
    }
  return img;
}

Image back_wall(const Material& m) {
  Image img(kTile, kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) {
      Rgba c = body_at(m, x, y, false);
      // darken towards the edge colour so the wall sits behind the play area
      auto mix = [&](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((a + 3 * b) / 4);
      };
      img.set(x, y, {mix(c.r, m.edge.r), mix(c.g, m.edge.g), mix(c.b, m.edge.b), 255});
    }
  return img;
}

std::vector<Image> tileset(const Params& p, const RecipeContext& ctx) {
  Material m;
  m.style = p.text("style", "grass");
  m.top = ctx.colours(p, "top", "");
  m.body = ctx.colours(p, "body", "");
  if (m.top.size() != 3 || m.body.size() != 3)
    throw std::runtime_error("tileset needs top= and body= of three colours each");
  m.edge = ctx.colour(p.text("edge", "k")[0]);
  m.accent = ctx.colour(p.text("accent", "k")[0]);
  m.seed = p.whole("seed", 1);

  std::vector<Image> frames;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      frames.push_back(tile(m, {row == 0, col == 0, col == 2, row == 2}, false, false));
  frames.push_back(tile(m, {true, true, true, true}, false, false));
  for (int col = 0; col < 3; ++col)
    frames.push_back(tile(m, {true, col == 0, col == 2, true}, false, true));
  frames.push_back(tile(m, {}, true, false));
  frames.push_back(hard_block(m));
  frames.push_back(back_wall(m));
  return frames;
}

const RecipeRegistration reg_tileset("tileset", tileset);

}  // namespace

}  // namespace art
