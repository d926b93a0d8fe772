#pragma once
// Effects that play their animation through once and remove themselves at its
// end: the sprite's frame count sets the lifetime.
#include "runtime/entity.hpp"

namespace game {

struct anim_effect : rt::Entity {
  void on_animation_end() override { destroy(); }
};

// Ice burst drifting in a random direction.
struct ice_expl : anim_effect {
  void on_create() override;
};
// Sand burst drifting in a random direction.
struct ssmak_ex : anim_effect {
  void on_create() override;
};
// Creature's puff drifting in a random direction.
struct ani_cul_ef : anim_effect {
  void on_create() override;
};
// Ice block breaking apart.
struct ice_block_ef : anim_effect {
  void on_create() override;
};
// Ice trail of a flying shard, as ice_block_ef.
struct ice_block_ef0 : anim_effect {
  void on_create() override;
};
// Smoke puff rising at a random angle.
struct boss_no_ef : anim_effect {
  void on_create() override;
  void on_step() override;
};
// Save-point ring thrown up, falling back.
struct tring_ty3 : anim_effect {
  void on_create() override;
  void on_step() override;
};
// Dust kicked up by the player's jump.
struct op_jump_ef : anim_effect {
  void on_create() override;
};
// Dust trail of a boulder's stone.
struct boss3_stone_ef : anim_effect {
  void on_create() override;
};
// Fire trail of a flyer.
struct boss7_frie_ef : anim_effect {
  void on_create() override;
};

}  // namespace game
