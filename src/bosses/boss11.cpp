#include "bosses/boss11.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_boss11_idle{"spr_boss11_idle"};
const rt::SpriteAsset spr_boss11_shot{"spr_boss11_shot"};
const rt::SpriteAsset spr_boss11_block{"spr_boss11_block"};
const rt::SpriteAsset spr_boss11_shot2{"spr_boss11_shot2"};
const rt::SpriteAsset spr_boss11_ball{"spr_boss11_ball"};
const rt::SpriteAsset spr_boss11_ball0{"spr_boss11_ball0"};
const rt::SpriteAsset spr_boss11_green{"spr_boss11_green"};
const rt::SpriteAsset spr_boss11_die{"spr_boss11_die"};
const rt::SoundAsset sfx_boss11_s1{"sfx_boss11_s1"};
const rt::SoundAsset sfx_boss11_s2{"sfx_boss11_s2"};

const BossRecord kBoss11{.defeat_flag = &sys::i3esdi,
                         .flag_key = "i3esdi",
                         .track = &sound_boss11,
                         .track_end = MusicEnd::stop};

// Where the boss stands, and the layers its forms and its ripples draw on:
// the blocks leap out from behind the floor's tiles.
constexpr rt::Point kStandAt{395, 134};
constexpr rt::Point kRemainsAt{395, 141};
constexpr const char* kBossLayer = "boss";
constexpr const char* kBlockLayer = "ice blocks";

// The forms.
constexpr double kAnim = 0.2;
constexpr double kHurtShake = 2;
constexpr int kStandFor = rt::F * 3;

// Casting: seven cycles, a ripple at the end of each of the first six.
constexpr double kCastCycles = 7;
constexpr double kCastSoundFrom = 5, kCastSoundTo = 6;
constexpr int kBlastCount = 25;
constexpr double kBlastDx = 85, kBlastTop = 50, kBlastBottom = 77;
constexpr double kRiseBurst = 73;
constexpr double kRippleBlocks = 20;
constexpr double kRippleStep = 24;
constexpr double kRippleBelow = 85;
constexpr int kRippleEvery = 3;

// A ripple's block.
constexpr double kBlockLeap = 7.35, kBlockFall = 0.3;
constexpr int kBlockTrailEvery = 2;

// Hovering.
constexpr rt::Point kTopAt{245, 66};
constexpr double kGlideEasing = 60, kFollowEasing = 39, kReturnEasing = 40;
constexpr int kGlideFor = rt::F * 2;
constexpr int kFirstVolleyAfter = rt::F * 3 / 2;
constexpr int kHumEvery = 30;
constexpr double kVolleys = 5, kBombsPerVolley = 5;
constexpr int kBombEvery = 15, kVolleyRest = rt::F;
constexpr double kBombBelow = 58;

// Bombs: F x 0.04 frames is 2.4 at 60 frames a second; it flickers on the
// nearest whole frame.
constexpr int kFlickerStep = 2;
constexpr double kFlickerFirst = 0.1, kFlickerRise = 0.1, kFlickerLast = 3;
constexpr int kSinkSteps = 5;
constexpr double kSinkDepth = 5;

// Slow ball and flame columns.
constexpr double kSlowBallSpeed = 1.5;
constexpr int kGrowEvery = 5, kBurnFor = rt::F * 7;
constexpr double kPieceHeight = 10, kPieceJitter = 7;
constexpr double kFlameAnim = 0.25;

// The defeat.
constexpr int kDefeatBlasts = 25, kDefeatChips = 15;
constexpr double kDefeatDx = 64, kDefeatTop = -32, kDefeatBottom = 64;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

// What is left of the attacks when the caster falls: the ripples and the
// volleys go, the flame columns burn on.
void clear_attacks(rt::Room& room) {
  room.destroy_all<boss11_block>();
  room.destroy_all<boss11_ball>();
  room.destroy_all<boss11_ball0>();
}

// Every form the caster may be in, the hovering one too: a hit that ends the
// fight in the frame the last cast lifts it into the air must not leave it
// flying on, dropping bombs, after the defeat.
void remove_forms(rt::Room& room) {
  room.destroy_all<boss11_idle>();
  room.destroy_all<boss11_shot>();
  room.destroy_all<boss11_shot2>();
}

}  // namespace

// --- The creator ---

void boss11_creater::build_fight() {
  create_on<boss11_idle>(room(), kBossLayer, kStandAt.x, kStandAt.y);
  room().create<o_boss11_sys>(x, y);
}

void boss11_creater::build_beaten() {
  create_on<boss11_die>(room(), kBossLayer, kRemainsAt.x, kRemainsAt.y);
}

// --- The controller ---

const BossRecord& o_boss11_sys::record() const { return kBoss11; }

void o_boss11_sys::on_create() { shared(*this).b11hp = b11hpm; }

double& o_boss11_sys::hit_points() { return shared(*this).b11hp; }

