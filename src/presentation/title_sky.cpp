#include "presentation/title_sky.hpp"

#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_title_sky1{"spr_title_sky1"};
const rt::SpriteAsset spr_title_sky2{"spr_title_sky2"};
const rt::SpriteAsset spr_title_sky3{"spr_title_sky3"};
const rt::SpriteAsset spr_title_sky4{"spr_title_sky4"};
const rt::SpriteAsset spr_title_sky5{"spr_title_sky5"};

constexpr double kLayersBelowView = 16;

// Advances a layer's offset, or wraps it once it has moved a view's width,
// then draws it twice so that it covers the view seamlessly.
void scroll_layer(rt::Draw& d, const rt::View& v, const rt::Sprite* s, double& offset,
                  double speed) {
  if (offset < v.w)
    offset += speed;
  else
    offset = 0;
  d.sprite(s, 0, v.x + offset, v.y + kLayersBelowView);
  d.sprite(s, 0, v.x + offset - v.w, v.y + kLayersBelowView);
}

}  // namespace

void title_sky::on_draw(rt::Draw& d) {
  const rt::View& v = room().view;
  d.sprite(spr_title_sky1, 0, v.x, v.y);
  scroll_layer(d, v, spr_title_sky2, xx1, spd1);
  scroll_layer(d, v, spr_title_sky3, xx2, spd2);
  scroll_layer(d, v, spr_title_sky4, xx3, spd3);
  scroll_layer(d, v, spr_title_sky5, xx4, spd4);
}

const rt::Register<title_sky> reg_title_sky{"title_sky"};

}  // namespace game
