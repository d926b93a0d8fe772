#pragma once
// What the travel scenes share: they take the controls away, hide the player,
// point the camera at the vehicle and record the next continue stage before
// the room changes.
#include "runtime/room.hpp"

namespace game {

struct sys;

// The input lock of every scene (key_set 4), and the end of it.
void lock_input(sys& s);
void give_input_back(sys& s);

// The player is hidden by making it transparent; it stays in the room.
void hide_player(rt::Room& room);
bool player_visible(rt::Room& room);

// Cut-scene camera: (a, b) in the middle of the view.
void aim_camera(rt::Room& room, double a, double b);
// Back to following the player, starting from the player's own spot.
void camera_follows_player(rt::Room& room);

// The continue stage, in the state and the save file at once.
void write_continue_stage(sys& s, double stage);

// Scene values stepped by a fixed amount (0.02, 0.04, 0.1) drift away from
// the round figures they are tested against; this puts them back on a fine grid.
double tidy(double value);

}  // namespace game
