// Weapon 2, the land mine, and its explosion.
#include "weapons/land_mine.hpp"

#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/O_p.hpp"
#include "presentation/effects_frame.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"
#include "weapons/projectiles.hpp"
#include "weapons/shot_effects.hpp"
#include "weapons/targets.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_w2{"spr_o_w2"};
const rt::SpriteAsset spr_expl_mine{"spr_expl_mine"};
const rt::SpriteAsset spr_expl_mine0_set{"spr_expl_mine0_set"};
const rt::SpriteAsset spr_expl_mine0{"spr_expl_mine0"};

constexpr int kTimerFuse = 0;
constexpr int kFuseFrames = rt::F * 5;
constexpr double kToss = 3;  // upward speed off the player's feet
constexpr double kFallGravity = 0.2;
constexpr double kDropShake = 1;
constexpr double kFrameFalling = 0, kFrameArmed = 1;

constexpr int kRedBlasts = 10;
constexpr double kRedSpeedMin = 0.1, kRedSpeedMax = 0.7;
constexpr double kBlastShake = 3;
constexpr int kBlastTries = 2, kBlastCap = 4;
constexpr int kSmokeTries = 3, kSmokeCap = 6;
constexpr double kSmokeSpreadX = 10, kSmokeRiseMax = 10;

// The explosion is heard fainter the farther the mine lies from the player.
constexpr double kNear = 240, kFar = 400;
constexpr double kNearGain = 1, kMidGain = 0.5, kFarGain = 0.1;

constexpr double kBlastAnim = 0.2;
constexpr double kSmokeSpeed = 4, kSmokeGravity = 0.15;
constexpr double kPuffShrink = 0.05, kPuffPaler = 10;
constexpr double kScaleSlack = 1e-9;  // sums of 0.05 land a hair off the 0 they mean
constexpr int kTimerPuffHold = 0;
constexpr int kPuffHoldFrames = 20;
constexpr double kPuffAnim = 0.2;

// The gain falls in steps: a distance of 240 still gives 1, 300 gives 0.5, and 400 already gives
// 0.1. Without a player there is nothing to measure from, and the blast plays at full gain.
double explosion_gain(rt::Room& room, double x, double y) {
  const O_p* p = room.first<O_p>();
  if (!p) return kNearGain;
  const double d = rt::point_distance(x, y, p->x, p->y);
  if (d <= kNear) return kNearGain;
  if (d < kFar) return kMidGain;
  return kFarGain;
}

}  // namespace

void o_w2::on_create() {
  sprite = spr_o_w2;
  place_set = 0;
  // The sprite's two frames are states, not an animation, so playback is stopped and on_step picks
  // the frame.
  anim_speed = 0;
  frame = kFrameFalling;
  globals(ctx()).shake = kDropShake;
  room().create<o_w1_ef>(x, y);
  // The fuse runs from the toss, not from the landing, so a long fall uses up part of it.
  timer[kTimerFuse] = kFuseFrames;
  stop_vibration(ctx());
  // y grows downward, so subtracting throws the mine up. At 0.2 of gravity a step, the 3 of upward
  // speed is spent after 15 steps.
  vel_y -= kToss;
}

void o_w2::on_step() {
  // Looking one pixel below finds a block the mine stands on without overlapping it.
  if (place_set == 0 && !place_meeting<O_b>(x, y + 1)) {
    gravity = kFallGravity;
    gravity_dir = rt::kDown;
    return;
  }
  // Once it rests it stays, even if the floor goes.
  gravity = 0;
  // Gravity and speed both have to go: with the speed alone at zero, gravity would start the fall
  // again.
  set_speed(0);
  frame = kFrameArmed;
  place_set = 1;
}

void o_w2::on_timer(int n) {
  if (n == kTimerFuse) destroy();
}

