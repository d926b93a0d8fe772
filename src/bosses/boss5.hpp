#pragma once
// Boss 5, the sand burrower: a long body that rises out of the middle of the
// arena with a turret on its back firing slow shots at the player, then leaps
// out of sight and bursts up under the player ten times in a row before a
// marker on the sand shows where it comes up again. Two legs of its own stand
// in the sand and charge at the player on their own clocks. None of that can
// be wounded: the weak point hangs near the top of the arena, and only ME-1
// and X-ZERO bullets reach it. Beaten, the boss flies apart into debris and
// leaves nothing behind.
//
// Everything the fight creates lands on the room layer "boss5_point".
//
// Harm on contact: both bodies, the turret, its shots, both legs and the weak
// point hurt the player. The shots' trail, the emergence marker, the sand at a
// resting leg, the blood, the debris and the controller do not.
#include "bosses/framework.hpp"

namespace game {

struct O_ground;
struct O_side;

// --- The creator and the controller ---

struct boss5_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::d1esdi; }
  void build_fight() override;
  void build_beaten() override {}
};

struct O_boss5_sys : boss_controller {
  enum Timer : int { kUnlockTimer = 0 };

  double b5hpm = 60;
  double b5hp = 60;
  double dfg = 0;  // 1 once the boss has flown apart

  void on_create() override;
  double& hit_points() override { return b5hp; }
  double hit_points_max() const override { return b5hpm; }
  const BossRecord& record() const override;

  // Ten leaps end the ambush.
  static constexpr double kAmbushLeaps = 10;

 protected:
  void fight_step() override;
  void fight_timer(int n) override;
  void defeat_sequence() override;
  double& remains_latch() override { return dfg; }

 private:
  void fly_apart();
};

// --- The bodies ---

// Both bodies: the debris and the core shard fly off from whichever exists.
struct boss5_body_par : par_enemy {
  enum Timer : int { kLatchTimer = 0 };

  double ef = 0;  // landing latch: 1 for 30 frames after the body crosses the sand

  void on_ground(O_ground&);

 protected:
  // The sand thrown up as the body crosses the surface, and the timer that
  // clears the latch again.
  virtual int landing_blasts() const { return 0; }
  virtual double landing_spread() const { return 0; }
  virtual int latch_timer() const { return kLatchTimer; }
  virtual void on_landing() {}
  // Falling it points its head down, rising up.
  void point_along_flight();
  // The next ambush, under the player, at the depth where this body left.
  void ambush_from_below();
};

// The body risen in the middle of the arena: it faces the player for ten
// seconds while its turret fires, then leaps out of the arena.
struct O_boss5_body : boss5_body_par {
  double ju5 = 0;  // 1 once it has leapt

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_outside_room() override;

  enum Timer : int { kLeapTimer = 0, kLatchTimer = 1 };

 protected:
  int landing_blasts() const override { return 15; }
  double landing_spread() const override { return 40; }
  int latch_timer() const override { return kLatchTimer; }
};

// The body that bursts up under the player and falls back through the sand.
struct O_boss5_body1 : boss5_body_par {
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_outside_room() override;

 protected:
  int landing_blasts() const override { return 8; }
  double landing_spread() const override { return 32; }
  void on_landing() override;
};

// Where the body rises next. It waits 2.4 seconds, then the body is there.
struct boss5_point : rt::Entity {
  enum Timer : int { kRiseTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

// --- The turret and its shots ---

struct O_boss5_tail : par_enemy {
  enum Timer : int { kShotTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

struct O_boss5_laser : par_enemy {
  enum Timer : int { kTrailTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_outside_room() override { destroy(); }
};

struct boss5_laser_ef : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_animation_end() override { destroy(); }
};

// --- The legs ---

// A leg stands in the sand, and on its own clock charges along the sand at the
// player, coasts to rest and stamps.
struct boss5_leg : par_enemy {
  double ef = 0;    // stamp latch: 1 once this rest's stamp ran
  double rest = 0;  // 1 once this rest's sand is placed
  rt::Handle sand;  // the o_boss5_bl of the current rest

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_side(O_side&);

  enum Timer : int { kChargeTimer = 0 };

 protected:
  virtual int first_charge() const = 0;
  virtual int charge_every() const = 0;

 private:
  void stamp();
};

struct O_boss5_leg0 : boss5_leg {
 protected:
  int first_charge() const override { return rt::F; }
  int charge_every() const override { return rt::F * 5; }
};

struct O_boss5_leg1 : boss5_leg {
 protected:
  int first_charge() const override { return rt::F * 2; }
  int charge_every() const override { return rt::F * 6; }
};

// The sand heaped at the foot of a resting leg.
struct o_boss5_bl : rt::Entity {
  void on_create() override;
};

// --- The weak point ---

struct O_boss5_h : boss_part {
  enum Timer : int { kHurtSoundTimer = 0 };

  double se = 0;  // 1 for 10 frames after the hurt sound

  void on_create() override;
  void on_timer(int n) override;

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon == 1 || weapon == 3; }
  rt::Color hurt_tint() const override { return kHurtBlue; }
  bool sounds_hurt() override;
  void on_hurt(const Shot& s) override;
};

struct boss5_blood : rt::Entity {
  double fall = 0;  // its own gravity

  void on_create() override;
  void on_step() override;
};

// --- The debris ---

// A piece of the burst boss: thrown up and out, spinning, trailing sand, gone
// after five seconds.
struct pi_par : rt::Entity {
  enum Timer : int { kLifeTimer = 0, kSandTimer = 1 };

  double spin = 1;  // +1 or -1

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 protected:
  virtual const rt::Sprite* look() const = 0;
};

struct boss5_pi1 : pi_par {
 protected:
  const rt::Sprite* look() const override;
};
struct boss5_pi2 : pi_par {
 protected:
  const rt::Sprite* look() const override;
};
struct boss5_pi3 : pi_par {
 protected:
  const rt::Sprite* look() const override;
};
struct boss5_pi4 : pi_par {
 protected:
  const rt::Sprite* look() const override;
};
struct boss5_pi5 : pi_par {
 protected:
  const rt::Sprite* look() const override;
};
struct boss5_pi6 : pi_par {
 protected:
  const rt::Sprite* look() const override;
};

}  // namespace game
