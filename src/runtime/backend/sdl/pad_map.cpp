/*
 * Turns raw SDL controller readings into the game's buttons, stick range and trigger state. The
 * functions keep no state of their own; the caller remembers whether a trigger was down and passes
 * that back in.
 */
#include "runtime/backend/sdl/pad_map.hpp"

#include <SDL.h>

#include <algorithm>

namespace rt::sdl {

std::optional<PadButton> pad_button_from_sdl(int sdl_button) {
  switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::face1;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::face2;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::face3;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::face4;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::shoulder_l;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::shoulder_r;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::select;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::stick_l;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::stick_r;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::dpad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::dpad_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::dpad_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::dpad_right;
    default:
      return std::nullopt;
  }
}

// The negative side reaches one step further: -32768 / 32767.0 falls just below -1 and is held at
// -1.
double stick_value(std::int16_t raw) { return std::max(-1.0, raw / 32767.0); }

// The thresholds come out at 16383 and 9830. A reading of 12000 lies between them and so changes
// nothing: a held trigger stays held, a released one stays released.
bool trigger_down(bool was_down, std::int16_t raw) {
  constexpr int kPress = 32767 / 2;
  constexpr int kRelease = 32767 * 3 / 10;
  return was_down ? raw >= kRelease : raw > kPress;
}

}  // namespace rt::sdl
