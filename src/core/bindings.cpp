/*
 * Translates between stored number codes and the runtime's keys and buttons, decides which input
 * stands for each action, and reads those inputs. An action resolves first to the player's own
 * binding in sys, then to the default of the chosen layout. bound_key and bound_button hold that
 * order for single questions such as pausing, interacting or finding conflicts, while read_layout
 * applies it to a whole frame of movement and firing. read_player_inputs picks the layout and
 * applies the input lock last. A missing key or button travels as an empty optional and reads as
 * not pressed.
 */
#include "core/bindings.hpp"

#include "core/sys.hpp"
#include "runtime/context.hpp"
#include "runtime/services/input.hpp"

namespace game {

// Stored codes start at 1 and the enum at 0, so 3 becomes index 2, labelled "X" by button_label.
// Code 0 is below the range and means no button.
std::optional<rt::PadButton> pad_button_of(double code) {
  if (code < 1 || code > static_cast<double>(rt::kPadButtonCount)) return std::nullopt;
  return static_cast<rt::PadButton>(static_cast<int>(code) - 1);
}

// Agrees with the interact column of kLayouts: K for layouts 1 and 3, X for the others.
double interaction_key_code(double layout) {
  return layout == 1 || layout == 3 ? kKeyCodeK : kKeyCodeX;
}

namespace {

// Keys other than letters and digits, by their virtual-key numbers.
struct KeyCode {
  rt::Key key;
  int code;
  const char* label;
};
// Searched from both sides, by key and by code, and also for labels, so one new row here serves
// all three lookups.
constexpr KeyCode kOtherKeys[] = {
    {rt::Key::left, 37, "Left Arrow"}, {rt::Key::right, 39, "Right Arrow"},
    {rt::Key::up, 38, "Up Arrow"},     {rt::Key::down, 40, "Down Arrow"},
    {rt::Key::space, 32, "Space"},     {rt::Key::enter, 13, "Enter"},
    {rt::Key::escape, 27, "Escape"},   {rt::Key::backspace, 8, "Backspace"},
    {rt::Key::tab, 9, "Tab"},          {rt::Key::shift, 16, "Shift"},
    {rt::Key::control, 17, "Ctrl"},    {rt::Key::alt, 18, "Alt"},
};
// F1 to F12 have consecutive codes, 112 to 123.
constexpr int kF1Code = 112;

int key_index(rt::Key k) { return static_cast<int>(k); }

}  // namespace

std::optional<rt::Key> key_of_code(double code) {
  const int c = static_cast<int>(code);
  // A code with a fraction is no key and must not be rounded to a neighbour.
  if (c != code) return std::nullopt;
  // Letter and digit codes equal their ASCII values, and the enum has to keep each run contiguous:
  // 75 is 'K', ten past 'A', and gives the key ten past Key::a.
  if (c >= 'A' && c <= 'Z') return static_cast<rt::Key>(key_index(rt::Key::a) + c - 'A');
  if (c >= '0' && c <= '9') return static_cast<rt::Key>(key_index(rt::Key::num0) + c - '0');
  if (c >= kF1Code && c < kF1Code + 12)
    return static_cast<rt::Key>(key_index(rt::Key::f1) + c - kF1Code);
  for (const KeyCode& k : kOtherKeys)
    if (k.code == c) return k.key;
  return std::nullopt;
}

double code_of_key(rt::Key k) {
  const int i = key_index(k);
  if (k >= rt::Key::a && k <= rt::Key::z) return 'A' + i - key_index(rt::Key::a);
  if (k >= rt::Key::num0 && k <= rt::Key::num9) return '0' + i - key_index(rt::Key::num0);
  if (k >= rt::Key::f1 && k <= rt::Key::f12) return kF1Code + i - key_index(rt::Key::f1);
  for (const KeyCode& c : kOtherKeys)
    if (c.key == k) return c.code;
  // 0 marks a key without a code; key_of_code turns 0 back into no key.
  return 0;
}

std::string key_label(rt::Key k) {
  // The named keys have to be tried first: their codes would otherwise be printed as characters,
  // the left arrow's 37 as a percent sign.
  for (const KeyCode& c : kOtherKeys)
    if (c.key == k) return c.label;
  const int code = static_cast<int>(code_of_key(k));
  // Appended rather than "F" + ..., which trips a false overlap warning of the optimiser.
  if (code >= kF1Code) return std::string("F").append(std::to_string(code - kF1Code + 1));
  return code ? std::string(1, static_cast<char>(code)) : std::string("?");
}

std::string button_label(rt::PadButton b) {
  // Indexed by the button's enum value, so the labels must stay in the enum's order.
  static constexpr const char* kLabels[rt::kPadButtonCount] = {
      "A",      "B",     "X",  "Y",  "LB",       "RB",         "LT",         "RT",
      "Select", "Start", "LS", "RS", "D-pad Up", "D-pad Down", "D-pad Left", "D-pad Right"};
  const auto i = static_cast<std::size_t>(b);
  return i < rt::kPadButtonCount ? kLabels[i] : "?";
}

PadButtons gamepad_buttons(double layout) {
  // The pairing differs from the keyboard's: layouts 1 and 2 share buttons here, while layouts 1
  // and 3 share keys.
  if (layout == 1 || layout == 2)
    return {pad_code(rt::PadButton::face3), pad_code(rt::PadButton::face4)};
  return {pad_code(rt::PadButton::trigger_r), pad_code(rt::PadButton::shoulder_r)};
}

}  // namespace game

