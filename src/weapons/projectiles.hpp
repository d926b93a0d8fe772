#pragma once
// The player's four projectile kinds. Each flies (the land mine lies) until it
// touches a target, runs out of time or leaves the room; a contact shows the
// target group's response, gives experience and removes the projectile at once.
// The damage is the target's to take (weapon_target::on_shot).
#include "runtime/entity.hpp"

namespace game {

enum class Response;
enum class TargetGroup;
struct O_b;
struct O_wall;
struct O_floor;
struct par_freeze;
struct par_enemy;

struct projectile : rt::Entity {
  explicit projectile(int w) : weapon(w) {}
  const int weapon;  // 1 to 4: whose damage field, wd1 to wd4, it carries

  // The damage field of sys for this weapon (its default without a sys).
  double damage() const;
  // A contact: the response of the target's group, the experience, then removal.
  // `armour_up` is boss 4's armour flag, read by the armoured response only.
  void hit(Response r, bool armour_up);

  // Contacts with the room's own kinds (declare_room_contacts in targets.hpp).
  void touch(O_b&);
  void touch(O_wall&);
  void touch(O_floor&);
  void touch(par_freeze&);
  void touch(par_enemy&);

 private:
  // A contact through a parent kind, unless the entity's own group answers it.
  void touch_member_of(rt::Entity& other, TargetGroup g);
};

// Weapon 1, the ME-1 bullet: 150 pixels of flight.
struct O_w : projectile {
  O_w() : projectile(1) {}
  void on_create() override;
  void on_timer(int n) override;
  void on_outside_room() override { destroy(); }
  void on_destroy() override;
};

// Weapon 2, the land mine: tossed up from the player's feet, falls onto a solid
// block and lies there armed until its time is up or something touches it.
struct o_w2 : projectile {
  o_w2() : projectile(2) {}
  double place_set = 0;  // 0 while falling, 1 once it rests
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_outside_room() override { destroy(); }
  void on_destroy() override;  // the explosion
};

// Weapon 3, the X-ZERO launcher: slides to a stop and fires fourteen bullets
// around a full turn and one step more. It touches nothing itself.
struct o_w3 : rt::Entity {
  double ar_count = 0;  // bullets fired, 0 to 14
  double dir_set = 0;   // direction of the next bullet, degrees
  void on_create() override;
  void on_timer(int n) override;
};

// A bullet of the launcher: 130 pixels of flight.
struct o_w3_mini : projectile {
  o_w3_mini() : projectile(3) {}
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_destroy() override;
  // Sets it flying; the launcher calls it right after creating it.
  void fly(double direction);
};

// Weapon 4, the MI-DX bullet: no lifetime, it flies until a contact or until it
// leaves the room, dropping sparks on the way.
struct o_w4 : projectile {
  o_w4() : projectile(4) {}
  void on_create() override;
  void on_timer(int n) override;
  void on_outside_room() override { destroy(); }
  void on_destroy() override;
};

// The facing of the room's player, as a direction of flight: 180 when it faces
// left, else 0.
double player_facing_direction(rt::Room& room);

}  // namespace game
