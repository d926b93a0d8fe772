#pragma once
// Small marks drawn over the player's view: the flash over the weapon panel
// when the weapon is switched, and the marker above the player's head at a
// readable screen.
#include "presentation/effects_anim.hpp"

namespace game {

// Plays once over the HUD's weapon panel, following the view.
struct ui_ef : anim_effect {
  void on_create() override;
  void on_step() override;
};

// Above the player's head while it stands at a screen box (global `what`);
// hidden while the player is.
struct o_p_what : rt::Entity {
  void on_create() override;
  void on_step() override;
};

}  // namespace game
