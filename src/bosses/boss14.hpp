#pragma once
// Boss 14, the sea gun: a fortress gun that stands in the middle of its arena
// and never moves, firing from seven barrels round its dome in a fixed
// cycle: a sweep of single shots from barrel to barrel and back, two fans
// from all seven, seven shots from barrels picked at random, and two fans of
// bombs that coast to a stop and burst into crosses. Shots glance off the gun
// itself. Its weak point glows somewhere in the arena: every hit on it, with
// any weapon, costs the gun 20 hit points, leaves a seed that bursts two
// seconds later into a shot aimed at the player, and moves the weak point to
// one of six places (perhaps the one it just left). Eighteen hits beat it.
//
// The hit points are the controller's own (`bhp14`); the camera follows the
// player in this arena, so the victory text and the reward panel are placed
// from the view.
//
// Harm on contact: the gun, its shots, bombs and cross shots, the seeds'
// aimed shots and the weak point. The seeds themselves, the puffs, the
// remains and their debris do not hurt.
#include "bosses/framework.hpp"
#include "presentation/effects_anim.hpp"

namespace game {

// --- The creator and the controller ---

struct boss14_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::la2; }
  void build_fight() override;
  void build_beaten() override;
};

struct boss14_sys : boss_controller {
  double bhp14m = 350;
  double bhp14 = 350;
  double sound_aa = 0;  // 1 once the defeat has run
  double yy = 0;        // the reward panel's y, fixed at the defeat

  enum Timer : int { kRestoreTimer = 0 };

  double& hit_points() override { return bhp14; }
  double hit_points_max() const override { return bhp14m; }
  const BossRecord& record() const override;
  void on_draw(rt::Draw& d) override;

 protected:
  // The gun's defeat runs once, in its own order, with the text and the
  // panel placed from the view.
  void defeat_sequence() override;
  double& remains_latch() override { return sound_aa; }
};

// --- The gun ---

struct boss14 : par_enemy {
  // Which way the sweep walks along the barrels.
  enum class Sweep { up = 0, back = 1 };

  double pta1 = 0;  // the sweep's next barrel
  Sweep pta1_on = Sweep::up;
  double pta1_off = 0;  // 1 once the sweep has ended
  double pta2 = 0;      // fans fired
  double pta3 = 0;      // random singles fired
  double pta5 = 0;      // bomb fans fired

  enum Timer : int {
    kSweepTimer = 0,
    kSweepEndTimer = 1,
    kFanTimer = 2,
    kFanEndTimer = 3,
    kSinglesTimer = 4,
    kSinglesEndTimer = 5,
    kBombTimer = 6,
    kBombEndTimer = 7,
  };

  void on_create() override;
  void on_timer(int n) override;
  // A hit on the weak point tints the gun red for that frame only.
  void on_step() override { tint = rt::kWhite; }

 private:
  void sweep();
  void fan();
  void single();
  void bomb_fan();
  void rest(int next_timer);
  void fire(int barrel);
  void stop_look();
};

// A falling shot of the sweep, the fans and the singles.
struct boss14_bullet : par_enemy {
  void on_create() override;
  void on_step() override;
  void on_outside_room() override { destroy(); }
};

// The shot's trail mark: it flattens to nothing.
struct boss14_bullet_ef : rt::Entity {
  void on_create() override;
  void on_step() override;
};

// A bomb: it coasts to a stop and bursts into a cross of four shots.
struct boss14_bomb : par_enemy {
  enum Timer : int { kPuffTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_destroy() override;
};

// One shot of a bomb's cross: straight on until it leaves the arena.
struct boss14_bullet2 : par_enemy {
  void on_create() override;
  void on_step() override;
  void on_outside_room() override { destroy(); }
};

// Its trail mark, which shrinks to nothing.
struct boss14_bullet2_ef : rt::Entity {
  void on_create() override;
  void on_step() override;
};

struct boss14_bomb_ef : anim_effect {
  void on_create() override;
};

// The muzzle puff, turning as it fades.
struct boss14_bomb_ef1 : anim_effect {
  void on_create() override;
  void on_step() override;
};

// --- The weak point and its seeds ---

// It takes no weapon's damage field: every hit costs the gun a fixed 20 and
// reddens the gun, not the weak point, so this is a target of its own rather
// than a boss_part.
struct h : par_enemy {
  double iy = 1;  // its pulsing height

  void on_create() override;
  void on_step() override;
  void on_shot(const Shot& s) override;
};

// Left where the weak point was hit: after two seconds it bursts into a shot
// aimed at the player.
struct h_s : rt::Entity {
  enum Timer : int { kBurstTimer = 0, kPuffTimer = 1 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

// The seed's aimed shot.
struct boss14_bull : par_enemy {
  enum Timer : int { kTrailTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_outside_room() override { destroy(); }

 private:
  void lay_trail();
};

struct boss14_bulef : anim_effect {
  void on_create() override;
};

// The weak point's puff, turning one way or the other.
struct boss14_ef : anim_effect {
  double spin = 0;
  void on_create() override;
  void on_step() override { angle += spin; }
};

// The seeds' and the debris' puff, drifting off.
struct boss14_eff : anim_effect {
  void on_create() override;
};

// --- The end ---

// The wrecked gun. It sweeps away the gun, its shots, the weak point and the
// seeds, on later visits the room's weak point too; bombs in flight and
// aimed shots run their course. It stays where it is put.
struct boss14_die : boss_remains {
  void on_create() override;

 protected:
  const rt::Sprite* look() const override;
  double spread_x() const override { return 0; }
  double spread_y() const override { return 0; }
  double anim() const override { return 0.25; }
  int sink_steps() const override { return 0; }
};

// A piece of the gun thrown up at the defeat.
struct boss14_die_pic : rt::Entity {
  enum Timer : int { kPuffTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_outside_room() override { destroy(); }

 private:
  void puff();
};

}  // namespace game
