#pragma once
// The breakable block of the water boss's fight: a platform that a rising
// block leaves behind, broken by the fight's creatures and cleared by the next
// wave. However it goes, it goes with an explosion.
#include "core/terrain.hpp"

namespace game {

struct broken_bl : O_b {
  void on_create() override;
  void on_destroy() override;
  // Breaks the block when one of the fight's creatures touches it; the heavy
  // ones shake the screen as they do.
  void shatter(bool shake_screen);
};

}  // namespace game
