#pragma once
// The desert: on the first arrival a flying creature calls down a storm that
// wrecks the great ship; once the four desert bosses are beaten the great
// ship rises, slowly gathering speed, and leaves for the night sky.
#include "runtime/entity.hpp"

namespace game {

// The arrival scene's starter, and on later visits the desert's music and the
// wreck's look.
struct samak_ani : rt::Entity {
  void on_create() override;
  void on_timer(int n) override;
};

// The creature in flight and its storm. The only scene that gives the
// controls back: it does so when it goes.
struct cutul_fly : rt::Entity {
  double storm_count = 0;  // strikes made, up to 15
  double in_mode = 0;      // 0 growing and striking, 1 shrinking away

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_destroy() override;
};

// The great ship where it lies; burning once the storm has hit it.
struct ship_big : rt::Entity {
  void on_create() override;
  void on_timer(int n) override;
};

// The great ship taking off.
struct ship_big_fly : rt::Entity {
  double move_up = 0;  // 1 once its engines are at full speed
  double ar2 = 60;     // frames until its engine sound comes again

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

}  // namespace game
