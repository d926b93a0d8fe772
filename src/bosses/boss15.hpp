#pragma once
// Boss 15, the teleporter of the sea: it never walks or flies. After each
// attack it throws an orb at the spot where the player stands, and once the
// orb has arrived it vanishes and reappears there with one of three attacks
// drawn at random: a long stream of slow fireballs aimed at the player, a ring
// of eight spikes, or nine four-way spike bursts that alternate between the
// axes and the diagonals. The weaker it gets, the shorter its pause before
// each attack. Every weapon wounds it.
//
// The controller stands in the room and keeps the hit points; the creator
// makes only the boss itself, and nothing on a later visit.
//
// Harm on contact: the boss, its spikes and its fireballs. The orb, the
// controller, the puffs and the remains do not hurt.
#include <cstddef>

#include "bosses/framework.hpp"
#include "presentation/effects_frame.hpp"

namespace game {

// --- The creator and the controller ---

struct boss15_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::la3; }
  void build_fight() override;
  void build_beaten() override {}
};

struct boss15_sys : boss_controller {
  // The attack the next boss entity makes once its pause is over.
  enum class Attack : int { none = 0, fire_stream = 1, eight_spikes = 2, alternating = 3 };

  double bhp15m = 250, bhp15 = 250;
  Attack att_ptt = Attack::none;
  double pt = 2.5;      // the pause of the next boss entity, in seconds
  double sound_aa = 0;  // 1 once the defeat has run

  static constexpr int kRestoreTimer = 0;

  void on_create() override;
  void on_draw(rt::Draw& d) override;
  double& hit_points() override { return bhp15; }
  double hit_points_max() const override { return bhp15m; }
  const BossRecord& record() const override { return record_; }

 protected:
  void fight_step() override;
  void defeat_sequence() override;
  double& remains_latch() override { return sound_aa; }

 private:
  BossRecord record_;
};

// --- The boss ---

// One place, one attack: it waits its pause, attacks, and throws the orb
// that carries it to the next place.
struct boss15_idle : boss_part {
  enum Timer : int { kAttackTimer = 0, kEndTimer = 1, kStreamTimer = 2, kBurstTimer = 3 };
  // Where the next alternating burst points.
  enum class Burst : int { axes = 0, diagonals = 1 };

  double at_on = 0;  // 1 while it aims the fireball stream
  double at1_v = 0;  // fireballs fired so far, less one
  Burst pt1 = Burst::axes;
  double pt1_cc = 0;  // bursts fired so far, less one

  void on_create() override;
  void on_timer(int n) override;

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int) const override { return true; }
  rt::Color hurt_tint() const override { return kHurtBlue; }
  void part_step() override;

 private:
  void spikes(const double* directions, std::size_t count, double speed);
};

// The orb flies to where the player stood when it was thrown; a moment after
// it arrives the boss is there.
struct boss15_ball : rt::Entity {
  enum Timer : int { kWarpTimer = 0 };

  double px = 0, py = 0;  // its destination
  double spd = 4.5;
  double seti = 0;  // 1 once it has arrived

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

// --- The shots ---

struct boss15_spike : par_enemy {
  enum Timer : int { kTrailTimer = 0 };

  void on_create() override;
  // Sends it off at `speed` toward `dir`, with the first puff of its trail.
  void launch(double speed, double dir);
  void on_step() override;
  void on_timer(int n) override;
  void on_outside_room() override { destroy(); }

 private:
  void leave_trail();
};

struct boss15_fire : par_enemy {
  enum Timer : int { kSparkTimer = 0, kBurnOutTimer = 1 };

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

// --- Puffs ---

// The trail a spike leaves, pointing the way the spike flies.
struct boss15_spike_ef : rt::Entity {
  void on_create() override;
  void on_animation_end() override { destroy(); }
};

// What a fireball leaves when it burns out.
struct boss15_fire_ef : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_animation_end() override { destroy(); }
};

// A spark thrown off a fireball: it drifts, spins and shrinks away.
struct boss15_par_ef : rt::Entity {
  void on_create() override;
  void on_step() override;
};

// The shimmer where the boss reappears.
struct boss15_tel_ef : frame_effect {
  void on_create() override;
};

// --- The end ---

// The beaten teleporter leaps up, spinning and bursting, and falls away.
struct boss15_die : rt::Entity {
  enum Timer : int { kBlastTimer = 0, kGoneTimer = 1 };

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

}  // namespace game
