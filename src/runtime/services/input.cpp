/*
 * Turns raw key, pad, mouse and touch events into a state that stays fixed for one frame, and maps
 * keys and pad buttons to names and back. handle() updates the raw state at once and latches key,
 * pad and left-button presses, so a change undone before the next frame is not lost. begin_frame()
 * then compares the raw state with the previous frame's held state, merges in the latches and
 * clears them. It has to run once per frame, after that frame's events. Stick, mouse position and
 * pad connection bypass this step and change as soon as their event is handled.
 */
#include "runtime/services/input.hpp"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

// Indexed by Key, so the order must follow the enum: "a" is entry 4, as is Key::a. The assert
// below checks only the count, so two swapped names would still compile.
constexpr std::string_view kKeyNames[] = {
    "left",  "right", "up",     "down",      "a",   "b",     "c",       "d",   "e",   "f",
    "g",     "h",     "i",      "j",         "k",   "l",     "m",       "n",   "o",   "p",
    "q",     "r",     "s",      "t",         "u",   "v",     "w",       "x",   "y",   "z",
    "0",     "1",     "2",      "3",         "4",   "5",     "6",       "7",   "8",   "9",
    "space", "enter", "escape", "backspace", "tab", "shift", "control", "alt", "f1",  "f2",
    "f3",    "f4",    "f5",     "f6",        "f7",  "f8",    "f9",      "f10", "f11", "f12"};
static_assert(std::size(kKeyNames) == kKeyCount);

constexpr std::string_view kPadNames[] = {"a",  "b",    "x",    "y",     "lb", "rb",
                                          "lt", "rt",   "back", "start", "ls", "rs",
                                          "up", "down", "left", "right"};
static_assert(std::size(kPadNames) == kPadButtonCount);

}  // namespace

std::optional<Key> key_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}
// `k` must be a real key: Key::count would index one past the table.
std::string_view key_name(Key k) { return kKeyNames[static_cast<std::size_t>(k)]; }

std::optional<PadButton> pad_button_from_name(std::string_view name) {
  for (std::size_t i = 0; i < kPadButtonCount; ++i)
    if (kPadNames[i] == name) return static_cast<PadButton>(i);
  return std::nullopt;
}
std::string_view pad_button_name(PadButton b) { return kPadNames[static_cast<std::size_t>(b)]; }

void Input::handle(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::key_down:
      // Key::count is the default of an event that names no key, and its index lies outside the
      // bitsets.
      if (e.key == Key::count) break;
      // Only a change from up to down latches, so a repeated key_down for a held key is not a new
      // press.
      if (!raw_keys_[idx(e.key)]) latch_down_.set(idx(e.key));
      raw_keys_.set(idx(e.key));
      break;
    case T::key_up:
      if (e.key == Key::count) break;
      if (raw_keys_[idx(e.key)]) latch_up_.set(idx(e.key));
      raw_keys_.reset(idx(e.key));
      break;
    case T::pad_down:
      if (e.button == PadButton::count) break;
      if (!raw_pad_[idx(e.button)]) pad_latch_down_.set(idx(e.button));
      raw_pad_.set(idx(e.button));
      break;
    case T::pad_up:
      if (e.button == PadButton::count) break;
      if (raw_pad_[idx(e.button)]) pad_latch_up_.set(idx(e.button));
      raw_pad_.reset(idx(e.button));
      break;
    case T::pad_axis:
      axis_ = std::clamp(e.value, -1.0, 1.0);
      break;
    case T::pad_connect:
      pad_connected_ = true;
      break;
    case T::pad_disconnect:
      // A pad that goes away releases everything it held.
      pad_connected_ = false;
      // Must come before the reset, which erases which buttons were down.
      pad_latch_up_ |= raw_pad_;
      raw_pad_.reset();
      axis_ = 0;
      break;
    case T::mouse_down:
      mouse_x_ = e.x;
      mouse_y_ = e.y;
      if (!raw_mouse_) mouse_latch_down_ = true;
      raw_mouse_ = true;
      break;
    case T::mouse_up:
      mouse_x_ = e.x;
      mouse_y_ = e.y;
      raw_mouse_ = false;
      break;
    case T::mouse_move:
      mouse_x_ = e.x;
      mouse_y_ = e.y;
      break;
    // A move from an unlisted finger adds it, so a finger still down after focus_lost emptied the
    // list counts again once it moves.
    case T::touch_down:
    case T::touch_move: {
      auto it = std::find_if(fingers_.begin(), fingers_.end(),
                             [&](const Finger& f) { return f.id == e.finger; });
      if (it == fingers_.end())
        fingers_.push_back({e.finger, e.x, e.y});
      else
        *it = {e.finger, e.x, e.y};
      break;
    }
    case T::touch_up:
      std::erase_if(fingers_, [&](const Finger& f) { return f.id == e.finger; });
      break;
    case T::focus_lost:
      // A key held while the player switched away would stay held forever.
      latch_up_ |= raw_keys_;
      raw_keys_.reset();
      pad_latch_up_ |= raw_pad_;
      raw_pad_.reset();
      axis_ = 0;
      raw_mouse_ = false;
      fingers_.clear();
      focus_latch_ = true;
      break;
  }
}

