/*
 * Runs a fight in which two fists and the body they circle take turns attacking. The turn is kept
 * in the shared globals: while pat is 0 the fists punch and count together in fun, and the fist
 * that finds eleven punches done sets pat to 1. The body then leaps, counting in fun0, and at the
 * sixth leap it resets these values and restarts the fists' timers, which stop while pat is 1.
 * Wounds to the body come off the controller's boss4hp, except while pat is 1. At the defeat the
 * controller lays out the remains where the parts are before it removes them.
 */
#include "bosses/boss4.hpp"

#include "bosses/warning.hpp"
#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/bounce.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_boss4_body{"spr_o_boss4_body"};
const rt::SpriteAsset spr_o_boss4_leg2{"spr_o_boss4_leg2"};
const rt::SpriteAsset spr_o_boss4_leg22{"spr_o_boss4_leg22"};
const rt::SpriteAsset spr_boss4_leg1_die{"spr_boss4_leg1_die"};
const rt::SpriteAsset spr_boss4_leg2_die{"spr_boss4_leg2_die"};
const rt::SpriteAsset spr_o_boss4_die{"spr_o_boss4_die"};
const rt::SoundAsset sfx_boss4_ju{"sfx_boss4_ju"};

const BossRecord kBoss4{.defeat_flag = &sys::j4esdi,
                        .flag_key = "j4esdi",
                        .track = &sound_boss4,
                        .restore_timer = O_boss4_sys::kRestoreTimer};

// Where the creator puts things, and the layers it puts them on.
constexpr rt::Point kBodyAt{343, 157};
constexpr double kRemainsY = 157;
constexpr const char* kBodyLayer = "body";
constexpr const char* kFist1Layer = "punch";
constexpr const char* kFist2Layer = "punch1";

// The body.
constexpr double kAnim = 0.2;
constexpr double kBodyFriction = 0.1;
constexpr double kBodyFall = 0.2;
constexpr int kFirstLeapAfter = 30;
// Multiplying before dividing keeps the half second: F * (5 / 2) would be cut to two seconds.
constexpr int kLeapEvery = rt::F * 5 / 2;
constexpr double kLeaps = 6;
constexpr double kLeapSpeed = 5, kLeapRise = 7;
constexpr double kLandingShake = 3;
constexpr double kLandingDebrisY = 240, kLandingBlastTop = 224;

// The fists.
constexpr double kPunches = 11;
constexpr int kWarning = 40;
constexpr int kCoast = rt::F * 2;
constexpr double kFistFriction = 0.2;
constexpr double kFistAnim = 0.1;
constexpr double kCircleRadius = 10;
constexpr double kFist1Below = 28;
constexpr double kFist2Aside = 60, kFist2Below = 20;
constexpr double kCrashShake = 6;

// The end.
constexpr int kDefeatBlasts = 35;
constexpr double kDefeatSpread = 60;
constexpr int kRemainsBlastEvery = 30;
constexpr double kDebrisToss = 7, kDebrisDrift = 2, kDebrisSpin = 3, kDebrisFall = 0.2;
constexpr int kDebrisSparkEvery = 2;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

}  // namespace

// --- The creator ---

void boss4_creater::build_fight() {
  room().create<O_boss4_sys>(x, y);
  create_on<O_boss4_body>(room(), kBodyLayer, kBodyAt.x, kBodyAt.y);
  // The creator's own position is good enough for the fists: they start in lon 0, so their first
  // step with a body in the room puts them on their circles around it.
  create_on<O_boss4_leg2>(room(), kFist1Layer, x, y);
  create_on<O_boss4_leg22>(room(), kFist2Layer, x, y);
}

void boss4_creater::build_beaten() { create_on<O_boss4_die>(room(), kBodyLayer, x, kRemainsY); }

// --- The controller ---

const BossRecord& O_boss4_sys::record() const { return kBoss4; }

// The two counters live in the shared globals, not in the controller, so they must be cleared here
// or a new fight could start partway through a count.
void O_boss4_sys::on_create() {
  Globals& g = shared(*this);
  g.fun = 0;
  g.fun0 = 0;
}

void O_boss4_sys::defeat_sequence() {
  // The order matters: place_remains reads the positions of the body and the fists, so
  // remove_parts has to come last. The latch die4 keeps a repeated call from laying out a second
  // set of remains.
  announce_victory();
  if (die4 == 0) place_remains();
  remove_parts();
}

