/*
 * Keeps at most one pad open and turns its SDL events into Input events, ignoring those of other
 * pads. The analog triggers become button presses and releases by comparison with their remembered
 * state. Vibration strengths are stored as well as sent, so keep_vibrating() can renew them and a
 * pad opened later can take them up.
 */
#include "runtime/backend/sdl/gamepad.hpp"

#include <algorithm>

#include "runtime/backend/sdl/pad_map.hpp"

namespace rt::sdl {
namespace {

// A pad stops rumbling by itself after the duration given; the game expects
// a vibration to last until it sets 0, so it is renewed well before that.
constexpr std::uint32_t kRumbleMs = 10000;
constexpr std::uint32_t kRenewMs = 5000;

void send(Input& input, InputEvent::Type type, PadButton b = PadButton::count) {
  InputEvent e{type};
  e.button = b;
  input.handle(e);
}

}  // namespace

Gamepad::~Gamepad() {
  if (pad_) SDL_GameControllerClose(pad_);
}

void Gamepad::open(int device_index, Input& input) {
  if (pad_) return;
  pad_ = SDL_GameControllerOpen(device_index);
  if (!pad_) return;
  // Later events carry the instance id, not the device index passed in here, so the id is what
  // gets compared.
  id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  trigger_down_ = {};
  send(input, InputEvent::Type::pad_connect);
  // Applies a strength that was set while no pad was open.
  rumble(SDL_GetTicks());
}

// Needs an open pad; handle() checks that before calling.
void Gamepad::close(Input& input) {
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  id_ = -1;
  send(input, InputEvent::Type::pad_disconnect);
}

void Gamepad::open_any(Input& input) {
  for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
    if (SDL_IsGameController(i)) open(i, input);
}

bool Gamepad::handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      open(e.cdevice.which, input);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && e.cdevice.which == id_) {
        close(input);
        // Falls back to another pad that is still connected, if there is one.
        open_any(input);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // Events from other pads still count as handled.
      if (!pad_ || e.cbutton.which != id_) return true;
      if (auto b = pad_button_from_sdl(e.cbutton.button))
        send(input,
             e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::pad_down
                                                : InputEvent::Type::pad_up,
             *b);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (!pad_ || e.caxis.which != id_) return true;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        InputEvent a{InputEvent::Type::pad_axis};
        a.value = stick_value(e.caxis.value);
        input.handle(a);
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                 e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        bool right = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        bool& down = trigger_down_[right ? 1 : 0];
        bool now = trigger_down(down, e.caxis.value);
        // The axis reports many values per pull, so only a change of state is sent.
        if (now != down)
          send(input, now ? InputEvent::Type::pad_down : InputEvent::Type::pad_up,
               right ? PadButton::trigger_r : PadButton::trigger_l);
        down = now;
      }
      return true;
    }
    default:
      return false;
  }
}

void Gamepad::vibrate(double left, double right) {
  // The clamp keeps the 16-bit conversion in rumble() within range.
  left_ = std::clamp(left, 0.0, 1.0);
  right_ = std::clamp(right, 0.0, 1.0);
  rumble(SDL_GetTicks());
}

void Gamepad::keep_vibrating(std::uint32_t now_ms) {
  // A rumble sent at 1000 ms is renewed from 6000 ms on, before it lapses at 11000.
  if ((left_ > 0 || right_ > 0) && now_ms - rumbled_at_ms_ >= kRenewMs) rumble(now_ms);
}

void Gamepad::rumble(std::uint32_t now_ms) {
  if (!pad_) return;
  // Scales to 16 bits with rounding: 0.5 gives 32768 and 1 gives 65535.
  auto strength = [](double v) { return static_cast<Uint16>(v * 0xFFFF + 0.5); };
  bool on = left_ > 0 || right_ > 0;
  // Pads without motors refuse; nothing to tell the player about.
  SDL_GameControllerRumble(pad_, strength(left_), strength(right_), on ? kRumbleMs : 0);
  rumbled_at_ms_ = now_ms;
}

}  // namespace rt::sdl
