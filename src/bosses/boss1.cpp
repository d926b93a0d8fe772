/*
 * Runs a fight in cycles, with the controller's ar as the counter. Once the opening body has leapt
 * and fallen out of the room, eight ambushes follow: each is a warning mark that turns into a
 * body, and that body starts the controller's timer for the next attack when it leaves the room.
 * Then another warning becomes the rolling body, which sets ar back to 0 at its end so that the
 * ambushes start over. The jumping bodies share the hit points held by the controller, and their
 * legs have to be removed with them.
 */
#include "bosses/boss1.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "presentation/effects.hpp"
#include "runtime/path_follow.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"
#include "world/pickups.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_boss1_body{"spr_o_boss1_body"};
const rt::SpriteAsset spr_o_boss1_body0{"spr_o_boss1_body0"};
const rt::SpriteAsset spr_o_boss1_body1{"spr_o_boss1_body1"};
const rt::SpriteAsset spr_o_boss1_leg1{"spr_o_boss1_leg1"};
const rt::SpriteAsset spr_o_boss1_leg11{"spr_o_boss1_leg11"};
const rt::SpriteAsset spr_o_boss1_leg0{"spr_o_boss1_leg0"};
const rt::SpriteAsset spr_o_boss1_leg00{"spr_o_boss1_leg00"};
const rt::SpriteAsset spr_o_boss1_point_lr{"spr_o_boss1_point_lr"};
const rt::SpriteAsset spr_boss1_set{"spr_boss1_set"};
const rt::SpriteAsset spr_o_stone1{"spr_o_stone1"};
const rt::SpriteAsset spr_o_boss1_die{"spr_o_boss1_die"};
const rt::SpriteAsset spr_boss1_die_ef{"spr_boss1_die_ef"};
const rt::SoundAsset sfx_boss1_sfx1{"sfx_boss1_sfx1"};
const rt::SoundAsset sfx_boss1_sfx2{"sfx_boss1_sfx2"};

// defeat_flag and flag_key name the same flag, once as a member of sys and once as text, so a
// rename has to change both.
const BossRecord kBoss1{.defeat_flag = &sys::j1esdi,
                        .flag_key = "j1esdi",
                        .track = &sound_boss1,
                        .restore_timer = O_boss1_sys::kRestoreTimer};

// Where the creator puts things.
constexpr rt::Point kControllerAt{336, 245};
constexpr rt::Point kOpeningBodyAt{326, 177};
constexpr rt::Point kRemainsAt{224, 179};
constexpr rt::Point kLandMineAt{238, 201};
constexpr double kShardY = 180;

// The cycle.
constexpr int kCyclePause = rt::F * 3 / 2;
constexpr double kAmbushesEnd = 9;  // ar counts from 1: eight ambushes
constexpr double kPointY = 193;
constexpr rt::Point kRollWarningAt{70, 193};
constexpr int kNextAfterAmbush = 10;

// The bodies.
constexpr double kAnim = 0.2;
constexpr int kOpeningWait = 60;
constexpr double kOpeningLeap = 8, kOpeningSideways = 1.5, kOpeningFall = 0.3;
constexpr double kAmbushRise = 7.5, kAmbushFall = 0.2;
// Subtracted from the mark's y, so the ambush body starts at 193 - 32 = 161, above the mark.
constexpr double kAmbushBelowPoint = 32;
constexpr int kLandingRearm = 30;
constexpr double kRisingAngle = 345, kFallingAngle = 15;
constexpr double kRisingLegs = 105, kFallingInnerLegs = 60, kFallingOuterLegs = 120;

// The landing and the burst out of the ground.
constexpr double kLandingRocksDx = 16, kLandingRocksY = 207;
constexpr double kAmbushRocksDx = 15, kAmbushRocksY = 270;
constexpr double kDebrisY = 200;

// The rolling phase.
constexpr double kRollSpeed = 4;
constexpr double kRollAnim = 0.1;
constexpr int kRollRocksFirst = rt::F * 2, kRollRocksEvery = rt::F;
constexpr int kRollLasts = rt::F * 10;
constexpr int kRollDebrisEvery = 10;
constexpr double kRollRocksY = 250;
constexpr double kRollDebrisY = 210, kRollRocksDebrisY = 170;
constexpr int kRollWarning = rt::F * 3;
constexpr int kRollRockEvery = 10;  // the rolling body throws its five rocks one by one

// An ambush is shown a second before the body bursts out.
constexpr int kAmbushWarning = 60;