void O_boss4_sys::place_remains() {
  const rt::Entity* body = room().first<O_boss4_body>();
  // Each position has a fallback: a missing fist leaves its debris at the body, and a missing body
  // counts as standing at its starting place.
  const double bx = body ? body->x : kBodyAt.x, by = body ? body->y : kBodyAt.y;
  const rt::Entity* fist1 = room().first<O_boss4_leg2>();
  const rt::Entity* fist2 = room().first<O_boss4_leg22>();
  room().create<boss4_leg1_die>(fist1 ? fist1->x : bx, fist1 ? fist1->y : by);
  room().create<boss4_leg2_die>(fist2 ? fist2->x : bx, fist2 ? fist2->y : by);
  die4 = 1;
  // The remains take the body's x but a fixed height, so a body beaten in mid-leap at y 120 still
  // leaves them at 157. The blasts below use its real height.
  create_on<O_boss4_die>(room(), kBodyLayer, bx, kRemainsY);
  scatter<expl>(room(), kDefeatBlasts, bx, by, {-kDefeatSpread, kDefeatSpread},
                {-kDefeatSpread, kDefeatSpread});
}

void O_boss4_sys::remove_parts() {
  // The warning markers go too, since the fists that would clear them are being removed.
  room().destroy_all<string>();
  room().destroy_all<O_boss4_body>();
  room().destroy_all<O_boss4_leg2>();
  room().destroy_all<O_boss4_leg22>();
}

// --- The body ---

void O_boss4_body::on_create() {
  sprite = spr_o_boss4_body;
  anim_speed = kAnim;
  friction = kBodyFriction;
  Globals& g = shared(*this);
  g.glr = 0;
  g.pat = 0;
  ar0 = 0;
  st00 = 0;
}

bool O_boss4_body::armour_up() const { return shared(*this).pat != 0; }

// While the body leaps, the shots cost it nothing and leave it untinted;
// the hurt sound plays all the same.
double* O_boss4_body::boss_hit_points() {
  if (armour_up()) return nullptr;
  O_boss4_sys* c = room().first<O_boss4_sys>();
  return c ? &c->boss4hp : nullptr;
}

rt::Color O_boss4_body::hurt_tint() const { return armour_up() ? rt::kWhite : kHurtOrange; }

void O_boss4_body::part_step() {
  gravity_dir = rt::kDown;
  // Gravity is off while something solid lies one pixel below. Otherwise a standing body would
  // keep sinking into the floor, and each contact would shake the screen again.
  gravity = place_free(x, y + 1) ? kBodyFall : 0;

  Globals& g = shared(*this);
  auto* fist1 = room().first<O_boss4_leg2>();
  auto* fist2 = room().first<O_boss4_leg22>();
  const O_p* p = room().first<O_p>();
  // With the player exactly level in x, or with one of the four gone, the last facing stays. A
  // scale of 1 faces left, and glr repeats the facing (0 left, 1 right) for the second fist's
  // centre.
  if (fist1 && fist2 && p && p->x != x) {
    const bool player_left = p->x < x;
    scale_x = fist1->scale_x = fist2->scale_x = player_left ? 1 : -1;
    g.glr = player_left ? 0 : 1;
  }

  // ar0 lets this run once per leap pattern. Without it the timer would be set back to 30 on every
  // step and never run out.
  if (g.pat == 1 && ar0 == 0) {
    timer[kLeapTimer] = kFirstLeapAfter;
    ar0 = 1;
  }
}

// The sixth leap's timer already hands the fight back to the fists, so that
// leap can be hurt and lands without the landing effects.
void O_boss4_body::on_timer(int n) {
  if (n != kLeapTimer) return;
  Globals& g = shared(*this);
  if (g.pat == 1 && g.fun0 < kLeaps) {
    if (const O_p* p = room().first<O_p>())
      set_motion(kLeapSpeed, rt::point_direction(x, y, p->x, p->y));
    // The rise is added to the aimed speed: with the player level and to the right, 5 sideways
    // becomes 5 sideways and 7 up. With no player in the room the body still hops, keeping the
    // sideways speed it has.
    vel_y -= kLeapRise;
    play_sfx(ctx(), sfx_boss4_ju);
    st00 = 0;
    // The sixth leap sets this as well. When that timer runs out with pat back at 0, neither
    // branch applies and nothing happens.
    timer[kLeapTimer] = kLeapEvery;
    g.fun0 += 1;
  }
  if (g.fun0 >= kLeaps) {
    g.pat = 0;
    g.fun0 = 0;
    g.fun = 0;
    ar0 = 0;
    // Both fists stopped setting timers while pat was 1, so they must be started again from here.
    // This sets the punch timer directly, so the first punch after the leaps has no marker or
    // warning sound.
    if (auto* fist1 = room().first<O_boss4_leg2>())
      fist1->timer[boss4_fist::kPunchTimer] = O_boss4_leg2::kAfterLeaps;
    if (auto* fist2 = room().first<O_boss4_leg22>())
      fist2->timer[boss4_fist::kPunchTimer] = O_boss4_leg22::kAfterLeaps;
  }
}