void o_boss11_sys::clear_hazards() { clear_attacks(room()); }

void o_boss11_sys::place_remains() {
  ctx().audio.set_gain(sound_ice, 0);
  const boss11_die& remains = create_on<boss11_die>(room(), kBossLayer, kRemainsAt.x, kRemainsAt.y);
  remains_at_ = rt::Point{remains.x, remains.y};
  scatter<expl>(room(), kDefeatBlasts, remains.x, remains.y, {-kDefeatDx, kDefeatDx},
                {kDefeatTop, kDefeatBottom});
  rt::Random& r = ctx().random;
  for (int i = 0; i < kDefeatChips; ++i) {
    const double cx = remains.x + r.range(-kDefeatDx, kDefeatDx);
    const double cy = remains.y + r.range(kDefeatTop, kDefeatBottom);
    room().create<boss11_ef1>(cx, cy);
    room().create<boss11_ef2>(cx, cy);
  }
}

void o_boss11_sys::remove_parts() { remove_forms(room()); }

// --- The forms that take wounds ---

double* boss11_form::boss_hit_points() { return &shared(*this).b11hp; }

void boss11_form::on_hurt(const Shot&) { shared(*this).shake = kHurtShake; }

void boss11_idle::on_create() {
  sprite = spr_boss11_idle;
  anim_speed = kAnim;
  timer[kCastTimer] = kStandFor;
}

void boss11_idle::on_timer(int n) {
  if (n != kCastTimer) return;
  create_beside<boss11_shot>(*this, x, y);
  destroy();
}

void boss11_shot::on_create() {
  sprite = spr_boss11_shot;
  anim_speed = kAnim;
  ball_cc = 0;
  ball_xx = 0;
  pt_count = kCastCycles;
  ari = 0;
}

void boss11_shot::part_step() {
  if (frame >= kCastSoundFrom && frame <= kCastSoundTo && ari == 0) {
    play_sfx(ctx(), sfx_boss11_s1);
    ari = 1;
  }
}

// The cast holds its pose while the ripple runs out.
void boss11_shot::on_animation_end() {
  scatter<ice_expl>(room(), kBlastCount, x, y, {-kBlastDx, kBlastDx}, {kBlastTop, kBlastBottom});
  shared(*this).shake = kHurtShake;
  ari = 0;
  anim_speed = 0;
  timer[kRippleTimer] = 1;
  play_sfx(ctx(), sfx_boss7_swing);
  play_sfx(ctx(), sfx_boss_jump);
  pt_count -= 1;
  if (pt_count > 0) return;
  create_beside<boss11_shot2>(*this, x, y);
  destroy();
  scatter<ice_expl>(room(), kBlastCount, x, y, {-kRiseBurst, kRiseBurst},
                    {-kRiseBurst, kRiseBurst});
}

void boss11_shot::on_timer(int n) {
  if (n != kRippleTimer) return;
  if (ball_cc < kRippleBlocks) {
    create_on<boss11_block>(room(), kBlockLayer, x + ball_xx, y + kRippleBelow);
    ball_xx -= kRippleStep;
    ball_cc += 1;
    timer[kRippleTimer] = kRippleEvery;
    return;
  }
  anim_speed = kAnim;
  ball_xx = 0;
  ball_cc = 0;
}

// --- A ripple's block ---

void boss11_block::on_create() {
  sprite = spr_boss11_block;
  vel_y -= kBlockLeap;
  room().create<ice_expl>(x, y);
  leave_trail();
  timer[kTrailTimer] = kBlockTrailEvery;
}

void boss11_block::on_timer(int n) {
  if (n != kTrailTimer) return;
  leave_trail();
  timer[kTrailTimer] = kBlockTrailEvery;
}

// The spray it leaves draws just behind it, so the block itself stays in
// sight through a whole ripple of spray.
void boss11_block::leave_trail() {
  room().create_kind(rt::kind_of<ice_block_ef>(), x, y, nullptr, depth + 1);
}

void boss11_block::on_step() {
  gravity = kBlockFall;
  gravity_dir = rt::kDown;
}

// --- The hovering form ---

void boss11_shot2::on_create() {
  sprite = spr_boss11_shot2;
  anim_speed = kAnim;
  set_a = Flight::to_top;
  timer[kGlideTimer] = kGlideFor;
  play_sfx(ctx(), sfx_boss11_s2);
  timer[kHumTimer] = kHumEvery;
  shot = 0;
  pt1 = 0;
  ar2 = 0;
  target_x = kTopAt.x;
  target_y = kTopAt.y;
}

void boss11_shot2::on_step() {
  if (set_a == Flight::to_top) {
    target_x = kTopAt.x;
    target_y = kTopAt.y;
    easing = kGlideEasing;
  } else if (set_a == Flight::over_player) {
    if (const O_p* p = room().first<O_p>()) target_x = p->x;
    target_y = kTopAt.y;
    easing = kFollowEasing;
  } else {
    target_x = kStandAt.x;
    target_y = kStandAt.y;
    easing = kReturnEasing;
    if (ar2 == 0) {
      timer[kStandTimer] = rt::F;
      ar2 = 1;
    }
  }
  x += (target_x - x) / easing;
  y += (target_y - y) / easing;
}

