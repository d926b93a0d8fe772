#pragma once
// The shield breaking: the ring around the player after a hit, whose blinking
// end is the time in which further contact costs nothing, and its sparks.
#include "presentation/effects_shrink.hpp"

namespace game {

struct shil_gr : rt::Entity {
  double ai = 0;     // 0 or 1: which way the blink turns next
  double del_c = 0;  // blinks so far
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

// A spark of the broken shield, spinning slowly as it shrinks away.
struct shil_ef : shrink_effect {
  void on_create() override;

 protected:
  void every_step() override;
};

}  // namespace game