// The floor is solid to the body: it stops where it was before it sank in,
// then closes in by at most a pixel, so a fast landing settles in a few hops.
void O_boss4_body::on_floor(O_floor&) {
  if (vel_y > 0) {
    x = xprevious;
    y = yprevious;
    if (!place_free(x, y + vel_y)) rt::move_contact_solid(*this, 270, 1);
  }
  vel_y = 0;
  globals(ctx()).shake = kLandingShake;
  if (shared(*this).pat == 1 && st00 == 0) {
    rt::Random& r = ctx().random;
    for (int i = 0; i < 20; ++i) {
      // The blasts spread sideways around the body, but their height is a fixed band at the floor:
      // a landing at x 343 puts them between 283 and 403 across and 224 and 240 down.
      const double bx = x + r.range(-60, 60);
      room().create<expl>(bx, r.range(kLandingBlastTop, kLandingDebrisY));
    }
    scatter<jungle_ef>(room(), 15, x, kLandingDebrisY, {-16, 16}, {0, 0});
    play_sfx(ctx(), sfx_boss_jump);
    st00 = 1;
  }
}

// A leap toward a player by the wall would otherwise carry the body out of
// the arena, where no shot reaches it for a whole punch pattern.
void O_boss4_body::on_side(O_side&) {
  // Only the sideways move is undone; y and vel_y are left alone, so the body goes on falling
  // along the wall.
  x = xprevious;
  vel_x = 0;
}

// --- The fists ---

const rt::Sprite* O_boss4_leg2::look() const { return spr_o_boss4_leg2; }
const rt::Sprite* O_boss4_leg22::look() const { return spr_o_boss4_leg22; }

rt::Point O_boss4_leg2::centre(const rt::Entity& body) const {
  return {body.x, body.y + kFist1Below};
}

rt::Point O_boss4_leg22::centre(const rt::Entity& body) const {
  // The second fist hangs on the side the body faces. With the body at (343, 157) its centre is
  // (283, 177) for a player on the left and (403, 177) for one on the right.
  const double side = shared(*this).glr == 0 ? -kFist2Aside : kFist2Aside;
  return {body.x + side, body.y + kFist2Below};
}

void boss4_fist::on_create() {
  sprite = look();
  anim_speed = kFistAnim;
  friction = kFistFriction;
  lon = 0;
  dir = 180;
  timer[kWarningTimer] = first_warning();
}

// Each timer sets the next: warning, punch, coast, return, and warning again. A return taken
// because pat is not 0 breaks that chain, and the fist then circles until the body sets its punch
// timer.
void boss4_fist::on_timer(int n) {
  Globals& g = shared(*this);
  switch (n) {
    case kWarningTimer:
      if (g.pat != 0) return;  // paused until the body hands the fight back
      timer[kPunchTimer] = kWarning;
      play_sfx(ctx(), sfx_boss1_point);
      room().create<string>(x + marker_offset().x, y + marker_offset().y);
      break;
    case kPunchTimer: {
      const O_p* p = room().first<O_p>();
      // The aim is taken now, not when the marker appeared, and is not corrected in flight. A
      // player who moves during the 40 frames of warning is still aimed at, but one who moves
      // after this can dodge. With no player the punch goes left.
      const double toward = p ? rt::point_direction(x, y, p->x, p->y) : 180;
      // This comes before the check of pat, so that no marker is left hanging when the leaps have
      // begun in the meantime.
      room().destroy_all<string>();
      if (g.pat != 0) return;
      // Both fists share the count. Punches go out with fun at 0 to 10, and whichever fist is due
      // next finds 11 and starts the leaps.
      if (g.fun < kPunches) {
        set_motion(punch_speed(), toward);
        play_sfx(ctx(), sfx_boss4_swing);
        g.fun += 1;
        // Lets on_wall crash once more for this new punch.
        cr = 0;
        timer[kCoastTimer] = kCoast;
        lon = 1;
      } else {
        // This fist does not punch: the body leaps instead.
        g.pat = 1;
        // This value does not last: the body sets fun to 0 when it hands the fight back.
        g.fun = 1;
      }
      break;
    }
    case kCoastTimer:
      lon = 2;
      timer[kReturnTimer] = return_time();
      if (whitens_on_return()) tint = rt::kWhite;
      break;
    case kReturnTimer:
      lon = 0;
      timer[kWarningTimer] = next_warning();
      break;
  }
}

