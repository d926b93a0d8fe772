/*
 * Keeps two marks in place by setting their position again every step: ui_ef at a fixed offset
 * from the moving view's corner, o_p_what above the first O_p.
 */
#include "player/player_marks.hpp"

#include "core/globals.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_ui_ef{"spr_ui_ef"};
const rt::SpriteAsset spr_o_p_what{"spr_o_p_what"};

constexpr double kFlashAnim = 0.3;
constexpr double kPanelX = 13, kPanelY = 13;  // from the view's corner
constexpr double kAboveHead = 25;

}  // namespace

void ui_ef::on_create() {
  sprite = spr_ui_ef;
  anim_speed = kFlashAnim;
}

void ui_ef::on_step() {
  const rt::View& v = room().view;
  x = v.x + kPanelX;
  y = v.y + kPanelY;
}

void o_p_what::on_create() { sprite = spr_o_p_what; }

void o_p_what::on_step() {
  const O_p* p = room().first<O_p>();
  // Without a player the marker keeps its last position and alpha.
  if (!p) return;
  x = p->x;
  y = p->y - kAboveHead;
  // The global serves directly as the alpha: 0 hides the marker, 1 shows it fully.
  alpha = p->alpha == 0 ? 0 : globals(ctx()).what;
}

const rt::Register<ui_ef> reg_ui_ef{"ui_ef"};
const rt::Register<o_p_what> reg_o_p_what{"o_p_what"};

}  // namespace game
