#pragma once
// Boss 3, the burrowing boulder: three forms in turn. The standing form waits,
// facing the player, then leaps at it spinning and crashes through the
// ground. Out of the ground it bursts as the burrowing form, throwing a fan of
// seven stones and flying on out through the top of the room; a warning
// marker then shows the next eruption under the player, eight times in all
// (nine in the first cycle, counting the one after the leap). After the last
// the rolling form spins along the floor for twelve seconds, kicking up stones
// every two, and the standing form comes back. Only the standing form takes
// wounds, from weapons 1 and 2.
//
// Harm on contact: the standing form, the burrowing form, the rolling form and
// the stones hurt the player. The warning marker, the remains, the controller
// and the creator do not.
#include "bosses/framework.hpp"

namespace game {

struct O_ground;

// --- The creator and the controller ---

struct boss3_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::j3esdi; }
  void build_fight() override;
  void build_beaten() override;
};

struct O_boss3_sys : boss_controller {
  double boss3max = 70;
  double boss3hp = 70;
  double boss3_count = 0;  // eruptions since the last rolling form
  double die3 = 0;         // 1 once the remains are placed

  double& hit_points() override { return boss3hp; }
  double hit_points_max() const override { return boss3max; }
  const BossRecord& record() const override;

 protected:
  // The announcement comes first here, then the remains, then the clearing.
  void defeat_sequence() override;
  void place_remains() override;
  void remove_parts() override;
  double& remains_latch() override { return die3; }
};

// --- The three forms ---

// The standing form, the only part that takes wounds.
struct O_boss3_b1 : boss_part {
  enum Timer : int { kBurrowTimer = 0 };

  double ju = 0;  // 1 once airborne
  double sc = 0;  // landing latch: 1 once the crash effects have run

  void on_create() override;
  void on_timer(int n) override;
  void on_outside_room() override;
  void on_ground(O_ground&);

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon == 1 || weapon == 2; }
  rt::Color hurt_tint() const override { return kHurtOrange; }
  void part_step() override;
};

// The burrowing form: it rises through the ground and out of the top of the
// room, erupting as it passes the ground.
struct O_boss3_b3 : par_enemy {
  enum Timer : int { kRearmTimer = 0 };

  double sc = 0;  // eruption latch, cleared 30 frames after each eruption

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_outside_room() override;
  void on_ground(O_ground&);
};

// The rolling form, along the path p_boss_lr.
struct O_boss3_b2 : par_enemy {
  enum Timer : int { kDustTimer = 1, kStonesTimer = 2, kEndTimer = 3 };

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

// --- The warning and the stones ---

// Marks the next eruption; it comes when the marker's animation ends.
struct boss3_point : rt::Entity {
  void on_create() override;
  void on_animation_end() override;
};

struct stone_boss3 : par_enemy {
  enum Timer : int { kTrailTimer = 0, kLifeTimer = 1 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

// --- The end ---

struct O_boss3_die : boss_remains {
  void on_create() override;

 protected:
  const rt::Sprite* look() const override;
  double spread_x() const override { return 50; }
  double spread_y() const override { return 21; }
};

}  // namespace game
