#pragma once
// The room-content kinds that other entities react to by contact or by
// position. Rooms place them; they have no behaviour of their own beyond what
// is written here. Bosses and rooms derive their own members from the parents
// (a boss's freezing ice block is a par_freeze, every door a par_door).
#include "runtime/entity.hpp"
#include "runtime/room_map.hpp"

namespace game {

// The terrain kinds have a box of their own, independent of any sprite (the
// look of terrain is the room's tiles): 16 x 16 pixels from the position,
// stretched by the map object's properties `scale_x` and `scale_y`. They are
// not drawn.
struct terrain_block : rt::Entity {
  void configure(const rt::Properties& props) override;
  void on_create() override;
};

// The solid block: the player's and many enemies' walls and floors. The
// player tests it by position; it also blocks place_free.
struct O_b : terrain_block {};
// The arena blocks some bosses land on, bounce off or test beside them. Not
// an O_b: the player does not stand on them unless the room puts an O_b there
// too.
struct O_bs : terrain_block {};
// The stone floor the bridge guardian and its remains rest on.
struct O_b_stoneset : terrain_block {};

// The wall block: solid walls and floors that break debris and crush checks.
struct O_wall : terrain_block {};
// The ground that boss bodies land on and crash through (not solid).
struct O_ground : terrain_block {};
// The solid floor that fists and leapers stop on and charges bounce off.
struct O_floor : terrain_block {};
// The side wall: an arena border that charges and sand rollers bounce off.
// Solid, as are O_b, O_bs, the wall block and the solid floor, so that
// place_free and bouncing see them; the rest are found by their kind.
struct O_side : terrain_block {};

// Water: the player sinks slowly in it and splashes on entering.
struct O_water : terrain_block {};
// The zone just above the water, where normal gravity returns.
struct O_water_top : terrain_block {};
// Touching it kills the player.
struct O_deadly : terrain_block {};
// Throws the player up at take-off speed in every frame of contact.
struct O_bounce : terrain_block {};

// The freezing kinds: touching one slows the player and tints it cyan. The
// room's own is O_freeze; boss content derives its freezing blocks from the parent.
struct par_freeze : rt::Entity {};
struct O_freeze : par_freeze {
  void configure(const rt::Properties& props) override;
  void on_create() override;
};

// The door frame every door derives from. Its animation stands still and it
// shows frame 1 while the player stands in front of it; its box is the stretch
// in front of the door, whatever the door's sprite. A door that overrides
// on_create or on_step calls the parent's first.
struct par_door : rt::Entity {
  void on_create() override;
  void on_step() override;
};

// The screen box: a readable screen the player stands at, the parent of every
// screen and terminal box. Those bring their own sprite, and its box is theirs.
struct par_sc_box : rt::Entity {};

}  // namespace game