namespace game {
namespace {

using rt::Key;
using rt::PadButton;

struct LayoutKeys {
  // The rows of kLayouts fill these by position, and right comes before left.
  Key right, left, up, down, jump, fire, change, interact;
  bool stick;  // layouts 0 and 1 move with the stick, 2 and 3 with the d-pad
};

// Layouts 2 and 3 repeat the keys of 0 and 1 and differ only in the stick flag. Fire and interact
// are the same key in every row.
constexpr LayoutKeys kLayouts[4] = {
    {Key::right, Key::left, Key::up, Key::down, Key::z, Key::x, Key::a, Key::x, true},
    {Key::d, Key::a, Key::w, Key::s, Key::l, Key::k, Key::o, Key::k, true},
    {Key::right, Key::left, Key::up, Key::down, Key::z, Key::x, Key::a, Key::x, false},
    {Key::d, Key::a, Key::w, Key::s, Key::l, Key::k, Key::o, Key::k, false},
};

const LayoutKeys& layout_keys(int layout) {
  // A layout number outside 0 to 3 falls back to layout 0, so the table is never read out of
  // bounds.
  return kLayouts[layout >= 0 && layout < 4 ? layout : 0];
}

bool pad_held(const rt::Input& in, std::optional<PadButton> b) {
  // An empty button or a disconnected pad counts as not held, so callers can pass a lookup's
  // result straight in.
  return b && in.pad_connected() && in.pad_held(*b);
}
bool pad_pressed(const rt::Input& in, std::optional<PadButton> b) {
  return b && in.pad_connected() && in.pad_pressed(*b);
}

struct ActionNames {
  const char* key;
  const char* label;
};
// Indexed by the Action value, so a new action needs its row at the matching place.
constexpr ActionNames kActionNames[kActionCount] = {
    {"left", "Left"},
    {"right", "Right"},
    {"up", "Up"},
    {"down", "Down"},
    {"jump", "Jump"},
    {"fire", "Fire"},
    {"switch", "Switch weapon"},
    {"interact", "Interact"},
    {"pause", "Pause"},
    {"auto_fire", "Auto-fire"},
};

// Fire and interact share an input by default, so a match between these two is not a conflict,
// whichever is being bound.
bool shared_pair(Action a, Action b) {
  return (a == Action::fire && b == Action::interact) ||
         (a == Action::interact && b == Action::fire);
}

}  // namespace

std::string_view action_key(Action a) { return kActionNames[static_cast<std::size_t>(a)].key; }
std::string_view action_label(Action a) { return kActionNames[static_cast<std::size_t>(a)].label; }

bool Bindings::any_key() const {
  for (const auto& k : keys)
    if (k) return true;
  return false;
}
bool Bindings::any_button() const {
  for (const auto& b : pad)
    if (b) return true;
  return false;
}

std::optional<rt::Key> layout_key(int layout, Action a, bool phone) {
  const LayoutKeys& k = layout_keys(layout);
  switch (a) {
    case Action::left:
      return k.left;
    case Action::right:
      return k.right;
    case Action::up:
      return k.up;
    case Action::down:
      return k.down;
    case Action::jump:
      return k.jump;
    case Action::fire:
      return k.fire;
    case Action::switch_weapon:
      return k.change;
    case Action::interact:
      return k.interact;
    case Action::pause:
      return Key::escape;
    case Action::auto_fire:
      // Only phones have a default auto-fire key; elsewhere the action stays without one until the
      // player binds it.
      return phone ? std::optional<Key>(Key::space) : std::nullopt;
    case Action::count:
      break;
  }
  return std::nullopt;
}

std::optional<rt::PadButton> layout_button(const sys& s, Action a) {
  const bool stick = layout_keys(static_cast<int>(s.key_set_fr)).stick;
  switch (a) {
    case Action::left:
      // On the stick layouts left and right have no button, since the stick steers; up and down
      // keep the d-pad in every layout.
      return stick ? std::nullopt : std::optional(PadButton::dpad_left);
    case Action::right:
      return stick ? std::nullopt : std::optional(PadButton::dpad_right);
    case Action::up:
      return PadButton::dpad_up;
    case Action::down:
      return PadButton::dpad_down;
    case Action::jump:
      return PadButton::face1;
    case Action::fire:
    case Action::interact:
      return pad_button_of(s.shot_gpad);
    case Action::switch_weapon:
      return pad_button_of(s.cha_gpad);
    case Action::pause:
      return PadButton::start;
    case Action::auto_fire:
    case Action::count:
      break;
  }
  return std::nullopt;
}

// The interaction input is the fire input unless the player parts them, so an
// unbound interaction follows a bound fire.
std::optional<rt::Key> bound_key(const sys& s, Action a, bool phone) {
  if (auto k = s.bindings.key(a)) return k;
  // The fallback for interact is the code in key_set_in, not the layout's own column. With fire
  // bound to J and interact unbound the result is J; with neither bound and key_set_in at 88 it is
  // X. A code that names no key gives none.
  if (a == Action::interact)
    return s.bindings.key(Action::fire) ? s.bindings.key(Action::fire) : key_of_code(s.key_set_in);
  return layout_key(static_cast<int>(s.key_set_fr), a, phone);
}

std::optional<rt::PadButton> bound_button(const sys& s, Action a) {
  if (auto b = s.bindings.button(a)) return b;
  // With fire unbound too, layout_button returns shot_gpad's button for both actions, so they
  // still agree.
  if (a == Action::interact && s.bindings.button(Action::fire))
    return s.bindings.button(Action::fire);
  return layout_button(s, a);
}

std::optional<Action> key_conflict(const sys& s, Action a, rt::Key k) {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const auto other = static_cast<Action>(i);
    if (other == a || shared_pair(a, other)) continue;
    // Compares with the input in effect, defaults included, so an action the player never bound
    // can still conflict: with nothing bound in layout 0, giving Z to pause reports jump. An
    // action without a key never matches.
    if (bound_key(s, other) == k) return other;
  }
  return std::nullopt;
}

