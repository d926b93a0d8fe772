#include "core/bindings.hpp"

namespace game {

std::optional<rt::PadButton> pad_button_of(double code) {
  if (code < 1 || code > static_cast<double>(rt::kPadButtonCount)) return std::nullopt;
  return static_cast<rt::PadButton>(static_cast<int>(code) - 1);
}

double interaction_key_code(double layout) {
  return layout == 1 || layout == 3 ? kKeyCodeK : kKeyCodeX;
}

std::optional<rt::Key> key_of_code(double code) {
  const int c = static_cast<int>(code);
  if (c != code) return std::nullopt;
  if (c >= 'A' && c <= 'Z') return static_cast<rt::Key>(static_cast<int>(rt::Key::a) + c - 'A');
  if (c >= '0' && c <= '9') return static_cast<rt::Key>(static_cast<int>(rt::Key::num0) + c - '0');
  return std::nullopt;
}

PadButtons gamepad_buttons(double layout) {
  if (layout == 1 || layout == 2)
    return {pad_code(rt::PadButton::face3), pad_code(rt::PadButton::face4)};
  return {pad_code(rt::PadButton::trigger_r), pad_code(rt::PadButton::shoulder_r)};
}

}  // namespace game
