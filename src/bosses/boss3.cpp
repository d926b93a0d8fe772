#include "bosses/boss3.hpp"

#include <array>

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "presentation/effects.hpp"
#include "runtime/path_follow.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_boss3_b1{"spr_o_boss3_b1"};
const rt::SpriteAsset spr_o_boss3_b2{"spr_o_boss3_b2"};
const rt::SpriteAsset spr_o_boss3_b3{"spr_o_boss3_b3"};
const rt::SpriteAsset spr_boss3_point{"spr_boss3_point"};
const rt::SpriteAsset spr_stone_boss3{"spr_stone_boss3"};
const rt::SpriteAsset spr_o_boss3_die{"spr_o_boss3_die"};
const rt::SoundAsset sfx_boss31{"sfx_boss31"};
const rt::SoundAsset sfx_boss32{"sfx_boss32"};

const BossRecord kBoss3{.defeat_flag = &sys::j3esdi, .flag_key = "j3esdi", .track = &sound_boss3};

// The boss's entities go on the arena's layer "body1", its stones on "block1".
constexpr const char* kBodyLayer = "body1";
constexpr const char* kStoneLayer = "block1";

constexpr rt::Point kControllerAt{0, 0};
constexpr rt::Point kStandAt{315, 166};
constexpr rt::Point kRemainsAt{320, 166};

// The standing form.
constexpr int kStandFrames = rt::F * 7 / 2;
constexpr double kStandAnim = 0.1;  // its two frames make a slow, heavy breath
constexpr double kLeap = 7, kLeapSideways = 0.5, kLeapFall = 0.3, kLeapSpin = 10;
constexpr int kArrivalBlastsLo = 10, kArrivalBlastsHi = 15;
constexpr double kArrivalSpread = 46;
constexpr double kDebrisY = 200;  // where the ground's debris flies from

// The burrowing form and its warning.
constexpr double kBurrowStartY = 240;
constexpr double kRise = 6, kBurrowSpin = 20;
constexpr int kEruptionRearm = 30;
constexpr double kEruptionStonesY = 210;
constexpr double kEruptionsPerCycle = 8;
constexpr double kPointY = 200;
constexpr double kPointAnim = 0.25;
constexpr double kPointBlastsLo = 200, kPointBlastsHi = 212;

// The rolling form.
constexpr rt::Point kRollerAt{480, 224};
constexpr double kRollSpeed = 3, kRollSpin = 20;
constexpr int kRollDustEvery = 4, kRollStonesEvery = rt::F * 2, kRollLasts = rt::F * 12;
constexpr double kRollStonesY = 200;
constexpr double kRollShake = 1, kRollStonesShake = 7;

// The stones: seven, 16 pixels apart; an eruption fans them out, outer ones fastest.
constexpr std::array<double, 7> kStoneDx = {-48, -32, -16, 0, 16, 32, 48};
constexpr std::array<double, 7> kStoneFan = {-2, -1, -0.5, 0, 0.5, 1, 2};
constexpr double kStoneAnim = 0.3, kStoneThrow = 6, kStoneFall = 0.2;
constexpr int kStoneTrailEvery = 5, kStoneLife = rt::F * 5;

constexpr double kCrashShake = 5;
constexpr int kMaxLift = 96;  // deeper than any arena's stone floor
constexpr double kDefeatSpread = 54;

double player_x(rt::Room& room, double otherwise) {
  const O_p* p = room.first<O_p>();
  return p ? p->x : otherwise;
}

void throw_stones(rt::Room& room, double x, double y, bool fan) {
  for (std::size_t i = 0; i < kStoneDx.size(); ++i) {
    stone_boss3& s = create_on<stone_boss3>(room, kStoneLayer, x + kStoneDx[i], y);
    if (fan) s.vel_x += kStoneFan[i];
  }
}

}  // namespace

// --- The creator ---

void boss3_creater::build_fight() {
  create_on<O_boss3_sys>(room(), kBodyLayer, kControllerAt.x, kControllerAt.y);
  create_on<O_boss3_b1>(room(), kBodyLayer, kStandAt.x, kStandAt.y);
}

void boss3_creater::build_beaten() {
  create_on<O_boss3_die>(room(), kBodyLayer, kRemainsAt.x, kRemainsAt.y);
}

// --- The controller ---

const BossRecord& O_boss3_sys::record() const { return kBoss3; }

void O_boss3_sys::defeat_sequence() {
  announce_victory();
  if (die3 == 0) {
    place_remains();
    die3 = 1;
  }
  remove_parts();
}

