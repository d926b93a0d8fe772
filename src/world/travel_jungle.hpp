#pragma once
// Leaving the jungle: once its four bosses are beaten, the island's power is
// back, the controls are taken away and the ship flies off to the desert.
#include "runtime/entity.hpp"

namespace game {

struct next_stage_event : rt::Entity {
  double ar_set = 0;    // its first frame has passed
  double arm = 0;       // the scene has started
  double hey_gogo = 0;  // the ship may go
  double hey_view = 0;  // the camera is on the ship

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

struct ship2 : rt::Entity {
  double set_aa = 0;  // it has started moving

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

}  // namespace game
