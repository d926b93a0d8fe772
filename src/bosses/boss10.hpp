#pragma once
// Boss 10, the ice brooder: three forms in a fixed cycle. The standing form
// waits three and a half seconds, the only time it can be wounded (by all four
// weapons); a warning string then hangs over it, and half a second later it
// becomes the stomping form. That one hops at the player seventeen times; each
// landing drops a block of ice over the player, which shatters on the floor,
// and sends an ice ball rolling along the ground. Then the brooding form
// bounces in place, throwing an egg at the player at each of sixteen bounces;
// an egg that reaches the ground hatches a baby that flies back to the boss
// and clears the ice still falling. Then the standing form comes back.
//
// The controller and the forms share the global `b10hp`.
//
// Harm on contact: the three forms, the falling ice block, the rolling ball,
// the egg and the baby hurt the player. The ice shards of a shattered block
// are loose chips and harmless, as are the warning string, the remains, their
// debris, the controller and the creator. Since every harmful kind swallows
// MI-DX bullets, the stomping and brooding forms let the other three weapons'
// shots through and take MI-DX ones without a wound.
#include "bosses/framework.hpp"

namespace game {

struct O_floor;
struct O_ground;

// --- The creator and the controller ---

struct boss10_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::i2esdi; }
  void build_fight() override;
  void build_beaten() override;
};

struct o_boss10_system : boss_controller {
  double b10hpm = 80;
  double die10 = 0;  // 1 once the remains are placed

  void on_create() override;
  double& hit_points() override;
  double hit_points_max() const override { return b10hpm; }
  const BossRecord& record() const override;

 protected:
  void clear_hazards() override;
  void place_remains() override;
  void remove_parts() override;
  double& remains_latch() override { return die10; }
};

// --- The three forms ---

// The standing form, the only part that takes wounds.
struct o_boss10_sys00 : boss_part {
  static constexpr int kWarnTimer = 0;
  static constexpr int kChangeTimer = 2;

  void on_create() override;
  void on_timer(int n) override;

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon >= 1 && weapon <= 4; }
  void on_hurt(const Shot&) override;
};

// What the stomping and brooding forms share: they face the player and show
// the rising sprite while they go up.
struct boss10_hopper : par_enemy {
 protected:
  void look_the_part();
};

// The stomping form.
struct o_boss10_sys : boss10_hopper {
  double pi0 = 0;  // 1 once it has started falling
  double pi1 = 0;  // stomp latch, cleared 10 frames after each stomp
  double pi2 = 0;  // stomps made

  static constexpr int kStartTimer = 0;
  static constexpr int kStompLatchTimer = 1;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 private:
  void land_or_bounce();
  void stomp();
};

// The brooding form.
struct o_boss10_sys0 : boss10_hopper {
  double pi3 = 0;   // eggs laid
  double insc = 0;  // bounce latch, cleared 20 frames after each bounce

  static constexpr int kBounceLatchTimer = 0;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 private:
  void lay_egg();
};

// --- The attacks ---

// A block of ice dropped over the player; it shatters on the floor.
struct o_boss10_ddu : par_enemy {
  void on_create() override;
  void on_step() override;
  void on_floor(O_floor&);
};

// A chip of a shattered block, thrown up and lost on the floor.
struct o_boss10_pi : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_floor(O_floor&) { destroy(); }
};

// An ice ball rolling along the ground at the player, trailing ice pixels.
struct o_boss10_ball : par_enemy {
  enum Timer : int { kTrailTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_outside_room() override { destroy(); }

 private:
  void trail();
};

// Thrown at the player; it flies straight, spinning, and hatches on the ground.
struct o_boss10_egg : par_enemy {
  void on_create() override;
  void on_step() override;
  void on_ground(O_ground&);
};

// Flies home to whichever form of the boss there is.
struct o_boss10_baby : par_enemy {
  void on_create() override;
  void on_step() override;
  template <class Form>
  void on_form(Form&) {
    destroy();
  }
};

// --- The end ---

// The broken brooder: it lies where it fell and does nothing more.
struct o_boss10_die : boss_remains {
  void on_create() override;

 protected:
  const rt::Sprite* look() const override;
  double spread_x() const override { return 0; }
  double spread_y() const override { return 0; }
  int sink_steps() const override { return 0; }
};

// A piece of the brooder flung up at the defeat, spinning and smoking, gone
// after six seconds.
struct o_boss10_die_ef_par : rt::Entity {
  static constexpr int kSmokeTimer = 0;
  static constexpr int kEndTimer = 1;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 protected:
  virtual const rt::Sprite* look() const { return nullptr; }

 private:
  void smoke();
};
struct o_boss10_die_ef0 : o_boss10_die_ef_par {
 protected:
  const rt::Sprite* look() const override;
};
struct o_boss10_die_ef00 : o_boss10_die_ef_par {
 protected:
  const rt::Sprite* look() const override;
};
struct o_boss10_die_ef000 : o_boss10_die_ef_par {
 protected:
  const rt::Sprite* look() const override;
};

}  // namespace game
