// Recipes for skies and scenery: gradients, cloud banks and ridges that wrap
// seamlessly at their width (the game scrolls them and draws them twice),
// floating rock pieces, crystals and the title lettering.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "recipe.hpp"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Vertical bands from the first colour at the top to the last at the bottom,
// joined by a two-row checker dither so that the steps stay crisp.
std::vector<Image> gradient(const Params& p, const RecipeContext& ctx) {
  Image img(p.whole("w", 480), p.whole("h", 270));
  auto c = ctx.colours(p, "colors", "nNb");
  double bands = static_cast<double>(c.size());
  for (int y = 0; y < img.h; ++y) {
    double v = (static_cast<double>(y) + 0.5) / img.h * bands;
    int band = std::min(static_cast<int>(v), static_cast<int>(c.size()) - 1);
    double frac = v - band;
    for (int x = 0; x < img.w; ++x) {
      int b = band;
      if (band + 1 < static_cast<int>(c.size()) && frac > 0.82 && (x + y) % 2 == 0) b = band + 1;
      if (band + 1 < static_cast<int>(c.size()) && frac > 0.92) b = band + 1;
      img.set(x, y, c[static_cast<size_t>(b)]);
    }
  }
  return {img};
}

// Puffs on a horizontal band, wrapping at the width; fill=1 closes the band
// down to the bottom edge. Lit rims on top, shade on the underside.
std::vector<Image> clouds(const Params& p, const RecipeContext& ctx) {
  Image img(p.whole("w", 480), p.whole("h", 270));
  auto c = ctx.colours(p, "colors", "CcB");
  int base = p.whole("base", img.h / 2), count = p.whole("count", 12), seed = p.whole("seed", 1);
  double rmin = p.number("rmin", 8), rmax = p.number("rmax", 20), jitter = p.number("jitter", 6);
  double flat = p.number("flat", 1.0);  // < 1 squashes the puffs into streaks
  bool fill = p.whole("fill", 0) != 0;
  bool wrap = p.whole("wrap", 1) != 0;  // 0: a lone cloud kept inside its frame
  Image mask(img.w, img.h);
  Rng rng(static_cast<std::uint64_t>(seed));
  Rgba on{255, 255, 255, 255};
  for (int i = 0; i < count; ++i) {
    double cx = (i + rng.real(0.0, 0.8)) * img.w / count;
    double r = rng.real(rmin, rmax), cy = base + rng.real(-jitter, jitter);
    if (!wrap) cx = r + 1 + (img.w - 2 * r - 2) * (i + 0.5) / count;
    for (int y = static_cast<int>(cy - r * flat) - 1; y <= static_cast<int>(cy + r * flat) + 1; ++y)
      for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
        double dx = (x + 0.5 - cx) / r, dy = (y + 0.5 - cy) / (r * flat);
        if (dx * dx + dy * dy <= 1) mask.set(wrap ? ((x % img.w) + img.w) % img.w : x, y, on);
      }
  }
  if (fill)
    for (int x = 0; x < img.w; ++x)
      for (int y = base; y < img.h; ++y) mask.set(x, y, on);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      if (!mask.opaque(x, y)) continue;
      int wx = (x + img.w) % img.w;
      bool lit = !mask.opaque(wx, y - 2) || !mask.opaque(wx, y - 1);
      bool under = !mask.opaque(wx, y + 2) && y + 2 < img.h;
      img.set(x, y, lit ? c[0] : under ? c[2] : c[1]);
    }
  return {img};
}

// A mountain or dune ridge wrapping at the width, filled to the bottom, with
// sunlit slopes facing left.
std::vector<Image> ridge(const Params& p, const RecipeContext& ctx) {
  Image img(p.whole("w", 480), p.whole("h", 270));
  auto c = ctx.colours(p, "colors", "MmN");
  int base = p.whole("base", 200), amp = p.whole("amp", 40), seed = p.whole("seed", 1);
  int peaks = p.whole("peaks", 5);
  auto height = [&](double x) {
    double v = 0;
    for (int k = 1; k <= 3; ++k)
      v += std::sin(x * 2 * kPi * peaks * k / img.w + hash01(k, seed, 3) * 2 * kPi) / k;
    return base - amp * (0.5 + 0.4 * v);
  };
  for (int x = 0; x < img.w; ++x) {
    double top = height(x);
    bool sunlit = height(x + 2) < height(x - 2);  // the slope rises to the right
    for (int y = std::max(0, static_cast<int>(top)); y < img.h; ++y) {
      int depth = y - static_cast<int>(top);
      Rgba col = c[1];
      if (depth < 2 || (sunlit && depth < 12 && (depth < 8 || (x + y) % 2 == 0)))
        col = c[0];
      else if (depth > 44 || (depth > 36 && (x + y) % 2 == 0))
        col = c[2];
      img.set(x, y, col);
    }
  }
  return {img};
}

