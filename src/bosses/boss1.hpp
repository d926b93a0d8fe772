#pragma once
// Boss 1, the jungle jumper: a heavy body on four legs. It leaps at the
// player once and crashes through the ground; then, eight times, a warning
// marker appears under the player and the body bursts out of the ground
// there, lands and falls away again; after the eighth it rolls along the
// floor for ten seconds while rocks shoot up, and the cycle starts over.
// Every landing throws a fan of rocks. Only weapon 1 hurts it, and only its
// two jumping bodies can be hit.
//
// Harm on contact: the two jumping bodies, the rolling body and the rocks
// hurt the player. The legs (drawn limbs), the warning markers, the rock
// launchers, the remains and the death burst do not.
#include "bosses/framework.hpp"

namespace game {

struct O_ground;

// --- The creator and the controller ---

struct boss1_sys_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::j1esdi; }
  void build_fight() override;
  void build_beaten() override;
};

struct O_boss1_sys : boss_controller {
  double boss1_hpmax = 80;
  double boss1_hp = 80;
  double ar = 0;    // ambushes placed in this cycle, plus one; 0 before a cycle
  double die1 = 0;  // 1 once the remains are placed
  rt::Handle remains;

  double& hit_points() override { return boss1_hp; }
  double hit_points_max() const override { return boss1_hpmax; }
  const BossRecord& record() const override;

  // Timer 0 places the next landing point (or the rolling warning).
  enum Timer : int { kNextTimer = 0, kRestoreTimer = 1 };

 protected:
  void fight_step() override;
  void fight_timer(int n) override;
  void clear_hazards() override;
  void place_remains() override;
  void remove_parts() override;
  double& remains_latch() override { return die1; }
  std::optional<rt::Point> shard_point() override;
  void on_restored() override;
};

// --- The bodies ---

// What both jumping bodies share: the hurt response, the airborne pose and
// the landing on the ground, which they then fall through.
struct boss1_jumper : boss_part {
  double ju = 0;  // 1 once airborne
  double sc = 0;  // landing latch: 1 once the landing effects have run

  void on_ground(O_ground&);

 protected:
  double* boss_hit_points() override;
  void pose();
};

// The opening body: one leap toward the player, then it leaves the room.
struct O_boss1_body : boss1_jumper {
  enum Timer : int { kLeapTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_outside_room() override;

 protected:
  void part_step() override;
};

// The ambush body, which rises out of the ground under each landing point.
struct O_boss1_body0 : boss1_jumper {
  enum Timer : int { kRearmTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_outside_room() override;

 protected:
  void part_step() override;
  void on_hurt(const Shot&) override;
};

// The rolling body of the last phase. It cannot be hurt.
struct O_boss1_body1 : par_enemy {
  enum Timer : int { kRocksTimer = 0, kEndTimer = 1, kDebrisTimer = 2 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

// --- The legs ---

// A drawn limb that sticks to the current body at its own offset.
struct par_boss1_leg : rt::Entity {
  void on_create() override;
  void on_step() override;

 protected:
  virtual double dx() const { return 0; }
  virtual const rt::Sprite* look() const { return nullptr; }
  static constexpr double kDy = 22;
};
struct O_boss1_leg1 : par_boss1_leg {
 protected:
  double dx() const override { return 0; }
  const rt::Sprite* look() const override;
};
struct O_boss1_leg11 : par_boss1_leg {
 protected:
  double dx() const override { return 34; }
  const rt::Sprite* look() const override;
};
struct O_boss1_leg0 : par_boss1_leg {
 protected:
  double dx() const override { return -27; }
  const rt::Sprite* look() const override;
};
struct O_boss1_leg00 : par_boss1_leg {
 protected:
  double dx() const override { return 24; }
  const rt::Sprite* look() const override;
};

// --- Warnings ---

// The landing point of an ambush.
struct o_boss1_point_lr : rt::Entity {
  enum Timer : int { kRiseTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

// The warning of the rolling phase.
struct boss1_set : rt::Entity {
  enum Timer : int { kRollTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

// --- Rocks ---

// Four rocks 25 pixels apart on four consecutive frames.
struct stone1_creater : rt::Entity {
  enum Timer : int { kNextRockTimer = 0 };

  double offset = -60;
  double count = 0;
  void on_create() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw&) override {}
};

// Five rocks 40 pixels apart, one every 10 frames.
struct stone1_creater2 : rt::Entity {
  enum Timer : int { kNextRockTimer = 0 };

  double offset = -60;
  double count = 0;
  void on_create() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw&) override {}
};

struct O_stone1 : par_enemy {
  enum Timer : int { kChipsTimer = 0, kLifeTimer = 1 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

// --- The end ---

struct O_boss1_die : boss_remains {
 protected:
  const rt::Sprite* look() const override;
  double spread_x() const override { return 50; }
  double spread_y() const override { return 21; }
};

// Explosions all around the remains, then one more every 30 frames.
struct boss1_die_ef : rt::Entity {
  enum Timer : int { kBlastTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_animation_end() override { visible = false; }
};

}  // namespace game