// The fatal wound lands on the standing form, which is still there when the
// controller sees it; should it be gone, the remains lie where a later visit
// finds them.
void O_boss3_sys::place_remains() {
  rt::Point at = kRemainsAt;
  if (const auto* b1 = room().first<O_boss3_b1>()) at = {b1->x, b1->y};
  const O_boss3_die& r = create_on<O_boss3_die>(room(), kBodyLayer, at.x, at.y);
  create_core_shard(room(), r.x, r.y);
  scatter<expl>(room(), 35, at.x, at.y, {-kDefeatSpread, kDefeatSpread},
                {-kDefeatSpread, kDefeatSpread});
}

void O_boss3_sys::remove_parts() {
  room().destroy_all<O_boss3_b1>();
  room().destroy_all<O_boss3_b2>();
  room().destroy_all<O_boss3_b3>();
  room().destroy_all<stone_boss3>();
}

// --- The standing form ---

void O_boss3_b1::on_create() {
  sprite = spr_o_boss3_b1;
  anim_speed = kStandAnim;
  timer[kBurrowTimer] = kStandFrames;
  sc = 0;
  ju = 0;
  const int blasts = static_cast<int>(ctx().random.whole(kArrivalBlastsLo, kArrivalBlastsHi));
  scatter<expl>(room(), blasts, x, y, {-kArrivalSpread, kArrivalSpread},
                {-kArrivalSpread, kArrivalSpread});
}

double* O_boss3_b1::boss_hit_points() {
  O_boss3_sys* c = room().first<O_boss3_sys>();
  return c ? &c->boss3hp : nullptr;
}

void O_boss3_b1::part_step() {
  if (ju == 1) {
    gravity = kLeapFall;
    gravity_dir = rt::kDown;
    angle += kLeapSpin;
  } else {
    scale_x = player_x(room(), x) < x ? 1 : -1;
  }
}

// The leap goes toward the side the player stands on; with the player right
// under it, to the left.
void O_boss3_b1::on_timer(int n) {
  if (n != kBurrowTimer) return;
  vel_y -= kLeap;
  vel_x += player_x(room(), x) > x ? kLeapSideways : -kLeapSideways;
  ju = 1;
}

// The ground does not stop it: it crashes on through and out of the room.
void O_boss3_b1::on_ground(O_ground&) {
  if (ju != 1 || sc != 0) return;
  scatter<expl>(room(), 15, x, y, {-60, 60}, {20, 60});
  scatter<jungle_ef>(room(), 20, x, kDebrisY, {-40, 40}, {0, 0});
  globals(ctx()).shake = kCrashShake;
  play_sfx(ctx(), sfx_boss_jump);
  sc = 1;
}

void O_boss3_b1::on_outside_room() {
  create_on<O_boss3_b3>(room(), kBodyLayer, x, kBurrowStartY);
  destroy();
}

// --- The burrowing form ---

void O_boss3_b3::on_create() {
  sprite = spr_o_boss3_b3;
  vel_y -= kRise;
  sc = 0;
}

void O_boss3_b3::on_step() { angle += kBurrowSpin; }

void O_boss3_b3::on_timer(int n) {
  if (n == kRearmTimer) sc = 0;
}

void O_boss3_b3::on_ground(O_ground&) {
  if (sc != 0) return;
  play_sfx(ctx(), sfx_boss_jump);
  play_sfx(ctx(), sfx_boss31);
  throw_stones(room(), x, kEruptionStonesY, true);
  scatter<jungle_ef>(room(), 40, x, kDebrisY, {-40, 40}, {0, 0});
  sc = 1;
  globals(ctx()).shake = kCrashShake;
  timer[kRearmTimer] = kEruptionRearm;
}

// Up and away: the next eruption is marked under the player, or, after the
// last of the cycle, the rolling form comes. The count goes up after its
// reset, so the first cycle has one eruption more than the later ones.
void O_boss3_b3::on_outside_room() {
  O_boss3_sys* c = room().first<O_boss3_sys>();
  if (c && c->boss3_count < kEruptionsPerCycle) {
    create_on<boss3_point>(room(), kBodyLayer, player_x(room(), x), kPointY);
  } else if (c) {
    create_on<O_boss3_b2>(room(), kBodyLayer, kRollerAt.x, kRollerAt.y);
    c->boss3_count = 0;
    room().destroy_all<O_boss3_b3>();
  }
  if (c) c->boss3_count += 1;
  destroy();
}

