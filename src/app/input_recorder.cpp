#include "app/input_recorder.hpp"

#include <optional>

namespace app {
namespace {

using Type = rt::InputEvent::Type;

// A run of alternating presses and releases of one button.
struct Transitions {
  bool starts_with_press = false;
  int count = 0;
};

// The shortest run that takes a button from `raw` (its state in the Input
// being replayed into) to `now` and leaves that Input reading `pressed` and
// `released` for the frame, as it reads from `was` held last frame. A press and
// a release within one frame both show, as they did. `release_shown`: a release
// is already latched (a pad that left lets go of everything). The mouse shows
// no release: `released` is then left out.
Transitions transitions(bool was, bool raw, bool now, bool pressed, std::optional<bool> released,
                        bool release_shown = false) {
  for (int count = 0; count <= 3; ++count) {
    bool state = raw, press_latched = false, release_latched = release_shown;
    for (int i = 0; i < count; ++i) {
      (state ? release_latched : press_latched) = true;
      state = !state;
    }
    if (state != now) continue;
    const bool reads_pressed = (now && !was) || press_latched;
    const bool reads_released = (!now && was) || release_latched;
    if (reads_pressed == pressed && (!released || reads_released == *released))
      return {!raw, count};
  }
  // Only a key held both by the keyboard and by a touch area can read as let
  // go while still held; the nearest a script comes is to keep it held.
  return {!raw, raw == now ? 0 : 1};
}

}  // namespace

const std::vector<rt::InputEvent>& InputRecorder::capture(const rt::Input& in) {
  events_.clear();
  auto emit = [&](const Transitions& t, const rt::InputEvent& down, const rt::InputEvent& up) {
    for (int i = 0; i < t.count; ++i)
      events_.push_back((i % 2 == 0) == t.starts_with_press ? down : up);
  };

  // Arriving and leaving come before the buttons: a pad that leaves lets go of
  // what it held, and a button can go down again after that.
  const bool pad_left = !in.pad_connected() && pad_connected_;
  if (in.pad_connected() && !pad_connected_) events_.push_back({Type::pad_connect});
  if (pad_left) {
    events_.push_back({Type::pad_disconnect});
    axis_ = 0;
  }
  pad_connected_ = in.pad_connected();

  // The replayed Input holds a key exactly when this one did last frame.
  for (std::size_t i = 0; i < rt::kKeyCount; ++i) {
    const auto k = static_cast<rt::Key>(i);
    const bool now = in.key_held(k);
    emit(transitions(keys_[i], keys_[i], now, in.key_pressed(k), in.key_released(k)),
         {Type::key_down, k}, {Type::key_up, k});
    keys_[i] = now;
  }
  for (std::size_t i = 0; i < rt::kPadButtonCount; ++i) {
    const auto b = static_cast<rt::PadButton>(i);
    const bool now = in.pad_held(b);
    rt::InputEvent down{Type::pad_down}, up{Type::pad_up};
    down.button = up.button = b;
    const bool raw = pad_[i] && !pad_left;
    emit(transitions(pad_[i], raw, now, in.pad_pressed(b), in.pad_released(b), pad_[i] && pad_left),
         down, up);
    pad_[i] = now;
  }
  // The stick after the disconnect, so one moved after the pad left reads as it did.
  if (in.pad_axis_raw() != axis_) {
    rt::InputEvent moved{Type::pad_axis};
    moved.value = in.pad_axis_raw();
    events_.push_back(moved);
    axis_ = moved.value;
  }

  // Every mouse event carries the frame's last position, the only one the game
  // sees. A "down" while held and an "up" while released are plain moves.
  rt::InputEvent down{Type::mouse_down}, up{Type::mouse_up};
  down.x = up.x = in.mouse_x();
  down.y = up.y = in.mouse_y();
  const std::size_t before = events_.size();
  emit(transitions(mouse_down_, mouse_down_, in.mouse_held(), in.mouse_pressed(), std::nullopt),
       down, up);
  const bool moved = in.mouse_x() != mouse_x_ || in.mouse_y() != mouse_y_;
  if (events_.size() == before && moved) events_.push_back(in.mouse_held() ? down : up);
  mouse_down_ = in.mouse_held();
  mouse_x_ = in.mouse_x();
  mouse_y_ = in.mouse_y();
  return events_;
}

}  // namespace app
