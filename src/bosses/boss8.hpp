#pragma once
// Boss 8, the sand leaper: a heavy desert beast that waits two seconds, then
// leaps at the player once a second. Every landing shakes the ground, throws
// up sand and rolls a wobbling ball at the player. After eleven leaps it curls
// into a spinning form that drifts to the middle of the arena and, every two
// seconds, fires stones in five directions that split after a moment; ten
// seconds later it is the leaper again, and its return sweeps every stone
// away. Only the leaper can be hurt, by weapons 1, 2 and 3.
//
// The fire emitters that stand in the arena burn without pause, except for
// 200 frames after every leaper appears; the defeat puts them out for good.
//
// The hit points and their maximum are the globals `b8hp` and `b8hpm`.
//
// Harm on contact: the leaper, the spinning form, both kinds of stone and the
// rolling ball hurt the player. The trails, the fire emitters (their flames
// are boss 7's), the remains and the controller do not.
#include "bosses/framework.hpp"
#include "presentation/effects_anim.hpp"

namespace game {

struct O_floor;
struct O_side;

// --- The creator and the controller ---

struct boss8_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::d4esdi; }
  void build_fight() override;
  void build_beaten() override;
};

struct o_boss8_sys : boss_controller {
  double die8 = 0;  // 1 once the remains are placed

  void on_create() override;
  double& hit_points() override;
  double hit_points_max() const override;
  const BossRecord& record() const override;

 protected:
  // The defeat runs once, in the order the remains, the clearing and the
  // announcement need: the core shard lands on the remains.
  void defeat_sequence() override;
  void place_remains() override;
  void clear_hazards() override;
  double& remains_latch() override { return die8; }
  std::optional<rt::Point> shard_point() override { return remains_at_; }

 private:
  std::optional<rt::Point> remains_at_;
};

// --- The leaper ---

struct o_boss8_pa0 : boss_part {
  double jud = 0;   // leaps made
  double st00 = 0;  // landing latch: 1 for a moment after a landing's effects

  void on_create() override;
  void on_timer(int n) override;
  void on_floor(O_floor&);
  void on_side(O_side&);

  static constexpr int kLeapTimer = 0;
  static constexpr int kLandingLatchTimer = 2;
  static constexpr double kLeapsBeforeSpin = 11;

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon >= 1 && weapon <= 3; }
  void on_hurt(const Shot&) override;
  void part_step() override;
};

// Rolled at the player by every landing. Its course is straight, with a small
// loop of 2 pixels a frame wound around it.
struct o_boss8_ball : par_enemy {
  enum Timer : int { kTrailTimer = 1 };

  double turn = 0;  // the loop's angle

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_outside_room() override { destroy(); }
};

// --- The spinning form ---

struct o_boss8_pa1 : par_enemy {
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

  static constexpr int kVolleyTimer = 0;
  static constexpr int kSandTimer = 1;
  static constexpr int kUncurlTimer = 2;
};

// What both stone kinds share: they spin, leave a trail every 6 frames, and
// vanish the moment a leaper exists or once they leave the room.
struct boss8_flying_stone : par_enemy {
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_outside_room() override { destroy(); }

  static constexpr int kTrailTimer = 1;

 protected:
  virtual const rt::Sprite* look() const = 0;
  virtual void on_split() {}
};

// Fired by the spinning form; 50 frames out it throws off a split stone and
// flies on.
struct o_boss8_stones : boss8_flying_stone {
  static constexpr int kSplitTimer = 0;
  static constexpr int kSplitAfter = 50;

  void on_create() override;
  void on_timer(int n) override;

 protected:
  const rt::Sprite* look() const override;
};

// The stone a flying stone splits off, on a course bent off its own.
struct o_boss8_stones_set : boss8_flying_stone {
 protected:
  const rt::Sprite* look() const override;
};

// --- The arena ---

// Burns in the arena: a flame every 2 frames. A new leaper holds it back for
// 200 frames; in a beaten arena it has gone out.
struct o_se_fier_2 : rt::Entity {
  void on_create() override;
  void on_timer(int n) override;

  static constexpr int kFlameTimer = 0;
  static constexpr int kLeaperPause = 200;
};

// --- Effects and the end ---

// The trails of the ball and of the stones: each plays its animation once.
struct o_boss8_ef : anim_effect {
  void on_create() override;
};
struct o_boss8_ef1 : anim_effect {
  void on_create() override;
};

// What is left of the leaper. It settles onto the ground at up to 4 pixels a
// frame and lies there, smouldering.
struct O_boss8_die : boss_remains {
  void on_step() override;

 protected:
  const rt::Sprite* look() const override;
  double spread_x() const override { return 30; }
  double spread_y() const override { return 12; }
  int sink_steps() const override { return 4; }
};

}  // namespace game
