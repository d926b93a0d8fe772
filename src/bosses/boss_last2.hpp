#pragma once
// The last boss's second form and the end of the fight. The form comes down
// from above the room (body2_ch) and stands at (289, 241), ringed by eight
// eyes that slowly revolve about it, and attacks in a fixed cycle:
//   1. the ring widens to 290 pixels and every eye pours red balls into the
//      body, 300 volleys five frames apart, then the ring narrows again;
//   2. single eyes stretch out one after another, each spitting 50 red balls
//      at the body while fire flies from it in one of three patterns; ten
//      such attacks, and an eleventh without fire;
//   3. 50 red shots drift out from the eyes, then spiral in on the body from
//      400 pixels away;
// and then the cycle starts again. At half and at a quarter of its hp it
// bursts, changes its look and everything speeds up.
//
// At 0 hp the remains rise, exploding, under the input lock with the camera
// on them; seven seconds later the end light deletes the save and the ending
// begins. Nothing is stored before that: leaving during the rise replays the
// whole fight.
//
// The hp are the global `bl2hp` (maximum `bl2hpm`).
//
// Harm on contact: the body, the eyes, the red balls, the fire and the spiral
// shots. The descent, the remains and the debris do not hurt.
#include "bosses/framework.hpp"

namespace game {

// Starts the descent's music and makes the second form and its controller.
void start_second_form(rt::Room& room, double x, double y);

// The second form coming down into the room under a steady rumble; where it
// stops, the second form and its controller take its place.
struct body2_ch : rt::Entity {
  void on_create() override;
  void on_step() override;
};

// --- The controller ---

struct la_sys2 : boss_controller {
  double pt_dif1 = 0;       // the speed-up: 0, then 0.15 from half hp, 0.3 from a quarter
  double ss0 = 0, ss1 = 0;  // 1 once the half-hp and the quarter-hp sound have played
  double ef0 = 0, ef1 = 0;  // 1 once the half-hp and the quarter-hp bursts have happened
  double ii = 0;            // 1 once the remains are made

  void on_create() override;
  double& hit_points() override;
  double hit_points_max() const override;
  const BossRecord& record() const override;

 protected:
  void fight_step() override;
  // The defeat leads on to the ending: no flag, no text, no shard.
  void defeat_sequence() override;
  double& remains_latch() override { return ii; }
};

// --- The body and its cycle ---

struct bossla_body2 : boss_part {
  enum Timer : int {
    kWidenTimer = 0,
    kRingTimer = 1,
    kSingleTimer = 2,
    kSingleBallTimer = 3,
    kFireTimer = 4,
    kSpiralTimer = 5,
    kResetTimer = 6,
    kSpeedTimer = 7,
  };
  // The ring stage.
  enum class Ring { still = 0, widening = 1, narrowing = 2 };
  // The single-eye stage.
  enum class Single { none = 0, stretching = 1, drawing_back = 2, waiting = 3 };

  rt::Handle ba[9];  // ba[1] to ba[8]: the eyes
  double dis = 150;  // the ring's radius, 150 to 290
  double spe = 0.3;  // the eyes' turn, degrees a frame
  Ring pt1 = Ring::still;
  double pt1_c = 0;  // ring volleys fired, 0 to 300
  Single pt2 = Single::none;
  double pt2_n = 0;   // the chosen eye, 1 to 8
  double pt2_at = 0;  // red balls it fired, 0 to 50
  double pt2_c = 0;   // single-eye attacks completed
  double iia = 0;     // the fire pattern, 0 to 2
  double pt3_c = 0;   // spiral shots fired, 0 to 50
  rt::Handle aii;     // the last spiral shot

  void on_create() override;
  void on_timer(int n) override;

  // The controller's speed-up, 0 without a controller.
  double speed_up() const;
  rt::Entity* eye(double n);

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int) const override { return true; }
  rt::Color hurt_tint() const override { return kHurtBlue; }
  void part_step() override;

 private:
  void fire_at_eye(rt::Entity& e);
  void fire_pattern();
};

struct body2_eye : par_enemy {
  enum Timer : int { kBurstTimer = 0 };
  double dir = 0;   // its angle about the body, degrees
  double diss = 0;  // its own distance from the body

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

// Flies into the body along the bearing it took when it was made.
struct red_ball : par_enemy {
  void on_create() override;
  void on_step() override;
  void on_destroy() override;
  void on_body(bossla_body2&) { destroy(); }
};

struct la_fire : par_enemy {
  enum Timer : int { kTrailTimer = 0, kEndTimer = 1 };
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

struct la_fire_ef : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_animation_end() override { destroy(); }
};

// Drifts out along its eye's angle for 3 s, then spirals in on the body from
// 400 pixels at an angle of its own.
struct back_red : par_enemy {
  enum Timer : int { kSpiralTimer = 0 };
  double dir = 0;
  double diss = 400;
  double pti = 0;  // 0 while drifting, 1 while spiralling

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_destroy() override;
  void on_body(bossla_body2&) { destroy(); }
};

// The puff a red ball or a spiral shot leaves.
struct red_eff : rt::Entity {
  void on_create() override;
  void on_animation_end() override { destroy(); }
};

// --- The end ---

struct bossla_die : rt::Entity {
  enum Timer : int { kBlastTimer = 0, kFlashTimer = 1, kLightTimer = 2, kDebrisTimer = 3 };
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 private:
  bool light_made() const;
};

// Debris flying off the last boss: it arcs away, turning, trailing explosions.
struct par_bola_ef : rt::Entity {
  enum Timer : int { kTrailTimer = 0 };
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_outside_room() override { destroy(); }
};
struct bola_p1 : par_bola_ef {
  void on_create() override;
};
struct bola_p2 : par_bola_ef {
  void on_create() override;
};

}  // namespace game
