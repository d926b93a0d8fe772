#pragma once
// Boss 0, the bridge guardian. A dormant figure stands on the bridge; on the
// first visit the camera swings to it (the opening scene is the camera's,
// player/camera_bridge.cpp) and it cracks open into a bouncing mass that hops
// on the stone floor and drifts toward the player. At half its hit points its
// shell breaks off and it drifts faster. Beaten, it leaves remains that
// explode for a while, the oil, the first achievement and a flash of light
// whose end gives the controls back.
//
// The boss keeps its hit points itself; boss0_sys only draws its bar.
//
// Harm on contact: the bouncing boss hurts the player. The dormant figure,
// the shell pieces, the remains and the bar do not.
#include "bosses/framework.hpp"

namespace game {

// The dormant figure, which also decides what the bridge holds.
struct o_boss0_st : rt::Entity {
  void on_create() override;
  void on_timer(int n) override;

  // The wake timer is started by the opening scene; the decide timer, one
  // frame in, chooses between the scene, the fight and the beaten bridge.
  enum Timer : int { kWakeTimer = 0, kDecideTimer = 1 };
  static constexpr int kWakeDelay = 30;
};

// The boss, and its only part.
struct o_boss0_re : boss_part {
  enum Timer : int { kSoundLatchTimer = 0 };

  double boss0_max = 70;
  double boss0_hp = 70;
  double ty2 = 0;       // 1 once the shell has broken
  double sped = 110;    // divisor of the drift toward the player; 80 without the shell
  double sound_aa = 0;  // 1 for 30 frames after a bounce sound

  void on_create() override;
  void on_timer(int n) override;

 protected:
  double* boss_hit_points() override { return &boss0_hp; }
  void part_step() override;

 private:
  void bounce();
  void break_shell();
};

// Draws the boss's health bar while the boss is there and the player lives.
struct boss0_sys : rt::Entity {
  void on_draw(rt::Draw& d) override;
};

// The two halves of the broken shell, flying off to either side.
struct boss0_shell_piece : rt::Entity {
  enum Timer : int { kBlastTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_outside_room() override { destroy(); }

 protected:
  virtual double flight_direction() const = 0;
  virtual double spin() const = 0;
  virtual const rt::Sprite* look() const = 0;
};
struct boss0_pt20 : boss0_shell_piece {
 protected:
  double flight_direction() const override { return 50; }
  double spin() const override { return 5; }
  const rt::Sprite* look() const override;
};
struct boss0_pt21 : boss0_shell_piece {
 protected:
  double flight_direction() const override { return 130; }
  double spin() const override { return -5; }
  const rt::Sprite* look() const override;
};

// The remains: explosions for a while with the controls locked, then the flash.
struct o_boss0_die : rt::Entity {
  enum Timer : int { kBlastTimer = 0, kBigBlastTimer = 1, kFlashTimer = 2 };

  double ex_a = 0;  // large explosions made, 0 to 8

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

}  // namespace game
