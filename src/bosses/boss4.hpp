#pragma once
// Boss 4, the twin fists: a heavy body with two detached fists that circle
// beside it. In the punch pattern the fists take turns: a warning string hangs
// over a fist, and 40 frames later the fist flies at the player, crashes into
// the walls, coasts to a halt and drifts back. After eleven punches the body
// leaps at the player six times, shaking the room at each landing, while the
// fists hang beside it; then the punches resume. Weapons 1 and 2 hurt the
// body, and only in the punch pattern: in the leap pattern ME-1 bullets clink
// off it.
//
// The body and the fists share the globals `pat`, `fun`, `fun0` and `glr`.
//
// Harm on contact: the body and both fists hurt the player. The warning
// string, the fist debris, the remains and the controller do not.
#include "bosses/framework.hpp"

namespace game {

struct O_floor;
struct O_side;
struct O_wall;

// --- The creator and the controller ---

struct boss4_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::j4esdi; }
  void build_fight() override;
  void build_beaten() override;
};

struct O_boss4_sys : boss_controller {
  enum Timer : int { kRestoreTimer = 1 };

  double boss4hp_max = 270;
  double boss4hp = 270;
  double die4 = 0;  // 1 once the remains are placed

  void on_create() override;
  double& hit_points() override { return boss4hp; }
  double hit_points_max() const override { return boss4hp_max; }
  const BossRecord& record() const override;

 protected:
  // The announcement comes first, so that the remains find its text box and
  // leave the core shard.
  void defeat_sequence() override;
  void place_remains() override;
  void remove_parts() override;
  double& remains_latch() override { return die4; }
};

// --- The body ---

// The only part that takes wounds, and only while the fists are punching.
struct O_boss4_body : boss_part {
  double ar0 = 0;   // 1 once the leap timer is armed in this leap pattern
  double st00 = 0;  // landing latch: 1 once this leap's landing effects ran

  void on_create() override;
  void on_timer(int n) override;
  bool armour_up() const override;
  void on_floor(O_floor&);
  void on_side(O_side&);

  enum Timer : int { kLeapTimer = 0 };

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon == 1 || weapon == 2; }
  rt::Color hurt_tint() const override;
  void part_step() override;
};

// --- The fists ---

// What both fists share: warning, punch, coast, return and circling. Each
// fist brings its own row of timings, speeds and circling centre.
struct boss4_fist : par_enemy {
  double lon = 0;  // 0 circling, 1 punching, 2 returning
  double cr = 1;   // crash latch: cleared by each punch, so it crashes once per punch
  double dir = 180;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_wall(O_wall&);

  // The punch timer throws the punch; the body starts it after the leap pattern.
  enum Timer : int { kPunchTimer = 0, kCoastTimer = 1, kReturnTimer = 2, kWarningTimer = 3 };

 protected:
  virtual const rt::Sprite* look() const = 0;
  virtual int first_warning() const = 0;
  virtual rt::Point marker_offset() const = 0;
  virtual double punch_speed() const = 0;
  virtual int return_time() const = 0;
  virtual int next_warning() const = 0;
  virtual rt::Point centre(const rt::Entity& body) const = 0;
  virtual double circling_speed() const = 0;
  virtual double easing() const = 0;
  // Fist 1 whitens itself when it turns back.
  virtual bool whitens_on_return() const { return false; }
};

struct O_boss4_leg2 : boss4_fist {
  static constexpr int kAfterLeaps = 130;

 protected:
  const rt::Sprite* look() const override;
  int first_warning() const override { return rt::F * 3 / 2; }
  rt::Point marker_offset() const override { return {0, -25}; }
  double punch_speed() const override { return 12; }
  int return_time() const override { return rt::F * 2; }
  int next_warning() const override { return rt::F * 3 / 2; }
  rt::Point centre(const rt::Entity& body) const override;
  double circling_speed() const override { return 6; }
  double easing() const override { return 1.0 / 40; }
  bool whitens_on_return() const override { return true; }
};

struct O_boss4_leg22 : boss4_fist {
  static constexpr int kAfterLeaps = 170;

 protected:
  const rt::Sprite* look() const override;
  int first_warning() const override { return rt::F * 2; }
  rt::Point marker_offset() const override { return {-16, -20}; }
  double punch_speed() const override { return 11; }
  int return_time() const override { return rt::F * 5 / 2; }
  int next_warning() const override { return rt::F; }
  rt::Point centre(const rt::Entity& body) const override;
  double circling_speed() const override { return 4; }
  double easing() const override { return 1.0 / 50; }
};

// --- The end ---

// A fist flying off in pieces: tossed up, drifting to one side, spinning,
// throwing sparks, until it leaves the room.
struct boss4_fist_debris : rt::Entity {
  enum Timer : int { kSparkTimer = 0 };

  double side = 0;  // 0 drifts left, 1 right

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_outside_room() override { destroy(); }

 protected:
  virtual const rt::Sprite* look() const = 0;
};
struct boss4_leg1_die : boss4_fist_debris {
 protected:
  const rt::Sprite* look() const override;
};
struct boss4_leg2_die : boss4_fist_debris {
 protected:
  const rt::Sprite* look() const override;
};

// The broken body. It stays where the body stood, faces the player as it
// appears, and leaves the core shard only at the moment of the defeat, when
// the victory text is up.
struct O_boss4_die : boss_remains {
  void on_create() override;
  void on_timer(int n) override;

 protected:
  const rt::Sprite* look() const override;
  double spread_x() const override { return 20; }
  double spread_y() const override { return 21; }
  int sink_steps() const override { return 0; }
};

}  // namespace game
