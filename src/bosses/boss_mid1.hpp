#pragma once
// Mid-boss 1, the flying machine of the night sky. It flies a fixed patrol
// route over the great ship's deck and launches homing missiles, faster in
// each of its three phases, changing its look at 100 and at 50 hit points.
// It yields no core shard: beaten, it records `mid1`, moves the continue
// stage on to the ice, and after a long chain of explosions and a flash of
// light the ship arrives in "room_ice".
//
// The body and its controller stand in the room; there is no creator. They
// start the fight only while `mid1` is 0: on a later visit the machine is
// gone and the ship flies on to the ice, so the deck, which has no door, never
// holds the player.
//
// Harm on contact: the body and the missiles hurt the player. The puffs, the
// phase flash, the remains and the controller do not.
#include "bosses/framework.hpp"
#include "presentation/effects_anim.hpp"

namespace game {

struct O_p;
struct boss_mid1;

// The controller: hit points, phase, missile interval, health bar, defeat.
struct boss_mid1_sys : rt::Entity {
  double boss_mid1_hpmax = 150;
  double boss_mid1_hp = 150;
  double ef_mode = 0;  // phase index 0, 1, 2: the exhaust puffs and the missiles' look
  double difi = 75;    // frames between two missile launches

  void on_create() override;
  void on_step() override;
  void on_draw(rt::Draw& d) override;

 private:
  void defeat();
  void change_phases(boss_mid1& body);
};

// The body, the only part that takes wounds: weapons 1 to 3 hurt it.
struct boss_mid1 : boss_part {
  void on_create() override;
  void on_timer(int n) override;

  static constexpr int kPuffTimer = 0;
  static constexpr int kLaunchTimer = 1;
  static constexpr const char* kRoute = "p_boss_mid1";

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon >= 1 && weapon <= 3; }
};

// A homing missile: turns 2 degrees a frame toward the player for 4 seconds,
// then flies straight on. ME-1 bullets also slow it down.
struct boss_mid1_we1 : par_enemy {
  enum Timer : int { kHomingTimer = 0, kTrailTimer = 1 };

  double f_direction = 0;  // heading in degrees
  double sped = 2;         // pixels per frame; below 0 it flies backwards
  double turn = 0;         // 0 homing, 1 flying straight
  double hp = 2;

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_shot(const Shot& s) override;
  void on_outside_room() override { destroy(); }
  void on_destroy() override;
  void on_player(O_p&) { destroy(); }
};

// The flash rising off the machine as phase 2 begins.
struct boss_mid1_ef : rt::Entity {
  void on_create() override;
  void on_outside_room() override { destroy(); }
};

// The exhaust puffs of phases 2 and 3: the first phase's rising puff, hotter.
struct boss_no_ef1 : boss_no_ef {
  void on_create() override;
};
struct boss_no_ef2 : boss_no_ef {
  void on_create() override;
};

// The wreck: explodes every 10 frames, breaks up after 2.5 seconds, then
// eleven big blasts 30 frames apart, the last of which brings the flash and
// the move to the ice.
struct boss_mid_die : rt::Entity {
  double next_a = 0;  // big blasts fired so far, 0 to 10

  void on_create() override;
  void on_timer(int n) override;

 private:
  void blast();
};

// Moves on to "room_ice" 3.5 seconds after it appears.
struct goto_next_obj : rt::Entity {
  enum Timer : int { kLeaveTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

}  // namespace game
