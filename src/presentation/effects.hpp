#pragma once
// Every visual effect kind. Create one by type at a point and forget it:
//   room().create<expl>(x, y);
//   scatter<jungle_ef>(room(), 20, x, 200, {-40, 40}, {0, 0});
// Each moves, animates, shrinks or falls by its own rule and removes itself.
// None touches the game state.
#include "presentation/effects_anim.hpp"    // end with their animation
#include "presentation/effects_block.hpp"   // the breakable block broken_bl
#include "presentation/effects_debris.hpp"  // fall until they leave the room
#include "presentation/effects_frame.hpp"   // end at a frame index
#include "presentation/effects_shrink.hpp"  // shrink to nothing
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {

// A range of offsets from a point, in pixels; lo == hi for a fixed offset.
struct Spread {
  double lo = 0, hi = 0;
};

// Creates `count` effects of kind T around (x, y), each at its own uniform
// random offset (x first, then y) before it draws its own values.
template <class T>
void scatter(rt::Room& room, int count, double x, double y, Spread dx, Spread dy) {
  rt::Random& r = room.ctx().random;
  for (int i = 0; i < count; ++i) {
    const double ox = dx.lo == dx.hi ? dx.lo : r.range(dx.lo, dx.hi);
    const double oy = dy.lo == dy.hi ? dy.lo : r.range(dy.lo, dy.hi);
    room.create<T>(x + ox, y + oy);
  }
}

}  // namespace game
