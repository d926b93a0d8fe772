// The airships of the travel scenes: a long hull with a pointed bow to the
// right, a band of windows, a tail fin and engine glow at the stern. damaged=1
// scorches and cracks the hull; lights=1 adds a lit frame for ships that
// switch their running lights on.
#include <algorithm>
#include <cmath>

#include "recipe.hpp"

namespace art {

namespace {

Image hull(const Params& p, const RecipeContext& ctx, bool lit) {
  int w = p.whole("w", 64), h = p.whole("h", 28), seed = p.whole("seed", 1);
  auto body = ctx.colours(p, "hull", "WgG");
  auto trim = ctx.colours(p, "trim", "bN");
  Rgba window = ctx.colour(p.text("window", "c")[0]), window_off = ctx.colour('K');
  Rgba engine = ctx.colour(p.text("engine", "o")[0]), edge = ctx.colour('k');
  bool damaged = p.whole("damaged", 0) != 0;
  Image img(w, h);
  double mid = h * 0.55, half = h * 0.32;
  // the hull: full height amidships, tapering to a point at the bow (right)
  // and to a blunt stern (left)
  for (int x = 1; x < w - 1; ++x) {
    double u = static_cast<double>(x) / (w - 1);
    double taper =
        u > 0.7 ? std::sqrt(std::max(0.0, 1 - (u - 0.7) / 0.3)) : (u < 0.08 ? 0.75 + u * 3 : 1.0);
    double top = mid - half * taper, bottom = mid + half * taper * 0.9;
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
      double v = (y - top) / std::max(1.0, bottom - top);
      Rgba c = v < 0.25 ? body[0] : (v > 0.7 ? body[2] : body[1]);
      if (std::abs(v - 0.55) < 0.06) c = trim[0];
      img.set(x, y, c);
    }
  }
  // the cabin on top and its windows
  int cabin_l = static_cast<int>(w * 0.3), cabin_r = static_cast<int>(w * 0.66);
  int cabin_top = static_cast<int>(mid - half - h * 0.22);
  fill_rect(img, cabin_l, cabin_top, cabin_r - cabin_l,
            static_cast<int>(mid - half) - cabin_top + 1, body[1]);
  fill_rect(img, cabin_l, cabin_top, cabin_r - cabin_l, 1, body[0]);
  int pane = std::max(2, h / 12);
  for (int x = cabin_l + pane; x + pane < cabin_r; x += pane * 2)
    fill_rect(img, x, cabin_top + pane, pane, pane, lit || !p.has("lights") ? window : window_off);
  // plate seams along the hull, and a gondola slung under the keel
  for (int x = w / 10; x < w * 8 / 10; x += std::max(6, w / 16))
    for (int y = static_cast<int>(mid - half * 0.7); y < static_cast<int>(mid + half * 0.5); ++y)
      if (img.opaque(x, y) && (y % 3 != 0)) img.set(x, y, body[2]);
  int gondola_l = static_cast<int>(w * 0.4), gondola_w = static_cast<int>(w * 0.18);
  int keel = static_cast<int>(mid + half * 0.9);
  fill_rect(img, gondola_l, keel, gondola_w, std::max(3, h / 8), body[1]);
  fill_rect(img, gondola_l, keel + std::max(3, h / 8) - 1, gondola_w, 1, body[2]);
  // the tail fin and the engine at the stern
  for (int i = 0; i < static_cast<int>(h * 0.3); ++i)
    line(img, 2 + i / 2, static_cast<int>(mid - half) - i, static_cast<int>(w * 0.16),
         static_cast<int>(mid - half), trim[1]);
  fill_rect(img, 0, static_cast<int>(mid) - 2, 3, 4, lit || !p.has("lights") ? engine : trim[1]);
  if (damaged) {
    Rng rng(static_cast<std::uint64_t>(seed));
    for (int k = 0; k < w / 10; ++k) {
      int x = rng.whole(w / 8, w * 7 / 8),
          y = rng.whole(static_cast<int>(mid - half), static_cast<int>(mid + half * 0.8));
      fill_disc(img, x, y, rng.real(1.5, 3.5), body[2]);
      int ex = x + rng.whole(-4, 4), ey = y + rng.whole(-3, 3);
      if (img.opaque(ex, ey)) line(img, x, y, ex, ey, edge);
    }
  }
  outline(img, edge);
  return img;
}

std::vector<Image> airship(const Params& p, const RecipeContext& ctx) {
  std::vector<Image> frames{hull(p, ctx, false)};
  if (p.has("lights")) frames.push_back(hull(p, ctx, true));
  return frames;
}

const RecipeRegistration reg_airship("airship", airship);

}  // namespace

}  // namespace art
