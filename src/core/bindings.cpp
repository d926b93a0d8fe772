/*
 * Turns one frame of keyboard and pad state into PlayerInputs, steered by the layout numbers and
 * button codes kept in sys. read_player_inputs chooses which layouts to read, read_layout samples
 * one row of the key table, and the input lock is applied last so that it beats both. Codes stored
 * as numbers pass through converters that yield nothing for an unknown code, which then never
 * triggers.
 */
#include "core/bindings.hpp"

#include "core/sys.hpp"
#include "runtime/context.hpp"
#include "runtime/services/input.hpp"

namespace game {

// Codes run one above the enumerator, so code 1 becomes value 0 and 0 stays free for no button. A
// fraction is cut off: 1.5 reads as 1.
std::optional<rt::PadButton> pad_button_of(double code) {
  if (code < 1 || code > static_cast<double>(rt::kPadButtonCount)) return std::nullopt;
  return static_cast<rt::PadButton>(static_cast<int>(code) - 1);
}

double interaction_key_code(double layout) {
  return layout == 1 || layout == 3 ? kKeyCodeK : kKeyCodeX;
}

// Codes with a fraction are refused. Code 88 is 'X', 23 past 'A', so it gives the key 23 after
// Key::a; this relies on letters and digits being consecutive in rt::Key.
std::optional<rt::Key> key_of_code(double code) {
  const int c = static_cast<int>(code);
  if (c != code) return std::nullopt;
  if (c >= 'A' && c <= 'Z') return static_cast<rt::Key>(static_cast<int>(rt::Key::a) + c - 'A');
  if (c >= '0' && c <= '9') return static_cast<rt::Key>(static_cast<int>(rt::Key::num0) + c - '0');
  return std::nullopt;
}

PadButtons gamepad_buttons(double layout) {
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
  Key right, left, jump, fire, change;
  bool stick;  // layouts 0 and 1 move with the stick, 2 and 3 with the d-pad
};

// The row number is the layout number, so the order must stay. Rows 2 and 3 repeat the keys of 0
// and 1 and differ in the stick flag.
constexpr LayoutKeys kLayouts[4] = {
    {Key::right, Key::left, Key::z, Key::x, Key::a, true},
    {Key::d, Key::a, Key::l, Key::k, Key::o, true},
    {Key::right, Key::left, Key::z, Key::x, Key::a, false},
    {Key::d, Key::a, Key::l, Key::k, Key::o, false},
};

bool pad_held(const rt::Input& in, double code) {
  auto b = pad_button_of(code);
  return b && in.pad_connected() && in.pad_held(*b);
}
bool pad_pressed(const rt::Input& in, double code) {
  auto b = pad_button_of(code);
  return b && in.pad_connected() && in.pad_pressed(*b);
}

}  // namespace

// `layout` indexes the table unchecked and must be 0 to 3.
PlayerInputs read_layout(const rt::Context& ctx, const sys& s, int layout, double dead_zone) {
  const rt::Input& in = ctx.input;
  const LayoutKeys& k = kLayouts[layout];
  const bool pad = in.pad_connected();
  const double stick = k.stick ? in.pad_axis_lx(dead_zone) : 0;
  const bool pad_right = pad && (k.stick ? stick > 0 : in.pad_held(PadButton::dpad_right));
  const bool pad_left = pad && (k.stick ? stick < 0 : in.pad_held(PadButton::dpad_left));
  PlayerInputs p;
  p.key_right = in.key_held(k.right) || pad_right ? 1 : 0;
  p.key_left = in.key_held(k.left) || pad_left ? -1 : 0;
  p.key_jump = in.key_pressed(k.jump) || (pad && in.pad_pressed(PadButton::face1));
  p.key_shot = in.key_held(k.fire) || pad_held(in, s.shot_gpad);
  p.key_cha = in.key_pressed(k.change) || pad_pressed(in, s.cha_gpad);
  return p;
}

// With key_set 0 and key_set_fr 2 both layouts are read and 2 wins outright, since the second
// reading replaces the first.
PlayerInputs read_player_inputs(const rt::Context& ctx, const sys& s, double dead_zone) {
  PlayerInputs p;
  bool applied = false;
  if (s.key_set == 0 || s.key_set == 1) {
    p = read_layout(ctx, s, static_cast<int>(s.key_set), dead_zone);
    applied = true;
  }
  if (s.key_set_fr == 2 || s.key_set_fr == 3) {
    p = read_layout(ctx, s, static_cast<int>(s.key_set_fr), dead_zone);
    applied = true;
  }
  if (!applied && s.key_set_fr >= 0 && s.key_set_fr <= 3)
    p = read_layout(ctx, s, static_cast<int>(s.key_set_fr), dead_zone);
  if (s.key_set == kInputLock) p = PlayerInputs{};
  return p;
}

bool interaction_pressed(const rt::Context& ctx, const sys& s) {
  auto key = key_of_code(s.key_set_in);
  return (key && ctx.input.key_pressed(*key)) || pad_pressed(ctx.input, s.shot_gpad);
}

bool interaction_held(const rt::Context& ctx, const sys& s) {
  auto key = key_of_code(s.key_set_in);
  return (key && ctx.input.key_held(*key)) || pad_pressed(ctx.input, s.shot_gpad);
}

// vv_set 0 means on; another value leaves motors that already run as they are.
void vibrate(rt::Context& ctx, const sys& s, double strength) {
  if (s.vv_set == 0) ctx.input.set_vibration(strength, strength);
}

void stop_vibration(rt::Context& ctx) { ctx.input.set_vibration(0, 0); }

}  // namespace game
