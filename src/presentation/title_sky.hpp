#pragma once
// The night sky behind the title scene: a still base and four layers that
// scroll right at their own speeds and wrap, drawn relative to the view.
#include "runtime/entity.hpp"

namespace game {

struct title_sky : rt::Entity {
  // Offsets and speeds (pixels per drawn frame) of the layers, back to front.
  double xx1 = 0, xx2 = 0, xx3 = 0, xx4 = 0;
  double spd1 = 0.12, spd2 = 0.25, spd3 = 0.5, spd4 = 1;
  void on_draw(rt::Draw& d) override;
};

}  // namespace game
