#pragma once
// The control layouts: which keys and pad buttons are the player's inputs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/services/input.hpp"

namespace game {

// Pad buttons are kept in the save file ("shot", "cha") as these codes; 0 is none.
inline double pad_code(rt::PadButton b) { return static_cast<double>(b) + 1; }
std::optional<rt::PadButton> pad_button_of(double code);

// Keyboard codes of the interaction key: X (88) for layouts 0 and 2, K (75) for 1 and 3.
inline constexpr double kKeyCodeX = 88;
inline constexpr double kKeyCodeK = 75;
double interaction_key_code(double layout);
// The key of a keyboard code the game stores: letters by their capital's code,
// digits by theirs, the other keys by their usual virtual-key numbers (Left
// 37, Space 32, Escape 27, F1 112 ...).
std::optional<rt::Key> key_of_code(double code);
double code_of_key(rt::Key k);

struct PadButtons {
  double shot = 0, cha = 0;
};
// Right trigger and right shoulder for layouts 0 and 3; face buttons 3 and 4
// (left, top) for layouts 1 and 2.
PadButtons gamepad_buttons(double layout);

}  // namespace game

namespace rt {
struct Context;
}

namespace game {

struct sys;

// --- The player's own bindings over the chosen layout. ---

enum class Action : std::uint8_t {
  left,
  right,
  up,
  down,
  jump,
  fire,
  switch_weapon,
  interact,
  pause,
  auto_fire,
  count
};
inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::count);

// The name in settings.ini and the words the settings page shows.
std::string_view action_key(Action a);
std::string_view action_label(Action a);

// A bound key or pad button replaces the layout's for that action; none bound,
// the layout's own holds. Kept in settings.ini ([keys], [pad]), so a reset of
// progress leaves them.
struct Bindings {
  std::array<std::optional<rt::Key>, kActionCount> keys{};
  std::array<std::optional<rt::PadButton>, kActionCount> pad{};

  std::optional<rt::Key>& key(Action a) { return keys[static_cast<std::size_t>(a)]; }
  std::optional<rt::Key> key(Action a) const { return keys[static_cast<std::size_t>(a)]; }
  std::optional<rt::PadButton>& button(Action a) { return pad[static_cast<std::size_t>(a)]; }
  std::optional<rt::PadButton> button(Action a) const { return pad[static_cast<std::size_t>(a)]; }
  bool any_key() const;
  bool any_button() const;
};

// The layout's own key and pad button of an action; none where the layout
// has none (the stick layouts' left and right, auto-fire off the phone).
// Fire and switch take the pad buttons the layout gave sys.
std::optional<rt::Key> layout_key(int layout, Action a, bool phone);
std::optional<rt::PadButton> layout_button(const sys& s, Action a);
// What is in effect: the binding, else the layout's.
std::optional<rt::Key> bound_key(const sys& s, Action a, bool phone = false);
std::optional<rt::PadButton> bound_button(const sys& s, Action a);

// The action, other than `a`, that already holds `k` (or `b`) in play, if
// any. Fire and interaction share theirs in every layout, so they may.
std::optional<Action> key_conflict(const sys& s, Action a, rt::Key k);
std::optional<Action> button_conflict(const sys& s, Action a, rt::PadButton b);

// The key as a prompt names it: "X", "Left Arrow", "Space"; a pad button "[A]"-style names.
std::string key_label(rt::Key k);
std::string button_label(rt::PadButton b);

// The active layout that means "input locked": scenes, notices, boss defeats
// and fades set key_set to it and give the chosen layout back afterwards.
inline constexpr double kInputLock = 4;

// The player's five inputs of one frame.
struct PlayerInputs {
  int key_right = 0;      // 1 or 0
  int key_left = 0;       // -1 or 0
  bool key_jump = false;  // pressed this frame
  bool key_shot = false;  // held
  bool key_cha = false;   // pressed this frame
};

// Reads the inputs through the layouts in effect, later steps overwriting
// earlier ones, then the input lock. `dead_zone` is the stick's.
PlayerInputs read_player_inputs(const rt::Context& ctx, const sys& s, double dead_zone);
// One layout's reading.
PlayerInputs read_layout(const rt::Context& ctx, const sys& s, int layout, double dead_zone);

// The interaction input (also the fire input): doors take it pressed this frame,
// pickups and terminals held; the pad's fire button counts when pressed.
bool interaction_pressed(const rt::Context& ctx, const sys& s);
bool interaction_held(const rt::Context& ctx, const sys& s);

// The pause input of play (the pause menu keeps its own keys).
bool pause_pressed(const rt::Context& ctx, const sys& s);
// The auto-fire toggle: Space on the phone's touch pad, or a bound key or button.
bool auto_fire_pressed(const rt::Context& ctx, const sys& s);
// Letting go of the jump input, read in every layout and under the input lock.
bool jump_released(const rt::Context& ctx, const sys& s);

// Both motors at one strength, only while vibration is on; stopping always works.
void vibrate(rt::Context& ctx, const sys& s, double strength);
void stop_vibration(rt::Context& ctx);

}  // namespace game
