#pragma once
// Mini-boss 2, the ice creature of the ice field's last arena. It stands on
// the floor for a second, then leaps high while drifting toward a random spot,
// marks three points on the floor (one under the player) and, falling, throws
// three volleys of ice balls at them. Only the standing form takes wounds,
// from all four weapons. From 75 hit points down it stands half as long; from
// 24 down every landing raises a breakable ice pillar under the player, one at
// a time. Beaten, it leaves a ring on the floor that chimes when shot.
//
// The hit points are the globals `bm2hp` and `bm2hpm`. The arena's camera
// stands still, so every position here is a room position.
//
// Harm on contact: the standing and leaping forms, the ice balls and the
// pillar. The marks, the ring, the remains and the shards do not hurt.
#include "bosses/framework.hpp"
#include "presentation/effects_shrink.hpp"

namespace game {

// --- The creator and the controller ---

struct m2_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::mini2; }
  void build_fight() override;
  void build_beaten() override;
};

struct m2_sys : boss_controller {
  double pt_time = 1;  // seconds the creature stands before it leaps
  double pat = 0;      // 1 once every landing raises a pillar
  double block = 0;    // pillars standing (0 or 1)
  double die_m2 = 0;   // 1 once the ring and the remains are placed

  void on_create() override;
  double& hit_points() override;
  double hit_points_max() const override;
  const BossRecord& record() const override;

 protected:
  void fight_step() override;
  void place_remains() override;
  void remove_parts() override;
  double& remains_latch() override { return die_m2; }
  std::optional<rt::Point> shard_point() override { return remains_at_; }

 private:
  std::optional<rt::Point> remains_at_;
};

// --- The creature ---

// Standing on the floor: the only form that takes wounds.
struct mini2_idle : boss_part {
  enum Timer : int { kLeapTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int) const override { return true; }
};

// In the air: it marks the floor on the way up and throws at the marks on the
// way down. Shots glance off it.
struct mini2_jump : par_enemy {
  enum Timer : int { kMarkTimer = 0, kVolleyTimer = 1 };

  double point_x = 0;  // the spot it drifts toward
  double ball_cc = 0;  // volleys thrown, 0 to 3
  double ar = 0;       // 1 once the marks are scheduled
  double ar0 = 0;      // 1 once the volleys are scheduled

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

// The three marks on the floor line, one kind each so that a volley finds each
// by its kind. They only show where the balls will come down.
struct mini2_point : rt::Entity {
  void on_create() override;
};
struct mini2_point1 : rt::Entity {
  void on_create() override;
};
struct mini2_point2 : rt::Entity {
  void on_create() override;
};

// An ice ball flying at its mark; it bursts on the floor.
struct mini2_ball : par_enemy {
  enum Timer : int { kTrailTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_end_step() override;
  void on_outside_room() override;
  void on_destroy() override;
  void on_wall(O_wall&) { destroy(); }

 private:
  // Balls of a leap that tops out above the room are thrown from outside it:
  // such a ball has not left the room until it has been in it.
  bool entered_ = false;
};

// The ice pillar raised under the player: shots break it, time melts it.
struct mini2_block : par_enemy {
  enum Timer : int { kMeltTimer = 0 };

  double hp = 7;

  void on_create() override;
  void on_shot(const Shot& s) override;
  void on_step() override;
  void on_timer(int n) override;
  void on_destroy() override;
};

// A shard of a broken pillar: tossed up, drifting one way, shrinking away.
struct mini2_block_ef : shrink_effect {
  double side = 1;  // 1 drifts right, -1 left

  void on_create() override;

 protected:
  void every_step() override;
};

// --- The end ---

// The ring the creature leaves: it settles on the floor and stays; shots only
// make it chime.
struct mini2_ring : weapon_target {
  void on_create() override;
  void on_step() override;
  void on_shot(const Shot& s) override;
};

// The creature's fading remains: they rise and shrink away.
struct mini2_die : shrink_effect {
  void on_create() override;

 protected:
  void every_step() override;
};

}  // namespace game
