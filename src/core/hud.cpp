#include "core/hud.hpp"

#include <algorithm>
#include <cmath>

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/drawing.hpp"
#include "core/globals.hpp"
#include "core/sys.hpp"
#include "runtime/room.hpp"
#include "runtime/services/events.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_we_ui0{"spr_we_ui0"};
const rt::SpriteAsset spr_we_ui1{"spr_we_ui1"};
const rt::SpriteAsset spr_we_ui2{"spr_we_ui2"};
const rt::SpriteAsset spr_we_ui3{"spr_we_ui3"};
const rt::SpriteAsset spr_we_ui4{"spr_we_ui4"};
const rt::SpriteAsset spr_we_ui5{"spr_we_ui5"};
const rt::SpriteAsset spr_wp_ui{"spr_wp_ui"};
const rt::SpriteAsset spr_shil_ui{"spr_shil_ui"};
const rt::SpriteAsset spr_jump_gauge{"spr_jump_gauge"};

constexpr rt::Color kLevelOutline = rt::rgb(26, 84, 211);
constexpr double kShieldRowX = 17, kShieldStep = 11, kShieldRowY = 62;

struct WeaponPanel {
  const rt::Sprite* sprite = nullptr;
  const char* caption = nullptr;
};

// The panel of the selected weapon; none for a weapon that is not owned.
WeaponPanel weapon_panel(const sys& s, double gunmode) {
  // Weapon 1 has a picture for the unowned case too, while 2 to 4 fall through to the empty panel.
  // Weapon 5 has no caption and no ownership test.
  if (gunmode == 1)
    return s.wepp1 == 1 ? WeaponPanel{spr_we_ui1, "ME-1 Bullet"}
                        : WeaponPanel{spr_we_ui0, "No bullet"};
  if (gunmode == 2 && s.wepp2 == 1) return {spr_we_ui2, "Land mine"};
  if (gunmode == 3 && s.wepp3 == 1) return {spr_we_ui3, "X-ZERO Bullet"};
  if (gunmode == 4 && s.wepp4 == 1) return {spr_we_ui4, "MI-DX Bullet"};
  if (gunmode == 5) return {spr_we_ui5, nullptr};
  return {};
}

// The desktop layout icon's frame, or -1 for none.
int layout_icon_frame(const sys& s) {
  const double layout = s.key_set_fr;
  // Frame 2 goes with layouts 0 and 3, the pair to which gamepad_buttons gives the trigger and
  // shoulder.
  if (s.pad_gg == 1) return layout == 0 || layout == 3 ? 2 : 3;
  if (layout == 0) return 0;
  if (layout == 1) return 1;
  return -1;
}

}  // namespace

namespace {
// Written over one buffer, which keeps its room: the HUD draws the line every
// frame and a fight should not touch the heap for it.
void write_level_line(std::string& out, double player_hp, double pl_expl, double pl_expl_max) {
  out.clear();
  out += "LV.";
  out += rt::format_number(player_hp);
  out += " EXP:";
  out += rt::format_number(pl_expl);
  out += "/";
  out += rt::format_number(std::floor(pl_expl_max));
}
}  // namespace

std::string level_line(double player_hp, double pl_expl, double pl_expl_max) {
  std::string out;
  write_level_line(out, player_hp, pl_expl, pl_expl_max);
  return out;
}

void draw_hud(sys& s, rt::Draw& d) {
  rt::Room& room = s.room();
  O_p* player = room.first<O_p>();
  if (!player) return;
  const rt::View& v = room.view;
  const double xx = v.x + 16, yy = v.y + 16;
  d.set_font(fnt);
  d.set_halign(rt::HAlign::left);
  d.set_valign(rt::VAlign::top);
  d.set_color(rt::kWhite);
  if (player->pldie_p == 1 || room.name() == "room_ending") return;

  const WeaponPanel panel = weapon_panel(s, globals(s.ctx()).gunmode);
  if (panel.sprite) d.sprite(panel.sprite, 0, xx, yy);
  if (panel.caption) draw_text_outline(d, xx, v.y + 37, panel.caption, rt::kWhite, rt::kBlack);

  if (rt::is_desktop(s.ctx().os))
    if (const int f = layout_icon_frame(s); f >= 0) d.sprite(spr_wp_ui, f, xx - 2, yy - 2);

  // No more shields than the view can show, so a huge count costs nothing and
  // the counter cannot overflow.
  const double room_for = std::max(0.0, std::floor((v.w - kShieldRowX) / kShieldStep));
  const int shields = static_cast<int>(std::clamp(std::floor(s.pl_hp), 0.0, room_for));
  for (int i = 0; i < shields; ++i)
    d.sprite(spr_shil_ui, 0, v.x + kShieldRowX + kShieldStep * i, v.y + kShieldRowY);

  if (s.player_jump == 3)
    sprite_gauge_bar_draw(d, spr_jump_gauge, s.frame, 3, player->jumps, player->x - 8,
                          player->y + 10);

  // Kept between frames with room to spare, so that a longer line (a level
  // or an experience figure with one more digit) does not reallocate it.
  static std::string line = [] {
    std::string text;
    text.reserve(64);
    return text;
  }();
  write_level_line(line, s.player_hp, s.pl_expl, s.pl_expl_max);
  draw_text_outline(d, xx, v.y + 48, line, rt::kWhite, kLevelOutline);
}

}  // namespace game
