#pragma once
// Shrinking effects: every Step the scale drops by a fixed amount, the same on
// both axes, and the effect removes itself once the scale is 0 or below.
#include "runtime/entity.hpp"

namespace game {

struct shrink_effect : rt::Entity {
  double shrink = 0;  // scale lost per Step
  void on_step() override;

 protected:
  // What the kind does in each Step before it shrinks.
  virtual void every_step() {}
};

// Smoke of a mid-boss, fading over 100 frames.
struct boss_no1_ef : shrink_effect {
  void on_create() override;
};
// Ice pixel, gone after 34 frames.
struct ice_ef_pixel : shrink_effect {
  void on_create() override;
};
// Leaf or chip thrown up out of the jungle floor.
struct jungle_ef : shrink_effect {
  double aa = 0;  // 0 turns clockwise, 1 counterclockwise
  void on_create() override;
  void on_outside_room() override { destroy(); }

 protected:
  void every_step() override;
};
// Sand particle thrown out of the desert floor.
struct samak_pai : shrink_effect {
  double aa = 0;  // 0 turns counterclockwise, 1 clockwise
  void on_create() override;
  void on_outside_room() override { destroy(); }

 protected:
  void every_step() override;
};

}  // namespace game