// Rocks.
constexpr double kRockSpeedLo = 8, kRockSpeedHi = 8.4, kRockFall = 0.2;
constexpr int kRockLife = rt::F * 4, kRockChipsEvery = 5;

// The remains' explosions.
constexpr int kRemainsBlastEvery = 30;

void destroy_legs(rt::Room& room) { room.destroy_all<par_boss1_leg>(); }

void create_legs(rt::Room& room, double x, double y) {
  room.create<O_boss1_leg1>(x, y);
  room.create<O_boss1_leg11>(x, y);
  room.create<O_boss1_leg0>(x, y);
  room.create<O_boss1_leg00>(x, y);
}

void burst_of_ground(rt::Room& room, double x, double y, int debris) {
  scatter<expl>(room, 10, x, y, {-60, 60}, {20, 60});
  scatter<jungle_ef>(room, debris, x, kDebrisY, {-40, 40}, {0, 0});
}

}  // namespace

// --- The creator ---

void boss1_sys_creater::build_fight() {
  room().create<O_boss1_sys>(kControllerAt.x, kControllerAt.y);
  room().create<O_boss1_body>(kOpeningBodyAt.x, kOpeningBodyAt.y);
  create_legs(room(), x, y);
}

void boss1_sys_creater::build_beaten() {
  room().create<O_boss1_die>(kRemainsAt.x, kRemainsAt.y);
  const sys* s = find_sys(room());
  if (s && s->wepp2 == 0) room().create<ballet2>(kLandMineAt.x, kLandMineAt.y);
}

// --- The controller ---

const BossRecord& O_boss1_sys::record() const { return kBoss1; }

// An ar of 0 means that no cycle is under way. Setting it to 1 keeps the pause from being
// restarted in each step. The same test starts the next cycle after the rolling body has reset ar.
void O_boss1_sys::fight_step() {
  if (!room().exists<O_boss1_body>() && ar == 0) {
    timer[kNextTimer] = kCyclePause;
    ar = 1;
  }
}

// Each run starts one attack and does not re-arm the timer: an ambush body does that on leaving
// the room, and after the rolling body fight_step does. ar goes from 1 to 8 for the ambushes; at 9
// the rolling warning comes instead. In the ambush branch, with no player or no hit points left,
// nothing is created and the chain stops.
void O_boss1_sys::fight_timer(int n) {
  if (n != kNextTimer) return;
  if (ar < kAmbushesEnd) {
    const O_p* p = room().first<O_p>();
    if (boss1_hp > 0 && p) {
      // The player's x is read once, here, so the body comes up where the player was when the mark
      // appeared, 60 frames earlier.
      room().create<o_boss1_point_lr>(p->x, kPointY);
      ar += 1;
    }
  } else {
    room().create<boss1_set>(kRollWarningAt.x, kRollWarningAt.y);
  }
}

void O_boss1_sys::clear_hazards() { room().destroy_all<O_stone1>(); }

// The remains go where the ambush body was hit; the opening body can be
// beaten too, if only in theory, and then they go where it was.
void O_boss1_sys::place_remains() {
  // The bodies must still be in the room when this runs, so it has to come before remove_parts;
  // with neither there, the remains go to kRemainsAt.
  rt::Point at = kRemainsAt;
  if (const auto* body0 = room().first<O_boss1_body0>())
    at = {body0->x, body0->y};
  else if (const auto* body = room().first<O_boss1_body>())
    at = {body->x, body->y};
  O_boss1_die& r = room().create<O_boss1_die>(at.x, at.y);
  remains = r.handle();
  room().create<boss1_die_ef>(r.x, r.y);
  play_sfx(ctx(), sfx_boss0_die0);
}

void O_boss1_sys::remove_parts() {
  room().destroy_all<O_boss1_body>();
  room().destroy_all<O_boss1_body0>();
  room().destroy_all<O_boss1_body1>();
  destroy_legs(room());
}

// The shard takes its x from the remains through the handle kept by place_remains, and falls back
// to 224 when they no longer exist. Its height is 180 either way.
std::optional<rt::Point> O_boss1_sys::shard_point() {
  const rt::Entity* r = room().get(remains);
  return rt::Point{r ? r->x : kRemainsAt.x, kShardY};
}

void O_boss1_sys::on_restored() { room().create<ballet2>(kLandMineAt.x, kLandMineAt.y); }

// --- The jumping bodies ---

