/*
 * Runs a fixed gun's fight as a chain of timers: a phase re-arms its own timer until its count is
 * reached, then an end timer rests the gun and arms the next phase. Damage takes a separate path:
 * the weak point h catches the shot, lowers the controller's bhp14, puts a new h elsewhere and
 * leaves an h_s that later turns into a boss14_bull. The gun's shots and bombs get their motion
 * from the caller after creation, while boss14_bull aims itself. The defeat reads the gun's place
 * and depth before clearing the fight, then puts down the wreck, whose on_create clears the same
 * kinds again.
 */
#include "bosses/boss14.hpp"

#include <algorithm>
#include <array>

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_boss14_idle{"spr_boss14_idle"};
const rt::SpriteAsset spr_boss14_stop{"spr_boss14_stop"};
const rt::SpriteAsset spr_boss14_bullet{"spr_boss14_bullet"};
const rt::SpriteAsset spr_boss14_bullet_ef{"spr_boss14_bullet_ef"};
const rt::SpriteAsset spr_boss14_bomb{"spr_boss14_bomb"};
const rt::SpriteAsset spr_boss14_bullet2{"spr_boss14_bullet2"};
const rt::SpriteAsset spr_boss14_bullet2_ef{"spr_boss14_bullet2_ef"};
const rt::SpriteAsset spr_boss14_bomb_ef{"spr_boss14_bomb_ef"};
const rt::SpriteAsset spr_boss14_bomb_ef1{"spr_boss14_bomb_ef1"};
const rt::SpriteAsset spr_h{"spr_h"};
const rt::SpriteAsset spr_h_s{"spr_h_s"};
const rt::SpriteAsset spr_boss14_bull{"spr_boss14_bull"};
const rt::SpriteAsset spr_boss14_bulef{"spr_boss14_bulef"};
const rt::SpriteAsset spr_boss14_ef{"spr_boss14_ef"};
const rt::SpriteAsset spr_boss14_eff{"spr_boss14_eff"};
const rt::SpriteAsset spr_boss14_die{"spr_boss14_die"};
const rt::SpriteAsset spr_boss14_die_pic{"spr_boss14_die_pic"};
const rt::SoundAsset sfx_boss14_s1{"sfx_boss14_s1"};
const rt::SoundAsset sfx_boss14_s3{"sfx_boss14_s3"};
const rt::SoundAsset sfx_boss14_s4{"sfx_boss14_s4"};

// The text and the panel of the victory are placed from the view at the
// defeat (see boss14_sys::defeat_sequence), not from the record.
const BossRecord kBoss14{.defeat_flag = &sys::la2,
                         .flag_key = "la2",
                         .track = &sound_boss14,
                         .track_end = MusicEnd::stop,
                         .restore_timer = boss14_sys::kRestoreTimer};

// Where the gun stands, and where its wreck lies.
constexpr rt::Point kGunAt{264, 202};

// The barrels, from the gun's position, each with its own direction. The
// right side is not quite a mirror of the left.
struct Barrel {
  // dx and dy are added to the gun's x and y, with y growing downward. dir is in degrees, 0 to the
  // right and 90 up.
  double dx, dy, dir;
};
// The order matters, because the sweep walks it by index, from the left side over the top to the
// right. With the gun at (264, 202), barrel 3 fires straight up from (264, 124).
constexpr std::array<Barrel, 7> kBarrels = {{
    {-82, 45, 180},
    {-78, -16, 150},
    {-49, -61, 120},
    {0, -78, 90},
    {49, -61, 60},
    {79, -16, 30},
    {82, 46, 0},
}};
// An inclusive bound, 6 for seven barrels. The sweep, the fans and the random singles all take
// their range from it, so a barrel added to the table joins all three.
constexpr int kLastBarrel = static_cast<int>(kBarrels.size()) - 1;

// The weak point's six places, by the index 1 to 6 that picks one.
constexpr std::array<rt::Point, 6> kPlaces = {{
    {134, 235},
    {123, 137},
    {209, 109},
    {320, 109},
    {414, 137},
    {393, 235},
}};

