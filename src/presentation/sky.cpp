/*
 * Draws the skies relative to the view. A SkyLook names the pictures, a kind's constructor sets
 * the speeds, and on_draw pairs them by position: layer i moves by speed i and keeps its place in
 * offset i. The offsets change only while the layers are drawn, so showing the still picture also
 * pauses the scrolling. The desert's sky shares only the depth.
 */
#include "presentation/sky.hpp"

#include "core/O_p.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_cl1{"spr_cl1"};
const rt::SpriteAsset spr_cl2{"spr_cl2"};
const rt::SpriteAsset spr_cl3{"spr_cl3"};
const rt::SpriteAsset spr_cl4{"spr_cl4"};
const rt::SpriteAsset spr_cldie{"spr_cldie"};
const rt::SpriteAsset spr_ice_sky_1{"spr_ice_sky_1"};
const rt::SpriteAsset spr_ice_sky_2{"spr_ice_sky_2"};
const rt::SpriteAsset spr_ice_sky_3{"spr_ice_sky_3"};
const rt::SpriteAsset spr_ice_sky_4{"spr_ice_sky_4"};
const rt::SpriteAsset spr_ice_sky_5{"spr_ice_sky_5"};
const rt::SpriteAsset spr_ice_sky_all{"spr_ice_sky_all"};
const rt::SpriteAsset spr_sea_sky1{"spr_sea_sky1"};
const rt::SpriteAsset spr_sea_sky2{"spr_sea_sky2"};
const rt::SpriteAsset spr_sea_sky3{"spr_sea_sky3"};
const rt::SpriteAsset spr_sea_sky4{"spr_sea_sky4"};
const rt::SpriteAsset spr_sea_sky5{"spr_sea_sky5"};
const rt::SpriteAsset spr_sea_sky{"spr_sea_sky"};
const rt::SpriteAsset spr_step_all{"spr_step_all"};

// Behind every layer a room map gives, so that tiles and entities draw over it.
constexpr double kSkyDepth = 100000;

// Listed back to front, so the names count down here and spd1 moves spr_cl4. The fifth entry stays
// null and is skipped.
const SkyLook kCloudLook{nullptr, {&spr_cl4, &spr_cl3, &spr_cl2, &spr_cl1}, &spr_cldie};
const SkyLook kIceLook{&spr_ice_sky_1,
                       {&spr_ice_sky_2, &spr_ice_sky_3, &spr_ice_sky_4, &spr_ice_sky_5},
                       &spr_ice_sky_all};
const SkyLook kSeaLook{nullptr,
                       {&spr_sea_sky5, &spr_sea_sky4, &spr_sea_sky3, &spr_sea_sky2, &spr_sea_sky1},
                       &spr_sea_sky};

}  // namespace

void scroll_layer(rt::Draw& d, const rt::View& v, const rt::Sprite* s, double& offset,
                  double speed) {
  // With a view 480 wide and an offset of 100, the copies start at 100 and -380. Once the offset
  // reaches 480 the second copy has taken the first one's place, so going back to 0 does not show.
  if (offset < v.w)
    offset += speed;
  else
    offset = 0;
  d.sprite(s, 0, v.x + offset, v.y);
  d.sprite(s, 0, v.x + offset - v.w, v.y);
}

void parallax_sky::on_create() { depth = kSkyDepth; }

// A room without a player counts as not hidden, and an alpha other than exactly 1 counts as
// hidden, half faded included.
bool parallax_sky::player_hidden() {
  const O_p* player = room().first<O_p>();
  return player && player->alpha != 1;
}

void parallax_sky::on_draw(rt::Draw& d) {
  const rt::View& v = room().view;
  if (player_hidden()) {
    // A look must set `still`; only `base` and the layers may be null.
    d.sprite(*look_->still, 0, v.x, v.y);
    return;
  }
  if (look_->base) d.sprite(*look_->base, 0, v.x, v.y);
  double* offsets[] = {&xx1, &xx2, &xx3, &xx4, &xx5};
  const double speeds[] = {spd1, spd2, spd3, spd4, spd5};
  // Both arrays above need as many entries as SkyLook::layers, which has 5.
  for (std::size_t i = 0; i < look_->layers.size(); ++i)
    if (look_->layers[i]) scroll_layer(d, v, *look_->layers[i], *offsets[i], speeds[i]);
}

// Speeds grow toward the front, which gives the impression of depth. spd5 stays 0, as this look
// has no fifth layer.
sky_cloud::sky_cloud() : parallax_sky(kCloudLook) {
  spd1 = 0.1;
  spd2 = 0.15;
  spd3 = 0.25;
  spd4 = 0.35;
}

ice_sky::ice_sky() : parallax_sky(kIceLook) {
  spd1 = 0.1;
  spd2 = 0.15;
  spd3 = 0.25;
  spd4 = 0.35;
}

sky_sea::sky_sea() : parallax_sky(kSeaLook) {
  spd1 = 0.05;
  spd2 = 0.1;
  spd3 = 0.15;
  spd4 = 0.25;
  spd5 = 0.35;
}

// Sets the depth itself, as it does not derive from parallax_sky.
void sky_samak::on_create() { depth = kSkyDepth; }

void sky_samak::on_draw(rt::Draw& d) {
  const rt::View& v = room().view;
  d.sprite(spr_step_all, 0, v.x, v.y);
}

const rt::Register<sky_cloud> reg_sky_cloud{"sky_cloud"};
const rt::Register<ice_sky> reg_ice_sky{"ice_sky"};
const rt::Register<sky_sea> reg_sky_sea{"sky_sea"};
const rt::Register<sky_samak> reg_sky_samak{"sky_samak"};

}  // namespace game
