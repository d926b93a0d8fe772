// Recipes for effects: every frame is a function of the animation's progress
// t from 0 to 1, so that a sprite needing more frames is one setting away.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "recipe.hpp"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

double progress(int i, int n) { return n <= 1 ? 0.0 : static_cast<double>(i) / (n - 1); }

// Picks from a ramp of colours, 0 = first (hottest or lightest).
Rgba ramp(const std::vector<Rgba>& c, double v) {
  int i = std::clamp(static_cast<int>(v * static_cast<double>(c.size())), 0,
                     static_cast<int>(c.size()) - 1);
  return c[static_cast<size_t>(i)];
}

// Smooth noise on a circle, for ragged fireball and puff edges.
double edge_noise(double angle, int seed, int lobes) {
  double v = 0;
  for (int k = 1; k <= 3; ++k)
    v += std::sin(angle * (lobes * k) + hash01(k, seed, 7) * 2 * kPi) / (k * 1.6);
  return v;
}

// A fireball that flashes white, swells through yellow and orange, then breaks
// into drifting smoke that thins away.
std::vector<Image> explosion(const Params& p, const RecipeContext& ctx) {
  int size = p.whole("size", 32), n = p.whole("frames", 14), seed = p.whole("seed", 1);
  auto c = ctx.colours(p, "colors", "wyoOrRG");
  bool outlined = p.has("outline");
  Rgba edge = outlined ? ctx.colour(p.text("outline")[0]) : Rgba{};
  std::vector<Image> frames;
  double half = size / 2.0;
  for (int i = 0; i < n; ++i) {
    double t = progress(i, n);
    Image img(size, size);
    double r = (half - 2) * (0.3 + 0.7 * std::sqrt(std::min(1.0, t * 2.5)));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        double dx = x + 0.5 - half, dy = y + 0.5 - half;
        double a = std::atan2(dy, dx);
        double rr = r * (0.86 + 0.14 * edge_noise(a, seed + i / 3, 3));
        double d = std::sqrt(dx * dx + dy * dy) / rr;
        if (d > 1) continue;
        double grain = hash01(x / 2, y / 2, seed);
        if (t > 0.5 && grain < (t - 0.5) * 1.5 + d * 0.3) continue;  // smoke thins out
        double heat = 1.0 - (t * 1.15 + d * d * 0.55) + (grain - 0.5) * 0.12;
        img.set(x, y, ramp(c, 1.0 - heat));
      }
    if (outlined && t < 0.7) outline(img, edge);
    frames.push_back(img);
  }
  return frames;
}

// An expanding ring that thins and cools; spikes= adds rays.
std::vector<Image> ring_fx(const Params& p, const RecipeContext& ctx) {
  int size = p.whole("size", 24), n = p.whole("frames", 6), spikes = p.whole("spikes", 0);
  auto c = ctx.colours(p, "colors", "wcC");
  double start = p.number("start", 0.15);
  std::vector<Image> frames;
  double half = size / 2.0;
  for (int i = 0; i < n; ++i) {
    double t = progress(i, n);
    Image img(size, size);
    double r = (half - 1) * (start + (1 - start) * std::sqrt(t));
    double thick = std::max(1.0, p.number("thick", 3) * (1 - t) + 0.5);
    ring(img, half, half, r, r - thick, ramp(c, t));
    for (int s = 0; s < spikes; ++s) {
      double a = 2 * kPi * s / spikes + kPi / spikes * (i % 2);
      double r0 = r * 0.55, r1 = std::min(half - 1, r + 2);
      line(img, static_cast<int>(half + std::cos(a) * r0),
           static_cast<int>(half + std::sin(a) * r0), static_cast<int>(half + std::cos(a) * r1),
           static_cast<int>(half + std::sin(a) * r1), ramp(c, t));
    }
    frames.push_back(img);
  }
  return frames;
}