// The firing cycle.
constexpr int kFirstCycle = rt::F * 2;
constexpr int kNextFrame = 1;  // a phase ends: the rest begins in the next frame
constexpr int kRest = rt::F * 2;
constexpr int kSweepEvery = 10;
constexpr int kFanEvery = 20;
constexpr int kSinglesEvery = 10;
constexpr int kBombEvery = rt::F * 3;
constexpr double kFans = 2, kSingles = 7, kBombFans = 2;
constexpr double kSmallShake = 2, kBigShake = 5;
constexpr double kShotSpeed = 7, kShotFall = 0.2;
constexpr double kBombSpeed = 5, kBombFriction = 0.1;
constexpr int kBombPuffEvery = 5;
constexpr double kCrossSpeed = 3, kBurstShake = 2;
constexpr std::array<double, 4> kCrossDirs = {90, rt::kDown, 180, 0};  // up, down, left, right
constexpr double kGunAnim = 1;

// Trails and puffs.
constexpr double kShotTrailShrink = 0.07, kCrossTrailShrink = 0.08;
constexpr double kPuffAnim = 0.2;
constexpr double kMuzzlePuffSpin = 5;
constexpr double kFullTurn = 360;

// The weak point and its seeds.
constexpr double kWound = 20;
constexpr int kWeakPuffs = 10;
constexpr double kWeakPuffSpread = 20;
constexpr double kPulseStep = 0.01, kPulseMin = 0.7, kPulseMax = 1.3;
constexpr int kSeedBurstAfter = rt::F * 2;
constexpr int kSeedPuffEvery = 7;
constexpr double kSeedPuffSpread = 25;
// Seven steps of 0.01 in one frame can move a scale by 0.07 at most, and often less, since steps
// in opposite directions cancel out.
constexpr int kSeedWobbles = 7;
constexpr double kSeedStep = 0.01, kSeedMin = 0.5, kSeedMax = 1.5;
constexpr int kSeedBlasts = 10;
constexpr double kSeedBlastSpread = 20, kSeedShake = 2;
constexpr double kAimedSpeed = 4.2;
constexpr int kAimedTrailEvery = 5;
constexpr double kAimedTrailAnim = 0.22;
constexpr double kWeakPuffAnim = 0.17, kWeakPuffSpin = 2;
constexpr double kDriftAnim = 0.25, kDriftSpeed = 0.25;

// The defeat: the panel and the text from the view's corner.
constexpr double kPanelX = 88, kPanelBelow = 15;
constexpr double kTextX = 124, kTextAbove = 5.5;
constexpr double kViewPart = 2.5;  // both hang from view_h / 2.5
constexpr int kDebris = 20;
constexpr double kDebrisSpread = 64;
constexpr int kDebrisFrames = 2;  // the last of frames 0 to 2
constexpr double kDebrisMinSpeed = 4, kDebrisMaxSpeed = 9, kDebrisFall = 0.15;
constexpr double kDebrisArc = 180;  // thrown upward, anywhere from right to left
constexpr double kDebrisSpin = 5;
constexpr int kDebrisPuffEvery = 5;
constexpr double kDebrisPuffSpread = 8;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

// Creates T just in front of `by` (create_beside puts it where `by` draws).
template <class T>
T& create_before(const rt::Entity& by, double x, double y) {
  // The new entity is of T's own kind, which is what makes the static_cast valid. The depth is one
  // less than that of `by`, and is read at the moment of the call.
  return static_cast<T&>(by.room().create_kind(rt::kind_of<T>(), x, y, nullptr, by.depth - 1));
}

// What goes when the gun falls: the gun, its falling and cross shots, the
// weak point and the seeds. Bombs in flight and aimed shots run their course.
void clear_fight(rt::Room& room) {
  // Runs twice at a defeat, once from defeat_sequence and once from the wreck's on_create. In a
  // room already beaten the wreck's call is the one that does the work.
  room.destroy_all<boss14_bullet>();
  room.destroy_all<boss14_bullet2>();
  room.destroy_all<boss14>();
  room.destroy_all<h>();
  room.destroy_all<h_s>();
}

// One random step up or down, held inside the range: at 1.3 with a step of 0.01 and a top of 1.3,
// the value either drops to 1.29 or stays at 1.3.
double wobble(rt::Random& r, double v, double step, double lo, double hi) {
  return std::clamp(v + r.choose(-step, step), lo, hi);
}

}  // namespace

