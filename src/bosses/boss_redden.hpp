#pragma once
// The redden, a side fight of the ice field, behind a spinning gate that the
// red key opens. Its arena is one screen under a scrolling red sky. The
// redden stands, rolls up and charges across the floor three times (each
// charge the other way, bouncing off the arena's side walls), then sprays
// forty small creatures or bouncing balls into the air and closes up again.
// Only the standing redden can be hurt.
//
// It is one entity at a time that changes kind with what it does: standing
// (`redden_idle`, the only boss part), charging (`redden_run`) and spraying
// (`redden_shot`); each hands over to the next by making it where it stands
// and removing itself. The hit points are the global `b12hp`.
//
// Beaten, it leaves no core shard: its remains show their own two lines, the
// reward is the shield `shil2`, and a flash turns the arena back into a snowy
// ice scene. The shield's notice takes the player back to the ice field.
//
// Harm on contact: the three forms, the creatures and the balls hurt the
// player. The gate, the controller, the creator, the puffs, the sky and the
// remains do not.
#include "bosses/framework.hpp"

namespace game {

struct O_p;

// The spinning portal on the ice field; gone once the redden is beaten.
struct redden_gate : rt::Entity {
  enum Timer : int { kBeatenTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_player(O_p&);
};

// --- The creator and the controller ---

struct redden_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::redden; }
  void build_fight() override;
  void build_beaten() override;
};

// Hit points, the charges of the cycle, the health bar and the defeat. The
// defeat gives no announcement of a core shard and no reward panel: the
// remains speak instead, and the controller only gives the controls back.
struct redden_sys : boss_controller {
  enum Timer : int { kRestoreTimer = 0 };

  double b12hpm = 130;
  double path = 0;  // charges made in this cycle, 0 to 3
  double aa = 0;    // 1 once the defeat has placed the remains

  void on_create() override;
  double& hit_points() override;
  double hit_points_max() const override { return b12hpm; }
  const BossRecord& record() const override;

 protected:
  void fight_timer(int n) override;
  void defeat_sequence() override;
  void place_remains() override;
  void remove_parts() override;
  double& remains_latch() override { return aa; }
};

// --- The three forms ---

// Standing: three seconds at the start of a cycle, 30 frames between charges.
struct redden_idle : boss_part {
  enum Timer : int { kStandTimer = 0, kSettleTimer = 1 };

  void on_create() override;
  void on_timer(int n) override;

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon >= 1 && weapon <= 4; }
  void on_hurt(const Shot&) override;
};

// Rolled up and charging along the floor until friction stops it.
struct redden_run : par_enemy {
  void on_create() override;
  void on_step() override;
  void on_floor(O_floor&);
};

enum class SprayKind { balls = 0, creatures = 1 };
enum class SprayStage { spraying = 0, closing = 1 };

// Opens its back and sprays forty creatures or balls, two frames apart.
struct redden_shot : par_enemy {
  enum Timer : int { kSprayTimer = 0 };

  double baby_count = 0;            // spawns made, 0 to 40
  SprayKind pt = SprayKind::balls;  // drawn once per spray
  SprayStage aa = SprayStage::spraying;

  void on_create() override;
  void on_timer(int n) override;
  void on_animation_end() override;
};

// --- What a spray throws ---

// A small creature tossed up: it tumbles, falls back slowly and leaves a puff
// where it is born and where it goes.
struct redden_baby : par_enemy {
  double spin = 1;  // +1 counterclockwise, -1 clockwise

  void on_create() override;
  void on_step() override;
  void on_draw(rt::Draw& d) override;
  void on_outside_room() override { destroy(); }
  void on_destroy() override;
};

// A ball that moves in pulses along the direction it was thrown in.
struct redden_ball : par_enemy {
  void on_create() override;
  void on_step() override;
  void on_animation_end() override;
  void on_outside_room() override { destroy(); }
};

// The spinning puff at a creature's birth and end.
struct redden_ef : rt::Entity {
  double spin = 1;

  void on_create() override;
  void on_step() override;
  void on_animation_end() override { destroy(); }
};

// The four cloud layers over the arena, slowest at the back, and the
// backdrop over them; a still picture while the player is hidden.
struct redden_sky : rt::Entity {
  double xx1 = 0, xx2 = 0, xx3 = 0, xx4 = 0;
  double spd1 = 2, spd2 = 1.7, spd3 = 1.4, spd4 = 1.1;

  void on_create() override;
  void on_draw(rt::Draw& d) override;
};

// --- The end ---

// Always where the redden first stood: it burns for 3.5 seconds under its two
// lines, then goes in a flash of light that brings the snow back.
struct redden_die : rt::Entity {
  enum Timer : int { kBlastTimer = 0, kFlashTimer = 1 };

  void on_create() override;
  void on_timer(int n) override;

 private:
  void blast();
};

}  // namespace game
