#pragma once
// The player: runs, jumps up to two or three times before landing, swims, and
// stops flush against the solid block O_b. It moves itself inside its Step
// (not by the runtime's velocity fields) so that walls are resolved before any
// collision handler runs.
#include "core/bindings.hpp"
#include "runtime/entity.hpp"
#include "runtime/kind.hpp"

namespace game {

struct O_bounce;
struct par_freeze;
struct O_water;
struct O_water_top;
struct par_door;
struct O_deadly;

struct O_p : rt::Entity {
  double grav = 0.2;                      // downward pull per frame: 0.05 in water, 0 while dying
  double hsp = 0;                         // horizontal speed chosen this frame
  double vsp = 0;                         // vertical speed, positive downward
  double movespeed = 3;                   // walking speed: 1 while frozen, 0 while dying
  double jumps = 0;                       // jumps left before landing
  double jumpsmax = 2;                    // jumps per landing, from player_jump once placed
  double jumpspeed = 9;                   // take-off speed
  double move = 0;                        // -1, 0 or +1: the horizontal input of this frame
  double lr = 0;                          // facing: 0 right, 1 left (projectiles read it)
  double pldie_p = 0;                     // 1 once killed; the camera and every boss read it
  double dieins = 0;                      // 1 once the death sequence has started
  double w1 = 0, w2 = 0, w3 = 0, w4 = 0;  // fire cool-downs of weapons 1 to 4
  double em_txt = 0;                      // 1 while the missing-weapon hint may not show again
  double water_ar = 0;                    // 1 for 20 frames after a splash
  double shot_vv = 0;                     // 1 mutes the firing sounds
  double sfx_door_set = 0;                // 0 in the first F x 1.5 frames of the room
  double jar = 0;                         // 1 once the ledge grace time has run out
  double jjar = 0;                        // 1 while the ledge grace timer runs or has run
  double dead_zone = 0.7;                 // of the gamepad stick
  PlayerInputs input;  // this frame's key_right, key_left, key_jump, key_shot, key_cha

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_end_step() override;
  void on_outside_room() override { pldie_p = 1; }

  // Contact reactions, in every frame of overlap.
  void on_bounce(O_bounce&);
  void on_freeze(par_freeze&);
  void on_water(O_water&);
  void on_water_top(O_water_top&);
  void on_door(par_door&);
  void on_deadly(O_deadly&) { pldie_p = 1; }

  // A block of O_b lies right under the feet.
  bool on_ground() const;

  // --- Weapons, damage and death (player_combat.cpp). ---
  void touch_auto_fire();    // start of the Step, mobile builds
  void weapons_step();       // switching and firing, living player only
  void death_step();         // every Step once pldie_p is 1
  void screen_boxes_step();  // shot_vv and the global `what`, end of the Step
  void combat_timer(int n);  // timers 0, 1, 5 and 7
  // A hit by anything harmful: costs a shield, or kills once none is left.
  // The sand worm's body calls it itself while it is deadly.
  void hurt();
  void on_harm(struct par_enemy&) { hurt(); }

 private:
  void place_at_start();
  void ground_test();
  void jump();
  void short_hop();
  void move_horizontally();
  void move_vertically();
  void face_and_animate();
  void cull_blocks();
  void mute_sfx_during_fade();
  // Takes the back view, turned toward the first entity of `kind` in the room.
  void face_into_screen(rt::KindId kind);

  rt::KindId tele_kind_ = rt::kNoKind;  // the teleporter, where the game has one
};

// Contacts with the harmful kinds, declared by the weapons-and-damage code.
void declare_combat_contacts(rt::KindBuilder<O_p>& k);

}  // namespace game
