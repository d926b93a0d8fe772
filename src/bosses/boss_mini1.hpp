#pragma once
// Mini-boss 1, the stone charger that guards the red key behind the stone
// chamber. It waits, then charges along the floor at the player, gathering
// speed until it slams into a wall of its one-screen arena; from half its hit
// points every slam also marks two spots near the player, from which stone
// blocks shoot up out of the floor a second later. Only ME-1 shots wound it,
// one point each, through the mask that follows it. Beaten, it gives the red
// key instead of a core shard: no jingle, the key in the reward panel, and
// the controls back seven seconds later, in two steps.
//
// The hit points are the global `bmi1hp` (maximum `bmi1hpm`).
//
// Harm on contact: the charger's body and the rising blocks hurt the player.
// The masks, the warning marks, the controller, the creator and the remains
// do not.
#include "bosses/framework.hpp"
#include "core/terrain.hpp"
#include "presentation/effects_anim.hpp"

namespace game {

// --- The creator and the controller ---

struct m1_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::mini1; }
  void build_fight() override;
  // A beaten arena is empty: the remains blew themselves up at the defeat.
  void build_beaten() override {}
};

struct m1_sys : boss_controller {
  enum Timer : int { kPanelTimer = 0, kRestoreTimer = 1 };

  double pat2 = 0;  // 1 once bmi1hp is 30 or less: slams raise blocks

  void on_create() override;
  void on_draw(rt::Draw& d) override;
  double& hit_points() override;
  double hit_points_max() const override;
  const BossRecord& record() const override;

 protected:
  void fight_step() override;
  void fight_timer(int n) override;
  // The red key's own defeat: once, guarded by `mini1`.
  void defeat_sequence() override;
  double& remains_latch() override { return remains_placed_; }

 private:
  double remains_placed_ = 0;  // the defeat runs once by its flag; kept for the framework
};

// --- The charger and its masks ---

struct boss_m1 : par_enemy {
  enum Timer : int { kChargeTimer = 0, kDustTimer = 1 };

  double re_att = 3;  // seconds before the next charge: 3 at first, 2 after a slam
  double dir = 0;     // the charge's direction, 0 or 180 degrees
  double ch_dir = 0;  // the charge's side, +1 or -1
  double sped = 1;    // base speed
  double ii = 0;      // speed gained during the charge
  double pat = 0;     // 1 while charging

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_side(O_side& wall);
};

// The masks stand where the charger stands, one frame behind it, and go with
// it. The first is the charger's wounded spot: ME-1 shots cost it `wepp1` (1
// with the weapon).
struct bmini1_mask_on : weapon_target {
  void on_create() override;
  void on_step() override;
  void on_shot(const Shot& s) override;
};

// The second is its horned outline, which shots pass through.
struct bmini1_mask_off : rt::Entity {
  void on_create() override;
  void on_step() override;
};

// --- The slams' blocks ---

// A glowing crack in the floor: a block comes out of it a second later.
struct bmini1_point : rt::Entity {
  enum Timer : int { kRiseTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

// A stone block shooting up ever faster until a ceiling beam breaks it or it
// leaves the room.
struct bmini1_block : par_enemy {
  void on_create() override;
  void on_step() override;
  void on_side(O_side& wall);
  void on_outside_room() override { destroy(); }
};

// The charger's lane markers: while one lies just ahead, the charge stops
// gathering speed. Room content without behaviour of its own.
struct O_point_dd : terrain_block {};

// --- The end ---

// The broken charger: eight dust bursts 30 frames apart, then the core piece
// is thrown up and the remains are gone.
struct boss_m1_die : rt::Entity {
  enum Timer : int { kBurstTimer = 0, kFinalTimer = 1, kRumbleTimer = 2 };

  double count = 0;  // dust bursts fired, 0 to 7
  double set_1 = 0;  // 1 once the final burst has happened

  void on_create() override;
  void on_timer(int n) override;
};

// The charger's core, spinning up and away out of the room.
struct boss_m1_die_cen : rt::Entity {
  enum Timer : int { kDustTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_outside_room() override { destroy(); }
};

// The stone dust of the charge, the slams and the break-up.
struct expl_dust : anim_effect {
  void on_create() override;
};

}  // namespace game
