#include "frontend/guides.hpp"

#include <optional>
#include <string>

#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/drawing.hpp"
#include "core/sys.hpp"
#include "frontend/menu.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/input.hpp"

namespace game {
namespace {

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

// The pad itself rather than sys's copy, so that plugging one in shows at once.
bool pad_in_use(const rt::Entity& e) { return e.ctx().input.pad_connected(); }

}  // namespace

void ui_guid::on_create() { depth = kGuideDepth; }

GuideLines menu_guide_lines(bool gamepad, double layout) {
  const char* arrows = "navigate with Up Arrow and Down Arrow on the menu";
  if (gamepad) return {"[A] confirm", arrows};
  if (layout == 0) return {"[X] confirm", arrows};
  return {"[K] confirm", "navigate with W key and S key on the menu"};
}

const char* skip_guide_line(bool gamepad) {
  return gamepad ? "Press the Start key to skip" : "Press the Enter key to skip";
}

void ui_guid::on_draw(rt::Draw& d) {
  if (mobile_build(ctx())) return;
  const sys* s = find_sys(room());
  const bool pad = pad_in_use(*this);
  const GuideLines lines = menu_guide_lines(pad, s ? s->key_set_fr : 0);
  const std::optional<rt::Key> own = pad ? std::nullopt : menu_bound_confirm(ctx());
  // Appended piece by piece: "[" + ... trips a false overlap warning of the optimiser.
  const std::string confirm =
      own ? std::string("[").append(key_label(*own)).append("] confirm") : lines.confirm;
  draw_guide_line(d, kFirstLineY, confirm.c_str());
  draw_guide_line(d, kSecondLineY, lines.navigate);
}

void skip_guid::on_create() { depth = kGuideDepth; }

void skip_guid::on_draw(rt::Draw& d) {
  if (mobile_build(ctx())) return;
  draw_guide_line(d, kSecondLineY, skip_guide_line(pad_in_use(*this)));
}

const rt::Register<ui_guid> reg_ui_guid{"ui_guid"};
const rt::Register<skip_guid> reg_skip_guid{"skip_guid"};

}  // namespace game
