#include "frontend/menu.hpp"

#include <algorithm>
#include <iterator>

#include "core/bindings.hpp"
#include "runtime/context.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/input.hpp"

namespace game {

const rt::SoundAsset sfx_select{"sfx_select"};

namespace {

const rt::SpriteAsset spr_arrow{"spr_arrow"};

// It stands still: the credits page must not move at all.
constexpr double kArrowAnim = 0;

// The keys and buttons some menu already moves, changes, takes or backs out
// with: a binding of one of them leaves that meaning alone rather than doing
// two things at once.
constexpr rt::Key kMenuKeys[] = {rt::Key::up,     rt::Key::down,  rt::Key::w,     rt::Key::s,
                                 rt::Key::left,   rt::Key::right, rt::Key::a,     rt::Key::d,
                                 rt::Key::x,      rt::Key::k,     rt::Key::enter, rt::Key::space,
                                 rt::Key::escape, rt::Key::tab};
constexpr rt::PadButton kMenuButtons[] = {rt::PadButton::dpad_up,   rt::PadButton::dpad_down,
                                          rt::PadButton::dpad_left, rt::PadButton::dpad_right,
                                          rt::PadButton::face1,     rt::PadButton::face2,
                                          rt::PadButton::select};

// The player's own Up or Down moves the menus as well as their fixed keys, which
// always stay, so no binding can lock anyone out of the menus.
bool bound_move_pressed(const rt::Context& ctx, Action a) {
  const sys* s = sys_of(ctx.room());
  if (!s) return false;
  const rt::Input& in = ctx.input;
  if (const std::optional<rt::Key> k = s->bindings.key(a);
      k && std::find(std::begin(kMenuKeys), std::end(kMenuKeys), *k) == std::end(kMenuKeys) &&
      k != menu_bound_confirm(ctx) && in.key_pressed(*k))
    return true;
  const std::optional<rt::PadButton> b = s->bindings.button(a);
  return b &&
         std::find(std::begin(kMenuButtons), std::end(kMenuButtons), *b) ==
             std::end(kMenuButtons) &&
         in.pad_pressed(*b);
}

}  // namespace

sys* sys_of(rt::Room& room) {
  if (sys* s = find_sys(room)) return s;
  for (rt::Entity* e : room.entities())
    if (e->alive() && e->is<sys>()) return static_cast<sys*>(e);
  return nullptr;
}

bool menu_up_pressed(const rt::Context& ctx) {
  const rt::Input& in = ctx.input;
  return in.key_pressed(rt::Key::up) || in.key_pressed(rt::Key::w) ||
         in.pad_pressed(rt::PadButton::dpad_up) || bound_move_pressed(ctx, Action::up);
}

bool menu_down_pressed(const rt::Context& ctx) {
  const rt::Input& in = ctx.input;
  return in.key_pressed(rt::Key::down) || in.key_pressed(rt::Key::s) ||
         in.pad_pressed(rt::PadButton::dpad_down) || bound_move_pressed(ctx, Action::down);
}

// Enter and Space confirm too: they are the keys a player tries first, and the
// title itself names Enter.
bool menu_confirm_pressed(const rt::Context& ctx) {
  const rt::Input& in = ctx.input;
  const std::optional<rt::Key> own = menu_bound_confirm(ctx);
  return in.key_pressed(rt::Key::x) || in.key_pressed(rt::Key::k) ||
         in.key_pressed(rt::Key::enter) || in.key_pressed(rt::Key::space) ||
         in.pad_pressed(rt::PadButton::face1) || (own && in.key_pressed(*own));
}

// The player's interaction key confirms as well, so the guide may name it;
// one the menus move or back out with stays theirs.
std::optional<rt::Key> menu_bound_confirm(const rt::Context& ctx) {
  const sys* s = sys_of(ctx.room());
  if (!s) return std::nullopt;
  std::optional<rt::Key> k = s->bindings.key(Action::interact);
  if (!k) k = s->bindings.key(Action::fire);
  if (!k) return std::nullopt;
  for (rt::Key menu : {rt::Key::up, rt::Key::down, rt::Key::w, rt::Key::s, rt::Key::escape})
    if (*k == menu) return std::nullopt;
  return k;
}

bool menu_back_pressed(const rt::Context& ctx) { return ctx.input.key_pressed(rt::Key::escape); }

// Adding count makes up for C++'s negative remainder: from 0 with delta -1 and count 7, -1 + 7
// gives 6. count must not be 0.
int menu_step(int current, int delta, int count) {
  return ((current + delta) % count + count) % count;
}

bool mobile_build(const rt::Context& ctx) { return !rt::is_desktop(ctx.os); }

void arrow::on_create() {
  sprite = spr_arrow;
  anim_speed = kArrowAnim;
}

void ease_home(rt::Entity& e, double xx, double yy, double divisor) {
  if (e.room().name() == "room_title_main") {
    e.x = xx;
    e.y = yy;
    return;
  }
  // With divisor 4, a gap of 100 shrinks to 75, then to 56.25, so the call has to be repeated for
  // the entry to arrive.
  e.x += (xx - e.x) / divisor;
  e.y += (yy - e.y) / divisor;
}

const rt::Register<arrow> reg_arrow{"arrow"};

}  // namespace game
