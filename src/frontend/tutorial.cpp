/*
 * Draws the tutorial's control pictures, unrolling each by one pixel row per draw while the player
 * is in its trigger area and rolling it back up at the same rate. The base type does the rolling
 * and drawing; the derived types supply the area, animation speed, picture and caption. The
 * picture is chosen again on each draw from the pad state and key_set_fr, so a change of device or
 * layout shows without reopening it. Once fully open, it can gain a caption with the player's own
 * bindings.
 */
#include "frontend/tutorial.hpp"

#include <algorithm>

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/drawing.hpp"
#include "core/sys.hpp"
#include "frontend/menu.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"

namespace game {
namespace {

// The _a pictures serve keyboard layout 0, _b the other layouts and _pad a gamepad. Two prompts
// have a second pad picture, chosen by layout: _cd for moving, pad_b for items and doors.
const rt::SpriteAsset spr_tuto_move_a{"spr_tuto_move_a"};
const rt::SpriteAsset spr_tuto_move_b{"spr_tuto_move_b"};
const rt::SpriteAsset spr_tuto_move_pad{"spr_tuto_move_pad"};
const rt::SpriteAsset spr_tuto_move_cd{"spr_tuto_move_cd"};
const rt::SpriteAsset spr_tuto_jump_a{"spr_tuto_jump_a"};
const rt::SpriteAsset spr_tuto_jump_b{"spr_tuto_jump_b"};
const rt::SpriteAsset spr_tuto_jump_pad{"spr_tuto_jump_pad"};
const rt::SpriteAsset spr_tuto_2jump_a{"spr_tuto_2jump_a"};
const rt::SpriteAsset spr_tuto_2jump_b{"spr_tuto_2jump_b"};
const rt::SpriteAsset spr_tuto_2jump_pad{"spr_tuto_2jump_pad"};
const rt::SpriteAsset spr_tuto_lo_jump_a{"spr_tuto_lo_jump_a"};
const rt::SpriteAsset spr_tuto_lo_jump_b{"spr_tuto_lo_jump_b"};
const rt::SpriteAsset spr_tuto_lo_jump_pad{"spr_tuto_lo_jump_pad"};
const rt::SpriteAsset spr_tuto_item_door_a{"spr_tuto_item_door_a"};
const rt::SpriteAsset spr_tuto_item_door_b{"spr_tuto_item_door_b"};
const rt::SpriteAsset spr_tuto_item_door_pad_a{"spr_tuto_item_door_pad_a"};
const rt::SpriteAsset spr_tuto_item_door_pad_b{"spr_tuto_item_door_pad_b"};

// Both the limit of aa and the point where the caption may appear. A picture taller than this
// would be cut off at row 48.
constexpr double kFullRows = 48;
constexpr double kCaptionGap = 2;
constexpr rt::Color kCaptionColour = rt::rgb(0xff, 0xe0, 0x66);
constexpr rt::Color kCaptionOutline = rt::rgb(0x14, 0x0f, 0x1c);

// Read from the pad itself, not from sys's copy (which sys refreshes in its own
// Draw), so that a pad plugged in switches the picture in that very frame.
bool gamepad(const rt::Entity& e) { return e.ctx().input.pad_connected(); }
bool layout0(const sys& s) { return s.key_set_fr == 0; }
// Keyboard pictures: one for layout 0, one for the others.
const rt::Sprite* keyboard(const sys& s, const rt::Sprite* a, const rt::Sprite* b) {
  return layout0(s) ? a : b;
}

}  // namespace

void tuto_prompt::on_create() {
  aa = 0;
  anim_speed = roll_speed();
  if (mobile_build(ctx())) destroy();
}

void tuto_prompt::on_draw(rt::Draw& d) {
  const sys* s = find_sys(room());
  // Without sys the picture chosen last stays, and no caption is drawn.
  if (s) sprite = picture(*s);
  if (sprite) {
    const int rows = static_cast<int>(aa);
    if (rows > 0) d.sprite_part(sprite, frame, 0, 0, sprite->w, rows, x, y);
  }
  // The caption needs all 48 rows, so it goes as soon as closing has taken aa to 47.
  const std::string line = s && aa >= kFullRows ? caption(*s) : std::string();
  if (sprite && !line.empty()) {
    d.set_font(fnt);
    d.set_halign(rt::HAlign::left);
    draw_text_outline(d, x, y + sprite->h + kCaptionGap, line, kCaptionColour, kCaptionOutline);
  }
  // Runs after the drawing, so a change shows in the next draw. The count turns round where it
  // stands: leaving at 20 rows gives 19, then 18, without a jump.
  const bool inside = room().collision_rect<O_p>(trigger()) != nullptr;
  aa = inside ? std::min(aa + 1, kFullRows) : std::max(aa - 1, 0.0);
}

// Returns an empty line unless at least one of the actions is rebound on the device in use, which
// is the pad whenever one is connected. One rebound action is enough to list them all: with left
// moved to Q and right still on D, labels of those names give "Your keys: [Q] [D] move".
std::string tuto_prompt::bound_caption(const sys& s, std::initializer_list<Action> actions,
                                       const char* what) const {
  const bool pad = gamepad(*this);
  bool bound = false;
  for (Action a : actions)
    bound = bound || (pad ? s.bindings.button(a).has_value() : s.bindings.key(a).has_value());
  if (!bound) return {};
  std::string line;
  for (Action a : actions) {
    std::string name;
    if (pad) {
      const auto b = bound_button(s, a);
      name = b ? button_label(*b) : "Stick";
    } else {
      const auto k = bound_key(s, a);
      name = k ? key_label(*k) : "?";
    }
    line.append("[").append(name).append("] ");
  }
  return "Your keys: " + line.append(what);
}

std::string tuto_move::caption(const sys& s) const {
  return bound_caption(s, {Action::left, Action::right}, "move");
}
std::string tuto_jump::caption(const sys& s) const {
  return bound_caption(s, {Action::jump}, "jump");
}
std::string tuto_2jump::caption(const sys& s) const {
  return bound_caption(s, {Action::jump}, "again in the air");
}
std::string tuto_lojump::caption(const sys& s) const {
  return bound_caption(s, {Action::jump}, "let go early: low jump");
}
std::string tuto_item_door::caption(const sys& s) const {
  return bound_caption(s, {Action::interact}, "take items, open doors");
}

double tuto_move::roll_speed() const { return 0.05; }
// Left, top, right and bottom edges, so this area is 97 pixels wide and 79 high.
rt::Rect tuto_move::trigger() const { return {77, 112, 174, 191}; }
const rt::Sprite* tuto_move::picture(const sys& s) const {
  if (!gamepad(*this)) return keyboard(s, spr_tuto_move_a, spr_tuto_move_b);
  // Layouts 2 and 3 move with the d-pad, 0 and 1 with the stick.
  return s.key_set_fr <= 1 ? spr_tuto_move_pad.get() : spr_tuto_move_cd.get();
}

double tuto_jump::roll_speed() const { return 0.05; }
rt::Rect tuto_jump::trigger() const { return {178, 112, 258, 191}; }
const rt::Sprite* tuto_jump::picture(const sys& s) const {
  return gamepad(*this) ? spr_tuto_jump_pad.get() : keyboard(s, spr_tuto_jump_a, spr_tuto_jump_b);
}

double tuto_2jump::roll_speed() const { return 0.1; }
rt::Rect tuto_2jump::trigger() const { return {288, 80, 399, 191}; }
const rt::Sprite* tuto_2jump::picture(const sys& s) const {
  return gamepad(*this) ? spr_tuto_2jump_pad.get()
                        : keyboard(s, spr_tuto_2jump_a, spr_tuto_2jump_b);
}

double tuto_lojump::roll_speed() const { return 0.1; }
rt::Rect tuto_lojump::trigger() const { return {448, 129, 560, 240}; }
const rt::Sprite* tuto_lojump::picture(const sys& s) const {
  return gamepad(*this) ? spr_tuto_lo_jump_pad.get()
                        : keyboard(s, spr_tuto_lo_jump_a, spr_tuto_lo_jump_b);
}

double tuto_item_door::roll_speed() const { return 0.04; }
// Shares x 528 to 560 and y 129 to 148 with the area of tuto_lojump. Both pictures can be open
// there at once, as each prompt counts its own aa.
rt::Rect tuto_item_door::trigger() const { return {528, 80, 700, 148}; }
const rt::Sprite* tuto_item_door::picture(const sys& s) const {
  if (!gamepad(*this)) return keyboard(s, spr_tuto_item_door_a, spr_tuto_item_door_b);
  // The pad's fire button: the right trigger in layouts 0 and 3, face 3 in 1 and 2.
  const bool trigger_fire = s.key_set_fr == 0 || s.key_set_fr == 3;
  return trigger_fire ? spr_tuto_item_door_pad_a.get() : spr_tuto_item_door_pad_b.get();
}

// Objects at namespace scope in one source file are initialised from top to bottom, so the base
// kind is registered before the kinds that name it.
const rt::Register<tuto_prompt> reg_tuto_prompt{"tuto_prompt"};
const rt::Register<tuto_move, tuto_prompt> reg_tuto_move{"tuto_move"};
const rt::Register<tuto_jump, tuto_prompt> reg_tuto_jump{"tuto_jump"};
const rt::Register<tuto_2jump, tuto_prompt> reg_tuto_2jump{"tuto_2jump"};
const rt::Register<tuto_lojump, tuto_prompt> reg_tuto_lojump{"tuto_lojump"};
const rt::Register<tuto_item_door, tuto_prompt> reg_tuto_item_door{"tuto_item_door"};

}  // namespace game
