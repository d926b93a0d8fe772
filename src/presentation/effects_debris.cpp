/*
 * Sets up thrown-off debris and gives it its weight. Each kind's Create picks a sprite and a
 * `fall` value and, through the helpers, a random still frame and a random launch; the shared Step
 * then copies `fall` into the gravity and calls the kind's own every_step. The helpers draw from
 * the context's one random source, so the order of their calls decides which number each property
 * gets. Ending on terrain is wired in the registrations at the bottom, not in the Step.
 */
#include "presentation/effects_debris.hpp"

#include "runtime/context.hpp"
#include "runtime/kind.hpp"
#include "runtime/services/random.hpp"
#include "core/terrain.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_statue_ef{"spr_statue_ef"};
const rt::SpriteAsset spr_statue_ef_big{"spr_statue_ef_big"};
const rt::SpriteAsset spr_water_ef{"spr_water_ef"};
const rt::SpriteAsset spr_water_ef_2{"spr_water_ef_2"};
const rt::SpriteAsset spr_boss11_ef1{"spr_boss11_ef1"};
const rt::SpriteAsset spr_boss11_ef2{"spr_boss11_ef2"};

constexpr int kStoneFrames = 3;
constexpr double kStoneDirMin = 30, kStoneDirMax = 150, kStoneSpeedMin = 1.5, kStoneSpeedMax = 4;
constexpr double kBigStoneSpeedMin = 1, kBigStoneSpeedMax = 4;
constexpr double kStoneGravity = 0.2;

constexpr int kDropFrames = 4;
constexpr double kDropDirMin = 25, kDropDirMax = 155, kDropSpeedMin = 1, kDropSpeedMax = 3;
// Within 15 degrees of straight up (90) and faster, where ordinary drops spread up to 65 degrees
// to either side.
constexpr double kTallDirMin = 85, kTallDirMax = 105, kTallSpeedMin = 3, kTallSpeedMax = 5;
constexpr double kDropGravity = 0.1;

constexpr int kChipFrames = 5, kSpinChipFrames = 3;
constexpr double kChipSpeedMin = 3, kChipSpeedMax = 8;
constexpr double kChipGravity = 0.1, kSpinChipGravity = 0.2, kChipSpin = 4;

// A still frame picked from the first `frames` of the sprite.
void still_frame(rt::Entity& e, int frames) {
  // Without this the sprite would animate on from the picked frame.
  e.anim_speed = 0;
  // whole() includes both ends, hence frames - 1: a count of 3 gives 0, 1 or 2.
  e.frame = static_cast<double>(e.ctx().random.whole(0, frames - 1));
}

void throw_off(rt::Entity& e, double dir_min, double dir_max, double speed_min, double speed_max) {
  rt::Random& r = e.ctx().random;
  // Drawn in its own statement because C++ leaves the order of evaluating arguments open; two
  // draws inside the call could swap.
  const double dir = r.range(dir_min, dir_max);
  e.set_motion(r.range(speed_min, speed_max), dir);
}

// Gets four looks from one picture: a scale of -1 flips its axis, and the two axes are drawn
// separately.
void mirror_at_random(rt::Entity& e) {
  rt::Random& r = e.ctx().random;
  e.scale_x = r.choose(1.0, -1.0);
  e.scale_y = r.choose(1.0, -1.0);
}

void start_drop(splash_drop& e, const rt::Sprite* s, double dir_min, double dir_max,
                double speed_min, double speed_max) {
  e.sprite = s;
  e.fall = kDropGravity;
  still_frame(e, kDropFrames);
  e.angle = e.ctx().random.range(0, 360);
  throw_off(e, dir_min, dir_max, speed_min, speed_max);
}

void start_chip(debris_effect& e, const rt::Sprite* s, int frames, double fall) {
  e.sprite = s;
  e.fall = fall;
  still_frame(e, frames);
  mirror_at_random(e);
  throw_off(e, 0, 360, kChipSpeedMin, kChipSpeedMax);
}

}  // namespace

void debris_effect::on_step() {
  gravity = fall;
  gravity_dir = rt::kDown;
  // Runs after the gravity is set, so a kind that changes it here has the last word for that Step.
  every_step();
}

void statue_ef::on_create() {
  sprite = spr_statue_ef;
  fall = kStoneGravity;
  throw_off(*this, kStoneDirMin, kStoneDirMax, kStoneSpeedMin, kStoneSpeedMax);
  still_frame(*this, kStoneFrames);
}

void statue_ef_big::on_create() {
  sprite = spr_statue_ef_big;
  fall = kStoneGravity;
  throw_off(*this, 0, 360, kBigStoneSpeedMin, kBigStoneSpeedMax);
  still_frame(*this, kStoneFrames);
}

void water_ef::on_create() {
  start_drop(*this, spr_water_ef, kDropDirMin, kDropDirMax, kDropSpeedMin, kDropSpeedMax);
}

void water_ef_2::on_create() {
  start_drop(*this, spr_water_ef_2, kTallDirMin, kTallDirMax, kTallSpeedMin, kTallSpeedMax);
}

void boss11_ef1::on_create() { start_chip(*this, spr_boss11_ef1, kChipFrames, kChipGravity); }

void boss11_ef2::on_create() {
  start_chip(*this, spr_boss11_ef2, kSpinChipFrames, kSpinChipGravity);
}
// At 4 degrees a Step, a full turn takes 90 Steps.
void boss11_ef2::every_step() { angle += kChipSpin; }

// Only kinds with a collides entry end on terrain; statue_ef_big has none and so passes through
// walls.
const rt::Register<statue_ef> reg_statue_ef{
    "statue_ef", [](rt::KindBuilder<statue_ef>& k) { k.collides<O_wall>(&statue_ef::on_wall); }};
const rt::Register<statue_ef_big> reg_statue_ef_big{"statue_ef_big"};
// The handler is inherited from splash_drop, which is a shared base and not registered itself.
const rt::Register<water_ef> reg_water_ef{
    "water_ef", [](rt::KindBuilder<water_ef>& k) { k.collides<O_water>(&splash_drop::on_water); }};
const rt::Register<water_ef_2> reg_water_ef_2{"water_ef_2", [](rt::KindBuilder<water_ef_2>& k) {
                                                k.collides<O_water>(&splash_drop::on_water);
                                              }};
const rt::Register<boss11_ef1> reg_boss11_ef1{"boss11_ef1"};
const rt::Register<boss11_ef2> reg_boss11_ef2{"boss11_ef2"};

}  // namespace game