double* boss1_jumper::boss_hit_points() {
  // Both jumping bodies hand out the controller's counter, so damage carries over from one body to
  // the next. Without a controller the result is null.
  O_boss1_sys* c = room().first<O_boss1_sys>();
  return c ? &c->boss1_hp : nullptr;
}

// Before the leap ju is 0 and the pose is left alone. A vel_y of exactly 0 counts as falling.
// Rising turns all the legs to 105; falling spreads them, leg1 and leg0 to 60 and the others to
// 120.
void boss1_jumper::pose() {
  if (ju != 1) return;
  const bool rising = vel_y < 0;
  angle = rising ? kRisingAngle : kFallingAngle;
  room().each<par_boss1_leg>([&](par_boss1_leg& leg) {
    if (rising)
      leg.angle = kRisingLegs;
    else if (leg.is<O_boss1_leg1>() || leg.is<O_boss1_leg0>())
      leg.angle = kFallingInnerLegs;
    else
      leg.angle = kFallingOuterLegs;
  });
}

// The ground does not stop the bodies: after the landing they fall on
// through it and out of the room.
void boss1_jumper::on_ground(O_ground&) {
  // sc lets a landing set off its effects once, though the body goes on touching the ground while
  // it falls through. Nothing clears sc again for the opening body; an ambush body clears it 30
  // frames later, and a contact after that sets the effects off again.
  if (ju != 1 || sc != 0) return;
  room().create<stone1_creater>(x + kLandingRocksDx, kLandingRocksY);
  burst_of_ground(room(), x, y, 30);
  play_sfx(ctx(), sfx_boss_jump);
  globals(ctx()).shake = 7;
  sc = 1;
  if (is<O_boss1_body0>()) timer[O_boss1_body0::kRearmTimer] = kLandingRearm;
}

void O_boss1_body::on_create() {
  sprite = spr_o_boss1_body;
  anim_speed = kAnim;
  timer[kLeapTimer] = kOpeningWait;
  set_direction(180);
  sc = 0;
  ju = 0;
}

// The leap goes toward the side the player stood on when it jumped; with the
// player right under it, to the left.
void O_boss1_body::on_timer(int n) {
  if (n != kLeapTimer) return;
  vel_y -= kOpeningLeap;
  const O_p* p = room().first<O_p>();
  vel_x += p && p->x > x ? kOpeningSideways : -kOpeningSideways;
  ju = 1;
}

void O_boss1_body::part_step() {
  // The body hangs in place until the leap sets ju; gravity before that would pull it down during
  // the 60 frames of waiting.
  if (ju == 1) {
    gravity = kOpeningFall;
    gravity_dir = rt::kDown;
  }
  const double dir = direction();
  if (dir == 180 || dir == 0) {
    const double facing = dir == 180 ? 1 : -1;
    scale_x = facing;
    room().each<par_boss1_leg>([&](par_boss1_leg& leg) { leg.scale_x = facing; });
  }
  pose();
}

void O_boss1_body::on_outside_room() {
  destroy_legs(room());
  destroy();
}

void O_boss1_body0::on_create() {
  sprite = spr_o_boss1_body0;
  anim_speed = kAnim;
  sc = 0;
  vel_y -= kAmbushRise;
  ju = 1;
  globals(ctx()).shake = 4;
  room().create<stone1_creater>(x + kAmbushRocksDx, kAmbushRocksY);
  // The previous body took its legs with it, so each ambush body makes its own set.
  create_legs(room(), x, y);
  burst_of_ground(room(), x, y, 15);
}

void O_boss1_body0::on_timer(int n) {
  if (n == kRearmTimer) sc = 0;
}

void O_boss1_body0::part_step() {
  gravity = kAmbushFall;
  gravity_dir = rt::kDown;
  pose();
}

// A hit re-arms the landing effects 30 frames later.
void O_boss1_body0::on_hurt(const Shot&) { timer[kRearmTimer] = kLandingRearm; }

void O_boss1_body0::on_outside_room() {
  destroy_legs(room());
  // This keeps the chain going: ar is no longer 0, so fight_step stays idle and would not start
  // the timer itself.
  if (O_boss1_sys* c = room().first<O_boss1_sys>())
    c->timer[O_boss1_sys::kNextTimer] = kNextAfterAmbush;
  destroy();
}

// --- The rolling body ---

void O_boss1_body1::on_create() {
  sprite = spr_o_boss1_body1;
  anim_speed = kRollAnim;
  timer[kRocksTimer] = kRollRocksFirst;
  timer[kEndTimer] = kRollLasts;
  timer[kDebrisTimer] = 1;
  // If the room has no such path, no path is started, but the timers above still run and end the
  // phase.
  if (const rt::Path* p = room().path("p_boss1"))
    rt::start_path(*this, p, kRollSpeed, rt::PathEnd::reverse, true);
}

