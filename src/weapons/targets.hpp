#pragma once
// What the player's projectiles hit, and how each of them takes it.
//
// Every kind a projectile reacts to belongs to one target group; the group
// says, for each of the four projectile kinds, what a contact does (bleed,
// clink, absorb, ...). A boss module only puts its kinds into groups:
//
//   struct O_boss1_body : par_enemy {                 // hurts the player, and
//     void on_shot(const Shot& s) override;           // takes the weapon's damage
//   };
//   const rt::Register<O_boss1_body, par_enemy> reg{"O_boss1_body", [](auto& k) {
//     join_group(k, TargetGroup::weapon_1);
//   }};
//
// The contact is handled in the target's own collision turn: the target's
// on_shot runs first (its hurt response), then the projectile shows its
// response, gives its experience and removes itself. So one projectile reaches
// exactly one target once, whichever of the two was created first. A target
// kind must not declare collisions with the projectile kinds itself.
//
// The room's terrain (the solid block, the wall block, the solid floor), the
// freezing kinds and the harmful kind are groups' members by their parent
// kinds; a kind that joins a group itself is answered by its own group.
#include <type_traits>

#include "runtime/entity.hpp"
#include "runtime/kind.hpp"
#include "weapons/projectiles.hpp"
#include "core/terrain.hpp"

namespace game {

enum class TargetGroup {
  none,
  all_weapons,
  weapons_1_to_3,
  weapons_1_and_2,
  weapon_1,
  all_weapons_w4_absorbed,  // every weapon bleeds it, except MI-DX, which is absorbed
  sturdy,
  sturdy_weapons_1_and_3,
  bonus,
  soft,
  soft_w4_absorbed,
  dust,
  general_deflector,
  deflectors,
  weapon_1_deflectors,
  worm_body,  // the sand worm's armoured segments
  absorbers,
  absorbers_1_to_3,
  exp_absorber,
  boss4_body,
  harmful,  // par_enemy itself: only MI-DX reacts to it
};

// What a contact does, as the projectile shows it.
enum class Response {
  pass,  // no reaction: the projectile flies on
  bleed,
  bleed_3_blood,
  bonus,
  bleed_without_exp,
  dust,
  clink,
  clink_with_exp,
  absorb,
  absorb_with_exp,
  armoured,
};

Response response(TargetGroup g, int weapon);
// The room's walls and floors stop ME-1 and X-ZERO bullets with a clink; the
// land mine lies on them and MI-DX bullets pass through.
inline constexpr TargetGroup kTerrainGroup = TargetGroup::deflectors;
// The freezing kinds swallow every projectile.
inline constexpr TargetGroup kFreezeGroup = TargetGroup::absorbers;
// The group a kind joined itself (none for the rest).
TargetGroup joined_group(rt::KindId kind);

// What a target learns of the projectile that touched it.
struct Shot {
  int weapon;     // 1 to 4
  double damage;  // the weapon's damage field, wd1 to wd4
  projectile& by;
};

// The base of every kind that joins a target group.
struct weapon_target : rt::Entity {
  // The hurt response: runs once per projectile that reaches this target,
  // before the projectile's own response. Whether it costs hit points, and
  // for which weapons, is the target's to decide.
  virtual void on_shot(const Shot&) {}
  // Boss 4's body: while its armour is up, weapon-1 bullets clink off it.
  virtual bool armour_up() const { return false; }

  // The collision handlers join_group declares; not for calling.
  void struck_by(O_w& p) { struck(p); }
  void struck_by(o_w2& p) { struck(p); }
  void struck_by(o_w3_mini& p) { struck(p); }
  void struck_by(o_w4& p) { struck(p); }

 private:
  void struck(projectile& p);
};

// The harmful entity kind: every enemy body and attack that costs the player a
// shield on contact. MI-DX bullets are absorbed by it (with experience) unless
// the kind's own group answers them.
struct par_enemy : weapon_target {};

namespace detail {
void record_group(rt::KindId kind, TargetGroup g);
}

// Puts kind T into group g: declares, at T's registration, the contacts with
// those projectile kinds that the group reacts to.
template <class T>
void join_group(rt::KindBuilder<T>& k, TargetGroup g) {
  static_assert(std::is_base_of_v<weapon_target, T>, "a target kind derives from weapon_target");
  detail::record_group(rt::kind_of<T>(), g);
  using W1 = void (weapon_target::*)(O_w&);
  using W2 = void (weapon_target::*)(o_w2&);
  using W3 = void (weapon_target::*)(o_w3_mini&);
  using W4 = void (weapon_target::*)(o_w4&);
  if (response(g, 1) != Response::pass) k.template collides<O_w>(W1{&weapon_target::struck_by});
  if (response(g, 2) != Response::pass) k.template collides<o_w2>(W2{&weapon_target::struck_by});
  if (response(g, 3) != Response::pass)
    k.template collides<o_w3_mini>(W3{&weapon_target::struck_by});
  if (response(g, 4) != Response::pass) k.template collides<o_w4>(W4{&weapon_target::struck_by});
}

// The contacts of projectile kind P with the room's own kinds, by their parent
// kinds: the terrain, the freezing kinds and the harmful kind. Declared at P's
// registration, for those the group reacts to for P's weapon.
template <class P>
void declare_room_contacts(rt::KindBuilder<P>& k, int weapon) {
  using Block = void (projectile::*)(O_b&);
  using Wall = void (projectile::*)(O_wall&);
  using Floor = void (projectile::*)(O_floor&);
  using Freeze = void (projectile::*)(par_freeze&);
  using Enemy = void (projectile::*)(par_enemy&);
  if (response(kTerrainGroup, weapon) != Response::pass) {
    k.template collides<O_b>(Block{&projectile::touch});
    k.template collides<O_wall>(Wall{&projectile::touch});
    k.template collides<O_floor>(Floor{&projectile::touch});
  }
  if (response(kFreezeGroup, weapon) != Response::pass)
    k.template collides<par_freeze>(Freeze{&projectile::touch});
  if (response(TargetGroup::harmful, weapon) != Response::pass)
    k.template collides<par_enemy>(Enemy{&projectile::touch});
}

}  // namespace game
