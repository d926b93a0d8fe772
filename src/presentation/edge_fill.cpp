/*
 * Covers whatever the view shows beyond the room with one repeated tile. configure must run before
 * on_create, which looks the sprite up by the sheet name read there; with no sprite, on_draw does
 * nothing.
 */
#include "presentation/edge_fill.hpp"

#include <cmath>

#include "runtime/assets.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"

namespace game {
namespace {

constexpr double kTile = 16;

}  // namespace

void edge_fill::configure(const rt::Properties& props) {
  sheet = props.string("sprite");
  tile = props.number("frame");
}

void edge_fill::on_create() { look_ = sheet.empty() ? nullptr : ctx().assets.sprite(sheet); }

void edge_fill::on_draw(rt::Draw& d) {
  if (!look_) return;
  const rt::View& v = room().view;
  const double room_w = room().width(), room_h = room().height();
  // Rounds down to the grid, also below zero: a view at x = -5 starts at -16, where truncation
  // would start at 0 and leave 5 pixels bare.
  const double left = std::floor(v.x / kTile) * kTile, top = std::floor(v.y / kTile) * kTile;
  for (double ty = top; ty < v.y + v.h; ty += kTile) {
    for (double tx = left; tx < v.x + v.w; tx += kTile) {
      const bool inside = tx >= 0 && ty >= 0 && tx < room_w && ty < room_h;
      // Adding the origin cancels the sprite's own offset, so the tile's corner lands on the grid.
      if (!inside) d.sprite(look_, tile, tx + look_->origin_x, ty + look_->origin_y);
    }
  }
}

const rt::Register<edge_fill> reg_edge_fill{"edge_fill"};

}  // namespace game