void O_boss1_body1::on_timer(int n) {
  switch (n) {
    case kRocksTimer:
      room().create<stone1_creater2>(x, kRollRocksY);
      scatter<jungle_ef>(room(), 20, x, kRollRocksDebrisY, {-40, 40}, {0, 0});
      play_sfx(ctx(), sfx_boss_jump);
      play_sfx(ctx(), sfx_boss1_sfx2);
      timer[kRocksTimer] = kRollRocksEvery;
      break;
    case kEndTimer:
      // Hands the cycle back: fight_step sees 0, waits kCyclePause and sets ar to 1 for another
      // eight ambushes.
      if (O_boss1_sys* c = room().first<O_boss1_sys>()) c->ar = 0;
      scatter<expl>(room(), 10, x, y, {-60, 60}, {-31, 31});
      scatter<jungle_ef>(room(), 20, x, kDebrisY, {-40, 40}, {0, 0});
      destroy();
      break;
    case kDebrisTimer:
      scatter<jungle_ef>(room(), 20, x, kRollDebrisY, {-40, 40}, {0, 0});
      timer[kDebrisTimer] = kRollDebrisEvery;
      break;
  }
}

void O_boss1_body1::on_step() {
  // The body is turned only near the two edges and keeps its scale in between, from x 32 to 450.
  if (x >= 0 && x <= 32) scale_x = -1;
  if (x >= 450 && x <= 480) scale_x = 1;
  globals(ctx()).shake = 1;
}

// --- The legs ---

const rt::Sprite* O_boss1_leg1::look() const { return spr_o_boss1_leg1; }
const rt::Sprite* O_boss1_leg11::look() const { return spr_o_boss1_leg11; }
const rt::Sprite* O_boss1_leg0::look() const { return spr_o_boss1_leg0; }
const rt::Sprite* O_boss1_leg00::look() const { return spr_o_boss1_leg00; }

void par_boss1_leg::on_create() { sprite = look(); }

// The ambush body wins when both bodies exist.
void par_boss1_leg::on_step() {
  if (const auto* body = room().first<O_boss1_body>()) {
    x = body->x + dx();
    y = body->y + kDy;
  }
  if (const auto* body0 = room().first<O_boss1_body0>()) {
    x = body0->x + dx();
    y = body0->y + kDy;
  }
}

// --- Warnings ---

void o_boss1_point_lr::on_create() {
  sprite = spr_o_boss1_point_lr;
  play_sfx(ctx(), sfx_boss1_point);
  timer[kRiseTimer] = kAmbushWarning;
  anim_speed = kAnim;
}

void o_boss1_point_lr::on_timer(int n) {
  if (n != kRiseTimer) return;
  room().create<O_boss1_body0>(x, y - kAmbushBelowPoint);
  play_sfx(ctx(), sfx_boss_jump);
  play_sfx(ctx(), sfx_boss1_sfx1);
  destroy();
}

void boss1_set::on_create() {
  sprite = spr_boss1_set;
  play_sfx(ctx(), sfx_boss1_point);
  timer[kRollTimer] = kRollWarning;
  anim_speed = kAnim;
}

void boss1_set::on_timer(int n) {
  if (n != kRollTimer) return;
  room().create<O_boss1_body1>(x, y);
  play_sfx(ctx(), sfx_boss_jump);
  destroy();
}

// --- Rocks ---

void stone1_creater::on_create() {
  offset = -60;
  count = 0;
  // Four rocks come up, a frame apart: this one at offset -60, then -35, -10 and 15 from the
  // timer. Once count is 3 the timer is not set again.
  room().create<O_stone1>(x + offset, y);
  timer[kNextRockTimer] = 1;
}

void stone1_creater::on_timer(int n) {
  if (n != kNextRockTimer || count >= 3) return;
  offset += 25;
  room().create<O_stone1>(x + offset, y);
  count += 1;
  timer[kNextRockTimer] = 1;
}

void stone1_creater2::on_create() {
  offset = -60;
  count = 0;
  timer[kNextRockTimer] = 1;
}

void stone1_creater2::on_timer(int n) {
  if (n != kNextRockTimer || count >= 5) return;
  // Unlike in stone1_creater, the offset moves before the first rock, so none rises at -60. The
  // five come at -20, 20, 60, 100 and 140, in frames 1, 11, 21, 31 and 41 after creation.
  offset += 40;
  room().create<O_stone1>(x + offset, y);
  count += 1;
  timer[kNextRockTimer] = kRollRockEvery;
}

