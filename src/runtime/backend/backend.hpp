#pragma once
// What a platform provides: presenting the canvas, sound, input events, the
// window and system calls, and the pace of frames. The game's loop stays a
// tick() the platform calls, so a new platform replaces this folder only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "runtime/assets.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/input.hpp"
#include "runtime/services/system.hpp"

namespace rt {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual AudioDevice& audio() = 0;
  virtual SystemWindow& window() = 0;
  // Loads every sound of the bank into the device (a no-op without one).
  virtual void load_sounds(const AssetBank& bank) = 0;
  // Feeds the events that arrived since the last call; false once the player
  // asked to quit (closed the window).
  virtual bool poll(Input& input) = 0;
  // Gamepad vibration, both motors 0 to 1.
  virtual void vibrate(double left, double right) = 0;
  // Whether frames are shown, so every frame must be drawn.
  virtual bool shows_frames() const = 0;
  virtual void present(const Canvas& canvas) = 0;
  // Waits until the next frame is due (headless: returns at once).
  virtual void wait_frame() = 0;
  // The game speed, 50 to 100 percent: frames come that much less often, each
  // the same step of the game. Headless runs do not wait, so it changes nothing there.
  virtual void set_game_speed(int /*percent*/) {}
  // The per-user folder for the save file; empty if the platform has none.
  virtual std::filesystem::path user_dir() = 0;
};

struct HeadlessOptions {
  bool gamepad = false;
};
std::unique_ptr<Backend> make_headless_backend(const HeadlessOptions& options);

struct WindowOptions {
  std::string title = "Coreshard";
  bool fullscreen = false;
  bool touch_profile = false;  // phone profile: the mouse acts as a finger
  // The content folder: the window icon (icons/coreshard-64.png) and an
  // optional gamecontrollerdb.txt of extra pad mappings come from it.
  std::filesystem::path asset_dir;
};
// Throws std::runtime_error when no window can be opened.
std::unique_ptr<Backend> make_sdl_backend(const WindowOptions& options);

struct WebOptions {
  bool touch_profile = false;  // phone profile, as the page chose it
};
// The browser (built with emscripten only): the page's canvas, Web Audio,
// html5 input, the save folder on IndexedDB.
std::unique_ptr<Backend> make_web_backend(const WebOptions& options);

}  // namespace rt