// Punching, it coasts on its own speed, slowed by its friction.
void boss4_fist::on_step() {
  const rt::Entity* body = room().first<O_boss4_body>();
  if (!body) return;
  const rt::Point c = centre(*body);
  // lon is 0 while circling, 1 while punching and 2 while returning. The return covers a share of
  // the remaining distance each step, so it slows as it nears the centre; kReturnTimer ends it by
  // going to lon 0, which sets the fist straight onto the circle. dir is untouched in between, so
  // circling resumes at the old angle.
  if (lon == 2) {
    x += (c.x - x) * easing();
    y += (c.y - y) * easing();
  } else if (lon == 0) {
    dir += circling_speed();
    x = c.x + rt::lengthdir_x(kCircleRadius, dir);
    y = c.y + rt::lengthdir_y(kCircleRadius, dir);
  }
}

// The wall does not stop the fist: it crashes once and flies on.
void boss4_fist::on_wall(O_wall&) {
  if (cr != 0) return;
  scatter<expl>(room(), 10, x, y, {-32, 32}, {-40, 40});
  scatter<jungle_ef>(room(), 35, x, y, {-16, 16}, {0, 0});
  globals(ctx()).shake = kCrashShake;
  play_sfx(ctx(), sfx_boss_jump);
  cr = 1;
}

// --- The end ---

const rt::Sprite* boss4_leg1_die::look() const { return spr_boss4_leg1_die; }
const rt::Sprite* boss4_leg2_die::look() const { return spr_boss4_leg2_die; }

void boss4_fist_debris::on_create() {
  sprite = look();
  anim_speed = 0;
  vel_y -= kDebrisToss;
  // Each piece draws its own side, so the two may drift apart or go the same way.
  side = static_cast<double>(ctx().random.whole(0, 1));
  timer[kSparkTimer] = 1;
}

void boss4_fist_debris::on_timer(int n) {
  if (n != kSparkTimer) return;
  scatter<expl>(room(), 1, x, y, {-14, 14}, {-14, 14});
  timer[kSparkTimer] = kDebrisSparkEvery;
}

void boss4_fist_debris::on_step() {
  x += side == 0 ? -kDebrisDrift : kDebrisDrift;
  angle += kDebrisSpin;
  // Against the toss of 7, a fall of 0.2 a frame turns the piece downward after about 35 frames.
  gravity = kDebrisFall;
  gravity_dir = rt::kDown;
}

const rt::Sprite* O_boss4_die::look() const { return spr_o_boss4_die; }

void O_boss4_die::on_create() {
  boss_remains::on_create();
  play_sfx(ctx(), sfx_boss0_die0);
  // The shard depends on a text being in the room at this moment, so whatever puts one there must
  // run before the remains are created. defeat_sequence keeps to that by announcing the victory
  // first.
  if (room().exists<text>()) create_core_shard(room(), x, y);
  const O_p* p = room().first<O_p>();
  scale_x = p && x > p->x ? 1 : -1;
}

void O_boss4_die::on_timer(int n) {
  if (n != kBlastTimer) return;
  timer[kBlastTimer] = kRemainsBlastEvery;
  rt::Random& r = ctx().random;
  // The blasts lean to the left of the remains: at x 343 they fall between 263 and 363.
  const double ox = r.range(-80, 20);
  const double oy = r.range(-spread_y(), spread_y());
  room().create<expl>(x + ox, y + oy);
}

// --- Registration ---

const rt::Register<boss4_creater> reg_boss4_creater{"boss4_creater"};
const rt::Register<O_boss4_sys> reg_o_boss4_sys{"O_boss4_sys"};
const rt::Register<O_boss4_body, par_enemy> reg_o_boss4_body{
    "O_boss4_body", [](rt::KindBuilder<O_boss4_body>& k) {
      join_group(k, TargetGroup::boss4_body);
      // on_floor and on_side are plain methods that run on contact because they are tied to a kind
      // of terrain here.
      k.collides<O_floor>(&O_boss4_body::on_floor);
      k.collides<O_side>(&O_boss4_body::on_side);
    }};
// on_wall is shared by both fists, but the contact has to be registered for each kind separately.
// Unlike the body, the fists join no target group here.
const rt::Register<O_boss4_leg2, par_enemy> reg_o_boss4_leg2{
    "O_boss4_leg2",
    [](rt::KindBuilder<O_boss4_leg2>& k) { k.collides<O_wall>(&O_boss4_leg2::on_wall); }};
const rt::Register<O_boss4_leg22, par_enemy> reg_o_boss4_leg22{
    "O_boss4_leg22",
    [](rt::KindBuilder<O_boss4_leg22>& k) { k.collides<O_wall>(&O_boss4_leg22::on_wall); }};
const rt::Register<boss4_leg1_die> reg_boss4_leg1_die{"boss4_leg1_die"};
const rt::Register<boss4_leg2_die> reg_boss4_leg2_die{"boss4_leg2_die"};
const rt::Register<O_boss4_die> reg_o_boss4_die{"O_boss4_die"};

}  // namespace game
