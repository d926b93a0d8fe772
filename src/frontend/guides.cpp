#include "frontend/guides.hpp"

#include "core/drawing.hpp"
#include "core/sys.hpp"
#include "frontend/menu.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"

namespace game {
namespace {

const rt::FontAsset fnt{"fnt"};

constexpr rt::Color kGuideGrey = rt::rgb(128, 128, 128);
constexpr rt::Color kGuideOutline = rt::rgb(20, 15, 28);
constexpr double kGuideDepth = -100;  // over the whole title scene
constexpr double kGuideX = 4, kFirstLineY = 245, kSecondLineY = 256;

// Grey on a dark outline, so that the line reads over the pale clouds below.
void draw_guide_line(rt::Draw& d, double y, const char* line) {
  d.set_font(fnt);
  d.set_halign(rt::HAlign::left);
  draw_text_outline(d, kGuideX, y, line, kGuideGrey, kGuideOutline);
}

bool gamepad(rt::Room& room) {
  const sys* s = find_sys(room);
  return s && s->pad_gg == 1;
}

}  // namespace

void ui_guid::on_create() { depth = kGuideDepth; }

void ui_guid::on_draw(rt::Draw& d) {
  if (mobile_build(ctx())) return;
  const sys* s = find_sys(room());
  const bool layout0 = !s || s->key_set_fr == 0;
  const char* confirm = "[A] confirm";
  const char* navigate = "navigate with Up Arrow and Down Arrow on the menu";
  if (!gamepad(room())) {
    confirm = layout0 ? "[X] confirm" : "[K] confirm";
    if (!layout0) navigate = "navigate with W key and S key on the menu";
  }
  draw_guide_line(d, kFirstLineY, confirm);
  draw_guide_line(d, kSecondLineY, navigate);
}

void skip_guid::on_create() { depth = kGuideDepth; }

void skip_guid::on_draw(rt::Draw& d) {
  if (mobile_build(ctx())) return;
  draw_guide_line(d, kSecondLineY,
                  gamepad(room()) ? "Press the Start key to skip" : "Press the Enter key to skip");
}

const rt::Register<ui_guid> reg_ui_guid{"ui_guid"};
const rt::Register<skip_guid> reg_skip_guid{"skip_guid"};

}  // namespace game
