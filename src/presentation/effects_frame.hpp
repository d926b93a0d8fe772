#pragma once
// Frame-counted effects: each animates at its own speed and removes itself in
// the first Step in which its frame index has reached its limit, so it lives
// limit / anim_speed frames. Their sprites have more frames than the limit.
#include "runtime/entity.hpp"

namespace game {

struct frame_effect : rt::Entity {
  double limit = 0;  // frame index at which the effect ends
  void on_step() override;
  // A sprite with fewer frames than the limit would loop for ever: it ends
  // with its animation instead.
  void on_animation_end() override { destroy(); }

 protected:
  // What the kind does in each Step it is still alive.
  virtual void every_step() {}
};

// Explosion drifting slowly in a random direction; 60 frames.
struct expl : frame_effect {
  void on_create() override;
};
// Red explosion; moves only as its creator sets it; 60 frames.
struct expl_red : frame_effect {
  void on_create() override;
};
// Short flash of an explosion, standing still; 15 frames.
struct expl1 : frame_effect {
  void on_create() override;
};
// Lightning strike; 35 frames.
struct stome : frame_effect {
  void on_create() override;
};
// Spark ring, moving as its creator sets it; 20 frames.
struct tring : frame_effect {
  void on_create() override;
};
// Boss blood flying off in a random direction; 20 frames.
struct boss_blood_ef : frame_effect {
  void on_create() override;
};
// Spinning stone chip; 14 frames.
struct stone1_ef : frame_effect {
  void on_create() override;
  void every_step() override;
};
// Egg burst of the water boss; 35 frames.
struct boss2_egg_ef : frame_effect {
  void on_create() override;
  void every_step() override;
};
// Bubbles of a rising block; 30 frames.
struct boss2_bl_ef : frame_effect {
  void on_create() override;
  void every_step() override;
};

}  // namespace game
