#pragma once
// Falling debris: thrown off at creation, pulled down by gravity renewed in
// every Step, and removed once it leaves the room (some also on touching the
// terrain kind that stops them).
#include "runtime/entity.hpp"

namespace game {

struct O_wall;
struct O_water;

struct debris_effect : rt::Entity {
  double fall = 0;  // gravity set in every Step
  void on_step() override;
  void on_outside_room() override { destroy(); }

 protected:
  virtual void every_step() {}
};

// Stone of a broken statue; shatters on the walls.
struct statue_ef : debris_effect {
  void on_create() override;
  void on_wall(O_wall&) { destroy(); }
};
// Stone of a big statue; falls through floors and walls alike.
struct statue_ef_big : debris_effect {
  void on_create() override;
};
// Drops of a splash end when they fall back into the water.
struct splash_drop : debris_effect {
  void on_water(O_water&) { destroy(); }
};
// Splash of something entering the water.
struct water_ef : splash_drop {
  void on_create() override;
};
// Tall splash of a surfacing boss.
struct water_ef_2 : splash_drop {
  void on_create() override;
};
// Ice chips of the frost caster.
struct boss11_ef1 : debris_effect {
  void on_create() override;
};
// Spinning ice chips of the frost caster.
struct boss11_ef2 : debris_effect {
  void on_create() override;

 protected:
  void every_step() override;
};

}  // namespace game