void Input::begin_frame() {
  // A copy, so keys held by touch areas never enter raw_keys_ and let go once no finger is on the
  // area.
  std::bitset<kKeyCount> now = raw_keys_;
  auto press_areas = [&](double px, double py) {
    for (const auto& a : areas_)
      if (a && a->enabled && a->rect.contains(px, py)) now.set(idx(a->key));
  };
  for (const Finger& f : fingers_) press_areas(f.x, f.y);
  if (mouse_is_finger_ && raw_mouse_) press_areas(mouse_x_, mouse_y_);

  // A key tapped between two frames has raw 0 and held 0 but both latches set: it reads pressed
  // and released, not held. Both lines need the old held_, so it is replaced after them.
  pressed_ = (now & ~held_) | latch_down_;
  released_ = (~now & held_) | latch_up_;
  held_ = now;
  latch_down_.reset();
  latch_up_.reset();

  pad_pressed_ = (raw_pad_ & ~pad_held_) | pad_latch_down_;
  pad_released_ = (~raw_pad_ & pad_held_) | pad_latch_up_;
  pad_held_ = raw_pad_;
  pad_latch_down_.reset();
  pad_latch_up_.reset();

  focus_lost_ = std::exchange(focus_latch_, false);

  mouse_pressed_ = mouse_latch_down_;
  mouse_latch_down_ = false;
  mouse_down_ = raw_mouse_;
}

double Input::pad_axis_lx(double dead_zone) const {
  // The edge belongs to the dead zone and values beyond it are not rescaled: with 0.25, an axis of
  // 0.25 gives 0 and 0.5 gives 0.5.
  if (!pad_connected_ || std::fabs(axis_) <= dead_zone) return 0;
  return axis_;
}

void Input::set_vibration(double left, double right) {
  left = std::clamp(left, 0.0, 1.0);
  right = std::clamp(right, 0.0, 1.0);
  // Compared after clamping, so going from 1.0 to 1.5 is no change. The flag stays set until
  // vibration_changed() reads it.
  if (vibration_[0] != left || vibration_[1] != right) vibration_dirty_ = true;
  vibration_ = {left, right};
}

int Input::add_touch_area(TouchArea a) {
  areas_.push_back(a);
  return static_cast<int>(areas_.size()) - 1;
}
void Input::set_touch_area(int id, TouchArea a) {
  if (id >= 0 && static_cast<std::size_t>(id) < areas_.size())
    areas_[static_cast<std::size_t>(id)] = a;
}
void Input::remove_touch_area(int id) {
  // The slot is emptied, not erased, because ids are indexes and the later ones would shift.
  if (id >= 0 && static_cast<std::size_t>(id) < areas_.size())
    areas_[static_cast<std::size_t>(id)].reset();
}
// Ids start again at 0 afterwards, so ids from before must not be used any more.
void Input::clear_touch_areas() { areas_.clear(); }

}  // namespace rt
