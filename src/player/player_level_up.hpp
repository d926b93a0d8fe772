#pragma once
// The level-up: a sign rising over the player in a shower of sparks.
#include "runtime/entity.hpp"

namespace game {

struct lv_up : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

// A spark of the level-up, thrown upward and falling back.
struct ef_lvup : rt::Entity {
  void on_create() override;
  void on_timer(int n) override;
};

}  // namespace game
