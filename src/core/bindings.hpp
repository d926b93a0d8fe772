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
