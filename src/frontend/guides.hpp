#pragma once
// The one-line key guides of the title screen: how to drive the menu, and how
// to skip the intro. Desktop builds only.
#include "runtime/entity.hpp"

namespace game {

struct ui_guid : rt::Entity {
  void on_create() override;
  void on_draw(rt::Draw& d) override;
};

struct skip_guid : rt::Entity {
  void on_create() override;
  void on_draw(rt::Draw& d) override;
};

}  // namespace game