// --- The warning ---

void boss3_point::on_create() {
  sprite = spr_boss3_point;
  anim_speed = kPointAnim;
}

void boss3_point::on_animation_end() {
  create_on<O_boss3_b3>(room(), kBodyLayer, x, kBurrowStartY);
  scatter<expl>(room(), 20, x, 0, {-60, 60}, {kPointBlastsLo, kPointBlastsHi});
  destroy();
}

// --- The rolling form ---

void O_boss3_b2::on_create() {
  sprite = spr_o_boss3_b2;
  if (const rt::Path* p = room().path("p_boss_lr"))
    rt::start_path(*this, p, kRollSpeed, rt::PathEnd::continue_, true);
  timer[kDustTimer] = 1;
  timer[kStonesTimer] = kRollStonesEvery;
  timer[kEndTimer] = kRollLasts;
}

// It spins the way it rolls: forward while heading left, back otherwise. The
// path moves it without a velocity, so the heading is last frame's step.
void O_boss3_b2::on_step() {
  const bool heading_left = x < xprevious && y == yprevious;
  angle += heading_left ? kRollSpin : -kRollSpin;
  globals(ctx()).shake = kRollShake;
}

void O_boss3_b2::on_timer(int n) {
  switch (n) {
    case kDustTimer:
      scatter<expl>(room(), 1, x, y, {-60, 20}, {-10, 30});
      scatter<jungle_ef>(room(), 5, x, kDebrisY, {-40, 40}, {0, 0});
      timer[kDustTimer] = kRollDustEvery;
      break;
    case kStonesTimer:
      throw_stones(room(), x, kRollStonesY, false);
      play_sfx(ctx(), sfx_boss2_3);
      play_sfx(ctx(), sfx_boss32);
      globals(ctx()).shake = kRollStonesShake;
      timer[kStonesTimer] = kRollStonesEvery;
      break;
    case kEndTimer:
      create_on<O_boss3_b1>(room(), kBodyLayer, kStandAt.x, kStandAt.y);
      destroy();
      break;
  }
}

// --- The stones ---

void stone_boss3::on_create() {
  sprite = spr_stone_boss3;
  anim_speed = kStoneAnim;
  room().create<boss3_stone_ef>(x, y);
  timer[kTrailTimer] = kStoneTrailEvery;
  vel_y -= kStoneThrow;
  timer[kLifeTimer] = kStoneLife;
}

void stone_boss3::on_timer(int n) {
  if (n == kTrailTimer) {
    room().create<boss3_stone_ef>(x, y);
    timer[kTrailTimer] = kStoneTrailEvery;
  } else if (n == kLifeTimer) {
    destroy();
  }
}

void stone_boss3::on_step() {
  gravity = kStoneFall;
  gravity_dir = rt::kDown;
}

// --- The remains ---

// Beaten while crashing through the ground, the boulder would leave its
// remains buried in the stone floor, out of sight behind the ground; they come
// up onto it instead.
void O_boss3_die::on_create() {
  boss_remains::on_create();
  for (int i = 0; i < kMaxLift && place_meeting<O_b_stoneset>(x, y); ++i) y -= 1;
  play_sfx(ctx(), sfx_boss0_die0);
}

const rt::Sprite* O_boss3_die::look() const { return spr_o_boss3_die; }

// --- Registration ---

const rt::Register<boss3_creater> reg_boss3_creater{"boss3_creater"};
const rt::Register<O_boss3_sys> reg_o_boss3_sys{"O_boss3_sys"};
const rt::Register<O_boss3_b1, par_enemy> reg_o_boss3_b1{
    "O_boss3_b1", [](rt::KindBuilder<O_boss3_b1>& k) {
      join_group(k, TargetGroup::weapons_1_and_2);
      k.collides<O_ground>(&O_boss3_b1::on_ground);
    }};
const rt::Register<O_boss3_b3, par_enemy> reg_o_boss3_b3{
    "O_boss3_b3",
    [](rt::KindBuilder<O_boss3_b3>& k) { k.collides<O_ground>(&O_boss3_b3::on_ground); }};
const rt::Register<O_boss3_b2, par_enemy> reg_o_boss3_b2{"O_boss3_b2"};
const rt::Register<boss3_point> reg_boss3_point{"boss3_point"};
const rt::Register<stone_boss3, par_enemy> reg_stone_boss3{"stone_boss3"};
const rt::Register<O_boss3_die> reg_o_boss3_die{"O_boss3_die"};

}  // namespace game
