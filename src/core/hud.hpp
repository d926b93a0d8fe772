#pragma once
// The HUD sys draws over the player's view: weapon panel and caption, the
// layout icon, shields, the jump gauge and the level line.
#include <string>

#include "runtime/services/draw.hpp"

namespace game {

struct sys;

// The HUD is drawn in the room's Draw at this depth, over the whole room: a
// kind that must cover it too draws at a lower one.
inline constexpr double kHudDepth = -1000;

void draw_hud(sys& s, rt::Draw& d);
// "LV.3 EXP:120/1012": the threshold without its fraction.
std::string level_line(double player_hp, double pl_expl, double pl_expl_max);

}  // namespace game
