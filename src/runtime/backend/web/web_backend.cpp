// The browser platform: the page's canvas, Web Audio, the keyboard, the first
// gamepad, mouse and touch through html5.h, and the save folder on IndexedDB.
// The page calls the game once per display refresh; there is no waiting here.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "runtime/backend/backend.hpp"
#include "runtime/backend/web/dom_keys.hpp"
#include "runtime/backend/web/web_audio.hpp"
#include "runtime/types.hpp"

extern "C" {
void cs_present(const std::uint32_t* pixels, int w, int h);
void cs_canvas_rect(double* out);
void cs_vibrate(double left, double right);
void cs_set_fullscreen(int on);
int cs_is_fullscreen();
void cs_open_url(const char* url);
void cs_watch_saves(const char* dir);
}

namespace rt {
namespace {

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
constexpr const char* kSaveDir = "/save";

class WebWindow final : public SystemWindow {
 public:
  void set_fullscreen(bool on) override { cs_set_fullscreen(on ? 1 : 0); }
  bool fullscreen() const override { return cs_is_fullscreen() != 0; }
  void center_window() override {}
  // The page always fills the browser's window at the largest whole scale that
  // fits, and requestAnimationFrame always follows the display: the settings'
  // window scale and vsync are kept only so the settings page shows them.
  void set_scale(int scale) override { scale_ = scale; }
  int scale() const override { return scale_; }
  int largest_scale() const override { return 1; }
  void set_vsync(bool on) override { vsync_ = on; }
  bool vsync() const override { return vsync_; }
  void open_url(const std::string& url) override { cs_open_url(url.c_str()); }

 private:
  int scale_ = 0;
  bool vsync_ = false;
};

struct CanvasPoint {
  double x = 0, y = 0;
  bool inside = false;
};

class WebBackend final : public Backend {
 public:
  explicit WebBackend(const WebOptions& o);
  AudioDevice& audio() override { return audio_; }
  SystemWindow& window() override { return window_; }
  void load_sounds(const AssetBank& bank) override { audio_.load(bank); }
  bool poll(Input& input) override;
  void vibrate(double left, double right) override { cs_vibrate(left, right); }
  bool shows_frames() const override { return true; }
  void present(const Canvas& canvas) override {
    cs_present(canvas.pixels(), canvas.width(), canvas.height());
  }
  void wait_frame() override {}
  std::filesystem::path user_dir() override { return kSaveDir; }

 private:
  static EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* self);
  static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL on_blur(int type, const EmscriptenFocusEvent* e, void* self);
  CanvasPoint to_canvas(double client_x, double client_y) const;
  void push(InputEvent e) { queue_.push_back(e); }
  void poll_pad();

  web::WebAudio audio_;
  WebWindow window_;
  std::vector<InputEvent> queue_;
  bool mouse_down_ = false;
  int pad_index_ = -1;  // the browser's index of the pad the game reads
  std::array<bool, kPadButtonCount> pad_held_{};
  double stick_ = 0;
  bool alt_enter_ = false;
};

WebBackend::WebBackend(const WebOptions&) {
  cs_watch_saves(kSaveDir);
  emscripten_set_keydown_callback(kWindow, this, true, &WebBackend::on_key);
  emscripten_set_keyup_callback(kWindow, this, true, &WebBackend::on_key);
  emscripten_set_mousedown_callback(kWindow, this, true, &WebBackend::on_mouse);
  emscripten_set_mouseup_callback(kWindow, this, true, &WebBackend::on_mouse);
  emscripten_set_mousemove_callback(kWindow, this, true, &WebBackend::on_mouse);
  emscripten_set_touchstart_callback(kWindow, this, true, &WebBackend::on_touch);
  emscripten_set_touchend_callback(kWindow, this, true, &WebBackend::on_touch);
  emscripten_set_touchmove_callback(kWindow, this, true, &WebBackend::on_touch);
  emscripten_set_touchcancel_callback(kWindow, this, true, &WebBackend::on_touch);
  emscripten_set_blur_callback(kWindow, this, true, &WebBackend::on_blur);
}

CanvasPoint WebBackend::to_canvas(double client_x, double client_y) const {
  double r[4];
  cs_canvas_rect(r);
  CanvasPoint p;
  if (r[2] <= 0 || r[3] <= 0) return p;
  p.x = (client_x - r[0]) * kCanvasW / r[2];
  p.y = (client_y - r[1]) * kCanvasH / r[3];
  p.inside = p.x >= 0 && p.y >= 0 && p.x < kCanvasW && p.y < kCanvasH;
  return p;
}

// F11 and Alt+Enter switch full screen and reach the game no more than on
// the desktop; keys held with Ctrl or Cmd, and F5 and F12, stay the
// browser's (reload, developer tools).
EM_BOOL WebBackend::on_key(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  const std::string_view code = e->code;
  if (e->ctrlKey || e->metaKey || code == "F5" || code == "F12") return false;
  const bool enter = code == "Enter" || code == "NumpadEnter";
  if (code == "F11" || (enter && down && e->altKey)) {
    if (down && !e->repeat) b.window_.set_fullscreen(!b.window_.fullscreen());
    if (enter) b.alt_enter_ = true;
    return true;
  }
  if (enter && !down && b.alt_enter_) {
    b.alt_enter_ = false;
    return true;
  }
  const std::optional<Key> key = web::key_from_dom(e->key, code);
  if (!key) return false;
  if (!e->repeat) {
    InputEvent ev{down ? InputEvent::Type::key_down : InputEvent::Type::key_up};
    ev.key = *key;
    b.push(ev);
  }
  return true;  // arrows and space must not scroll the page
}

// The left button only; a press on the black bars is no press, a release
// anywhere ends one.
EM_BOOL WebBackend::on_mouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  const CanvasPoint p = b.to_canvas(e->clientX, e->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    if (!p.inside) return false;
    InputEvent ev{InputEvent::Type::mouse_move};
    ev.x = p.x;
    ev.y = p.y;
    b.push(ev);
    return false;
  }
  if (e->button != 0) return false;
  const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  if (down && !p.inside) return false;
  if (!down && !b.mouse_down_) return false;
  b.mouse_down_ = down;
  InputEvent ev{down ? InputEvent::Type::mouse_down : InputEvent::Type::mouse_up};
  ev.x = std::clamp(p.x, 0.0, kCanvasW - 1.0);
  ev.y = std::clamp(p.y, 0.0, kCanvasH - 1.0);
  b.push(ev);
  return true;
}

