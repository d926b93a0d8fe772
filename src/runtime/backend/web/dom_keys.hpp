#pragma once
// The browser's names of keys and pad buttons, as the game's. A letter or a
// digit is the one the key prints (KeyboardEvent.key), as on the desktop,
// where the keyboard layout decides too; every other key, and a letter key of
// a layout without Latin letters, goes by its place (KeyboardEvent.code).
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/services/input.hpp"

namespace rt::web {

inline std::optional<Key> key_from_dom(std::string_view key, std::string_view code) {
  auto offset = [](Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); };
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return offset(Key::a, c - 'a');
    if (c >= 'A' && c <= 'Z') return offset(Key::a, c - 'A');
    if (c >= '0' && c <= '9') return offset(Key::num0, c - '0');
  }
  static constexpr std::array<std::pair<std::string_view, Key>, 19> kNamed{{
      {"ArrowLeft", Key::left},
      {"ArrowRight", Key::right},
      {"ArrowUp", Key::up},
      {"ArrowDown", Key::down},
      {"Space", Key::space},
      {"Enter", Key::enter},
      {"NumpadEnter", Key::enter},
      {"Escape", Key::escape},
      {"Backspace", Key::backspace},
      {"Tab", Key::tab},
      {"ShiftLeft", Key::shift},
      {"ShiftRight", Key::shift},
      {"ControlLeft", Key::control},
      {"ControlRight", Key::control},
      {"AltLeft", Key::alt},
      {"AltRight", Key::alt},
      {"F10", Key::f10},
      {"F11", Key::f11},
      {"F12", Key::f12},
  }};
  for (const auto& [name, named] : kNamed)
    if (code == name) return named;
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return offset(Key::a, code[3] - 'A');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return offset(Key::num0, code[5] - '0');
  if (code.size() == 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9')
    return offset(Key::f1, code[1] - '1');
  return std::nullopt;
}

// Buttons of a pad in the browser's "standard" layout, by index.
inline std::optional<PadButton> pad_button_from_standard(int index) {
  static constexpr std::array<PadButton, 16> kStandard{
      PadButton::face1,      PadButton::face2,      PadButton::face3,     PadButton::face4,
      PadButton::shoulder_l, PadButton::shoulder_r, PadButton::trigger_l, PadButton::trigger_r,
      PadButton::select,     PadButton::start,      PadButton::stick_l,   PadButton::stick_r,
      PadButton::dpad_up,    PadButton::dpad_down,  PadButton::dpad_left, PadButton::dpad_right,
  };
  if (index < 0 || index >= static_cast<int>(kStandard.size())) return std::nullopt;
  return kStandard[static_cast<std::size_t>(index)];
}

// Triggers are analog: pressed past half way, let go below three tenths, so a
// trigger resting near the middle does not chatter.
inline bool trigger_down(bool was_down, double value) {
  return was_down ? value >= 0.3 : value > 0.5;
}

}  // namespace rt::web
