#pragma once
// The credits: the still page opened from the title menu, and the end credits
// that roll up after the ending and then restart the game.
#include "runtime/entity.hpp"

namespace game {

struct credit_name : rt::Entity {
  void on_draw(rt::Draw& d) override;
};

struct endcc : rt::Entity {
  enum Timer : int { kRestartTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw& d) override;
};

}  // namespace game
