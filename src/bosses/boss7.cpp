/*
 * Runs a fight in which two flyers draw on one pool of hit points, though just one of them can be
 * wounded. The controller fills the pool, watches it in fight_step() and keeps the phase and the
 * path speeds in its own fields; the flyers look the controller up and read those fields, so a
 * change of phase needs no message to them. One flyer follows a path and changes speed by its
 * position, while the other lives on timers, friction and bounces. On defeat the controller reads
 * both positions, leaves the wrecks and then removes the flyers. The trigger that leads on to the
 * next room is independent of the fight.
 */
#include "bosses/boss7.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "presentation/effects.hpp"
#include "runtime/bounce.hpp"
#include "runtime/path_follow.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset s_boss7_fly{"s_boss7_fly"};
const rt::SpriteAsset s_boss7_fly0{"s_boss7_fly0"};
const rt::SpriteAsset spr_o_boss7_body0{"spr_o_boss7_body0"};
const rt::SpriteAsset spr_boss7_fire{"spr_boss7_fire"};
const rt::SpriteAsset spr_o_boss7_die{"spr_o_boss7_die"};
const rt::SpriteAsset spr_bosshp_bar2{"spr_bosshp_bar2"};
const rt::SoundAsset sfx_boss7_s1{"sfx_boss7_s1"};
const rt::SoundAsset sfx_boss7_s2{"sfx_boss7_s2"};
const rt::SoundAsset sfx_door_in{"sfx_door_in"};

const BossRecord kBoss7{.defeat_flag = &sys::d3esdi, .flag_key = "d3esdi", .track = &sound_boss7};

constexpr double kHitPoints = 70;
constexpr const char* kPathName = "p_boss7";

// The path flyer.
constexpr double kFlyerAnim = 0.2;
constexpr int kTakeOff = 45;
constexpr double kFastPts1 = 8, kFastPts2 = 12;

// The charger.
constexpr double kChargerAnim = 0.15;
constexpr int kFirstCharge = rt::F * 2;
// The multiplication has to come first. In whole numbers 21 / 10 is 2, so an F of 60 would give
// 120 frames instead of 126.
constexpr int kChargeEvery = rt::F * 21 / 10;
constexpr double kChargeFriction = 0.03;
constexpr int kTrailEvery = 10;
constexpr double kTrailSpread = 29;
constexpr double kWallShake = 4, kHurtShake = 3;
constexpr int kWallBursts = 8, kWallGrains = 20;
constexpr double kBurstSpreadX = 40, kBurstSpreadY = 15, kGrainSpread = 20;
constexpr double kGrainY = 206, kFireColumnY = 207;

// The knock-back of one wound, by weapon 1 to 3: away from the player and up.
struct KnockBack {
  // `away` is added or subtracted according to the side the player is on. `up` is negative because
  // y grows downwards.
  double away, up;
};
constexpr KnockBack kKnockBack[] = {{2, -1}, {1, -1}, {1, -0.5}};

// Fire.
constexpr int kFlameEvery = 3;
constexpr int kColumnLasts = rt::F * 2;
constexpr double kFlameWobble = 4;
constexpr double kFlameAnim = 0.3, kFlameRise = 5;

// The wrecks.
constexpr double kWreckAnim = 0.15, kWreckDirection = 135, kWreckSpeed = 1.2;

// The room link.
constexpr double kLinkedRoom = 25;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

}  // namespace

// --- The creator ---

void boss7_creater::build_fight() {
  // The controller comes last, so the flyers cannot rely on it in their on_create(); they look for
  // it later, in timers, steps and contacts, and test for null.
  room().create<o_boss7_body>(x, y);
  room().create<o_boss7_body0>(x, y);
  room().create<o_boss7_sys>(x, y);
}

// --- The controller ---

void o_boss7_sys::on_create() {
  Globals& g = shared(*this);
  g.b7hpm = kHitPoints;
  g.b7hp = kHitPoints;
}

double& o_boss7_sys::hit_points() { return shared(*this).b7hp; }
double o_boss7_sys::hit_points_max() const { return shared(*this).b7hpm; }
const BossRecord& o_boss7_sys::record() const { return kBoss7; }

void o_boss7_sys::fight_step() {
  // With 70 points at the start, the second phase begins once 40 are lost. The values below are
  // written again on every later call, which does no harm; the sound needs the `arr` latch to play
  // once.
  if (hit_points() > kSecondPhaseAt) return;
  pat2 = 1;
  pts1 = kFastPts1;
  pts2 = kFastPts2;
  if (arr == 0) {
    play_sfx(ctx(), sfx_boss7_s1);
    arr = 1;
  }
}

