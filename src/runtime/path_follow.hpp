#pragma once
// Following a path, and the obstacle-avoiding step toward a point.
#include "runtime/entity.hpp"
#include "runtime/room_map.hpp"

namespace rt {

// Starts `e` along `p` at `speed` pixels per frame. An absolute path puts the
// entity on the path's own points; a relative one moves the path so that it
// starts where the entity stands.
void start_path(Entity& e, const Path* p, double speed, PathEnd end, bool absolute);
void end_path(Entity& e);
// One frame along the path (the room calls it in the motion phase).
void advance_path(Entity& e);

// One step of at most `step` pixels from e toward (tx, ty), turning aside from
// solid entities (or from kind `obstacle` when given). Returns true once at the goal.
bool step_toward(Entity& e, double tx, double ty, double step, KindId obstacle = kNoKind);

}  // namespace rt