// A rectangle of light that grows outward from a panel and fades by dithering.
std::vector<Image> ring_flash(const Params& p, const RecipeContext& ctx) {
  int w = p.whole("w", 40), h = p.whole("h", 24), n = p.whole("frames", 5);
  auto c = ctx.colours(p, "colors", "wcB");
  std::vector<Image> frames;
  for (int i = 0; i < n; ++i) {
    double t = progress(i, n);
    Image img(w, h);
    int grow = static_cast<int>(std::round(t * 2));
    Rgba col = ramp(c, t);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int d = std::min({x, y, w - 1 - x, h - 1 - y});
        bool on = d >= 2 - grow && d <= 3 - grow + (i == 0 ? 1 : 0);
        if (on && (t < 0.5 || (x + y) % 2 == 0)) img.set(x, y, col);
      }
    frames.push_back(img);
  }
  return frames;
}

// A four-pointed twinkle that shrinks away; with pick= every frame is a
// different size instead (for effects that show one random frame).
std::vector<Image> spark(const Params& p, const RecipeContext& ctx) {
  int size = p.whole("size", 9), n = p.whole("frames", 5);
  auto c = ctx.colours(p, "colors", "wyo");
  bool diag = p.has("diagonal");
  std::vector<Image> frames;
  int mid = size / 2;
  for (int i = 0; i < n; ++i) {
    double t = progress(i, n);
    Image img(size, size);
    int arm = std::max(0, static_cast<int>(std::round(mid * (1 - t * 0.85))));
    for (int k = -arm; k <= arm; ++k) {
      Rgba col = std::abs(k) <= arm / 3 ? c[0] : ramp(c, 0.34 + t * 0.66);
      img.set(mid + k, mid, col);
      img.set(mid, mid + k, col);
      if (diag && std::abs(k) <= arm / 2) {
        img.set(mid + k, mid + k, col);
        img.set(mid + k, mid - k, col);
      }
    }
    if (arm >= 2) {
      img.set(mid + 1, mid, c[0]);
      img.set(mid - 1, mid, c[0]);
      img.set(mid, mid + 1, c[0]);
      img.set(mid, mid - 1, c[0]);
    }
    frames.push_back(img);
  }
  return frames;
}

// A puff of smoke or dust: a few overlapping balls lit from the top left that
// swell, then break up by dithering away.
std::vector<Image> puff(const Params& p, const RecipeContext& ctx) {
  int size = p.whole("size", 16), n = p.whole("frames", 6), seed = p.whole("seed", 3);
  auto c = ctx.colours(p, "colors", "WgG");
  bool outlined = p.has("outline");
  std::vector<Image> frames;
  double half = size / 2.0;
  Rng rng(static_cast<std::uint64_t>(seed));
  struct Ball {
    double x, y, r;
  };
  std::vector<Ball> balls{{0, 0.1, 0.62}};
  for (int b = 0; b < 3; ++b) {
    double a = rng.real(0, 2 * kPi);
    balls.push_back({std::cos(a) * 0.38, std::sin(a) * 0.3, rng.real(0.36, 0.48)});
  }
  for (int i = 0; i < n; ++i) {
    double t = n == 1 ? 0.6 : progress(i, n);
    Image img(size, size);
    double scale = (half - 1) * (0.55 + 0.45 * std::sqrt(t));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        double px = (x + 0.5 - half) / scale, py = (y + 0.5 - half) / scale;
        double best = 2;
        for (const Ball& b : balls) {
          double dx = px - b.x, dy = py - b.y;
          best = std::min(best, std::sqrt(dx * dx + dy * dy) / b.r);
        }
        if (best > 1) continue;
        if (t > 0.55 && hash01(x, y, seed + i) < (t - 0.55) * 2.2) continue;
        double shade = 0.1 + (px + py) * 0.3 + best * 0.3 + t * 0.3;
        img.set(x, y, ramp(c, std::clamp(shade, 0.0, 0.999)));
      }
    if (outlined && t < 0.6) outline(img, ctx.colour(p.text("outline")[0]));
    frames.push_back(img);
  }
  return frames;
}

