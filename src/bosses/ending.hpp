#pragma once
// The ending, after the last boss: the save is gone, and in "room_ending" the
// companion speaks four short lines while the player stands locked, the
// ending music playing whatever the music setting; then the end credits.
#include "runtime/entity.hpp"

namespace game {

struct ferick : rt::Entity {
  enum Timer : int { kLine1 = 0, kLine2 = 1, kLine3 = 2, kLine4 = 3, kCreditsTimer = 4 };
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;

 private:
  void say(const char* line, bool close_open_boxes);
};

// Part of the ending's picture: it only animates.
struct end_he : rt::Entity {
  void on_create() override;
};

}  // namespace game
