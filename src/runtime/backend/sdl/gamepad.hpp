#pragma once
// Gamepad 0: the first game controller plugged in. Pads present at start
// arrive as SDL's own "device added" events, so start-up and hot-plug take
// one path. When pad 0 goes away, another connected pad takes its place.
#include <SDL.h>

#include <array>

#include "runtime/services/input.hpp"

namespace rt::sdl {

class Gamepad {
 public:
  Gamepad() = default;
  ~Gamepad();
  Gamepad(const Gamepad&) = delete;
  Gamepad& operator=(const Gamepad&) = delete;

  // Handles a controller event; false when it is none of its business.
  bool handle(const SDL_Event& e, Input& input);
  // Both motors 0 to 1; 0 and 0 stops. Kept for a pad plugged in later.
  void vibrate(double left, double right);
  // Renews a long vibration before the pad's own timeout ends it.
  void keep_vibrating(std::uint32_t now_ms);
  bool connected() const { return pad_ != nullptr; }

 private:
  void open(int device_index, Input& input);
  void close(Input& input);
  void open_any(Input& input);
  void rumble(std::uint32_t now_ms);

  SDL_GameController* pad_ = nullptr;
  SDL_JoystickID id_ = -1;
  std::array<bool, 2> trigger_down_{};  // left, right
  double left_ = 0, right_ = 0;
  std::uint32_t rumbled_at_ms_ = 0;
};

}  // namespace rt::sdl
