#pragma once
// Parallax skies, drawn once per frame behind everything else in the room and
// relative to the view. Each layer scrolls right at its own speed and wraps
// after a view's width; while the player is not fully visible (the travel
// scenes, a death) a sky shows its still picture and its layers wait where
// they are.
#include <array>

#include "runtime/assets.hpp"
#include "runtime/entity.hpp"

namespace game {

// The pictures of one sky: an optional base drawn first, up to five layers
// from the back one to the front one, and the still picture.
// Advances a scrolling layer's offset, or wraps it once it has moved a view's
// width, then draws it twice so that together the copies cover the view.
void scroll_layer(rt::Draw& d, const rt::View& v, const rt::Sprite* s, double& offset,
                  double speed);

struct SkyLook {
  const rt::SpriteAsset* base = nullptr;
  std::array<const rt::SpriteAsset*, 5> layers{};
  const rt::SpriteAsset* still = nullptr;
};

struct parallax_sky : rt::Entity {
  // Offsets and speeds (pixels per drawn frame) of the layers, back to front.
  double xx1 = 0, xx2 = 0, xx3 = 0, xx4 = 0, xx5 = 0;
  double spd1 = 0, spd2 = 0, spd3 = 0, spd4 = 0, spd5 = 0;

  void on_create() override;
  void on_draw(rt::Draw& d) override;

 protected:
  explicit parallax_sky(const SkyLook& look) : look_(&look) {}

 private:
  bool player_hidden();
  const SkyLook* look_;
};

// Clouds over the bridge and the island.
struct sky_cloud : parallax_sky {
  sky_cloud();
};
// Mountains, mist and drifts over the ice field.
struct ice_sky : parallax_sky {
  ice_sky();
};
// Clouds, horizon and waves over the sea.
struct sky_sea : parallax_sky {
  sky_sea();
};

// The desert's sky: one picture that never scrolls.
struct sky_samak : rt::Entity {
  void on_create() override;
  void on_draw(rt::Draw& d) override;
};

}  // namespace game
