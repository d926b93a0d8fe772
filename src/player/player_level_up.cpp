/*
 * Shows the level-up: creating lv_up starts a rising sign and throws 40 ef_lvup sparks from the
 * sign's starting point. After that they share nothing, and each removes itself when its own timer
 * 0 runs out.
 */
#include "player/player_level_up.hpp"

#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_lv_up{"spr_lv_up"};
const rt::SpriteAsset spr_ef_lvup{"spr_ef_lvup"};

constexpr int kTimerEnd = 0;
// Two and a half times F. Written as F * (5 / 2), the integer division would leave only F * 2.
constexpr int kSignFrames = rt::F * 5 / 2;
constexpr double kSignRise = 0.3;
constexpr double kSignAnim = 0.2;
constexpr int kSparks = 40;

constexpr int kSparkFrames = rt::F * 2;
constexpr int kSparkLooks = 6;  // frames 0 to 5, one picked and held
// 0 to 180 degrees is the upper half circle, so no spark starts downward.
constexpr double kSparkDirMax = 180, kSparkSpeedMin = 0.5, kSparkSpeedMax = 4;
constexpr double kSparkGravity = 0.07;

}  // namespace

void lv_up::on_create() {
  sprite = spr_lv_up;
  anim_speed = kSignAnim;
  timer[kTimerEnd] = kSignFrames;
  for (int i = 0; i < kSparks; ++i) room().create<ef_lvup>(x, y);
}

void lv_up::on_step() { y -= kSignRise; }

void lv_up::on_timer(int n) {
  if (n == kTimerEnd) destroy();
}

void ef_lvup::on_create() {
  sprite = spr_ef_lvup;
  rt::Random& r = ctx().random;
  anim_speed = 0;
  frame = static_cast<double>(r.whole(0, kSparkLooks - 1));
  angle = r.range(0, 360);
  // The direction is drawn before the speed, in its own statement, to keep the order of random
  // draws fixed.
  const double dir = r.range(0, kSparkDirMax);
  set_motion(r.range(kSparkSpeedMin, kSparkSpeedMax), dir);
  gravity = kSparkGravity;
  gravity_dir = rt::kDown;
  timer[kTimerEnd] = kSparkFrames;
}

void ef_lvup::on_timer(int n) {
  if (n == kTimerEnd) destroy();
}

const rt::Register<lv_up> reg_lv_up{"lv_up"};
const rt::Register<ef_lvup> reg_ef_lvup{"ef_lvup"};

}  // namespace game