void o_boss7_sys::defeat_sequence() {
  const sys* s = find_sys(room());
  // Without a `sys` nothing happens at all, as the defeat could not be checked against its flag.
  if (!s || s->d3esdi != 0 || die7 != 0) return;
  ctx().audio.set_gain(sound_desert, 0);
  // The positions must be read while the flyers still exist: the shard and the wrecks both come
  // before remove_parts(). If the charger is missing, the shard appears at the controller.
  const rt::Entity* charger = room().first<o_boss7_body0>();
  create_core_shard(room(), charger ? charger->x : x, charger ? charger->y : y);
  place_remains();
  remove_parts();
  die7 = 1;
  announce_victory();
}

void o_boss7_sys::place_remains() {
  // Each flyer is tested separately, so a missing one simply leaves no wreck.
  if (const rt::Entity* flyer = room().first<o_boss7_body>())
    room().create<o_boss7_die>(flyer->x, flyer->y);
  if (const rt::Entity* charger = room().first<o_boss7_body0>())
    room().create<o_boss7_die>(charger->x, charger->y);
}

void o_boss7_sys::remove_parts() {
  room().destroy_all<o_boss7_body>();
  room().destroy_all<o_boss7_body0>();
  // This stops new flames. Those already in the air are left to finish their animation.
  room().destroy_all<boss7_fire_creater>();
}

const rt::Sprite* o_boss7_sys::bar_fill() const {
  // Uses the same limit as fight_step(), so the bar changes together with the attack. Above it,
  // null names no special fill.
  return shared(*this).b7hp <= kSecondPhaseAt ? spr_bosshp_bar2.get() : nullptr;
}

// --- The path flyer ---

void o_boss7_body::on_create() {
  sprite = s_boss7_fly;
  anim_speed = kFlyerAnim;
  timer[kTakeOffTimer] = kTakeOff;
}

void o_boss7_body::on_timer(int n) {
  if (n != kTakeOffTimer) return;
  const o_boss7_sys* c = room().first<o_boss7_sys>();
  // Without a controller the path starts at speed 0. Once under way, on_step() sets the speed
  // again in each frame.
  rt::start_path(*this, room().path(kPathName), c ? c->pts1 : 0, rt::PathEnd::restart, true);
}

// The loop's sides are upright at the turning points and its rows level, so
// these exact tests hold all along a side or a row, at any speed.
void o_boss7_body::on_step() {
  if (x == kRightTurn) scale_x = 1;
  if (x == kLeftTurn) scale_x = -1;
  const o_boss7_sys* c = room().first<o_boss7_sys>();
  // On the rows the flyer takes `pts2`, elsewhere `pts1`: 8 against 6 in the first phase, 12
  // against 8 in the second. Because the controller's fields are read every frame, a change of
  // phase shows at once, even in the middle of a row.
  if (y == kTopRow || y == kBottomRow) {
    sprite = s_boss7_fly0;
    // One sound for each run along a row; leaving the row clears the latch.
    if (aar == 0) {
      play_sfx(ctx(), sfx_boss7_s2);
      aar = 1;
    }
    // Before take-off there is no path whose speed could be set.
    if (c && path.path) path.speed = c->pts2;
  } else {
    sprite = s_boss7_fly;
    aar = 0;
    if (c && path.path) path.speed = c->pts1;
  }
}

// --- The charger ---

void o_boss7_body0::on_create() {
  sprite = spr_o_boss7_body0;
  anim_speed = kChargerAnim;
  timer[kChargeTimer] = kFirstCharge;
  timer[kTrailTimer] = kTrailEvery;
  ef = 0;
}

void o_boss7_body0::on_timer(int n) {
  if (n == kTrailTimer) {
    const o_boss7_sys* c = room().first<o_boss7_sys>();
    // The timer runs through the whole fight and merely does nothing in the first phase, so the
    // trail starts by itself within 10 frames of the change.
    if (c && c->pat2 == 1)
      scatter<boss7_frie_ef>(room(), 1, x, y, {-kTrailSpread, kTrailSpread},
                             {-kTrailSpread, kTrailSpread});
    timer[kTrailTimer] = kTrailEvery;
    return;
  }
  if (n != kChargeTimer) return;
  // At zero hit points the timer is not set again, which ends the charges.
  if (shared(*this).b7hp > 0) {
    friction = kChargeFriction;
    // The aim is taken once, at the start of the charge, and friction slows the flyer until the
    // next one. Without a player it keeps its present motion.
    if (const O_p* p = room().first<O_p>())
      set_motion(kChargeSpeed, rt::point_direction(x, y, p->x, p->y));
    play_sfx(ctx(), sfx_boss7_swing);
    timer[kChargeTimer] = kChargeEvery;
  }
  // Reopens the wall effects for the new charge.
  ef = 0;
}

double* o_boss7_body0::boss_hit_points() { return &shared(*this).b7hp; }

void o_boss7_body0::on_hurt(const Shot& s) {
  // Weapons count from 1 and the table from 0. The index relies on hurt_by() admitting just
  // weapons 1 to 3, so a weapon added there needs a row here. Weapon 1 with the player on the left
  // adds 2 to `vel_x` and takes 1 from `vel_y`. With the player at exactly the same x, the push is
  // purely upward.
  const KnockBack k = kKnockBack[s.weapon - 1];
  if (const O_p* p = room().first<O_p>()) {
    if (x > p->x) vel_x += k.away;
    if (x < p->x) vel_x -= k.away;
  }
  vel_y += k.up;
  shared(*this).shake = kHurtShake;
}

