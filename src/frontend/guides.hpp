#pragma once
// The one-line key guides of the title screen: how to drive the menu, and how
// to skip the intro. Desktop builds only.
#include "runtime/entity.hpp"

namespace game {

// What the menu guide says: the confirm key and how to move, by input and layout.
struct GuideLines {
  const char* confirm;
  const char* navigate;
};
GuideLines menu_guide_lines(bool gamepad, double layout);
const char* skip_guide_line(bool gamepad);

struct ui_guid : rt::Entity {
  void on_create() override;
  void on_draw(rt::Draw& d) override;
};

struct skip_guid : rt::Entity {
  void on_create() override;
  void on_draw(rt::Draw& d) override;
};

}  // namespace game