std::optional<Action> button_conflict(const sys& s, Action a, rt::PadButton b) {
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const auto other = static_cast<Action>(i);
    if (other == a || shared_pair(a, other)) continue;
    if (bound_button(s, other) == b) return other;
  }
  return std::nullopt;
}

PlayerInputs read_layout(const rt::Context& ctx, const sys& s, int layout, double dead_zone) {
  const rt::Input& in = ctx.input;
  const LayoutKeys& k = layout_keys(layout);
  const Bindings& b = s.bindings;
  const bool pad = in.pad_connected();
  // The default comes from the layout passed in, not from key_set_fr, because read_player_inputs
  // may ask for either setting's layout.
  auto key_of = [&](Action a, Key own) { return b.key(a).value_or(own); };
  // A bound direction replaces the d-pad's; on the stick layouts the stick still steers.
  auto dpad = [&](Action a, PadButton own) -> std::optional<PadButton> {
    if (auto bound = b.button(a)) return bound;
    return k.stick ? std::nullopt : std::optional(own);
  };
  // Stays 0 on the d-pad layouts, so both stick tests below fail and only buttons steer.
  const double stick = k.stick ? in.pad_axis_lx(dead_zone) : 0;
  const bool pad_right =
      pad && (stick > 0 || pad_held(in, dpad(Action::right, PadButton::dpad_right)));
  const bool pad_left =
      pad && (stick < 0 || pad_held(in, dpad(Action::left, PadButton::dpad_left)));
  auto button_or = [&](Action a, double own) {
    return b.button(a) ? b.button(a) : pad_button_of(own);
  };
  PlayerInputs p;
  // Right is 1 and left is -1, so with both held the two add up to 0.
  p.key_right = in.key_held(key_of(Action::right, k.right)) || pad_right ? 1 : 0;
  p.key_left = in.key_held(key_of(Action::left, k.left)) || pad_left ? -1 : 0;
  // Jumping and switching react to the press alone, once per push, while firing below is read as
  // held and stays on for as long as the button is down.
  p.key_jump = in.key_pressed(key_of(Action::jump, k.jump)) ||
               pad_pressed(in, b.button(Action::jump).value_or(PadButton::face1));
  p.key_shot = in.key_held(key_of(Action::fire, k.fire)) ||
               pad_held(in, button_or(Action::fire, s.shot_gpad));
  p.key_cha = in.key_pressed(key_of(Action::switch_weapon, k.change)) ||
              pad_pressed(in, button_or(Action::switch_weapon, s.cha_gpad));
  return p;
}

