#pragma once
// Bouncing off solids and sliding up to them, on top of place_free().
#include "runtime/entity.hpp"

namespace rt {

// Reverses vel_x and/or vel_y of `e` when its next position (x + vel_x,
// y + vel_y) would overlap a solid; returns whether it did.
//
// Coarse tests each axis on its own from where `e` stands: the blocked ones
// turn round, and a corner that neither axis alone meets turns both. Precise
// first moves `e` along its velocity until it just touches the solid, then
// asks the same of the rest of the step from there, so a fast entity bounces
// off the face it really reached instead of one it would only have met later.
bool bounce_solid(Entity& e, bool precise);

// Moves `e` in `direction` (degrees) until it just touches a solid, by at most
// `max_distance` pixels; returns the distance moved (0 when it already
// overlaps one).
double move_contact_solid(Entity& e, double direction, double max_distance);

}  // namespace rt
