#include "runtime/bounce.hpp"

#include <cmath>

namespace rt {

namespace {
// Halvings of the last pixel when closing in on a contact: far below a pixel,
// few enough to stay cheap.
constexpr int kRefineSteps = 16;

// How far `e` can go along the unit vector (ux, uy), up to `max`, before it
// would overlap a solid: whole pixels first, so that a box on whole pixels
// stops exactly against one on whole pixels, then halvings of the last one.
double free_distance(const Entity& e, double ux, double uy, double max) {
  if (!e.place_free(e.x, e.y)) return 0;
  double d = 0;
  while (d < max) {
    const double next = std::fmin(d + 1, max);
    if (e.place_free(e.x + ux * next, e.y + uy * next)) {
      d = next;
      continue;
    }
    double lo = d, hi = next;
    for (int i = 0; i < kRefineSteps; ++i) {
      const double mid = (lo + hi) / 2;
      if (e.place_free(e.x + ux * mid, e.y + uy * mid))
        lo = mid;
      else
        hi = mid;
    }
    return lo;
  }
  return max;
}

// Which of the two components of the step (sx, sy) from (px, py) run into a
// solid; a step blocked only as a whole (a corner) reverses both.
void reverse_blocked(Entity& e, double px, double py, double sx, double sy) {
  const bool hit_x = sx != 0 && !e.place_free(px + sx, py);
  const bool hit_y = sy != 0 && !e.place_free(px, py + sy);
  if (hit_x || !hit_y) e.vel_x = -e.vel_x;
  if (hit_y || !hit_x) e.vel_y = -e.vel_y;
}
}  // namespace

bool bounce_solid(Entity& e, bool precise) {
  const double vx = e.vel_x, vy = e.vel_y;
  if ((vx == 0 && vy == 0) || e.place_free(e.x + vx, e.y + vy)) return false;
  if (!precise) {
    reverse_blocked(e, e.x, e.y, vx, vy);
    return true;
  }
  const double len = std::hypot(vx, vy);
  const double ux = vx / len, uy = vy / len;
  const double d = free_distance(e, ux, uy, len);
  e.x += ux * d;
  e.y += uy * d;
  const double rest = (len - d) / len;
  reverse_blocked(e, e.x, e.y, vx * rest, vy * rest);
  return true;
}

double move_contact_solid(Entity& e, double direction, double max_distance) {
  if (!(max_distance > 0)) return 0;
  double ux = lengthdir_x(1, direction), uy = lengthdir_y(1, direction);
  // Straight along an axis means exactly along it, not a rounding error beside it.
  if (std::fabs(ux) < 1e-12) ux = 0;
  if (std::fabs(uy) < 1e-12) uy = 0;
  const double d = free_distance(e, ux, uy, max_distance);
  e.x += ux * d;
  e.y += uy * d;
  return d;
}

}  // namespace rt
