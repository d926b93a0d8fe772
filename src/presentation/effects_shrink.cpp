/*
 * Runs effects that live as long as their scale lasts. Create gives a kind its `shrink` and, for
 * some, a random look and launch; each Step runs the kind's every_step, takes `shrink` off the
 * scale and destroys the effect at 0. The starting scale divided by `shrink`, rounded up, is
 * therefore the lifetime in Steps.
 */
#include "presentation/effects_shrink.hpp"

#include "runtime/context.hpp"
#include "runtime/kind.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_boss_no1_ef{"spr_boss_no1_ef"};
const rt::SpriteAsset spr_ice_ef_pixel{"spr_ice_ef_pixel"};
const rt::SpriteAsset spr_jungle_ef{"spr_jungle_ef"};
const rt::SpriteAsset spr_samak_pai{"spr_samak_pai"};

// Scales fall by sums of fractions that land a hair above the 0 they mean.
constexpr double kScaleSlack = 1e-9;

constexpr double kSmokeShrink = 0.01;
// After 33 Steps a scale of 1 is down to 0.01, so the 34th ends it.
constexpr double kPixelShrink = 0.03;

constexpr int kLeafFrames = 3;  // frames 0 to 2
constexpr double kLeafDirMin = 30, kLeafDirMax = 150, kLeafSpeedMin = 3, kLeafSpeedMax = 5;
constexpr double kLeafScaleMin = 0.8, kLeafScaleMax = 1.3;
// At this shrink a leaf starting at 0.8 lasts 115 Steps and one at 1.3 lasts 186.
constexpr double kLeafGravity = 0.1, kLeafSpin = 2, kLeafShrink = 0.007;

constexpr int kSandFrames = 3;
constexpr double kSandSpeed = 3, kSandScaleMin = 0.1, kSandScaleMax = 0.6;
constexpr double kSandGravity = 0.2, kSandSpin = 5, kSandShrink = 0.01;

}  // namespace

// scale_y is overwritten from scale_x, so only scale_x decides the end. With `shrink` left at 0
// the effect would never end here.
void shrink_effect::on_step() {
  every_step();
  scale_x -= shrink;
  scale_y = scale_x;
  // With 0.01 lost per Step, a plain test against 0 could miss the 100th Step by a rounding error
  // and add one more.
  if (scale_x <= kScaleSlack) destroy();
}

void boss_no1_ef::on_create() {
  sprite = spr_boss_no1_ef;
  shrink = kSmokeShrink;
}

void ice_ef_pixel::on_create() {
  sprite = spr_ice_ef_pixel;
  shrink = kPixelShrink;
}

void jungle_ef::on_create() {
  rt::Random& r = ctx().random;
  sprite = spr_jungle_ef;
  shrink = kLeafShrink;
  anim_speed = 0;
  frame = static_cast<double>(r.whole(0, kLeafFrames - 1));
  angle = r.range(0, 360);
  aa = static_cast<double>(r.whole(0, 1));
  const double dir = r.range(kLeafDirMin, kLeafDirMax);
  set_motion(r.range(kLeafSpeedMin, kLeafSpeedMax), dir);
  // scale_y stays 1 until the first Step evens it out.
  scale_x = r.range(kLeafScaleMin, kLeafScaleMax);
}

void jungle_ef::every_step() {
  gravity = kLeafGravity;
  gravity_dir = rt::kDown;
  // The signs are the reverse of samak_pai's: here 0 subtracts.
  angle += aa == 0 ? -kLeafSpin : kLeafSpin;
}

void samak_pai::on_create() {
  rt::Random& r = ctx().random;
  sprite = spr_samak_pai;
  shrink = kSandShrink;
  angle = r.range(0, 360);
  // A grain of sand keeps the one look it was given.
  anim_speed = 0;
  frame = static_cast<double>(r.whole(0, kSandFrames - 1));
  set_motion(kSandSpeed, r.range(0, 360));
  // Set once here because every_step renews only the strength of the gravity.
  gravity_dir = rt::kDown;
  aa = static_cast<double>(r.whole(0, 1));
  // With 0.01 lost per Step, a grain lasts 10 to 60 Steps.
  scale_x = scale_y = r.range(kSandScaleMin, kSandScaleMax);
}

void samak_pai::every_step() {
  gravity = kSandGravity;
  angle += aa == 0 ? kSandSpin : -kSandSpin;
}

const rt::Register<boss_no1_ef> reg_boss_no1_ef{"boss_no1_ef"};
const rt::Register<ice_ef_pixel> reg_ice_ef_pixel{"ice_ef_pixel"};
const rt::Register<jungle_ef> reg_jungle_ef{"jungle_ef"};
const rt::Register<samak_pai> reg_samak_pai{"samak_pai"};

}  // namespace game
