#pragma once
// The control layouts: which keys and pad buttons are the player's inputs.
#include <optional>

#include "runtime/services/input.hpp"

namespace game {

// Pad buttons are kept in the save file ("shot", "cha") as these codes; 0 is none.
inline double pad_code(rt::PadButton b) { return static_cast<double>(b) + 1; }
std::optional<rt::PadButton> pad_button_of(double code);

// Keyboard codes of the interaction key: X (88) for layouts 0 and 2, K (75) for 1 and 3.
inline constexpr double kKeyCodeX = 88;
inline constexpr double kKeyCodeK = 75;
double interaction_key_code(double layout);
// The key of a keyboard code the game stores (letters by their capital's code).
std::optional<rt::Key> key_of_code(double code);

struct PadButtons {
  double shot = 0, cha = 0;
};
// Right trigger and right shoulder for layouts 0 and 3; face buttons 3 and 4
// (left, top) for layouts 1 and 2.
PadButtons gamepad_buttons(double layout);

}  // namespace game

namespace rt {
struct Context;
}

namespace game {

struct sys;

// The active layout that means "input locked": scenes, notices, boss defeats
// and fades set key_set to it and give the chosen layout back afterwards.
inline constexpr double kInputLock = 4;

// The player's five inputs of one frame.
struct PlayerInputs {
  int key_right = 0;      // 1 or 0
  int key_left = 0;       // -1 or 0
  bool key_jump = false;  // pressed this frame
  bool key_shot = false;  // held
  bool key_cha = false;   // pressed this frame
};

// Reads the inputs through the layouts in effect, later steps overwriting
// earlier ones, then the input lock. `dead_zone` is the stick's.
PlayerInputs read_player_inputs(const rt::Context& ctx, const sys& s, double dead_zone);
// One layout's reading.
PlayerInputs read_layout(const rt::Context& ctx, const sys& s, int layout, double dead_zone);

// The interaction input (also the fire input): doors take it pressed this frame,
// pickups and terminals held; the pad's fire button counts when pressed.
bool interaction_pressed(const rt::Context& ctx, const sys& s);
bool interaction_held(const rt::Context& ctx, const sys& s);

// Both motors at one strength, only while vibration is on; stopping always works.
void vibrate(rt::Context& ctx, const sys& s, double strength);
void stop_vibration(rt::Context& ctx);

}  // namespace game
