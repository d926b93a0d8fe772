// The desktop platform on SDL2: one window, one sound device, keyboard,
// gamepad 0, mouse and touch, paced to exactly 60 game frames a second.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "runtime/backend/backend.hpp"
#include "runtime/backend/sdl/frame_pacer.hpp"
#include "runtime/backend/sdl/gamepad.hpp"
#include "runtime/backend/sdl/key_map.hpp"
#include "runtime/backend/sdl/mixer_audio.hpp"
#include "runtime/backend/sdl/screenshot.hpp"
#include "runtime/backend/sdl/utf8_path.hpp"
#include "runtime/backend/sdl/window.hpp"
#include "runtime/types.hpp"

namespace rt {
namespace {

constexpr const char* kMappingFile = "gamecontrollerdb.txt";

// ~/.local/share/coreshard on Linux, as the headless runs use, so both play
// from one save file; no organisation folder above it.
std::filesystem::path pref_path() {
  char* p = SDL_GetPrefPath("", "coreshard");
  if (!p) return {};
  std::filesystem::path dir(p);
  SDL_free(p);
  return dir;
}

// SDL itself, started before every other member and shut down after them.
struct SdlLibrary {
  SdlLibrary(const std::filesystem::path& asset_dir, const std::filesystem::path& user_dir) {
    // Face buttons by where they sit, even on pads that print A and B the other way round.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Coreshard");
    // Real pixels on scaled Windows desktops too, not a blurred bitmap.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::string why = SDL_GetError();
      SDL_Quit();
      throw std::runtime_error("cannot start the video system: " + why);
    }
    // With no display SDL falls back to drawing nowhere; a window nobody can
    // see is no window, unless someone asked for exactly that.
    std::string driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && !(wanted && *wanted)) {
      SDL_Quit();
      throw std::runtime_error("there is no display to open a window on");
    }
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
      std::fprintf(stderr, "coreshard: no gamepad support (%s)\n", SDL_GetError());
      return;
    }
    // Extra mappings go in before the controller system starts, so pads that
    // are already plugged in are recognised by them too; the player's own file
    // wins over the shipped one, and SDL_GAMECONTROLLERCONFIG over both.
    for (const std::filesystem::path& dir : {asset_dir, user_dir}) {
      if (dir.empty()) continue;
      std::filesystem::path file = dir / kMappingFile;
      std::error_code ec;
      if (std::filesystem::exists(file, ec) &&
          SDL_GameControllerAddMappingsFromFile(sdl::utf8(file).c_str()) < 0)
        std::fprintf(stderr, "coreshard: bad pad mappings in %s: %s\n", file.string().c_str(),
                     SDL_GetError());
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      std::fprintf(stderr, "coreshard: no gamepad support (%s)\n", SDL_GetError());
  }
  ~SdlLibrary() { SDL_Quit(); }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

void wait_until(Uint64 due) {
  const Uint64 per_second = SDL_GetPerformanceFrequency();
  for (Uint64 now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
    // Sleep in microseconds (SDL_Delay counts whole milliseconds) until about
    // a millisecond before the deadline, then spin only that last part.
    if (const std::uint64_t us = sdl::sleep_micros(now, due, per_second))
      std::this_thread::sleep_for(std::chrono::microseconds(us));
  }
}

bool is_enter(SDL_Keycode k) { return k == SDLK_RETURN || k == SDLK_KP_ENTER; }

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const WindowOptions& o)
      : user_dir_(pref_path()),
        sdl_(o.asset_dir, user_dir_),
        window_(o.title, o.fullscreen,
                o.asset_dir.empty() ? o.asset_dir : o.asset_dir / "icons/coreshard-64.png"),
        mixer_(sdl::MixerAudio::open()),
        pacer_(SDL_GetPerformanceFrequency(), F) {}

  AudioDevice& audio() override {
    if (mixer_) return *mixer_;
    return silent_;
  }
  SystemWindow& window() override { return window_; }
  void load_sounds(const AssetBank& bank) override {
    if (mixer_) mixer_->load(bank);
  }
  bool poll(Input& input) override;
  void vibrate(double left, double right) override { pad_.vibrate(left, right); }
  bool shows_frames() const override { return true; }
  void present(const Canvas& canvas) override;
  void wait_frame() override { wait_until(pacer_.next_deadline(SDL_GetPerformanceCounter())); }
  void set_game_speed(int percent) override { pacer_.set_speed_percent(percent); }
  std::filesystem::path user_dir() override { return user_dir_; }

 private:
  void on_key(const SDL_KeyboardEvent& k, Input& input);
  void on_mouse_button(const SDL_MouseButtonEvent& b, Input& input);
  void on_mouse_motion(const SDL_MouseMotionEvent& m, Input& input);
  void on_finger(const SDL_TouchFingerEvent& f, Input& input);

  std::filesystem::path user_dir_;
  SdlLibrary sdl_;
  sdl::Window window_;
  std::unique_ptr<sdl::MixerAudio> mixer_;
  NullAudioDevice silent_;
  sdl::Gamepad pad_;
  sdl::FramePacer pacer_;
  SDL_Keycode swallowed_enter_ = SDLK_UNKNOWN;
  bool screenshot_wanted_ = false;
  bool quit_ = false;
};