// --- The creator ---

void boss14_creater::build_fight() {
  // The controller takes the creator's own place, since it only draws and keeps count. The gun
  // goes to kGunAt, which the barrel offsets build on.
  room().create<boss14_sys>(x, y);
  create_beside<boss14>(*this, kGunAt.x, kGunAt.y);
}

// The wreck is all a beaten room needs: its on_create removes whatever of the fight is there.
void boss14_creater::build_beaten() { create_beside<boss14_die>(*this, kGunAt.x, kGunAt.y); }

// --- The controller ---

const BossRecord& boss14_sys::record() const { return kBoss14; }

void boss14_sys::on_draw(rt::Draw& d) {
  draw_health_bar(d, room(), bhp14m, bhp14);
  if (point != 1) return;
  // The panel follows the view across, at the height fixed at the defeat.
  BossRecord at = kBoss14;
  // kBoss14 is const and shared, so the panel's place goes into a local copy made anew on each
  // draw.
  at.panel_x = room().view.x + kPanelX;
  at.panel_y = yy;
  draw_reward_panel(d, at);
}

void boss14_sys::defeat_sequence() {
  sys* s = find_sys(room());
  // sound_aa keeps the sequence from running twice. Without a sys nothing has been changed yet and
  // the latch stays 0, so a later call can still do the whole defeat.
  if (sound_aa != 0 || !s) return;
  const rt::View& v = room().view;
  // With a view 250 high whose top is at y 0, the division gives 100, so the panel sits at 115 and
  // the text below at 94.5.
  yy = v.y + v.h / kViewPart + kPanelBelow;
  point = 1;
  // The gun must be looked up before clear_fight destroys it: its position places the shard and
  // its depth goes to the wreck. If there is no gun, kGunAt and the controller's depth stand in.
  const boss14* gun = room().first<boss14>();
  create_core_shard(room(), gun ? gun->x : kGunAt.x, gun ? gun->y : kGunAt.y);
  // The wreck lies where the gun stood, among the same layers.
  const double gun_depth = gun ? gun->depth : depth;
  // The flag is raised before write_keys is handed the same sys, so the beaten state is what gets
  // written.
  s->la2 = 1;
  ctx().audio.stop(sound_boss14);
  write_keys(*s, {"la2", "exp"});
  clear_fight(room());
  play_sfx(ctx(), sfx_boss_clear);
  play_sfx(ctx(), sfx_tuto_portal);
  play_sfx(ctx(), sfx_stone_expl);
  s->key_set = kBossInputLock;
  timer[kRestoreTimer] = kBossAnnouncementFrames;
  const boss14_die& wreck = static_cast<boss14_die&>(
      room().create_kind(rt::kind_of<boss14_die>(), kGunAt.x, kGunAt.y, nullptr, gun_depth));
  rt::Random& r = ctx().random;
  // Each piece starts up to 64 to either side of the wreck, at its height and one layer in front
  // of it. Its speed, heading and look are drawn in its own on_create.
  for (int i = 0; i < kDebris; ++i)
    create_before<boss14_die_pic>(wreck, wreck.x + r.range(-kDebrisSpread, kDebrisSpread), wreck.y);
  show_text(ctx(), kBossVictoryText, kBossVictoryTypingSpeed, v.x + kTextX,
            v.y + v.h / kViewPart - kTextAbove);
  // Set last, after every step above has run; from here on the guard at the top turns further
  // calls away.
  sound_aa = 1;
}

// --- The gun ---

void boss14::on_create() {
  sprite = spr_boss14_idle;
  anim_speed = kGunAnim;
  pta1 = 0;
  pta1_on = Sweep::up;
  pta1_off = 0;
  pta2 = pta3 = pta5 = 0;
  // Only the sweep is armed here. Every later phase is armed by the one before it, so a phase that
  // failed to set its end timer would silence the gun for good.
  timer[kSweepTimer] = kFirstCycle;
}

