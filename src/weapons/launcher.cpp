// Weapon 3: the X-ZERO launcher and its bullets.
#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "weapons/shot_effects.hpp"
#include "weapons/targets.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_w3{"spr_o_w3"};
const rt::SpriteAsset spr_o_w3_mini{"spr_o_w3_mini"};

constexpr double kLaunchSpeed = 10;
constexpr double kLaunchFriction = 0.5;  // at rest after 20 frames
constexpr double kLaunchShake = 2;
constexpr int kTimerGlow = 0, kTimerFire = 1;
constexpr int kGlowFrames = 2;
constexpr int kFireFrames = 5;
constexpr int kBullets = 14;
constexpr double kTurnStep = 30;  // 14 steps: a full turn and one step more

constexpr double kBulletSpeed = 10;
constexpr int kTimerRange = 0;
constexpr int kBulletFrames = 13;  // 130 pixels
constexpr double kBulletShake = 1;
constexpr double kBulletVibration = 0.6;

}  // namespace

void o_w3::on_create() {
  sprite = spr_o_w3;
  // Losing 0.5 a frame from 10, the launcher slides about 100 pixels, and the bullets fired on the
  // way start from different points.
  set_motion(kLaunchSpeed, player_facing_direction(room()));
  friction = kLaunchFriction;
  globals(ctx()).shake = kLaunchShake;
  room().create<o_w3_ef>(x, y);
  room().create<o_w3_delete_ef>(x, y);
  timer[kTimerGlow] = kGlowFrames;
  // The first bullet comes after one frame, the rest five frames apart: frames 1, 6 and so on to
  // 66. The firing at frame 71 finds the count at 14 and removes the launcher instead.
  timer[kTimerFire] = 1;
  ar_count = 0;
  dir_set = 0;
}

void o_w3::on_timer(int n) {
  if (n == kTimerGlow) {
    room().create<o_w3_ef>(x, y);
    // Timers run once, so the glow sets itself again each time and ends only with the launcher.
    timer[kTimerGlow] = kGlowFrames;
  } else if (n == kTimerFire) {
    if (ar_count < kBullets) {
      // The bullet's on_create gives it no motion; without fly it would hang in place until its
      // range timer ended.
      room().create<o_w3_mini>(x, y).fly(dir_set);
      // The direction is not wrapped: the 13th bullet flies at 360 and the 14th at 390, the same
      // ways as the first two at 0 and 30.
      dir_set += kTurnStep;
      ar_count += 1;
      timer[kTimerFire] = kFireFrames;
    } else {
      room().create<o_w3_delete_ef>(x, y);
      destroy();
    }
  }
}

void o_w3_mini::on_create() {
  sprite = spr_o_w3_mini;
  timer[kTimerRange] = kBulletFrames;
  globals(ctx()).shake = kBulletShake;
  play_sfx(ctx(), sfx_wep1);
  // Shake, sound and vibration belong to the bullet, so they repeat with every shot. Without a sys
  // only the vibration is left out.
  if (const sys* s = find_sys(room())) vibrate(ctx(), *s, kBulletVibration);
}

void o_w3_mini::fly(double direction) {
  set_motion(kBulletSpeed, direction);
  // Turns the sprite at once, so it does not wait for the first on_step to point along its flight.
  angle = direction;
}

void o_w3_mini::on_step() { angle = direction(); }

void o_w3_mini::on_timer(int n) {
  if (n == kTimerRange) destroy();
}

void o_w3_mini::on_destroy() { room().create<o_w1_ef>(x, y); }

const rt::Register<o_w3> reg_o_w3{"o_w3"};
const rt::Register<o_w3_mini> reg_o_w3_mini{
    "o_w3_mini", [](rt::KindBuilder<o_w3_mini>& k) { declare_room_contacts(k, 3); }};

}  // namespace game