// A splash of drops that flies apart and shrinks.
std::vector<Image> splat(const Params& p, const RecipeContext& ctx) {
  int size = p.whole("size", 10), n = p.whole("frames", 6), seed = p.whole("seed", 5);
  int drops = p.whole("drops", 5);
  auto c = ctx.colours(p, "colors", "rRk");
  std::vector<Image> frames;
  double half = size / 2.0;
  Rng rng(static_cast<std::uint64_t>(seed));
  std::vector<double> angle(static_cast<size_t>(drops)), reach(static_cast<size_t>(drops));
  for (int d = 0; d < drops; ++d) {
    angle[static_cast<size_t>(d)] = rng.real(0, 2 * kPi);
    reach[static_cast<size_t>(d)] = rng.real(0.5, 1.0);
  }
  for (int i = 0; i < n; ++i) {
    double t = progress(i, n);
    Image img(size, size);
    double core = (half - 1) * 0.55 * (1 - t);
    if (core >= 0.6) fill_disc(img, half, half, core, c[1]);
    for (int d = 0; d < drops; ++d) {
      double dist = (half - 1.5) * reach[static_cast<size_t>(d)] * std::sqrt(t);
      double dr = std::max(0.6, 1.6 * (1 - t));
      fill_disc(img, half + std::cos(angle[static_cast<size_t>(d)]) * dist,
                half + std::sin(angle[static_cast<size_t>(d)]) * dist, dr, c[0]);
    }
    if (t < 0.6) outline(img, c[2]);
    frames.push_back(img);
  }
  return frames;
}

// Variants of a chunk (rock, ice, bone, leaf): frames are shapes, not time, for
// debris that stops its animation at a random frame.
std::vector<Image> debris(const Params& p, const RecipeContext& ctx) {
  int size = p.whole("size", 8), n = p.whole("frames", 3), seed = p.whole("seed", 9);
  auto c = ctx.colours(p, "colors", "WgG");
  std::string shape = p.text("shape", "rock");
  Rgba edge = ctx.colour(p.text("outline", "k")[0]);
  std::vector<Image> frames;
  for (int i = 0; i < n; ++i) {
    Image img(size, size);
    Rng rng(static_cast<std::uint64_t>(seed * 31 + i));
    double half = size / 2.0, r = half - 1.2 - rng.real(0, size * 0.12);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        double dx = x + 0.5 - half, dy = y + 0.5 - half;
        double a = std::atan2(dy, dx);
        double limit;
        if (shape == "leaf")
          limit = r * (0.35 + 0.65 * std::abs(std::cos(a + i)));
        else if (shape == "shard")
          limit = r * (0.3 + 0.7 * std::pow(std::abs(std::cos(a - i * 0.9)), 3));
        else
          limit = r * (0.78 + 0.22 * edge_noise(a, seed + i, 2 + i % 2));
        if (std::sqrt(dx * dx + dy * dy) > limit) continue;
        double shade = (dx + dy) / (2 * r) + 0.5;
        img.set(x, y, ramp(c, std::clamp(shade, 0.0, 0.999)));
      }
    outline(img, edge);
    frames.push_back(img);
  }
  return frames;
}

// Solid squares, one frame per size from size= down to 1, for sparks and
// particles that are scaled by the game.
std::vector<Image> pixel_fx(const Params& p, const RecipeContext& ctx) {
  int size = p.whole("size", 2), n = p.whole("frames", 1);
  auto c = ctx.colours(p, "colors", "w");
  std::vector<Image> frames;
  for (int i = 0; i < n; ++i) {
    Image img(size, size);
    Rgba col = c[static_cast<size_t>(i) % c.size()];
    fill_rect(img, 0, 0, size, size, col);
    if (size >= 3 && c.size() > 1) img.set(0, 0, c[0]);
    frames.push_back(img);
  }
  return frames;
}

