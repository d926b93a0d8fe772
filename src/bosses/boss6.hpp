#pragma once
// Boss 6, the sand worm: a head that runs a fixed loop through the sand at
// high speed (the room's path `p_boss6`), thirteen armoured segments that each
// chase the piece in front of them, and a tail, the only piece that weapons
// 1, 2 and 3 can wound. Every piece that crosses the ground throws up sand;
// once the worm is down to 50 hit points the head also raises a column of
// fire where it crosses. Beaten, the fifteen pieces fly apart, spinning and
// exploding, and vanish after ten seconds.
//
// There is no creator: the controller and the fifteen pieces stand in the
// room, and the head only sets off while the boss is unbeaten, so a later
// visit finds the chain bunched up behind a head that never moves.
//
// The pieces share the globals `b6hp`, `b6hpm`, `die6` (1 once beaten) and
// `dis` (how close a piece keeps to its leader, set by the head).
//
// Harm on contact: the head and the thirteen segments (the worm body) hurt the
// player while the controller's `sh_die` is 0, by their own contact handler;
// the tail and the flames of a fire column hurt as members of the harmful kind
// (the tail only until the defeat). The fire column's emitter and the
// controller do not.
#include "bosses/framework.hpp"
#include "runtime/room.hpp"

namespace game {

struct O_ground;
struct O_p;

// --- The controller ---

struct o_boss6_sys : boss_controller {
  double sh_die = 0;  // 1 once beaten: the worm no longer hurts the player
  double level2 = 0;  // 1 once the hit points are 50 or less: fire columns

  void on_create() override;
  void on_draw(rt::Draw& d) override;
  double& hit_points() override;
  double hit_points_max() const override;
  const BossRecord& record() const override { return record_; }

  // Timer 0 ends the announcement.
  static constexpr int kRestoreTimer = 0;

 protected:
  void fight_step() override;
  void defeat_sequence() override;
  void clear_hazards() override;
  double& remains_latch() override;
  std::optional<rt::Point> shard_point() override;

 private:
  // The victory text and the reward panel stay in the scrolling view.
  BossRecord record_;
};

// --- The pieces ---

// What every piece does once the worm is beaten: it spins, explodes every 10
// frames and flies off in a random direction until it is removed.
struct boss6_breakup {
  double die_ef = 0;  // 1 while the next explosion waits
  double die_ar = 0;  // 1 once the piece has flown off

  static constexpr int kBlastTimer = 0;
  static constexpr int kGoneTimer = 2;

  void step(rt::Entity& e);
  // True when the timer was the scatter's own.
  bool timer(rt::Entity& e, int n);
};

// The head runs the path; it is part of the armoured worm body.
struct O_boss6_head : weapon_target {
  double ef = 0;  // ground latch: 1 for 30 frames after a crossing
  boss6_breakup breakup;

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_ground(O_ground&);
  void on_player(O_p&);

  static constexpr int kGroundTimer = 1;
};

// One behaviour for the thirteen segments and the tail: keep up with the
// leader whenever it is further away than `dis`.
struct boss6_chaser {
  double sp = 0;  // current speed

  void chase(rt::Entity& e, const rt::Entity* leader);
};

struct boss6_segment : weapon_target {
  double sa_ef = 0;  // ground latch: 1 for 10 frames after a crossing
  boss6_chaser chaser;
  boss6_breakup breakup;

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_ground(O_ground&);
  void on_player(O_p&);

  static constexpr int kGroundTimer = 1;

 protected:
  virtual const rt::Entity* leader() const = 0;
};

template <class Leader>
struct boss6_segment_after : boss6_segment {
 protected:
  const rt::Entity* leader() const override { return room().template first<Leader>(); }
};

struct o_boss6_b0 : boss6_segment_after<O_boss6_head> {};
struct o_boss6_b1 : boss6_segment_after<o_boss6_b0> {};
struct o_boss6_b2 : boss6_segment_after<o_boss6_b1> {};
struct o_boss6_b3 : boss6_segment_after<o_boss6_b2> {};
struct o_boss6_b4 : boss6_segment_after<o_boss6_b3> {};
struct o_boss6_b5 : boss6_segment_after<o_boss6_b4> {};
struct o_boss6_b6 : boss6_segment_after<o_boss6_b5> {};
struct o_boss6_b7 : boss6_segment_after<o_boss6_b6> {};
struct o_boss6_b8 : boss6_segment_after<o_boss6_b7> {};
struct o_boss6_b9 : boss6_segment_after<o_boss6_b8> {};
struct o_boss6_b10 : boss6_segment_after<o_boss6_b9> {};
struct o_boss6_b11 : boss6_segment_after<o_boss6_b10> {};
struct o_boss6_b12 : boss6_segment_after<o_boss6_b11> {};

// The only boss part. It trails the last segment, pointing the way it moves.
struct o_boss6_tail : boss_part {
  boss6_chaser chaser;
  boss6_breakup breakup;

  void on_create() override;
  void on_timer(int n) override;

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon >= 1 && weapon <= 3; }
  void on_hurt(const Shot&) override;
  void part_step() override;
};

// --- The fire column ---

// Sends up a flame every 3 frames for two seconds, then is gone. Drawn by
// its flames only.
struct boss6_fire_creater : rt::Entity {
  enum Timer : int { kFlameTimer = 0, kEndTimer = 1 };

  void on_create() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw&) override {}

 private:
  void flame(double at_x);
};

// One flame: rises until its animation ends.
struct boss6_fire : par_enemy {
  void on_create() override;
  void on_animation_end() override { destroy(); }
};

}  // namespace game
