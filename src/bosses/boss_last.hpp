#pragma once
// The last boss, its opening and its first form. On the first visit of a save
// the creature wakes under the input lock with the camera on it: a star rises
// to it, it bursts into its flying form, and the fight begins ("ev03" is then
// stored, so later visits start the fight at once). The first form drifts
// after the player, horizontally always and vertically in short bursts,
// ringed by three orbs that fire ten-shot volleys at the player, while storm
// strikes fall where the player stood 143 frames before. At 0 hp it shrinks
// away, and after a pause the second form (boss_last2.hpp) descends into the
// room under a steady rumble.
//
// The first form's hp are the global `blhp` (maximum `blhpm`). Nothing
// records its defeat: a player who leaves or dies later meets it again.
//
// Harm on contact: the first form, its orbs, their shots and the storm
// strikes. The opening creature, its star, the storm warnings, the shrinking
// form and the descent do not hurt.
#include "bosses/framework.hpp"

namespace game {

// --- The creator and the opening ---

// One frame after the room starts: the opening on a save's first visit (the
// flag it reads is the opening's own, "ev03"), otherwise the fight at once.
struct bossla_ani1 : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::ev03; }
  void build_fight() override;   // ev03 = 0: the opening scene
  void build_beaten() override;  // ev03 = 1: straight into the first form
};

// The creature waking: a star at 1.5 s, its burst into the flying form at
// 4 s, and at 6 s the fight.
struct bossla_ani1_body : rt::Entity {
  enum Timer : int { kFightTimer = 0, kGoTimer = 1, kStarTimer = 2 };
  void on_create() override;
  void on_timer(int n) override;
};

// Rises from the player's height to the creature, shedding rings.
struct bossla_ani1_star : rt::Entity {
  enum Timer : int { kRingTimer = 0 };
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_creature(bossla_ani1_body&) { destroy(); }

 private:
  void shed_ring();
};

// --- The first form ---

struct bosslast_sys : boss_controller {
  double handed_over = 0;  // 1 once the shrinking form has taken over

  void on_create() override;
  double& hit_points() override;
  double hit_points_max() const override;
  const BossRecord& record() const override;

 protected:
  // The first form's defeat is a hand-over, not a victory: no flag, no text.
  void defeat_sequence() override;
  double& remains_latch() override { return handed_over; }
};

struct bossla_body1 : boss_part {
  enum Timer : int { kFollowTimer = 0, kFollowEndTimer = 1, kStormTimer = 2 };
  double ii = 0;  // 1 while it also follows the player vertically

  void on_create() override;
  void on_timer(int n) override;

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int) const override { return true; }
  void part_step() override;
};

// The hub of the three orbs: it rides on the first form.
struct bossla_ballre : rt::Entity {
  void on_create() override;
  void on_step() override;
};

struct la_ball : par_enemy {
  enum Timer : int { kVolleyTimer = 0, kRestTimer = 1, kTrailTimer = 2 };
  double dir = 0;  // its angle on the circle about the hub, degrees
  double cc = 0;   // shots of the current volley, 0 to 10
  rt::Handle hub;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

struct la_ball_shot : par_enemy {
  void on_create() override;
  void on_step() override;
  void on_outside_room() override { destroy(); }
};

// A warning on the spot the player stood: it shrinks for 143 frames, then the
// strike falls there.
struct storm_point : rt::Entity {
  void on_create() override;
  void on_step() override;

 protected:
  virtual void land();
};

struct bossla_storm : par_enemy {
  void on_create() override;
  void on_step() override;
};

// A warning that leaves a mark instead of a strike. Nothing in the fight
// makes one; a room may place it.
struct storm_point2 : storm_point {
 protected:
  void land() override;
};

// The mark a storm_point2 leaves.
struct lalal : rt::Entity {
  void on_create() override;
};

// --- The hand-over ---

// The beaten first form: it hangs still for 3 s, shrinks flat, and 2.5 s
// later the second form starts its descent (body2_ch, boss_last2.hpp).
struct bossla_body_ch : rt::Entity {
  enum Timer : int { kShrinkTimer = 0, kDescentTimer = 1 };
  double aa = 0;   // 1 while shrinking
  double aaa = 0;  // 1 once the descent is scheduled

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

}  // namespace game
