#pragma once
// The pieces of the land mine's explosion. However many mines go off
// together, no more than a few of each are about at once.
#include "presentation/effects_anim.hpp"

namespace game {

// The blast itself, at a random angle; gone at the end of its animation.
struct expl_mine : anim_effect {
  void on_create() override;
};

// A smoke emitter thrown up out of the blast: it leaves a trail of puffs,
// each smaller and paler than the last, until they have shrunk to nothing.
struct expl_mine0_set : rt::Entity {
  double puff_scale = 1;  // scale of the next puff
  double puff_grey = 62;  // grey level of the next puff's tint
  void on_create() override;
  void on_step() override;
};

// One puff of smoke: holds its first frame, then plays out and goes.
struct expl_mine0 : anim_effect {
  void on_create() override;
  void on_timer(int n) override;
};

}  // namespace game