// A chunk of floating island: a flat top, optionally grassed, narrowing
// downward to a ragged point, lit from the left.
std::vector<Image> rock_piece(const Params& p, const RecipeContext& ctx) {
  int w = p.whole("w", 40), h = p.whole("h", 30), seed = p.whole("seed", 1);
  double taper = p.number("taper", 0.75);
  auto rock = ctx.colours(p, "rock", "hXx");
  auto grass = ctx.colours(p, "grass", "");
  Rgba edge = ctx.colour(p.text("outline", "k")[0]);
  Image img(w, h);
  for (int y = 1; y < h - 1; ++y) {
    double v = static_cast<double>(y) / (h - 2);
    double half = (w / 2.0 - 1) * (1 - std::pow(v, 1.4) * taper);
    double jag = (hash01(y / 2, 0, seed) - 0.5) * 3;
    double l = w / 2.0 - half + jag * 0.6, r = w / 2.0 + half + jag * 0.4;
    for (int x = 1; x < w - 1; ++x) {
      if (x < l || x > r) continue;
      double u = (x - l) / std::max(1.0, r - l);
      Rgba col = u < 0.3 ? rock[0] : (u > 0.72 ? rock[2] : rock[1]);
      if (hash01(x / 2, y / 2, seed + 1) > 0.9) col = rock[2];
      int grass_depth =
          3 + (hash01(x, 1, seed) > 0.6 ? 1 : 0) + (hash01(x, 2, seed) > 0.85 ? 2 : 0);
      if (grass.size() == 3 && y <= grass_depth)
        col = y == 1 ? grass[0] : (y == grass_depth ? grass[2] : grass[1]);
      img.set(x, y, col);
    }
  }
  outline(img, edge);
  return {img};
}

// A faceted crystal: a long hexagon split into a lit left face, a middle face
// with a highlight streak and a dark right face, ringed by a rim colour.
std::vector<Image> crystal(const Params& p, const RecipeContext& ctx) {
  int w = p.whole("w", 32), h = p.whole("h", 48), n = p.whole("frames", 1);
  int cracks = p.whole("cracks", 0), seed = p.whole("seed", 1);
  auto c = ctx.colours(p, "colors", "wcCV");
  Rgba edge = ctx.colour(p.text("outline", "k")[0]);
  std::vector<Image> frames;
  for (int i = 0; i < n; ++i) {
    Image img(w, h);
    double shoulder = h * 0.28, mid = w / 2.0;
    for (int y = 1; y < h - 1; ++y) {
      double half = y < shoulder ? (mid - 1) * (y / shoulder)
                                 : (mid - 1) * (1 - (y - shoulder) / (h - 1 - shoulder));
      for (int x = 1; x < w - 1; ++x) {
        double dx = x + 0.5 - mid;
        if (std::abs(dx) > half) continue;
        double u = dx / std::max(1.0, half);
        Rgba col = u < -0.35 ? c[1] : (u > 0.35 ? c[2] : c[1]);
        if (u > 0.35 && y > shoulder) col = c[3];
        if (u >= -0.35 && u <= 0.35) col = (y < shoulder) ? c[0] : c[1];
        // a highlight streak that slides down over the frames
        int streak = static_cast<int>(shoulder) + ((i * 5) % std::max(1, h / 2));
        if (u > -0.3 && u < -0.05 && y > streak && y < streak + h / 5) col = c[0];
        img.set(x, y, col);
      }
    }
    // dark fissures from the rim towards the middle
    Rng rng(static_cast<std::uint64_t>(seed));
    for (int k = 0; k < cracks; ++k) {
      int x = static_cast<int>(mid + rng.real(-mid * 0.6, mid * 0.6)),
          y = rng.whole(h / 5, h * 4 / 5);
      for (int step = 0; step < 6; ++step) {
        int nx = x + rng.whole(-2, 2), ny = y + rng.whole(1, 3) * (k % 2 ? 1 : -1);
        if (img.opaque(nx, ny) && img.opaque(x, y)) line(img, x, y, nx, ny, edge);
        x = nx;
        y = ny;
      }
    }
    outline(img, edge);
    frames.push_back(img);
  }
  return frames;
}

// Big lettering: a pixel font enlarged by a whole factor, a vertical two-tone
// fill, a dark outline and a drop shadow.
std::vector<Image> logo(const Params& p, const RecipeContext& ctx) {
  const PixelFont& font = ctx.font(p.text("font", "fnt_box"));
  int scale = p.whole("scale", 3);
  auto fill = ctx.colours(p, "colors", "wc");
  Rgba edge = ctx.colour(p.text("outline", "k")[0]);
  Rgba shadow = ctx.colour(p.text("shadow", "V")[0]);
  Image ink = scaled(render_text(font, p.text("text", "TITLE"), {255, 255, 255, 255}), scale);
  Box b = opaque_bounds(ink);
  Image img(b.right - b.left + 1 + 4, b.bottom - b.top + 1 + 5);
  for (int y = 0; y <= b.bottom - b.top; ++y)
    for (int x = 0; x <= b.right - b.left; ++x)
      if (ink.opaque(b.left + x, b.top + y)) {
        double v = static_cast<double>(y) / std::max(1, b.bottom - b.top);
        img.set(x + 2, y + 4, shadow);
        img.set(x + 2, y + 2, v < 0.5 ? fill[0] : fill[fill.size() - 1]);
      }
  // the shadow sits behind: re-draw the fill over it
  for (int y = 0; y <= b.bottom - b.top; ++y)
    for (int x = 0; x <= b.right - b.left; ++x)
      if (ink.opaque(b.left + x, b.top + y)) {
        double v = static_cast<double>(y) / std::max(1, b.bottom - b.top);
        img.set(x + 2, y + 2, v < 0.5 ? fill[0] : fill[fill.size() - 1]);
      }
  outline(img, edge);
  return {img};
}

const RecipeRegistration reg_gradient("gradient", gradient);
const RecipeRegistration reg_clouds("clouds", clouds);
const RecipeRegistration reg_ridge("ridge", ridge);
const RecipeRegistration reg_rock_piece("rock_piece", rock_piece);
const RecipeRegistration reg_crystal("crystal", crystal);
const RecipeRegistration reg_logo("logo", logo);

}  // namespace

}  // namespace art