// A bright disc with rays that shrinks over its frames: muzzle and hit flashes.
std::vector<Image> flash(const Params& p, const RecipeContext& ctx) {
  int size = p.whole("size", 12), n = p.whole("frames", 8), rays = p.whole("rays", 4);
  auto c = ctx.colours(p, "colors", "wyo");
  std::vector<Image> frames;
  double half = size / 2.0;
  for (int i = 0; i < n; ++i) {
    double t = progress(i, n);
    Image img(size, size);
    double r = (half - 1) * (1 - t) * (i == 0 ? 0.7 : 1.0);
    if (r < 0.5) r = 0.5;
    for (int k = 0; k < rays; ++k) {
      double a = kPi * 2 * k / rays + (i % 2) * kPi / rays;
      line(img, static_cast<int>(half), static_cast<int>(half),
           static_cast<int>(std::round(half - 0.5 + std::cos(a) * r * 1.3)),
           static_cast<int>(std::round(half - 0.5 + std::sin(a) * r * 1.3)),
           ramp(c, 0.4 + t * 0.6));
    }
    fill_disc(img, half, half, r * 0.75, ramp(c, t * 0.8));
    if (r > 2) fill_disc(img, half, half, r * 0.4, c[0]);
    frames.push_back(img);
  }
  return frames;
}

// A lightning strike: a forked bolt from the top edge down to the origin at the
// bottom, bright for a few frames, then flickering out over a glowing impact.
std::vector<Image> bolt(const Params& p, const RecipeContext& ctx) {
  int w = p.whole("w", 32), h = p.whole("h", 96), n = p.whole("frames", 9),
      seed = p.whole("seed", 2);
  auto c = ctx.colours(p, "colors", "wcB");
  std::vector<Image> frames;
  for (int i = 0; i < n; ++i) {
    double t = progress(i, n);
    Image img(w, h);
    Rng rng(static_cast<std::uint64_t>(seed * 7 + (i < 3 ? 0 : i / 2)));
    bool lit = i >= 1 && (t < 0.5 || i % 2 == 0);
    int reach = i == 0 ? h / 3 : h - 1;
    Rgba core = lit ? c[0] : c[1], glow = lit ? c[1] : c[2];
    int x = w / 2, y = 0;
    while (y < reach) {
      int nx = std::clamp(x + rng.whole(-3, 3), 3, w - 4),
          ny = std::min(reach, y + rng.whole(4, 8));
      line(img, x - 1, y, nx - 1, ny, glow);
      line(img, x + 1, y, nx + 1, ny, glow);
      line(img, x, y, nx, ny, core);
      if (rng.real(0, 1) < 0.3 && lit) {  // a fork
        int fx = std::clamp(nx + rng.whole(-8, 8), 1, w - 2);
        line(img, nx, ny, fx, std::min(h - 1, ny + rng.whole(4, 10)), glow);
      }
      x = nx;
      y = ny;
    }
    if (i >= 1) {
      double r = std::max(1.5, (w / 2.0 - 2) * (1 - std::abs(t - 0.35) * 1.4));
      ring(img, w / 2.0, h - r * 0.5, r, -1, glow);
      ring(img, w / 2.0, h - r * 0.5, r * 0.55, -1, core);
    }
    frames.push_back(img);
  }
  return frames;
}

const RecipeRegistration reg_bolt("bolt", bolt);
const RecipeRegistration reg_explosion("explosion", explosion);
const RecipeRegistration reg_ring("ring", ring_fx);
const RecipeRegistration reg_ring_flash("ring_flash", ring_flash);
const RecipeRegistration reg_spark("spark", spark);
const RecipeRegistration reg_puff("puff", puff);
const RecipeRegistration reg_splat("splat", splat);
const RecipeRegistration reg_debris("debris", debris);
const RecipeRegistration reg_pixel("pixel", pixel_fx);
const RecipeRegistration reg_flash("flash", flash);

}  // namespace

}  // namespace art