bool SdlBackend::poll(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (pad_.handle(e, input)) continue;
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          input.handle(InputEvent{InputEvent::Type::focus_lost});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        on_key(e.key, input);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        on_mouse_button(e.button, input);
        break;
      case SDL_MOUSEMOTION:
        on_mouse_motion(e.motion, input);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        on_finger(e.tfinger, input);
        break;
      default:
        break;
    }
  }
  pad_.keep_vibrating(SDL_GetTicks());
  return !quit_;
}

// F11 and Alt+Enter switch full screen (which the game then keeps as the
// player's setting) and F12 takes a screenshot; none of them reach the game
// as keys, nor does the Enter of Alt+Enter when it comes up.
void SdlBackend::on_key(const SDL_KeyboardEvent& k, Input& input) {
  const bool down = k.type == SDL_KEYDOWN;
  const SDL_Keycode code = k.keysym.sym;
  if (code == SDLK_F11 || code == SDLK_F12) {
    if (down && !k.repeat) {
      if (code == SDLK_F11)
        window_.switch_fullscreen_by_player();
      else
        screenshot_wanted_ = true;
    }
    return;
  }
  if (is_enter(code) && down && (k.keysym.mod & KMOD_ALT)) {
    if (!k.repeat) window_.switch_fullscreen_by_player();
    swallowed_enter_ = code;
    return;
  }
  if (!down && code == swallowed_enter_) {
    swallowed_enter_ = SDLK_UNKNOWN;
    return;
  }
  if (k.repeat) return;
  if (auto key = sdl::key_from_sdl(code)) {
    InputEvent ev{down ? InputEvent::Type::key_down : InputEvent::Type::key_up};
    ev.key = *key;
    input.handle(ev);
  }
}

// Touches arrive as fingers of their own; the mouse events SDL makes up for
// them would count every touch twice.
void SdlBackend::on_mouse_button(const SDL_MouseButtonEvent& b, Input& input) {
  if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
  sdl::Viewport v = window_.viewport();
  sdl::CanvasPoint p = sdl::window_to_canvas(v, b.x, b.y);
  const bool down = b.type == SDL_MOUSEBUTTONDOWN;
  // A press on the black bars is no press; a release anywhere ends one.
  if (down && !sdl::inside_canvas(v, p)) return;
  InputEvent ev{down ? InputEvent::Type::mouse_down : InputEvent::Type::mouse_up};
  ev.x = std::clamp(p.x, 0.0, v.canvas.w - 1.0);
  ev.y = std::clamp(p.y, 0.0, v.canvas.h - 1.0);
  input.handle(ev);
}

void SdlBackend::on_mouse_motion(const SDL_MouseMotionEvent& m, Input& input) {
  if (m.which == SDL_TOUCH_MOUSEID) return;
  sdl::Viewport v = window_.viewport();
  sdl::CanvasPoint p = sdl::window_to_canvas(v, m.x, m.y);
  if (!sdl::inside_canvas(v, p)) return;
  InputEvent ev{InputEvent::Type::mouse_move};
  ev.x = p.x;
  ev.y = p.y;
  input.handle(ev);
}

// Fingers over the black bars still count: touch buttons may reach past the
// canvas edge, and a thumb on the bar beside one should press it.
void SdlBackend::on_finger(const SDL_TouchFingerEvent& f, Input& input) {
  sdl::CanvasPoint p = sdl::normalized_to_canvas(window_.viewport(), f.x, f.y);
  InputEvent ev{f.type == SDL_FINGERDOWN ? InputEvent::Type::touch_down
                : f.type == SDL_FINGERUP ? InputEvent::Type::touch_up
                                         : InputEvent::Type::touch_move};
  ev.x = p.x;
  ev.y = p.y;
  ev.finger = static_cast<int>(f.fingerId & 0x7FFFFFFF);
  input.handle(ev);
}

void SdlBackend::present(const Canvas& canvas) {
  window_.present(canvas);
  if (screenshot_wanted_) {
    screenshot_wanted_ = false;
    if (user_dir_.empty())
      std::fputs("coreshard: no folder for screenshots\n", stderr);
    else
      sdl::save_screenshot(canvas, user_dir_ / "screenshots");
  }
}

}  // namespace

std::unique_ptr<Backend> make_sdl_backend(const WindowOptions& options) {
  return std::make_unique<SdlBackend>(options);
}

}  // namespace rt