PlayerInputs read_player_inputs(const rt::Context& ctx, const sys& s, double dead_zone) {
  PlayerInputs p;
  bool applied = false;
  // key_set is read first, but a key_set_fr of 2 or 3 replaces its result: 1 and 3 end in layout
  // 3, whereas 0 and 1 end in layout 0.
  if (s.key_set == 0 || s.key_set == 1) {
    p = read_layout(ctx, s, static_cast<int>(s.key_set), dead_zone);
    applied = true;
  }
  if (s.key_set_fr == 2 || s.key_set_fr == 3) {
    p = read_layout(ctx, s, static_cast<int>(s.key_set_fr), dead_zone);
    applied = true;
  }
  // Reached when key_set names no layout, as when it holds the lock value; key_set_fr then decides
  // alone.
  if (!applied && s.key_set_fr >= 0 && s.key_set_fr <= 3)
    p = read_layout(ctx, s, static_cast<int>(s.key_set_fr), dead_zone);
  // Has to come last, since the reads above may have filled p even while the input is locked.
  if (s.key_set == kInputLock) p = PlayerInputs{};
  return p;
}

bool interaction_pressed(const rt::Context& ctx, const sys& s) {
  auto key = bound_key(s, Action::interact);
  return (key && ctx.input.key_pressed(*key)) ||
         pad_pressed(ctx.input, bound_button(s, Action::interact));
}

bool interaction_held(const rt::Context& ctx, const sys& s) {
  auto key = bound_key(s, Action::interact);
  return (key && ctx.input.key_held(*key)) ||
         pad_pressed(ctx.input, bound_button(s, Action::interact));
}

bool pause_pressed(const rt::Context& ctx, const sys& s) {
  const rt::Input& in = ctx.input;
  // Only one device can pause at a time: with pad_gg at 1 the pause key is ignored, otherwise the
  // pad's button is.
  if (s.pad_gg == 1) return pad_pressed(in, bound_button(s, Action::pause));
  const auto key = bound_key(s, Action::pause);
  return key && in.key_pressed(*key);
}

bool auto_fire_pressed(const rt::Context& ctx, const sys& s) {
  const bool phone = ctx.os == rt::Os::ios || ctx.os == rt::Os::android;
  const auto key = bound_key(s, Action::auto_fire, phone);
  // The layouts give auto-fire no pad button, so the pad counts only once the player has bound
  // one.
  return (key && ctx.input.key_pressed(*key)) ||
         pad_pressed(ctx.input, bound_button(s, Action::auto_fire));
}

bool jump_released(const rt::Context& ctx, const sys& s) {
  const rt::Input& in = ctx.input;
  // Unbound, both layouts' jump keys count, whichever layout is chosen; a key
  // the player gave another action no longer does.
  auto cuts = [&](rt::Key k) {
    if (!in.key_released(k)) return false;
    // Only the player's own bindings are searched. With fire bound to L, releasing L no longer
    // counts as releasing the jump, while Z still does.
    for (const auto& other : s.bindings.keys)
      if (other == k) return false;
    return true;
  };
  const auto key = s.bindings.key(Action::jump);
  const bool released = key ? in.key_released(*key) : cuts(rt::Key::z) || cuts(rt::Key::l);
  const auto button = bound_button(s, Action::jump);
  return released || (button && in.pad_connected() && in.pad_released(*button));
}

void vibrate(rt::Context& ctx, const sys& s, double strength) {
  // Both motors get the same strength, and only while vv_set is 0.
  if (s.vv_set == 0) ctx.input.set_vibration(strength, strength);
}

// Does not look at vv_set, so a vibration already running can be stopped after the setting has
// changed.
void stop_vibration(rt::Context& ctx) { ctx.input.set_vibration(0, 0); }

}  // namespace game
