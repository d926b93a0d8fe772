#pragma once
// Boss 11, the frost caster: it stands at the right edge of its arena for
// three seconds, then casts. At the end of each casting cycle it blasts the
// ground in front of it and a ripple of twenty ice blocks leaps out of the
// floor, running left across the whole arena; the seventh cycle lifts it into
// the air instead. Hovering, it glides to the top of the arena and then
// follows the player, dropping five volleys of five bombs, each closed by a
// slow falling ball. The bombs sink into the ground and burst into green
// flame columns that grow up to the arena's upper blocks. Then it glides back
// and stands again. The standing and casting forms take wounds from all four
// weapons; the hovering form takes none.
//
// The hit points are the global `b11hp`; the controller keeps the maximum.
//
// Harm on contact: the standing, casting and hovering forms, the ice blocks,
// the bombs, the slow balls and the flame pieces hurt the player. The
// controller, the creator and the remains do not.
#include "bosses/framework.hpp"

namespace game {

// --- The creator and the controller ---

struct boss11_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::i3esdi; }
  void build_fight() override;
  void build_beaten() override;
};

struct o_boss11_sys : boss_controller {
  double b11hpm = 150;
  double die11 = 0;  // 1 once the remains are placed

  void on_create() override;
  double& hit_points() override;
  double hit_points_max() const override { return b11hpm; }
  const BossRecord& record() const override;

 protected:
  void clear_hazards() override;
  void place_remains() override;
  void remove_parts() override;
  double& remains_latch() override { return die11; }
  std::optional<rt::Point> shard_point() override { return remains_at_; }

 private:
  std::optional<rt::Point> remains_at_;
};

// --- The forms that take wounds ---

// The standing and the casting form share the boss's hit points and its
// hurt response: every weapon wounds them, and each wound shakes the view.
struct boss11_form : boss_part {
 protected:
  double* boss_hit_points() override;
  bool hurt_by(int) const override { return true; }
  void on_hurt(const Shot&) override;
};

// Waits three seconds, then starts casting.
struct boss11_idle : boss11_form {
  enum Timer : int { kCastTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

// Each animation cycle ends in a ground blast and a ripple of ice blocks.
struct boss11_shot : boss11_form {
  double pt_count = 7;  // animation cycles left
  double ball_cc = 0;   // blocks of the current ripple
  double ball_xx = 0;   // offset of the next block
  double ari = 0;       // 1 once this cycle's cast sound has played

  void on_create() override;
  void on_timer(int n) override;
  void on_animation_end() override;

  enum Timer : int { kRippleTimer = 0 };

 protected:
  void part_step() override;
};

// One block of a ripple: it leaps out of the floor and falls back through it.
struct boss11_block : par_enemy {
  enum Timer : int { kTrailTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_outside_room() override { destroy(); }

 private:
  void leave_trail();
};

// --- The hovering form and its volleys ---

struct boss11_shot2 : par_enemy {
  enum class Flight { to_top, over_player, returning };
  enum Timer : int { kGlideTimer = 0, kVolleyTimer = 1, kStandTimer = 2, kHumTimer = 3 };

  Flight set_a = Flight::to_top;
  double shot = 0;  // bombs of the current volley
  double pt1 = 0;   // volleys done
  double ar2 = 0;   // 1 once the return has started the standing form's timer
  double target_x = 0, target_y = 0;
  double easing = 60;  // closes 1/easing of the distance to the target each frame

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

// Sinks into the ground, flickers ever faster, and bursts into a flame column.
struct boss11_ball : par_enemy {
  enum Timer : int { kFlickerTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

// The slow ball that closes a volley: straight down, out of the room.
struct boss11_ball0 : par_enemy {
  void on_create() override;
  void on_outside_room() override { destroy(); }
};

// One piece of a flame column: it grows the next piece above itself until the
// column meets the arena's upper blocks, and burns out after seven seconds.
struct boss11_green : par_enemy {
  void on_create() override;
  void on_timer(int n) override;

  enum Timer : int { kGrowTimer = 0, kBurnTimer = 1 };
};

// --- The end ---

// The fallen caster. Placed at the defeat it sweeps the arena of the ripple
// and the volleys (burning flame columns finish on their own); it throws no
// explosions of its own and stays where it is put.
struct boss11_die : boss_remains {
  void on_create() override;

 protected:
  const rt::Sprite* look() const override;
  double spread_x() const override { return 0; }
  double spread_y() const override { return 0; }
  int sink_steps() const override { return 0; }
};

}  // namespace game
