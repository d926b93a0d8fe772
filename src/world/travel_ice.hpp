#pragma once
// Leaving the ice: once its three bosses and the mini-boss of its arena are
// beaten, the vehicle carries the player off to the sea.
#include "runtime/entity.hpp"

namespace game {

struct ice_next : rt::Entity {
  double go = 0;  // 1 once it is leaving

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

}  // namespace game