void boss11_shot2::on_timer(int n) {
  switch (n) {
    case kGlideTimer:
      set_a = Flight::over_player;
      timer[kVolleyTimer] = kFirstVolleyAfter;
      break;
    case kVolleyTimer:
      if (pt1 == kVolleys) {
        set_a = Flight::returning;
      } else if (shot < kBombsPerVolley) {
        create_beside<boss11_ball>(*this, x, y + kBombBelow);
        shot += 1;
        timer[kVolleyTimer] = kBombEvery;
      } else {
        shot = 0;
        create_beside<boss11_ball0>(*this, x, y);
        pt1 += 1;
        timer[kVolleyTimer] = kVolleyRest;
      }
      break;
    case kStandTimer:
      create_beside<boss11_idle>(*this, kStandAt.x, kStandAt.y);
      destroy();
      break;
    case kHumTimer:
      play_sfx(ctx(), sfx_boss11_s2);
      timer[kHumTimer] = kHumEvery;
      break;
  }
}

// --- Bombs, slow balls and flame columns ---

void boss11_ball::on_create() {
  sprite = spr_boss11_ball;
  play_sfx(ctx(), sfx_boss6_fire);
  angle = ctx().random.range(0, 360);
  anim_speed = kFlickerFirst;
  timer[kFlickerTimer] = kFlickerStep;
}

// The burst is the bomb's own end. Swept away by the defeat, a bomb just
// vanishes: a column rising then would burn a player whose controls the
// victory announcement holds.
void boss11_ball::on_timer(int n) {
  if (n != kFlickerTimer) return;
  if (anim_speed < kFlickerLast) {
    anim_speed += kFlickerRise;
    timer[kFlickerTimer] = kFlickerStep;
    return;
  }
  room().create<expl_red>(x, y);
  create_beside<boss11_green>(*this, x, y);
  destroy();
}

// It sinks until it lies 5 pixels deep in the ground.
void boss11_ball::on_step() {
  for (int i = 0; i < kSinkSteps && !place_meeting<O_b>(x, y - kSinkDepth); ++i) y += 1;
}

void boss11_ball0::on_create() {
  sprite = spr_boss11_ball0;
  anim_speed = kAnim;
  set_motion(kSlowBallSpeed, 270);
}

void boss11_green::on_create() {
  sprite = spr_boss11_green;
  anim_speed = kFlameAnim;
  timer[kGrowTimer] = kGrowEvery;
  timer[kBurnTimer] = kBurnFor;
}

void boss11_green::on_timer(int n) {
  if (n == kGrowTimer) {
    if (place_meeting<O_bs>(x, y - kPieceHeight)) return;
    const double jitter = ctx().random.range(-kPieceJitter, kPieceJitter);
    create_beside<boss11_green>(*this, x + jitter, y - kPieceHeight);
  } else if (n == kBurnTimer) {
    room().create<expl>(x, y);
    destroy();
  }
}

// --- The end ---

const rt::Sprite* boss11_die::look() const { return spr_boss11_die; }

void boss11_die::on_create() {
  sprite = look();
  anim_speed = anim();
  clear_attacks(room());
  remove_forms(room());
}

// --- Registration ---

const rt::Register<boss11_creater> reg_boss11_creater{"boss11_creater"};
const rt::Register<o_boss11_sys> reg_o_boss11_sys{"o_boss11_sys"};
const rt::Register<boss11_idle, par_enemy> reg_boss11_idle{
    "boss11_idle",
    [](rt::KindBuilder<boss11_idle>& k) { join_group(k, TargetGroup::all_weapons); }};
const rt::Register<boss11_shot, par_enemy> reg_boss11_shot{
    "boss11_shot",
    [](rt::KindBuilder<boss11_shot>& k) { join_group(k, TargetGroup::all_weapons); }};
const rt::Register<boss11_block, par_enemy> reg_boss11_block{"boss11_block"};
// Shots glance off the hovering form: every weapon reacts to it, none wounds it.
const rt::Register<boss11_shot2, par_enemy> reg_boss11_shot2{
    "boss11_shot2",
    [](rt::KindBuilder<boss11_shot2>& k) { join_group(k, TargetGroup::general_deflector); }};
const rt::Register<boss11_ball, par_enemy> reg_boss11_ball{"boss11_ball"};
const rt::Register<boss11_ball0, par_enemy> reg_boss11_ball0{"boss11_ball0"};
const rt::Register<boss11_green, par_enemy> reg_boss11_green{"boss11_green"};
const rt::Register<boss11_die> reg_boss11_die{"boss11_die"};

}  // namespace game
