#pragma once
// Keyboard keys by what their caps say (SDL keycodes, which follow the
// player's keyboard layout), so "Z" is the key labelled Z on any layout.
#include <cstdint>
#include <optional>
#include <span>

#include "runtime/services/input.hpp"

namespace rt::sdl {

struct KeyBinding {
  std::int32_t sdl_keycode;
  Key key;
};

// Every keyboard key the game knows; several keycodes may give one key
// (both Shifts, both Enters).
std::span<const KeyBinding> key_table();
std::optional<Key> key_from_sdl(std::int32_t sdl_keycode);

}  // namespace rt::sdl
