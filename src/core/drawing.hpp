#pragma once
// Small drawing routines the whole game shares.
#include <string_view>

#include "runtime/services/draw.hpp"

namespace game {

// The left part of a sprite frame, value / max of its width, at (x, y);
// nothing when max is 0. Values outside 0..max are held to that range.
void sprite_gauge_bar_draw(rt::Draw& d, const rt::Sprite* s, double frame, double max, double value,
                           double x, double y);

// One easing step toward a target: within `tolerance` of it, the target itself.
double follow_smooth(double value, double target, double divisor, double tolerance);

// Text in `colour` over a one-pixel outline in `outline`; the drawing colour
// in effect before is in effect again after.
void draw_text_outline(rt::Draw& d, double x, double y, std::string_view text, rt::Color colour,
                       rt::Color outline);

}  // namespace game
