/*
 * Translates between SDL keycodes and the game's keys from one constant table. The two functions
 * read the same rows, so the table handed out for listing and the lookup by keycode cannot
 * disagree. Several keycodes may lead to one key, which makes the way from keycode to key unique
 * but the way back not. Nothing here changes at run time, so no set-up or order of calls is
 * needed.
 */
#include "runtime/backend/sdl/key_map.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace rt::sdl {
namespace {

// The array takes its length from its rows, so a new key needs just one more line here. Keycodes
// should stay unique, because the lookup stops at the first match and a second row for the same
// code would have no effect on it.
constexpr std::array kKeys{
    KeyBinding{SDLK_LEFT, Key::left},
    KeyBinding{SDLK_RIGHT, Key::right},
    KeyBinding{SDLK_UP, Key::up},
    KeyBinding{SDLK_DOWN, Key::down},
    KeyBinding{SDLK_a, Key::a},
    KeyBinding{SDLK_b, Key::b},
    KeyBinding{SDLK_c, Key::c},
    KeyBinding{SDLK_d, Key::d},
    KeyBinding{SDLK_e, Key::e},
    KeyBinding{SDLK_f, Key::f},
    KeyBinding{SDLK_g, Key::g},
    KeyBinding{SDLK_h, Key::h},
    KeyBinding{SDLK_i, Key::i},
    KeyBinding{SDLK_j, Key::j},
    KeyBinding{SDLK_k, Key::k},
    KeyBinding{SDLK_l, Key::l},
    KeyBinding{SDLK_m, Key::m},
    KeyBinding{SDLK_n, Key::n},
    KeyBinding{SDLK_o, Key::o},
    KeyBinding{SDLK_p, Key::p},
    KeyBinding{SDLK_q, Key::q},
    KeyBinding{SDLK_r, Key::r},
    KeyBinding{SDLK_s, Key::s},
    KeyBinding{SDLK_t, Key::t},
    KeyBinding{SDLK_u, Key::u},
    KeyBinding{SDLK_v, Key::v},
    KeyBinding{SDLK_w, Key::w},
    KeyBinding{SDLK_x, Key::x},
    KeyBinding{SDLK_y, Key::y},
    KeyBinding{SDLK_z, Key::z},
    KeyBinding{SDLK_0, Key::num0},
    KeyBinding{SDLK_1, Key::num1},
    KeyBinding{SDLK_2, Key::num2},
    KeyBinding{SDLK_3, Key::num3},
    KeyBinding{SDLK_4, Key::num4},
    KeyBinding{SDLK_5, Key::num5},
    KeyBinding{SDLK_6, Key::num6},
    KeyBinding{SDLK_7, Key::num7},
    KeyBinding{SDLK_8, Key::num8},
    KeyBinding{SDLK_9, Key::num9},
    KeyBinding{SDLK_SPACE, Key::space},
    KeyBinding{SDLK_RETURN, Key::enter},
    KeyBinding{SDLK_KP_ENTER, Key::enter},
    KeyBinding{SDLK_ESCAPE, Key::escape},
    KeyBinding{SDLK_BACKSPACE, Key::backspace},
    KeyBinding{SDLK_TAB, Key::tab},
    KeyBinding{SDLK_LSHIFT, Key::shift},
    KeyBinding{SDLK_RSHIFT, Key::shift},
    KeyBinding{SDLK_LCTRL, Key::control},
    KeyBinding{SDLK_RCTRL, Key::control},
    KeyBinding{SDLK_LALT, Key::alt},
    KeyBinding{SDLK_RALT, Key::alt},
    KeyBinding{SDLK_F1, Key::f1},
    KeyBinding{SDLK_F2, Key::f2},
    KeyBinding{SDLK_F3, Key::f3},
    KeyBinding{SDLK_F4, Key::f4},
    KeyBinding{SDLK_F5, Key::f5},
    KeyBinding{SDLK_F6, Key::f6},
    KeyBinding{SDLK_F7, Key::f7},
    KeyBinding{SDLK_F8, Key::f8},
    KeyBinding{SDLK_F9, Key::f9},
    KeyBinding{SDLK_F10, Key::f10},
    KeyBinding{SDLK_F11, Key::f11},
    KeyBinding{SDLK_F12, Key::f12},
};

}  // namespace

// The span points into the constant array, which lives as long as the program, so callers may keep
// it.
std::span<const KeyBinding> key_table() { return kKeys; }

std::optional<Key> key_from_sdl(std::int32_t sdl_keycode) {
  // A linear search from the top: SDLK_RSHIFT passes the SDLK_LSHIFT row and stops at its own,
  // giving Key::shift.
  auto it = std::find_if(kKeys.begin(), kKeys.end(),
                         [&](const KeyBinding& b) { return b.sdl_keycode == sdl_keycode; });
  if (it == kKeys.end()) return std::nullopt;
  return it->key;
}

}  // namespace rt::sdl
