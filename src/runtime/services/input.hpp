#pragma once
// Input as the game reads it: keys and pad buttons pressed, held and released
// in this frame, the left stick, the left mouse button, and touch areas that
// hold a bound key while a finger (or, on the phone profile, the mouse) is on them.
//
// Backends and replays feed raw events between frames; begin_frame() turns them
// into this frame's state, so a press and release within one frame still reads
// as pressed for that frame.
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/types.hpp"

namespace rt {

enum class Key : std::uint8_t {
  left,
  right,
  up,
  down,
  a,
  b,
  c,
  d,
  e,
  f,
  g,
  h,
  i,
  j,
  k,
  l,
  m,
  n,
  o,
  p,
  q,
  r,
  s,
  t,
  u,
  v,
  w,
  x,
  y,
  z,
  num0,
  num1,
  num2,
  num3,
  num4,
  num5,
  num6,
  num7,
  num8,
  num9,
  space,
  enter,
  escape,
  backspace,
  tab,
  shift,
  control,
  alt,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  count
};
inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::count);

// Face buttons by position, whatever their labels.
enum class PadButton : std::uint8_t {
  face1,  // bottom
  face2,  // right
  face3,  // left
  face4,  // top
  shoulder_l,
  shoulder_r,
  trigger_l,
  trigger_r,
  select,
  start,
  stick_l,
  stick_r,
  dpad_up,
  dpad_down,
  dpad_left,
  dpad_right,
  count
};
inline constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(PadButton::count);

std::optional<Key> key_from_name(std::string_view name);
std::string_view key_name(Key k);
std::optional<PadButton> pad_button_from_name(std::string_view name);  // "a", "rb", "left" ...
std::string_view pad_button_name(PadButton b);

struct InputEvent {
  enum class Type : std::uint8_t {
    key_down,
    key_up,
    pad_down,
    pad_up,
    pad_axis,
    pad_connect,
    pad_disconnect,
    mouse_down,
    mouse_up,
    mouse_move,
    touch_down,
    touch_up,
    touch_move,
    focus_lost,  // the window no longer has the keyboard
  };
  Type type;
  Key key = Key::count;
  PadButton button = PadButton::count;
  double value = 0;     // stick x
  double x = 0, y = 0;  // view pixels
  int finger = 0;
};

struct TouchArea {
  Rect rect;  // view pixels
  Key key;
  bool enabled = true;
};

class Input {
 public:
  void handle(const InputEvent& e);
  // Makes the events handled since the last call this frame's state.
  void begin_frame();

  bool key_pressed(Key k) const { return pressed_[idx(k)]; }
  bool key_held(Key k) const { return held_[idx(k)]; }
  bool key_released(Key k) const { return released_[idx(k)]; }

  bool pad_connected() const { return pad_connected_; }
  bool pad_pressed(PadButton b) const { return pad_pressed_[idx(b)]; }
  bool pad_held(PadButton b) const { return pad_held_[idx(b)]; }
  bool pad_released(PadButton b) const { return pad_released_[idx(b)]; }
  // Left stick x in [-1, 1]; 0 inside the dead zone.
  double pad_axis_lx(double dead_zone) const;
  double pad_axis_raw() const { return axis_; }

  void set_vibration(double left, double right);
  std::array<double, 2> vibration() const { return vibration_; }
  bool vibration_changed() { return std::exchange(vibration_dirty_, false); }

  // The window lost the keyboard in this frame. Everything held was let go
  // (another window gets the key-ups); whether the game pauses for it is the
  // player's setting.
  bool focus_lost() const { return focus_lost_; }
  bool pauses_on_focus_loss() const { return focus_lost_ && pause_on_focus_loss_; }
  void set_pause_on_focus_loss(bool on) { pause_on_focus_loss_ = on; }

  bool mouse_pressed() const { return mouse_pressed_; }
  bool mouse_held() const { return mouse_down_; }
  double mouse_x() const { return mouse_x_; }
  double mouse_y() const { return mouse_y_; }

  // On the phone profile the mouse acts as one more finger.
  void set_mouse_is_finger(bool on) { mouse_is_finger_ = on; }
  int add_touch_area(TouchArea a);
  void set_touch_area(int id, TouchArea a);
  void remove_touch_area(int id);
  void clear_touch_areas();

 private:
  template <class E>
  static std::size_t idx(E e) {
    return static_cast<std::size_t>(e);
  }
  struct Finger {
    int id;
    double x, y;
  };

  // Raw state, changed by events.
  std::bitset<kKeyCount> raw_keys_, latch_down_, latch_up_;
  std::bitset<kPadButtonCount> raw_pad_, pad_latch_down_, pad_latch_up_;
  bool raw_mouse_ = false, mouse_latch_down_ = false;
  bool focus_latch_ = false;
  bool pause_on_focus_loss_ = true;
  std::vector<Finger> fingers_;
  std::vector<std::optional<TouchArea>> areas_;

  // This frame.
  std::bitset<kKeyCount> held_, pressed_, released_;
  std::bitset<kPadButtonCount> pad_held_, pad_pressed_, pad_released_;
  bool pad_connected_ = false;
  double axis_ = 0;
  bool mouse_down_ = false, mouse_pressed_ = false;
  bool focus_lost_ = false;
  bool mouse_is_finger_ = false;
  double mouse_x_ = 0, mouse_y_ = 0;
  std::array<double, 2> vibration_{0, 0};
  bool vibration_dirty_ = false;
};

}  // namespace rt