void boss14::on_timer(int n) {
  switch (n) {
    // The even timers fire a phase and the odd ones end it. An end timer does no more than call
    // rest with the next phase's timer, except the last, which also clears the counters.
    case kSweepTimer:
      sweep();
      break;
    case kSweepEndTimer:
      rest(kFanTimer);
      break;
    case kFanTimer:
      fan();
      break;
    case kFanEndTimer:
      rest(kSinglesTimer);
      break;
    case kSinglesTimer:
      single();
      break;
    case kSinglesEndTimer:
      rest(kBombTimer);
      break;
    case kBombTimer:
      bomb_fan();
      break;
    case kBombEndTimer:
      // All the counters are cleared before the cycle starts over. With pta1_off left at 1 the
      // next sweep would end without a shot, and with pta2, pta3 or pta5 left full their phases
      // would do the same.
      pta1 = 0;
      pta1_on = Sweep::up;
      pta1_off = 0;
      pta2 = pta3 = pta5 = 0;
      rest(kSweepTimer);
      break;
    default:
      break;
  }
}

void boss14::stop_look() { sprite = spr_boss14_stop; }

// Between two phases the gun idles for two seconds.
void boss14::rest(int next_timer) {
  sprite = spr_boss14_idle;
  // Assigning replaces any time still left on that timer, so a second call for the same phase
  // starts its rest again instead of adding to it.
  timer[static_cast<std::size_t>(next_timer)] = kRest;
}

void boss14::fire(int barrel) {
  const Barrel& b = kBarrels[static_cast<std::size_t>(barrel)];
  // The motion is set on the finished shot, so boss14_bullet::on_create cannot rely on a
  // direction. barrel must lie between 0 and kLastBarrel, as it indexes the table unchecked.
  create_before<boss14_bullet>(*this, x + b.dx, y + b.dy).set_motion(kShotSpeed, b.dir);
}

// Out along the barrels and back, 13 shots. The ended sweep still fires its
// timer once more: a shake and no shot, and the rest starts over from there.
void boss14::sweep() {
  shared(*this).shake = kSmallShake;
  // If the last shot falls on frame 0, the end timer arms the fans on frame 1, this branch runs on
  // frame 10, and the end timer arms them afresh on frame 11. The fans thus begin 11 frames plus
  // kRest after the last shot.
  if (pta1_off != 0) {
    timer[kSweepEndTimer] = kNextFrame;
    return;
  }
  stop_look();
  fire(static_cast<int>(pta1));
  play_sfx(ctx(), sfx_boss14_s3);
  if (pta1_on == Sweep::up) {
    // Barrels 0 to 6 fire on the way out. At 6 the index steps straight to 5, so the end barrel
    // fires once and not twice: 7 shots out and 6 back make 13.
    if (pta1 < kLastBarrel) {
      pta1 += 1;
    } else {
      pta1_on = Sweep::back;
      pta1 -= 1;
    }
  } else if (pta1 > 0) {
    pta1 -= 1;
  } else {
    pta1_off = 1;
    timer[kSweepEndTimer] = kNextFrame;
  }
  timer[kSweepTimer] = kSweepEvery;
}

void boss14::fan() {
  stop_look();
  shared(*this).shake = kBigShake;
  // Two calls fire and the third, 20 frames after the second fan, only shakes the screen and ends
  // the phase.
  if (pta2 >= kFans) {
    timer[kFanEndTimer] = kNextFrame;
    return;
  }
  for (int i = 0; i <= kLastBarrel; ++i) fire(i);
  play_sfx(ctx(), sfx_boss14_s3);
  pta2 += 1;
  timer[kFanTimer] = kFanEvery;
}

void boss14::single() {
  // The eighth call lands here, before the shake and the change of sprite, so unlike the fans this
  // phase ends without a jolt.
  if (pta3 >= kSingles) {
    timer[kSinglesEndTimer] = kNextFrame;
    return;
  }
  stop_look();
  shared(*this).shake = kSmallShake;
  fire(static_cast<int>(ctx().random.whole(0, kLastBarrel)));
  play_sfx(ctx(), sfx_boss14_s3);
  pta3 += 1;
  timer[kSinglesTimer] = kSinglesEvery;
}

void boss14::bomb_fan() {
  stop_look();
  shared(*this).shake = kBigShake;
  // As with the fans, a third call shakes and ends the phase. It comes kBombEvery after the second
  // fan, so the gun holds its fire for three seconds and then rests for two more.
  if (pta5 >= kBombFans) {
    timer[kBombEndTimer] = kNextFrame;
    return;
  }
  for (const Barrel& b : kBarrels)
    create_before<boss14_bomb>(*this, x + b.dx, y + b.dy).set_motion(kBombSpeed, b.dir);
  play_sfx(ctx(), sfx_boss14_s2);
  pta5 += 1;
  timer[kBombTimer] = kBombEvery;
}

