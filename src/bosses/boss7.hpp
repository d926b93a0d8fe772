#pragma once
// Boss 7, the twin flyers: two winged hunters over an open desert arena. One
// circles the arena along a fixed loop, faster along its top and bottom rows,
// and cannot be hurt: the player jumps it as it sweeps the floor. The other
// charges straight at the player every 2.1 seconds, bounces off the arena's
// walls, floor and ceiling, and is knocked back by every shot of weapons 1, 2
// and 3. At 30 hit points or less both speed up, the charger trails fire and
// raises a column of flame where it first strikes a wall after each charge,
// and the health bar changes its fill. Beaten, both become wrecks that drift
// up and away out of the arena.
//
// The two flyers share the hit points `b7hp` and their maximum `b7hpm`
// (globals), which the controller sets at the start of each fight.
//
// Harm on contact: both flyers and every flame hurt the player. The fire
// column's emitter, the fire trail, the wrecks, the controller and the room
// link do not.
#include "bosses/framework.hpp"

namespace game {

struct O_p;

// --- The creator and the controller ---

struct boss7_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::d3esdi; }
  void build_fight() override;
  void build_beaten() override {}  // a beaten arena is empty sky
};

struct o_boss7_sys : boss_controller {
  double pat2 = 0;  // 1 in the second phase
  double pts1 = 6;  // path speed on the loop's ordinary stretches
  double pts2 = 8;  // path speed along its top and bottom rows
  double arr = 0;   // 1 once the second phase has sounded
  double die7 = 0;  // 1 once the defeat has run; the defeat flag guards it too

  void on_create() override;
  double& hit_points() override;
  double hit_points_max() const override;
  const BossRecord& record() const override;

  static constexpr double kSecondPhaseAt = 30;

 protected:
  void fight_step() override;
  // The shard, the wrecks and the clearing come before the announcement and
  // run once, while the defeat flag is still 0.
  void defeat_sequence() override;
  void place_remains() override;
  void remove_parts() override;
  double& remains_latch() override { return die7; }
  const rt::Sprite* bar_fill() const override;
};

// --- The flyers ---

// The path flyer. It waits 45 frames, then flies the loop `p_boss7` for the
// rest of the fight, starting over at each end.
struct o_boss7_body : par_enemy {
  enum Timer : int { kTakeOffTimer = 0 };

  double aar = 0;  // 1 while on a fast row, once its dash has sounded

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

  // The loop's turning points and its fast rows.
  static constexpr double kLeftTurn = 32, kRightTurn = 448;
  static constexpr double kTopRow = 16, kBottomRow = 192;
};

// The charging flyer, the only part that takes wounds.
struct o_boss7_body0 : boss_part {
  double ef = 0;  // 1 once this charge has struck a wall

  void on_create() override;
  void on_timer(int n) override;
  void on_wall(O_wall&);

  static constexpr int kChargeTimer = 0, kTrailTimer = 3;
  static constexpr double kChargeSpeed = 5.5;

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon >= 1 && weapon <= 3; }
  void on_hurt(const Shot& s) override;
  void part_step() override;
};

// --- Fire ---

// A column of flame standing where the charger struck: a flame every 3
// frames for two seconds.
struct boss7_fire_creater : rt::Entity {
  enum Timer : int { kFlameTimer = 0, kEndTimer = 1 };

  void on_create() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw&) override {}
};

// One flame, rising until its animation ends. Boss 8's fire emitter throws
// the same flames.
struct boss7_fire : par_enemy {
  void on_create() override;
  void on_animation_end() override { destroy(); }
};

// --- The end ---

// A flyer's wreck. It drifts up and to the left until it has left the
// room, so unlike the remains that rest on the arena floor it needs nothing
// of boss_remains.
struct o_boss7_die : rt::Entity {
  void on_create() override;
  void on_outside_room() override { destroy(); }
};

// --- The room link ---

// A trigger box, sized like a terrain block: the first touch marks room 25,
// starts a fade and ends the desert music.
struct O_b7_link : terrain_block {
  double used = 0;  // 1 after the first touch
  void on_player(O_p&);
};

// The fade the link starts. It does nothing by itself.
struct O_fade_in : rt::Entity {
  void on_draw(rt::Draw&) override {}
};

}  // namespace game
