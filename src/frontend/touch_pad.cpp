/*
 * Puts the on-screen buttons into a room and makes touches arrive as key presses. pad_creater
 * picks the layout from sys and creates the buttons; each one, through key_parent, finds its key
 * by its sprite and registers its rectangle with the input under that key. The rest of the game
 * can then read the ordinary keys. The buttons read their key back the same way to choose their
 * opacity, and withdraw their area when destroyed.
 */
#include "frontend/touch_pad.hpp"

#include "core/O_p.hpp"
#include "core/sys.hpp"
#include "frontend/menu.hpp"
#include "runtime/game.hpp"

namespace game {
namespace {

const rt::SpriteAsset s_pad_left{"s_pad_left"};
const rt::SpriteAsset s_pad_right{"s_pad_right"};
const rt::SpriteAsset s_pad_up{"s_pad_up"};
const rt::SpriteAsset s_pad_shot{"s_pad_shot"};
const rt::SpriteAsset s_pad_a{"s_pad_a"};
const rt::SpriteAsset s_pad_in{"s_pad_in"};
const rt::SpriteAsset spr_mo_pu{"spr_mo_pu"};

constexpr double kMarkerAbovePlayer = 25;
constexpr double kPadY = 156;
constexpr double kAutoFireX = 190, kSwitchX = 0, kSwitchY = 0, kPauseX = 420, kPauseY = 16;
constexpr double kPressedAlpha = 0.5;
constexpr double kDepth = -10000;  // over the game, the HUD and the text boxes

// The left edges of the four buttons that change sides. At -32 a button begins beyond the left
// edge of the screen, and its touch area does too.
struct PadLayout {
  double left, right, fire, jump;
};
// Layout 0 keeps the arrows on the left; layout 1 mirrors the pad.
constexpr PadLayout kLayouts[2] = {{-32, 68, 312, 412}, {312, 412, -32, 68}};

// The key each button holds, told by its sprite.
struct ButtonKey {
  // Holds the asset, not the sprite behind it, as the table is built at start-up; key_of_sprite
  // asks for the sprite when it compares.
  const rt::SpriteAsset* sprite;
  rt::Key key;
};
const ButtonKey kButtonKeys[] = {
    {&s_pad_left, rt::Key::left},  {&s_pad_right, rt::Key::right}, {&s_pad_up, rt::Key::z},
    {&s_pad_shot, rt::Key::x},     {&s_pad_a, rt::Key::a},         {&s_pad_in, rt::Key::space},
    {&spr_mo_pu, rt::Key::escape},
};

// A sprite that is not in the table gives Key::count, which key_down treats as having no key.
rt::Key key_of_sprite(const rt::Sprite* s) {
  for (const ButtonKey& b : kButtonKeys)
    if (b.sprite->get() == s) return b.key;
  return rt::Key::count;
}

}  // namespace

void pad_creater::on_create() {
  // The interaction marker belongs to the player's weapons and damage; it is
  // made here on every build so that it exists wherever the pad could.
  if (const O_p* p = room().first<O_p>())
    if (rt::KindRegistry::global().find("o_p_what"))
      room().create_named("o_p_what", p->x, p->y - kMarkerAbovePlayer);

  // There may be no sys in the room: the pad then takes layout 0 and goes without the auto-fire
  // button.
  const sys* s = find_sys(room());
  const PadLayout& at = kLayouts[s && s->mobile_key_set == 1 ? 1 : 0];
  if (!mobile_build(ctx())) return;
  room().create<o_pad_left>(at.left, kPadY);
  room().create<o_pad_right>(at.right, kPadY);
  room().create<o_pad_up>(at.jump, kPadY);
  // Tested once, as the pad is made; a change of wepp1 after that does not add the button here.
  if (s && s->wepp1 == 1) room().create<o_pad_in>(kAutoFireX, kPadY);
  room().create<o_pad_shot>(at.fire, kPadY);
  room().create<o_pad_a>(kSwitchX, kSwitchY);
  room().create<mo_pu>(kPauseX, kPauseY);
}

// A negative id stands for no area. Without the removal the rectangle would go on sending its key
// after the button is gone, and the context has to outlive the button for this call.
key_parent::~key_parent() {
  if (vk_id >= 0) ctx().input.remove_touch_area(vk_id);
}

void key_parent::on_create() {
  sprite = button_sprite();
  scale_x = scale_y = 1;
  left_b = right_b = jump_b = shot_b = in_b = a_b = 1;
  anim_speed = 0;
  depth = kDepth;
  // The sprite has to be set first, because both the key and the size of the touch area come from
  // it.
  key = key_of_sprite(sprite);
  const double w = sprite ? sprite->w : 0, h = sprite ? sprite->h : 0;
  // The rectangle is fixed now and would not follow a later change of x or y. A sprite of 64 by 64
  // at (312, 156) would cover up to (376, 220); without a sprite the area has no size.
  vk_id = ctx().input.add_touch_area({{x, y, x + w, y + h}, key});
  // The room copy stays out of sight: the pad draws in the 480 x 270 screen
  // space of Draw GUI, which is where its touch areas lie.
  visible = false;
}

// Asks for the key and not for the touch area, so another source of the same key dims the button
// as well.
bool key_parent::key_down() const {
  const rt::Input& in = ctx().input;
  return key != rt::Key::count && (in.key_held(key) || in.key_pressed(key));
}

void key_parent::on_step() { shown_alpha = update_opacity(); }

void key_parent::on_draw_gui(rt::Draw& d) {
  d.sprite(sprite, frame, x, y, scale_x, scale_y, 0, rt::kWhite, shown_alpha);
}

const rt::Sprite* o_pad_left::button_sprite() const { return s_pad_left; }
// The assignment keeps the value in the button's own field and returns it to on_step for drawing:
// 0.5 while the key is down, 1 otherwise.
double o_pad_left::update_opacity() { return left_b = key_down() ? kPressedAlpha : 1; }

const rt::Sprite* o_pad_right::button_sprite() const { return s_pad_right; }
double o_pad_right::update_opacity() { return right_b = key_down() ? kPressedAlpha : 1; }

const rt::Sprite* o_pad_up::button_sprite() const { return s_pad_up; }
double o_pad_up::update_opacity() { return jump_b = key_down() ? kPressedAlpha : 1; }

const rt::Sprite* o_pad_shot::button_sprite() const { return s_pad_shot; }
double o_pad_shot::update_opacity() { return shot_b = key_down() ? kPressedAlpha : 1; }

const rt::Sprite* o_pad_a::button_sprite() const { return s_pad_a; }

const rt::Sprite* o_pad_in::button_sprite() const { return s_pad_in; }
// Shows a setting instead of a press, so the sense is reversed: full opacity and frame 1 while
// auto-fire is on, half opacity and frame 0 while it is off or there is no sys.
double o_pad_in::update_opacity() {
  const sys* s = find_sys(room());
  const bool auto_fire = s && s->mobile_shot_set == 1;
  frame = auto_fire ? 1 : 0;
  return in_b = auto_fire ? 1 : kPressedAlpha;
}

const rt::Sprite* mo_pu::button_sprite() const { return spr_mo_pu; }

const rt::Register<pad_creater> reg_pad_creater{"pad_creater"};
const rt::Register<key_parent> reg_key_parent{"key_parent"};
const rt::Register<o_pad_left, key_parent> reg_o_pad_left{"o_pad_left"};
const rt::Register<o_pad_right, key_parent> reg_o_pad_right{"o_pad_right"};
const rt::Register<o_pad_up, key_parent> reg_o_pad_up{"o_pad_up"};
const rt::Register<o_pad_shot, key_parent> reg_o_pad_shot{"o_pad_shot"};
const rt::Register<o_pad_a, key_parent> reg_o_pad_a{"o_pad_a"};
const rt::Register<o_pad_in, key_parent> reg_o_pad_in{"o_pad_in"};
const rt::Register<mo_pu, key_parent> reg_mo_pu{"mo_pu"};

}  // namespace game
