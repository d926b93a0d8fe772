#pragma once
// Boss 9, the ice thrower: a frost giant standing on the right of its arena.
// Five seconds after it stands, a warning string hangs over it and it turns
// into its throwing form, which hurls twelve fast ice balls at the player,
// one each time its arm comes through. Then it stands again curled up as an
// ice ball while eight ice blocks drop onto the middle of the arena. The
// blocks lie where they land until a thrown ball hits one, which shatters
// both; touching a block freezes the player for a moment. Only the standing
// form can be wounded, by all four weapons; the blocks swallow every shot.
// After the victory it leaves the MI-DX bullet.
//
// Its hit points are the global `b9hp`, which the standing form lowers.
//
// Harm on contact: the standing form, the throwing form and the ice balls
// hurt the player. The ice blocks only freeze (they are a freezing kind);
// the shards of a shattered block, the warning string, the ice rain, the
// remains and the controller do not hurt.
#include "bosses/framework.hpp"

namespace game {

// --- The creator and the controller ---

struct o_boss9_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::i1esdi; }
  void build_fight() override;
  void build_beaten() override;
};

struct o_boss9_sys : boss_controller {
  double b9hpm = 200;
  double die9 = 0;  // 1 once the remains are placed

  void on_create() override;
  double& hit_points() override;
  double hit_points_max() const override { return b9hpm; }
  const BossRecord& record() const override;

 protected:
  // The whole defeat runs once, while the flag is still 0.
  void defeat_sequence() override;
  void place_remains() override;
  void clear_hazards() override;
  void remove_parts() override;
  double& remains_latch() override { return die9; }
  std::optional<rt::Point> shard_point() override;
  void on_restored() override;
};

// --- The boss's two forms ---

// Standing, or curled up as an ice ball while the blocks rain: the only part
// that takes wounds. Timer 0 raises the warning, timer 2 starts the throws.
struct o_boss9_idle : boss_part {
  static constexpr int kWarningTimer = 0;
  static constexpr int kThrowTimer = 2;

  void on_create() override;
  void on_timer(int n) override;
  void curl_up();
  void stand_up();

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon >= 1 && weapon <= 4; }
  void on_hurt(const Shot&) override;
  void part_step() override;
};

// Throws a ball each time its animation passes frames 4 to 5, at least 30
// frames apart, twelve in all; then it stands again and calls the ice rain.
struct o_boss9_throw : par_enemy {
  double att_del = 0;  // 1 from a throw until timer 0 re-arms it
  double ball_count = 0;

  static constexpr int kRearmTimer = 0;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

// --- What it throws and drops ---

struct o_boss9_ball : par_enemy {
  enum Timer : int { kTrailTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_outside_room() override { destroy(); }
  void on_destroy() override;
};

// Drops the eight blocks one after another, then lets the boss stand up.
struct o_boss9_stone_cr : rt::Entity {
  enum Timer : int { kBlockTimer = 0 };

  double count = 0;  // blocks dropped so far

  void on_create() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw&) override {}
};

// An ice block: falls until it rests on the ground and lies there.
struct o_boss9_stones : par_freeze {
  double landed = 0;  // 1 once its landing has shaken the room

  void on_create() override;
  void on_step() override;
  // A ball that reaches it breaks both, whichever of the two moves first.
  void on_ball(o_boss9_ball& ball);
};

// A shard of a shattered block, flying off and trailing frost.
struct o_boss9_st_pi : rt::Entity {
  enum Timer : int { kTrailTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_outside_room() override { destroy(); }
};

// --- The end ---

// The broken giant. It stands where the boss stood and smoulders to its left.
struct o_boss9_die : boss_remains {
  enum Timer : int { kSmoulderTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;

 protected:
  const rt::Sprite* look() const override;
  double spread_x() const override { return 50; }
  double spread_y() const override { return 21; }
  int sink_steps() const override { return 0; }

 private:
  void smoulder();
};

}  // namespace game