void O_stone1::on_create() {
  sprite = spr_o_stone1;
  anim_speed = kAnim;
  if (std::optional<double> d = room().layer_depth("ball2")) depth = *d;
  // Thrown up at 8 to 8.4 against a fall of 0.2 a frame, a rock turns back after about 40 to 42
  // frames.
  set_motion(ctx().random.range(kRockSpeedLo, kRockSpeedHi), 90);
  room().create<stone1_ef>(x, y);
  timer[kChipsTimer] = 1;
  timer[kLifeTimer] = kRockLife;
}

void O_stone1::on_timer(int n) {
  if (n == kChipsTimer) {
    room().create<stone1_ef>(x, y);
    timer[kChipsTimer] = kRockChipsEvery;
  } else if (n == kLifeTimer) {
    destroy();
  }
}

void O_stone1::on_step() {
  gravity = kRockFall;
  gravity_dir = rt::kDown;
}

// --- The end ---

const rt::Sprite* O_boss1_die::look() const { return spr_o_boss1_die; }

void boss1_die_ef::on_create() {
  sprite = spr_boss1_die_ef;
  anim_speed = kAnim;
  rt::Random& r = ctx().random;
  double bx = x, by = y;
  for (int i = 0; i < 30; ++i) {
    bx = x + r.range(-70, 70);
    by = y + r.range(-50, 50);
    room().create<expl>(bx, by);
  }
  // bx and by still hold the thirtieth point, so the large explosion lies on the last small one.
  room().create<expl1>(bx, by);
  timer[kBlastTimer] = 1;
}

void boss1_die_ef::on_timer(int n) {
  if (n != kBlastTimer) return;
  timer[kBlastTimer] = kRemainsBlastEvery;
  scatter<expl>(room(), 1, x, y, {-70, 70}, {-50, 50});
}

// --- Registration ---

const rt::Register<boss1_sys_creater> reg_boss1_sys_creater{"boss1_sys_creater"};
const rt::Register<O_boss1_sys> reg_o_boss1_sys{"O_boss1_sys"};
const rt::Register<O_boss1_body, par_enemy> reg_o_boss1_body{
    "O_boss1_body", [](rt::KindBuilder<O_boss1_body>& k) {
      join_group(k, TargetGroup::weapon_1);
      k.collides<O_ground>(&O_boss1_body::on_ground);
    }};
const rt::Register<O_boss1_body0, par_enemy> reg_o_boss1_body0{
    "O_boss1_body0", [](rt::KindBuilder<O_boss1_body0>& k) {
      join_group(k, TargetGroup::weapon_1);
      k.collides<O_ground>(&O_boss1_body0::on_ground);
    }};
// Unlike the two bodies above, the rolling body neither joins weapon_1 nor registers a collision
// with O_ground.
const rt::Register<O_boss1_body1, par_enemy> reg_o_boss1_body1{"O_boss1_body1"};
const rt::Register<par_boss1_leg> reg_par_boss1_leg{"par_boss1_leg"};
// The legs name par_boss1_leg as their parent, the kind through which pose() and destroy_legs
// address them together.
const rt::Register<O_boss1_leg1, par_boss1_leg> reg_o_boss1_leg1{"O_boss1_leg1"};
const rt::Register<O_boss1_leg11, par_boss1_leg> reg_o_boss1_leg11{"O_boss1_leg11"};
const rt::Register<O_boss1_leg0, par_boss1_leg> reg_o_boss1_leg0{"O_boss1_leg0"};
const rt::Register<O_boss1_leg00, par_boss1_leg> reg_o_boss1_leg00{"O_boss1_leg00"};
const rt::Register<o_boss1_point_lr> reg_o_boss1_point_lr{"o_boss1_point_lr"};
const rt::Register<boss1_set> reg_boss1_set{"boss1_set"};
const rt::Register<stone1_creater> reg_stone1_creater{"stone1_creater"};
const rt::Register<stone1_creater2> reg_stone1_creater2{"stone1_creater2"};
const rt::Register<O_stone1, par_enemy> reg_o_stone1{"O_stone1"};
const rt::Register<O_boss1_die> reg_o_boss1_die{"O_boss1_die"};
const rt::Register<boss1_die_ef> reg_boss1_die_ef{"boss1_die_ef"};

}  // namespace game