// --- Shots and bombs ---

void boss14_bullet::on_create() {
  sprite = spr_boss14_bullet;
  gravity = kShotFall;
  gravity_dir = rt::kDown;
  // A puff is laid where the shot is created, which is the muzzle, since fire passes the barrel's
  // position.
  create_beside<boss14_bomb_ef1>(*this, x, y);
}

// Gravity bends the path, so each mark takes the direction of its own moment and the trail follows
// the curve.
void boss14_bullet::on_step() { create_beside<boss14_bullet_ef>(*this, x, y).angle = direction(); }

void boss14_bullet_ef::on_create() {
  sprite = spr_boss14_bullet_ef;
  anim_speed = 0;
}

void boss14_bullet_ef::on_step() {
  // A mark that starts at a scale of 1 has 0.02 left after 14 steps and goes on the 15th. With the
  // animation held still, this is what ends it.
  scale_y -= kShotTrailShrink;
  if (scale_y <= 0) destroy();
}

void boss14_bomb::on_create() {
  sprite = spr_boss14_bomb;
  friction = kBombFriction;
  create_beside<boss14_bomb_ef>(*this, x, y);
  create_beside<boss14_bomb_ef1>(*this, x, y);
  timer[kPuffTimer] = kBombPuffEvery;
}

void boss14_bomb::on_timer(int n) {
  if (n != kPuffTimer) return;
  create_beside<boss14_bomb_ef>(*this, x, y);
  timer[kPuffTimer] = kBombPuffEvery;
}

// Launched, it is always moving; once friction has stopped it, it bursts.
void boss14_bomb::on_step() {
  // Relies on the creator calling set_motion before the first step. A bomb made without a launch
  // would burst at once.
  if (speed() <= 0) destroy();
}

void boss14_bomb::on_destroy() {
  create_beside<boss14_bomb_ef1>(*this, x, y);
  // The burst sits in on_destroy, so on_step only has to destroy the bomb, and any other code that
  // destroys one should expect the cross as well.
  shared(*this).shake = kBurstShake;
  for (double dir : kCrossDirs)
    create_beside<boss14_bullet2>(*this, x, y).set_motion(kCrossSpeed, dir);
}

void boss14_bullet2::on_create() {
  sprite = spr_boss14_bullet2;
  create_beside<boss14_bullet2_ef>(*this, x, y);
}

void boss14_bullet2::on_step() { create_beside<boss14_bullet2_ef>(*this, x, y); }

void boss14_bullet2_ef::on_create() {
  sprite = spr_boss14_bullet2_ef;
  anim_speed = 0;
}

void boss14_bullet2_ef::on_step() {
  // Both scales shrink alike, so a mark keeps its shape: from 1, 12 steps leave 0.04 and the 13th
  // removes it.
  scale_x -= kCrossTrailShrink;
  scale_y -= kCrossTrailShrink;
  if (scale_x <= 0 || scale_y <= 0) destroy();
}

void boss14_bomb_ef::on_create() {
  sprite = spr_boss14_bomb_ef;
  anim_speed = kPuffAnim;
}

void boss14_bomb_ef1::on_create() {
  sprite = spr_boss14_bomb_ef1;
  anim_speed = kPuffAnim;
}

void boss14_bomb_ef1::on_step() { angle += kMuzzlePuffSpin; }

// --- The weak point ---

void h::on_create() {
  sprite = spr_h;
  iy = 1;
  scatter<boss14_ef>(room(), kWeakPuffs, x, y, {-kWeakPuffSpread, kWeakPuffSpread},
                     {-kWeakPuffSpread, kWeakPuffSpread});
}

void h::on_step() {
  // iy keeps the height between frames and starts at 1, so the pulse wanders from there between
  // 0.7 and 1.3. The width is left alone.
  iy = wobble(ctx().random, iy, kPulseStep, kPulseMin, kPulseMax);
  scale_y = iy;
}

