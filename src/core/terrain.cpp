/*
 * Gives terrain its collision boxes and doors their open picture. Terrain blocks and O_freeze go
 * the same way: configure takes the stretch from the map object's properties, and on_create points
 * the entity at one shared box and hides it. Doors have a box of their own and test for the player
 * in each step. The registrations at the end tie each type to its kind name and mark which kinds
 * are solid.
 */
#include "core/terrain.hpp"

#include "core/O_p.hpp"
#include "runtime/room.hpp"

namespace game {

namespace {

constexpr int kBlockSize = 16;
// The stretch in front of a door in which the player counts as standing at it.
constexpr int kDoorW = 16;
constexpr int kDoorH = 32;

// Builds a sprite that serves only as a collision shape. The bbox names the last pixel inside,
// hence the minus one: a 16 x 32 box spans 0..15 by 0..31.
rt::Sprite box_mask(const char* name, int w, int h, int origin_x, int origin_y) {
  rt::Sprite s;
  s.name = name;
  s.w = w;
  s.h = h;
  s.origin_x = origin_x;
  s.origin_y = origin_y;
  s.bbox = {0, 0, w - 1, h - 1};
  return s;
}

const rt::Sprite kBlockMask = box_mask("terrain_block", kBlockSize, kBlockSize, 0, 0);
// The origin is the middle (8, 16), so a door's position is the centre of its box, while a block's
// is its top left corner.
const rt::Sprite kDoorMask = box_mask("par_door", kDoorW, kDoorH, kDoorW / 2, kDoorH / 2);

void stretch(rt::Entity& e, const rt::Properties& props) {
  e.scale_x = props.number("scale_x", 1);
  e.scale_y = props.number("scale_y", 1);
}

void become_block(rt::Entity& e) {
  // Entities keep a pointer to the shared mask, so it has to outlive them all; a local sprite
  // would not do.
  e.mask = &kBlockMask;
  e.visible = false;
}

}  // namespace

void terrain_block::configure(const rt::Properties& props) { stretch(*this, props); }
void terrain_block::on_create() { become_block(*this); }

void O_freeze::configure(const rt::Properties& props) { stretch(*this, props); }
void O_freeze::on_create() { become_block(*this); }

void par_door::on_create() {
  mask = &kDoorMask;
  anim_speed = 0;
}

void par_door::on_step() {
  // The same stretch as the mask, in room coordinates: a door at (100, 200) tests 92..108 by
  // 184..216.
  const rt::Rect front{x - kDoorW / 2.0, y - kDoorH / 2.0, x + kDoorW / 2.0, y + kDoorH / 2.0};
  frame = room().collision_rect<O_p>(front) ? 1 : 0;
}

const rt::Register<O_b> reg_o_b{"O_b", [](rt::KindBuilder<O_b>& k) { k.solid(); }};
const rt::Register<O_bs> reg_o_bs{"O_bs", [](rt::KindBuilder<O_bs>& k) { k.solid(); }};
const rt::Register<O_b_stoneset> reg_o_b_stoneset{"O_b_stoneset"};
const rt::Register<O_wall> reg_o_wall{"O_wall", [](rt::KindBuilder<O_wall>& k) { k.solid(); }};
const rt::Register<O_ground> reg_o_ground{"O_ground"};
const rt::Register<O_floor> reg_o_floor{"O_floor", [](rt::KindBuilder<O_floor>& k) { k.solid(); }};
const rt::Register<O_side> reg_o_side{"O_side", [](rt::KindBuilder<O_side>& k) { k.solid(); }};
const rt::Register<O_water> reg_o_water{"O_water"};
const rt::Register<O_water_top> reg_o_water_top{"O_water_top"};
const rt::Register<O_deadly> reg_o_deadly{"O_deadly"};
const rt::Register<O_bounce> reg_o_bounce{"O_bounce"};
const rt::Register<par_freeze> reg_par_freeze{"par_freeze"};
const rt::Register<O_freeze, par_freeze> reg_o_freeze{"O_freeze"};
const rt::Register<par_door> reg_par_door{"par_door"};
const rt::Register<par_sc_box> reg_par_sc_box{"par_sc_box"};

}  // namespace game
