#pragma once
// The room's own wall carried on past the edges of its map. In the rooms whose
// camera follows the player without stopping at the room's edges, the view
// can reach beyond the map: there this kind draws one tile of the room's sheet
// over and over, so that the player sees more wall, never a black void. It
// stands anywhere in the room; map properties `sprite` (a tile sheet, such as
// spr_tiles_lab) and `frame` (the tile) choose what it draws.
#include <string>

#include "runtime/entity.hpp"

namespace game {

struct edge_fill : rt::Entity {
  std::string sheet;
  double tile = 0;

  void configure(const rt::Properties& props) override;
  void on_create() override;
  void on_draw(rt::Draw& d) override;

 private:
  const rt::Sprite* look_ = nullptr;
};

}  // namespace game
