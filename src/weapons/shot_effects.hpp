#pragma once
// The small flashes and sparks of the projectiles. Each animates and removes
// itself; the projectile that made it keeps no hold on it.
#include "presentation/effects_anim.hpp"
#include "presentation/effects_frame.hpp"

namespace game {

// Muzzle and hit flash: removed at its 17th frame.
struct o_w1_ef : frame_effect {
  void on_create() override;
};
// The launcher's glow trail: removed at its 6th frame.
struct o_w3_ef : frame_effect {
  void on_create() override;
};
// The launcher's burst as it opens and as it goes: removed at its 6th frame.
struct o_w3_delete_ef : frame_effect {
  void on_create() override;
};

// MI-DX flashes, each gone at the end of its animation.
struct w4_ef : anim_effect {
  void on_create() override;
};
struct w4_ef0 : anim_effect {
  void on_create() override;
};
struct w4_ef00 : anim_effect {
  void on_create() override;
};
// A spark of the MI-DX trail; gone at the end of its animation.
struct w4_ef000 : anim_effect {
  void on_create() override;
};

// Dust knocked off a stony target, flying off like blood; 20 frames.
struct dust_boss : frame_effect {
  void on_create() override;
};

}  // namespace game
