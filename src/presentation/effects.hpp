#pragma once
// Every visual effect kind. Create one by type at a point and forget it:
//   room().create<expl>(x, y);
// Each moves, animates, shrinks or falls by its own rule and removes itself.
// None touches the game state.
#include "presentation/effects_anim.hpp"    // end with their animation
#include "presentation/effects_block.hpp"   // the breakable block broken_bl
#include "presentation/effects_debris.hpp"  // fall until they leave the room
#include "presentation/effects_frame.hpp"   // end at a frame index
#include "presentation/effects_shrink.hpp"  // shrink to nothing
