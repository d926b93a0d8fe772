#pragma once
// What the title, options and credits menus share: the fixed menu keys, the
// selection sound, the pointer beside the highlighted entry, and the easing
// of entries toward their resting places.
#include <optional>

#include "core/sys.hpp"
#include "runtime/assets.hpp"
#include "runtime/entity.hpp"

namespace game {

extern const rt::SoundAsset sfx_select;

// Up arrow, W or d-pad up, and the player's own Up; Down arrow, S or d-pad
// down, and their own Down; X, K, Enter, Space or face button 1; Escape backs
// out where the menu has a way back.
bool menu_up_pressed(const rt::Context& ctx);
bool menu_down_pressed(const rt::Context& ctx);
bool menu_confirm_pressed(const rt::Context& ctx);
bool menu_back_pressed(const rt::Context& ctx);
// The player's own interaction key (or fire key) where one is bound: it
// confirms in the menus besides their own keys.
std::optional<rt::Key> menu_bound_confirm(const rt::Context& ctx);

// sys, also while the settings page or the pause keeps it deactivated.
sys* sys_of(rt::Room& room);

// One step through `count` entries with wrap-around.
int menu_step(int current, int delta, int count);

bool mobile_build(const rt::Context& ctx);

// The pointer beside the highlighted entry.
struct arrow : rt::Entity {
  void on_create() override;
};

// Moves a fraction 1/divisor of the remaining distance toward (xx, yy), or
// stands there in "room_title_main", where the title scene is complete at once.
void ease_home(rt::Entity& e, double xx, double yy, double divisor);

}  // namespace game
