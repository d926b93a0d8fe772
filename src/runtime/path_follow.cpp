#include "runtime/path_follow.hpp"

#include <cmath>

#include "runtime/room.hpp"

namespace rt {

void start_path(Entity& e, const Path* p, double speed, PathEnd end, bool absolute) {
  e.path = PathState{};
  if (!p || p->points.empty()) return;
  e.path.path = p;
  e.path.speed = speed;
  e.path.end = end;
  e.path.absolute = absolute;
  e.path.position = speed < 0 ? 1.0 : 0.0;
  if (absolute) {
    const Point at = p->at(e.path.position);
    e.x = at.x;
    e.y = at.y;
  } else {
    const Point at = p->at(e.path.position);
    e.path.origin_x = e.x - at.x;
    e.path.origin_y = e.y - at.y;
  }
}

void end_path(Entity& e) { e.path = PathState{}; }

void advance_path(Entity& e) {
  PathState& ps = e.path;
  const double len = ps.path->length();
  if (len <= 0) return end_path(e);
  ps.position += ps.speed / len;
  if (ps.position > 1 || ps.position < 0) {
    const bool forward = ps.position > 1;
    const Point first = ps.path->at(0), last = ps.path->at(1);
    switch (ps.end) {
      case PathEnd::stop: {
        ps.position = forward ? 1 : 0;
        const Point at = ps.path->at(ps.position);
        e.x = (ps.absolute ? 0 : ps.origin_x) + at.x;
        e.y = (ps.absolute ? 0 : ps.origin_y) + at.y;
        return end_path(e);
      }
      case PathEnd::restart:
        ps.position += forward ? -1 : 1;
        break;
      case PathEnd::continue_:
        // Go on from where the path ended, as if a copy of it started there.
        ps.position += forward ? -1 : 1;
        if (!ps.absolute) {
          const double dx = last.x - first.x, dy = last.y - first.y;
          ps.origin_x += forward ? dx : -dx;
          ps.origin_y += forward ? dy : -dy;
        } else {
          ps.absolute = false;
          ps.origin_x = forward ? last.x - first.x : first.x - last.x;
          ps.origin_y = forward ? last.y - first.y : first.y - last.y;
        }
        break;
      case PathEnd::reverse:
        ps.position = forward ? 2 - ps.position : -ps.position;
        ps.speed = -ps.speed;
        break;
    }
  }
  const Point at = ps.path->at(ps.position);
  e.x = (ps.absolute ? 0 : ps.origin_x) + at.x;
  e.y = (ps.absolute ? 0 : ps.origin_y) + at.y;
}

bool step_toward(Entity& e, double tx, double ty, double step, KindId obstacle) {
  auto blocked = [&](double px, double py) {
    return obstacle == kNoKind ? !e.place_free(px, py)
                               : e.place_meeting_kind(px, py, obstacle) != nullptr;
  };
  const double dist = point_distance(e.x, e.y, tx, ty);
  if (dist <= step) {
    if (blocked(tx, ty)) return false;
    e.x = tx;
    e.y = ty;
    return true;
  }
  // Head straight for the goal when the way a few steps ahead is clear;
  // otherwise take the smallest turn to the left that is clear, and only then
  // to the right: always preferring one side keeps the entity walking round an
  // obstacle instead of dithering in front of it.
  constexpr double kTurnStep = 10, kMaxTurn = 180, kLookAhead = 3;
  const double goal_dir = point_direction(e.x, e.y, tx, ty);
  auto try_dir = [&](double dir) {
    const double ax = e.x + lengthdir_x(step * kLookAhead, dir);
    const double ay = e.y + lengthdir_y(step * kLookAhead, dir);
    const double nx = e.x + lengthdir_x(step, dir), ny = e.y + lengthdir_y(step, dir);
    if (blocked(ax, ay) || blocked(nx, ny)) return false;
    e.x = nx;
    e.y = ny;
    return true;
  };
  if (try_dir(goal_dir)) return false;
  for (double sign : {1.0, -1.0})
    for (double turn = kTurnStep; turn <= kMaxTurn; turn += kTurnStep)
      if (try_dir(goal_dir + sign * turn)) return false;
  return false;
}

}  // namespace rt