// The explosion hangs on removal itself, so the fuse and leaving the room set it off alike.
void o_w2::on_destroy() {
  rt::Room& r = room();
  rt::Random& rnd = ctx().random;
  for (int i = 0; i < kRedBlasts; ++i) {
    expl_red& e = r.create<expl_red>(x, y);
    const double dir = rnd.range(0, 360);
    e.set_motion(rnd.range(kRedSpeedMin, kRedSpeedMax), dir);
  }
  globals(ctx()).shake = kBlastShake;
  // The cap counts the whole room, not this mine, and is checked before each try: with three
  // blasts about, the first try makes the fourth and the second makes none.
  for (int i = 0; i < kBlastTries; ++i)
    if (r.count<expl_mine>() < kBlastCap) r.create<expl_mine>(x, y);
  for (int i = 0; i < kSmokeTries; ++i) {
    // Two mines at three emitters each fill the cap of six; a further one adds no smoke until some
    // emitters are gone.
    if (r.count<expl_mine0_set>() >= kSmokeCap) continue;
    const double dx = rnd.range(-kSmokeSpreadX, kSmokeSpreadX);
    const double dy = rnd.range(-kSmokeRiseMax, 0);
    r.create<expl_mine0_set>(x + dx, y + dy);
  }
  // One blast is heard at a time: a mine going off during another's sound
  // leaves it alone.
  if (!ctx().audio.is_playing(sfx_stone_expl) && sfx_on(ctx())) {
    // The gain is set before the sound starts, so the blast is heard at its own level from the
    // beginning.
    ctx().audio.set_gain(sfx_stone_expl, explosion_gain(r, x, y));
    play_sfx(ctx(), sfx_stone_expl);
  }
}

void expl_mine::on_create() {
  sprite = spr_expl_mine;
  angle = ctx().random.range(0, 360);
  anim_speed = kBlastAnim;
}

void expl_mine0_set::on_create() {
  sprite = spr_expl_mine0_set;
  // 0 to 180 degrees is the upper half circle, so each emitter starts upward or level and gravity
  // then bends its path down.
  const double dir = ctx().random.range(0, 180);
  set_motion(kSmokeSpeed, dir);
  gravity = kSmokeGravity;
  gravity_dir = rt::kDown;
  puff_scale = 1;
  puff_grey = 62;
}

void expl_mine0_set::on_step() {
  expl_mine0& puff = room().create<expl_mine0>(x, y);
  // The scale and tint belong to this one puff, so they are set here after its on_create has run.
  puff.scale_x = puff_scale;
  puff.scale_y = puff_scale;
  const int g = static_cast<int>(puff_grey);
  puff.tint = rt::rgb(g, g, g);
  puff_scale -= kPuffShrink;
  puff_grey += kPuffPaler;
  // Scales run 1, 0.95 and so on to 0.05, which makes 20 puffs with greys from 62 to 252. Without
  // the slack, a leftover just above 0 could let through a 21st puff, whose grey of 262 is past
  // the 255 a colour channel holds.
  if (puff_scale <= kScaleSlack) destroy();
}

void expl_mine0::on_create() {
  sprite = spr_expl_mine0;
  anim_speed = 0;
  frame = 0;
  // Until this timer runs out the animation speed is 0, so the puff cannot reach the end of its
  // animation and be removed early.
  timer[kTimerPuffHold] = kPuffHoldFrames;
}

void expl_mine0::on_timer(int n) {
  if (n == kTimerPuffHold) anim_speed = kPuffAnim;
}

const rt::Register<o_w2> reg_o_w2{"o_w2",
                                  [](rt::KindBuilder<o_w2>& k) { declare_room_contacts(k, 2); }};
const rt::Register<expl_mine> reg_expl_mine{"expl_mine"};
const rt::Register<expl_mine0_set> reg_expl_mine0_set{"expl_mine0_set"};
const rt::Register<expl_mine0> reg_expl_mine0{"expl_mine0"};

}  // namespace game