// One projectile reaches one target once, and this one is gone with the
// first hit: two shots in the same frame cost the gun 20, not 40.
void h::on_shot(const Shot&) {
  if (!alive()) return;
  // The hit points live in the controller because this entity is replaced at every hit.
  if (boss14_sys* c = room().first<boss14_sys>()) c->bhp14 -= kWound;
  play_sfx(ctx(), sfx_boss_hurt);
  if (boss14* gun = room().first<boss14>()) gun->tint = kHurtRed;
  scatter<boss14_ef>(room(), kWeakPuffs, x, y, {-kWeakPuffSpread, kWeakPuffSpread},
                     {-kWeakPuffSpread, kWeakPuffSpread});
  create_beside<h_s>(*this, x, y);
  // The draw runs from 1 to 6 with both ends included, and the 1 taken off turns it into an index
  // from 0 to 5.
  const rt::Point& to = kPlaces[static_cast<std::size_t>(ctx().random.whole(1, 6) - 1)];
  // The successor is created before this one is destroyed. Its on_create scatters puffs of its
  // own, so both the old place and the new one are marked.
  create_beside<h>(*this, to.x, to.y);
  destroy();
}

void h_s::on_create() {
  sprite = spr_h_s;
  timer[kBurstTimer] = kSeedBurstAfter;
  timer[kPuffTimer] = kSeedPuffEvery;
  play_sfx(ctx(), sfx_boss14_s4);
}

void h_s::on_step() {
  rt::Random& r = ctx().random;
  // Width and height take separate random steps, so the seed is squeezed and stretched out of
  // proportion.
  for (int i = 0; i < kSeedWobbles; ++i) {
    scale_x = wobble(r, scale_x, kSeedStep, kSeedMin, kSeedMax);
    scale_y = wobble(r, scale_y, kSeedStep, kSeedMin, kSeedMax);
  }
}

void h_s::on_timer(int n) {
  if (n == kPuffTimer) {
    scatter<boss14_eff>(room(), 1, x, y, {-kSeedPuffSpread, kSeedPuffSpread},
                        {-kSeedPuffSpread, kSeedPuffSpread});
    timer[kPuffTimer] = kSeedPuffEvery;
    return;
  }
  if (n != kBurstTimer) return;
  scatter<expl_red>(room(), kSeedBlasts, x, y, {-kSeedBlastSpread, kSeedBlastSpread},
                    {-kSeedBlastSpread, kSeedBlastSpread});
  shared(*this).shake = kSeedShake;
  // The shot is made while the seed is still there to give its place and depth. It aims from its
  // own on_create, so nothing is passed on.
  create_before<boss14_bull>(*this, x, y);
  destroy();
}

// --- The aimed shot ---

void boss14_bull::on_create() {
  // Without a player there is nothing to aim at, and the shot goes before it has a sprite, a sound
  // or a timer.
  const O_p* p = room().first<O_p>();
  if (!p) {
    destroy();
    return;
  }
  sprite = spr_boss14_bull;
  // The aim is taken once, at creation. No later step changes the motion, so the player can
  // sidestep the shot.
  set_motion(kAimedSpeed, rt::point_direction(x, y, p->x, p->y));
  angle = direction();
  play_sfx(ctx(), sfx_boss14_s1);
  // Comes after set_motion, because the trail mark copies the direction.
  lay_trail();
  timer[kTrailTimer] = kAimedTrailEvery;
}

void boss14_bull::on_timer(int n) {
  if (n != kTrailTimer) return;
  lay_trail();
  timer[kTrailTimer] = kAimedTrailEvery;
}

void boss14_bull::lay_trail() { create_beside<boss14_bulef>(*this, x, y).angle = direction(); }

void boss14_bulef::on_create() {
  sprite = spr_boss14_bulef;
  anim_speed = kAimedTrailAnim;
}

// --- Puffs ---

void boss14_ef::on_create() {
  sprite = spr_boss14_ef;
  anim_speed = kWeakPuffAnim;
  // choose picks one of the two values and nothing between them, so a puff turns by 2 degrees a
  // step either way and never stands still.
  spin = ctx().random.choose(-kWeakPuffSpin, kWeakPuffSpin);
}

