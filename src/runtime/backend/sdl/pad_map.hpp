#pragma once
// Gamepad buttons and axes as the game reads them. SDL names face buttons by
// position on an Xbox-style pad (A bottom, B right, X left, Y top), which is
// the game's own order of face buttons 1 to 4.
#include <cstdint>
#include <optional>

#include "runtime/services/input.hpp"

namespace rt::sdl {

// An SDL_GameControllerButton; nothing for the guide button, paddles and the like.
std::optional<PadButton> pad_button_from_sdl(int sdl_button);

// Stick axis reading (-32768..32767) as -1..1.
double stick_value(std::int16_t raw);

// Triggers are read as buttons: pressed past 50 %, released under 30 %, so a
// trigger resting near the line does not chatter.
bool trigger_down(bool was_down, std::int16_t raw);

}  // namespace rt::sdl
