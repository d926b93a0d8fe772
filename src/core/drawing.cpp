/*
 * Shared drawing helpers that keep no state of their own; the outline routine puts the caller's
 * colour back.
 */
#include "core/drawing.hpp"

#include <algorithm>

namespace game {

void sprite_gauge_bar_draw(rt::Draw& d, const rt::Sprite* s, double frame, double max, double value,
                           double x, double y) {
  if (max == 0 || !s) return;
  // Value 1 of 4 on a sprite 30 pixels wide gives 7.5, cut to 7.
  const double part = std::clamp(value / max, 0.0, 1.0);
  const int w = static_cast<int>(s->w * part);
  if (w <= 0) return;
  d.sprite_part(s, frame, 0, 0, w, s->h, x, y);
}

double follow_smooth(double value, double target, double divisor, double tolerance) {
  // Steps shrink with the distance, so this snap is what ends the approach.
  if (value > target - tolerance && value < target + tolerance) return target;
  return value + (target - value) / divisor;
}

void draw_text_outline(rt::Draw& d, double x, double y, std::string_view text, rt::Color colour,
                       rt::Color outline) {
  const rt::Color before = d.color();
  // The shifted copies go first so that the text covers them.
  d.set_color(outline);
  d.text(x - 1, y, text);
  d.text(x + 1, y, text);
  d.text(x, y - 1, text);
  d.text(x, y + 1, text);
  d.set_color(colour);
  d.text(x, y, text);
  d.set_color(before);
}

}  // namespace game
