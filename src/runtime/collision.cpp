#include "runtime/collision.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

MaskShape mask_shape(const Sprite* s, double scale_x, double scale_y, double angle) {
  MaskShape m;
  if (!s || s->bbox.empty() || scale_x == 0 || scale_y == 0) return m;
  // The box in sprite pixels relative to the origin; right/bottom inclusive.
  const double l = s->bbox.left - s->origin_x, r = s->bbox.right + 1 - s->origin_x;
  const double t = s->bbox.top - s->origin_y, b = s->bbox.bottom + 1 - s->origin_y;
  const double lx = std::min(l * scale_x, r * scale_x), rx = std::max(l * scale_x, r * scale_x);
  const double ty = std::min(t * scale_y, b * scale_y), by = std::max(t * scale_y, b * scale_y);
  const double a = deg_to_rad(angle);
  // Whole quarter turns land exactly on the axes, so a box turned by 90 degrees
  // keeps integer edges and touches its neighbours instead of overlapping them.
  const double quarter = angle / 90.0;
  double c = std::cos(a), sn = std::sin(a);
  if (quarter == std::floor(quarter)) {
    c = std::round(c);
    sn = std::round(sn);
  }
  // Rotation counterclockwise on screen (y down): local x axis = (c, -sn), y axis = (sn, c).
  m.ux = c;
  m.uy = -sn;
  m.vx = sn;
  m.vy = c;
  m.hw = (rx - lx) / 2;
  m.hh = (by - ty) / 2;
  const double mx = (lx + rx) / 2, my = (ty + by) / 2;
  m.off_x = mx * m.ux + my * m.vx;
  m.off_y = mx * m.uy + my * m.vy;
  m.ex = std::fabs(m.ux) * m.hw + std::fabs(m.vx) * m.hh;
  m.ey = std::fabs(m.uy) * m.hw + std::fabs(m.vy) * m.hh;
  m.valid = true;
  return m;
}

Obb mask_at(const Entity& e, double px, double py) {
  return mask_shape(e.mask_sprite(), e.scale_x, e.scale_y, e.angle).at(px, py);
}

namespace {
// Half-open boxes: touching edges do not overlap. Small epsilon absorbs
// rounding of rotated boxes.
constexpr double kEps = 1e-9;

bool separated_on(const Obb& a, const Obb& b, double axx, double axy) {
  const double ra =
      a.hw * std::fabs(a.ux * axx + a.uy * axy) + a.hh * std::fabs(a.vx * axx + a.vy * axy);
  const double rb =
      b.hw * std::fabs(b.ux * axx + b.uy * axy) + b.hh * std::fabs(b.vx * axx + b.vy * axy);
  const double d = std::fabs((b.cx - a.cx) * axx + (b.cy - a.cy) * axy);
  return d >= ra + rb - kEps;
}

}  // namespace

bool overlap(const Obb& a, const Obb& b) {
  if (!a.valid || !b.valid || !a.aabb.overlaps(b.aabb)) return false;
  if (axis_aligned(a) && axis_aligned(b)) return true;
  return !separated_on(a, b, a.ux, a.uy) && !separated_on(a, b, a.vx, a.vy) &&
         !separated_on(a, b, b.ux, b.uy) && !separated_on(a, b, b.vx, b.vy);
}

bool contains(const Obb& a, double px, double py) {
  if (!a.valid) return false;
  if (axis_aligned(a)) return a.aabb.contains(px, py);
  const double dx = px - a.cx, dy = py - a.cy;
  const double u = dx * a.ux + dy * a.uy, v = dx * a.vx + dy * a.vy;
  return u >= -a.hw && u < a.hw && v >= -a.hh && v < a.hh;
}

bool overlaps_rect(const Obb& a, const Rect& r) {
  Obb b;
  b.cx = (r.left + r.right) / 2;
  b.cy = (r.top + r.bottom) / 2;
  b.hw = r.width() / 2;
  b.hh = r.height() / 2;
  b.aabb = r;
  b.valid = r.width() > 0 && r.height() > 0;
  return overlap(a, b);
}

}  // namespace rt
