#include "presentation/weather.hpp"

#include "runtime/context.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_snow_ef{"spr_snow_ef"};

constexpr int kSnowEvery = 5;
// The first flake falls inside the view; later ones from a band a little wider
// than it, so that the edges are not bare when the camera moves sideways.
constexpr double kFirstFlakeWidth = 480;
constexpr double kFlakeBandLeft = -64, kFlakeBandRight = 544;
constexpr double kFallMin = 0.5, kFallMax = 4;
constexpr double kMelt = 0.01;
// Sums of 0.01 land a hair off the whole number they mean.
constexpr double kScaleSlack = 1e-9;

}  // namespace

void snow_creater::on_create() {
  const rt::View& v = room().view;
  room().create<snow_ef>(ctx().random.range(v.x, v.x + kFirstFlakeWidth), v.y);
  timer[kFlakeTimer] = kSnowEvery;
}

void snow_creater::on_timer(int n) {
  if (n != kFlakeTimer) return;
  const rt::View& v = room().view;
  room().create<snow_ef>(ctx().random.range(v.x + kFlakeBandLeft, v.x + kFlakeBandRight), v.y);
  timer[kFlakeTimer] = kSnowEvery;
}

void snow_ef::on_create() {
  sprite = spr_snow_ef;
  sped = ctx().random.range(kFallMin, kFallMax);
}

void snow_ef::on_step() {
  y += sped;
  scale_x -= kMelt;
  scale_y = scale_x;
  if (scale_x <= kScaleSlack) destroy();
}

const rt::Register<snow_creater> reg_snow_creater{"snow_creater"};
const rt::Register<snow_ef> reg_snow_ef{"snow_ef"};

}  // namespace game