// Fingers over the black bars still count, as on the desktop: a thumb on the
// bar beside a button should press it. Handling the touch keeps the browser
// from scrolling, zooming and making up mouse clicks of its own.
EM_BOOL WebBackend::on_touch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  const InputEvent::Type t = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? InputEvent::Type::touch_down
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? InputEvent::Type::touch_move
                                                                  : InputEvent::Type::touch_up;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = e->touches[i];
    if (!touch.isChanged) continue;
    const CanvasPoint p = b.to_canvas(touch.clientX, touch.clientY);
    InputEvent ev{t};
    ev.x = p.x;
    ev.y = p.y;
    ev.finger = static_cast<int>(touch.identifier & 0x7FFFFFFF);
    b.push(ev);
  }
  return true;
}

EM_BOOL WebBackend::on_blur(int, const EmscriptenFocusEvent*, void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  b.push(InputEvent{InputEvent::Type::focus_lost});
  b.mouse_down_ = false;
  return false;
}

// The first pad the browser knows, read once a frame; changes become events.
void WebBackend::poll_pad() {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = emscripten_get_num_gamepads();
  EmscriptenGamepadEvent pad;
  auto connected = [&](int i) {
    return i >= 0 && i < count &&
           emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected;
  };
  if (!connected(pad_index_)) {
    if (pad_index_ >= 0) {
      pad_index_ = -1;
      pad_held_.fill(false);
      stick_ = 0;
      push(InputEvent{InputEvent::Type::pad_disconnect});
    }
    for (int i = 0; i < count && pad_index_ < 0; ++i)
      if (connected(i)) pad_index_ = i;
    if (pad_index_ < 0) return;
    push(InputEvent{InputEvent::Type::pad_connect});
  }
  for (int i = 0; i < pad.numButtons; ++i) {
    const std::optional<PadButton> button = web::pad_button_from_standard(i);
    if (!button) continue;
    bool& held = pad_held_[static_cast<std::size_t>(*button)];
    const bool now = (*button == PadButton::trigger_l || *button == PadButton::trigger_r)
                         ? web::trigger_down(held, pad.analogButton[i])
                         : pad.digitalButton[i] != 0;
    if (now == held) continue;
    held = now;
    InputEvent ev{now ? InputEvent::Type::pad_down : InputEvent::Type::pad_up};
    ev.button = *button;
    push(ev);
  }
  const double stick = pad.numAxes > 0 ? std::clamp(pad.axis[0], -1.0, 1.0) : 0;
  if (stick != stick_) {
    stick_ = stick;
    InputEvent ev{InputEvent::Type::pad_axis};
    ev.value = stick;
    push(ev);
  }
}

bool WebBackend::poll(Input& input) {
  poll_pad();
  for (const InputEvent& e : queue_) input.handle(e);
  queue_.clear();
  return true;
}

}  // namespace

std::unique_ptr<Backend> make_web_backend(const WebOptions& options) {
  return std::make_unique<WebBackend>(options);
}

}  // namespace rt
