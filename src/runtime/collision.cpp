#include "runtime/collision.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/room.hpp"

namespace rt {

Obb mask_at(const Entity& e, double px, double py) {
  Obb o;
  const Sprite* s = e.mask_sprite();
  if (!s || s->bbox.empty() || e.scale_x == 0 || e.scale_y == 0) return o;
  // The box in sprite pixels relative to the origin; right/bottom inclusive.
  const double l = s->bbox.left - s->origin_x, r = s->bbox.right + 1 - s->origin_x;
  const double t = s->bbox.top - s->origin_y, b = s->bbox.bottom + 1 - s->origin_y;
  const double lx = std::min(l * e.scale_x, r * e.scale_x),
               rx = std::max(l * e.scale_x, r * e.scale_x);
  const double ty = std::min(t * e.scale_y, b * e.scale_y),
               by = std::max(t * e.scale_y, b * e.scale_y);
  const double a = deg_to_rad(e.angle);
  const double c = std::cos(a), sn = std::sin(a);
  // Rotation counterclockwise on screen (y down): local x axis = (c, -sn), y axis = (sn, c).
  o.ux = c;
  o.uy = -sn;
  o.vx = sn;
  o.vy = c;
  o.hw = (rx - lx) / 2;
  o.hh = (by - ty) / 2;
  const double mx = (lx + rx) / 2, my = (ty + by) / 2;
  o.cx = px + mx * o.ux + my * o.vx;
  o.cy = py + mx * o.uy + my * o.vy;
  const double ex = std::fabs(o.ux) * o.hw + std::fabs(o.vx) * o.hh;
  const double ey = std::fabs(o.uy) * o.hw + std::fabs(o.vy) * o.hh;
  o.aabb = {o.cx - ex, o.cy - ey, o.cx + ex, o.cy + ey};
  o.valid = true;
  return o;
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
  return !separated_on(a, b, a.ux, a.uy) && !separated_on(a, b, a.vx, a.vy) &&
         !separated_on(a, b, b.ux, b.uy) && !separated_on(a, b, b.vx, b.vy);
}

bool contains(const Obb& a, double px, double py) {
  if (!a.valid) return false;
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

// Brute force over the kind lists; the grid replaces it.
struct CollisionWorld::Impl {};

void CollisionWorld::reset(Room& room, double, double) { room_ = &room; }
void CollisionWorld::insert(Entity&) {}
void CollisionWorld::remove(Entity&) {}
void CollisionWorld::sync(Entity&) {}
void CollisionWorld::sync_all(const std::vector<Entity*>&) {}
void CollisionWorld::touch(Entity&) {}

void CollisionWorld::visit_overlapping(const Obb& shape, KindId k, const Entity* except,
                                       FunctionRef<bool(Entity&)> fn) {
  bool go = true;
  for (Entity* e : room_->entities()) {
    if (!go) return;
    if (e == except || !e->alive() || !e->active() || !e->is_kind(k)) continue;
    if (overlap(shape, mask_at(*e, e->x, e->y))) go = fn(*e);
  }
}

void CollisionWorld::visit_rect(const Rect& r, KindId k, const Entity* except,
                                FunctionRef<bool(Entity&)> fn) {
  bool go = true;
  for (Entity* e : room_->entities()) {
    if (!go) return;
    if (e == except || !e->alive() || !e->active() || !e->is_kind(k)) continue;
    if (overlaps_rect(mask_at(*e, e->x, e->y), r)) go = fn(*e);
  }
}

void CollisionWorld::visit_point(double px, double py, KindId k, FunctionRef<bool(Entity&)> fn) {
  bool go = true;
  for (Entity* e : room_->entities()) {
    if (!go) return;
    if (!e->alive() || !e->active() || !e->is_kind(k)) continue;
    if (contains(mask_at(*e, e->x, e->y), px, py)) go = fn(*e);
  }
}

bool CollisionWorld::solid_at(const Obb& shape, const Entity* except) {
  for (Entity* e : room_->entities()) {
    if (e == except || !e->alive() || !e->active() || !e->solid) continue;
    if (overlap(shape, mask_at(*e, e->x, e->y))) return true;
  }
  return false;
}

}  // namespace rt
