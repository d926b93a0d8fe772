#pragma once
// What opens the way besides doors: the tutorial's teleporter, the lab's
// control screen that unlocks the jungle boss doors and the lights that show
// that lock, and the red-key gate with its barrier.
#include "core/terrain.hpp"
#include "runtime/entity.hpp"

namespace game {

struct O_p;

// Takes one press per visit: with the teleport card it checks the card and
// sends the player to the start area; without, the press is used up.
struct tele : rt::Entity {
  enum Timer : int { kBeamTimer = 0, kLeaveTimer = 1 };

  double ab = 0;   // the card was accepted
  double prs = 0;  // the visit's press has been taken
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

// The control screen of the lab.
struct screan : rt::Entity {
  enum Timer : int { kUnlatchTimer = 0, kCloseTimer = 1 };

  double ar = 0;  // its message shows
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

// The lights of the jungle boss doors' lock: frame 1 once unlocked.
struct lock_light : rt::Entity {
  void on_create() override;
  void on_draw(rt::Draw& d) override;
};
struct lab_mu : lock_light {
  enum Timer : int { kShowTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};
struct boss_lock1 : lock_light {
  enum Timer : int { kShowTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};
struct boss_open : lock_light {
  void on_create() override;
};

// The barrier the red key removes. It blocks the player as a solid block does.
struct ev_last : O_b {
  void on_create() override;
  void on_draw(rt::Draw& d) override;
};

// Touched once per visit: with the red key it opens the barrier, without it
// it says what is missing; either way it holds the player a moment and goes.
struct ev_set : rt::Entity {
  enum Timer : int { kControlsTimer = 1 };

  double set0 = 0;  // touched
  double iii = 0;   // holds the input
  double iidr = 0;  // shows the key
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw& d) override;
  void on_player(O_p& p);
};

}  // namespace game