void o_boss7_body0::part_step() {
  if (const O_p* p = room().first<O_p>()) {
    if (x > p->x) scale_x = 1;
    if (x < p->x) scale_x = -1;
  }
}

// The contact comes after the move into the wall: back to where it was, then
// the precise bounce closes in on the face it really reached.
void o_boss7_body0::on_wall(O_wall&) {
  x = xprevious;
  y = yprevious;
  rt::bounce_solid(*this, true);
  // The bounce above happens at every contact, but the noise, shake, sand and fire below come once
  // per charge, until the charge timer clears `ef`.
  if (ef != 0) return;
  play_sfx(ctx(), sfx_boss_jump);
  shared(*this).shake = kWallShake;
  scatter<ssmak_ex>(room(), kWallBursts, x, y, {-kBurstSpreadX, kBurstSpreadX},
                    {-kBurstSpreadY, kBurstSpreadY});
  // The grains appear at ground height whichever face was struck.
  scatter<samak_pai>(room(), kWallGrains, x, kGrainY, {-kGrainSpread, kGrainSpread}, {0, 0});
  const o_boss7_sys* c = room().first<o_boss7_sys>();
  if (c && c->pat2 == 1) {
    // The old emitter goes first, so that there is never more than one column. The new one stands
    // at the fixed ground height under the impact, even after a hit on the ceiling.
    room().destroy_all<boss7_fire_creater>();
    room().create<boss7_fire_creater>(x, kFireColumnY);
  }
  ef = 1;
}

// --- Fire ---

void boss7_fire_creater::on_create() {
  // The first flame stands exactly on the spot, without waiting for the timer; the later ones
  // wobble up to 4 pixels sideways.
  room().create<boss7_fire>(x, y);
  timer[kFlameTimer] = kFlameEvery;
  play_sfx(ctx(), sfx_boss6_fire);
  play_sfx(ctx(), sfx_boss6_s2);
  timer[kEndTimer] = kColumnLasts;
}

void boss7_fire_creater::on_timer(int n) {
  if (n == kEndTimer) {
    destroy();
    return;
  }
  if (n != kFlameTimer) return;
  scatter<boss7_fire>(room(), 1, x, y, {-kFlameWobble, kFlameWobble}, {0, 0});
  timer[kFlameTimer] = kFlameEvery;
}

void boss7_fire::on_create() {
  sprite = spr_boss7_fire;
  anim_speed = kFlameAnim;
  vel_y = -kFlameRise;
}

// --- The end ---

void o_boss7_die::on_create() {
  sprite = spr_o_boss7_die;
  anim_speed = kWreckAnim;
  set_motion(kWreckSpeed, kWreckDirection);
}

// --- The room link ---

void O_b7_link::on_player(O_p&) {
  // The player may stay in the box for many frames; without this latch a new fade would be created
  // in each of them.
  if (used != 0) return;
  used = 1;
  // If there is no `sys`, the room mark is skipped but the fade still starts.
  if (sys* s = find_sys(room())) s->roomm = kLinkedRoom;
  room().create<O_fade_in>(x, y);
  if (sfx_on(ctx())) {
    ctx().audio.stop(sound_desert);
    play_sfx(ctx(), sfx_door_in);
  }
}

// --- Registration ---

const rt::Register<boss7_creater> reg_boss7_creater{"boss7_creater"};
const rt::Register<o_boss7_sys> reg_o_boss7_sys{"o_boss7_sys"};
const rt::Register<o_boss7_body, par_enemy> reg_o_boss7_body{"o_boss7_body"};
const rt::Register<o_boss7_body0, par_enemy> reg_o_boss7_body0{
    "o_boss7_body0", [](rt::KindBuilder<o_boss7_body0>& k) {
      // The weapon group belongs with hurt_by(), which names the same three weapons. The path
      // flyer joins no such group and has no wall handler.
      join_group(k, TargetGroup::weapons_1_to_3);
      k.collides<O_wall>(&o_boss7_body0::on_wall);
    }};
const rt::Register<boss7_fire_creater> reg_boss7_fire_creater{"boss7_fire_creater"};
const rt::Register<boss7_fire, par_enemy> reg_boss7_fire{"boss7_fire"};
const rt::Register<o_boss7_die> reg_o_boss7_die{"o_boss7_die"};
const rt::Register<O_b7_link> reg_o_b7_link{
    "O_b7_link", [](rt::KindBuilder<O_b7_link>& k) { k.collides<O_p>(&O_b7_link::on_player); }};
const rt::Register<O_fade_in> reg_o_fade_in{"O_fade_in"};

}  // namespace game
