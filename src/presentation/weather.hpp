#pragma once
// Snowfall: flakes are spawned along the top edge of the view, so the snow
// follows the camera, while flakes already falling keep to the room.
#include "runtime/entity.hpp"

namespace game {

// Spawns one flake at once and another every 5 frames.
struct snow_creater : rt::Entity {
  enum Timer : int { kFlakeTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

// A flake that falls straight down and shrinks away in 100 frames.
struct snow_ef : rt::Entity {
  double sped = 0;  // fall speed, pixels per frame
  void on_create() override;
  void on_step() override;
};

}  // namespace game