void boss14_eff::on_create() {
  sprite = spr_boss14_eff;
  anim_speed = kDriftAnim;
  set_motion(kDriftSpeed, ctx().random.range(0, kFullTurn));
  angle = direction();
}

// --- The end ---

const rt::Sprite* boss14_die::look() const { return spr_boss14_die; }

void boss14_die::on_create() {
  // look and anim are the overrides of this struct, which give the wreck its sprite and its
  // animation speed.
  sprite = look();
  anim_speed = anim();
  clear_fight(room());
}

void boss14_die_pic::on_create() {
  rt::Random& r = ctx().random;
  sprite = spr_boss14_die_pic;
  // The animation is held at 0 so that the frame drawn at random on the next line stays, giving
  // each piece a fixed look.
  anim_speed = 0;
  frame = static_cast<double>(r.whole(0, kDebrisFrames));
  // Speed before direction, in one statement each (a call's arguments come
  // in the compiler's order).
  const double speed = r.range(kDebrisMinSpeed, kDebrisMaxSpeed);
  const double heading = r.range(0, kDebrisArc);
  set_motion(speed, heading);
  gravity = kDebrisFall;
  gravity_dir = rt::kDown;
  // The starting angle is drawn apart from the heading, since on_step keeps turning the piece
  // whichever way it flies.
  angle = r.range(0, kFullTurn);
  // The first puff comes at once; the timer alone would leave the piece bare for its first five
  // frames.
  puff();
  timer[kPuffTimer] = kDebrisPuffEvery;
}

void boss14_die_pic::on_timer(int n) {
  if (n != kPuffTimer) return;
  puff();
  timer[kPuffTimer] = kDebrisPuffEvery;
}

void boss14_die_pic::on_step() { angle += kDebrisSpin; }

void boss14_die_pic::puff() {
  scatter<boss14_eff>(room(), 1, x, y, {-kDebrisPuffSpread, kDebrisPuffSpread},
                      {-kDebrisPuffSpread, kDebrisPuffSpread});
}

// --- Registration ---

const rt::Register<boss14_creater> reg_boss14_creater{"boss14_creater"};
const rt::Register<boss14_sys> reg_boss14_sys{"boss14_sys"};
// Shots glance off the gun: every weapon reacts to it, none wounds it.
const rt::Register<boss14, par_enemy> reg_boss14{
    "boss14", [](rt::KindBuilder<boss14>& k) { join_group(k, TargetGroup::general_deflector); }};
// The kinds registered under par_enemy here are the ones that hurt on contact. Seeds, puffs, trail
// marks, wreck and debris are registered without it.
const rt::Register<boss14_bullet, par_enemy> reg_boss14_bullet{"boss14_bullet"};
const rt::Register<boss14_bullet_ef> reg_boss14_bullet_ef{"boss14_bullet_ef"};
const rt::Register<boss14_bomb, par_enemy> reg_boss14_bomb{"boss14_bomb"};
const rt::Register<boss14_bullet2, par_enemy> reg_boss14_bullet2{"boss14_bullet2"};
const rt::Register<boss14_bullet2_ef> reg_boss14_bullet2_ef{"boss14_bullet2_ef"};
const rt::Register<boss14_bomb_ef> reg_boss14_bomb_ef{"boss14_bomb_ef"};
const rt::Register<boss14_bomb_ef1> reg_boss14_bomb_ef1{"boss14_bomb_ef1"};
// Membership in this group is what lets every weapon hit the weak point and so reach h::on_shot,
// the one place where bhp14 is lowered.
const rt::Register<h, par_enemy> reg_h{
    "h", [](rt::KindBuilder<h>& k) { join_group(k, TargetGroup::all_weapons); }};
const rt::Register<h_s> reg_h_s{"h_s"};
const rt::Register<boss14_bull, par_enemy> reg_boss14_bull{"boss14_bull"};
const rt::Register<boss14_bulef> reg_boss14_bulef{"boss14_bulef"};
const rt::Register<boss14_ef> reg_boss14_ef{"boss14_ef"};
const rt::Register<boss14_eff> reg_boss14_eff{"boss14_eff"};
const rt::Register<boss14_die> reg_boss14_die{"boss14_die"};
const rt::Register<boss14_die_pic> reg_boss14_die_pic{"boss14_die_pic"};

}  // namespace game
