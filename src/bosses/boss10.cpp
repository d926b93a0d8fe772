/*
 * Runs the fight as a relay: each form creates its successor at its own x and then destroys
 * itself, first on a timer, then after 17 stomps, then after 16 eggs, which leads back to the
 * standing form. Hit points live outside the forms, in the global b10hp, so they carry over from
 * form to form. Attacks are entities of their own and outlive the form that made them, so the
 * brooding form sweeps up eggs and babies, and the controller the ice, the balls and the forms.
 * The registrations at the end connect the collision handlers and decide which form shots can
 * find.
 */
#include "bosses/boss10.hpp"

#include "bosses/warning.hpp"
#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "presentation/effects.hpp"
#include "runtime/bounce.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset s_boss10_idle{"s_boss10_idle"};
const rt::SpriteAsset s_boss10_jump{"s_boss10_jump"};
const rt::SpriteAsset spr_o_boss10_ddu{"spr_o_boss10_ddu"};
const rt::SpriteAsset spr_o_boss10_pi{"spr_o_boss10_pi"};
const rt::SpriteAsset spr_o_boss10_ball{"spr_o_boss10_ball"};
const rt::SpriteAsset spr_o_boss10_egg{"spr_o_boss10_egg"};
const rt::SpriteAsset spr_o_boss10_baby0{"spr_o_boss10_baby0"};
const rt::SpriteAsset spr_o_boss10_baby1{"spr_o_boss10_baby1"};
const rt::SpriteAsset spr_o_boss10_baby2{"spr_o_boss10_baby2"};
const rt::SpriteAsset spr_o_boss10_baby3{"spr_o_boss10_baby3"};
const rt::SpriteAsset spr_o_boss10_die{"spr_o_boss10_die"};
const rt::SpriteAsset spr_o_boss10_die_ef0{"spr_o_boss10_die_ef0"};
const rt::SpriteAsset spr_o_boss10_die_ef00{"spr_o_boss10_die_ef00"};
const rt::SpriteAsset spr_o_boss10_die_ef000{"spr_o_boss10_die_ef000"};
const rt::SoundAsset sfx_boss10_s1{"sfx_boss10_s1"};
const rt::SoundAsset sfx_boss10_s2{"sfx_boss10_s2"};

const BossRecord kBoss10{.defeat_flag = &sys::i2esdi,
                         .flag_key = "i2esdi",
                         .track = &sound_boss10,
                         .track_end = MusicEnd::stop};

// Where the creator puts things.
constexpr rt::Point kStandingAt{288, 148};
constexpr rt::Point kBeatenAt{248, 139};
// Has to match b10hpm in the header, which the controller reports as the maximum.
constexpr double kHitPoints = 80;

// The standing form.
constexpr double kAnim = 0.2;
// The order matters: at 60 frames a second 60 * 7 / 2 gives 210 frames, while 7 / 2 on its own
// would be cut to 3 and give 180.
constexpr int kStandFor = rt::F * 7 / 2;
constexpr int kWarning = 30;
constexpr double kWarningAbove = 70;
constexpr double kHurtShake = 2;

// The stomping form.
constexpr int kFallAfter = rt::F / 2;
constexpr double kFall = 0.2;
constexpr double kStandsWithin = 3;
constexpr double kHopRise = 6, kHopSpeed = 5;
constexpr double kStompShake = 5;
// An absolute room height, unlike the offsets below it: the block starts above the room's top
// edge.
constexpr double kIceDropY = -67;
constexpr double kBallBelow = 40, kFeetBelow = 44;
constexpr int kStompLatch = 10;
constexpr double kStomps = 17;

// The brooding form.
constexpr double kBroodRise = 7;
constexpr double kBroodGravity = 0.2;
constexpr double kBouncesWithin = 5;
constexpr double kEggAbove = 21;
constexpr double kBounceShake = 2;
constexpr int kBounceLatch = 20;
constexpr double kEggs = 16;

// The attacks.
constexpr double kIceGravity = 0.1;
constexpr double kShatterShake = 2;
constexpr int kShards = 7;
constexpr double kShardSpeed = 8, kShardGravity = 0.2, kShardSpin = 5, kBigShard = 1.5;
constexpr double kBallSpeed = 7, kBallAim = 10;
constexpr int kBallTrailEvery = 6;
constexpr double kEggSpeed = 7, kEggSpin = 17;
constexpr double kBabyAnim = 0.2, kBabySpeed = 4;

// The end.
constexpr int kDefeatBlasts = 25;
constexpr double kDebrisSpeed = 7.5, kDebrisSpread = 50, kDebrisGravity = 0.2, kDebrisSpin = 5;
constexpr int kDebrisSmokeEvery = 10;
constexpr int kDebrisLasts = rt::F * 6;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

// 0 while the player is level with or right of x, else 180.
double heading_to_player(const rt::Entity& e) {
  // Without a player the answer is 0, the same as for a player to the right.
  const O_p* p = e.room().first<O_p>();
  return p && p->x < e.x ? 180 : 0;
}

// The form that stands for the boss just now, in the order the babies look.
rt::Entity* boss_form(rt::Room& room) {
  // Null once the controller has removed the forms, so callers have to check.
  if (rt::Entity* f = room.first<o_boss10_sys0>()) return f;
  if (rt::Entity* f = room.first<o_boss10_sys00>()) return f;
  return room.first<o_boss10_sys>();
}

}  // namespace

// --- The creator ---

void boss10_creater::build_fight() {
  room().create<o_boss10_sys00>(kStandingAt.x, kStandingAt.y);
  room().create<o_boss10_system>(x, y);
}

void boss10_creater::build_beaten() { room().create<o_boss10_die>(kBeatenAt.x, kBeatenAt.y); }

// --- The controller ---

const BossRecord& o_boss10_system::record() const { return kBoss10; }

// The global outlasts the fight, so it is refilled here; otherwise a new fight would start with
// the hit points the last one left.
void o_boss10_system::on_create() { shared(*this).b10hp = kHitPoints; }

double& o_boss10_system::hit_points() { return shared(*this).b10hp; }

// Eggs and babies are not swept here: the brooding form removes both as it hands over to the
// standing form, the one that takes wounds.
void o_boss10_system::clear_hazards() {
  room().destroy_all<o_boss10_ddu>();
  room().destroy_all<o_boss10_pi>();
  room().destroy_all<o_boss10_ball>();
}

// Only a wound to the standing form ends the fight, so the remains fall
// where it stood; should it be gone already, where another form is.
void o_boss10_system::place_remains() {
  ctx().audio.set_gain(sound_ice, 0);
  const rt::Entity* form = room().first<o_boss10_sys00>();
  if (!form) form = boss_form(room());
  // Only x follows the form. The height is that of the remains in a beaten room, wherever the form
  // was at the time.
  const double rx = form ? form->x : kStandingAt.x, ry = kBeatenAt.y;
  room().create<o_boss10_die>(rx, ry);
  room().create<o_boss10_die_ef0>(rx, ry);
  room().create<o_boss10_die_ef00>(rx, ry);
  room().create<o_boss10_die_ef000>(rx, ry);
  create_core_shard(room(), rx, ry);
  scatter<expl>(room(), kDefeatBlasts, rx, ry, {-64, 64}, {-32, 64});
}

// The warning string goes too: a final hit during its 30 frames removes the standing form before
// its change timer can take the string away.
void o_boss10_system::remove_parts() {
  room().destroy_all<o_boss10_sys00>();
  room().destroy_all<o_boss10_sys>();
  room().destroy_all<o_boss10_sys0>();
  room().destroy_all<string>();
}

// --- The standing form ---

void o_boss10_sys00::on_create() {
  sprite = s_boss10_idle;
  anim_speed = kAnim;
  timer[kWarnTimer] = kStandFor;
}

// The two timers form a chain: the warning starts the change, so the form lasts 210 + 30 = 240
// frames in all.
void o_boss10_sys00::on_timer(int n) {
  if (n == kWarnTimer) {
    play_sfx(ctx(), sfx_boss1_point);
    room().create<string>(x, y - kWarningAbove);
    timer[kChangeTimer] = kWarning;
  } else if (n == kChangeTimer) {
    room().create<o_boss10_sys>(x, y);
    room().destroy_all<string>();
    destroy();
  }
}

// The same number the controller reads through hit_points(), so a wound here counts for the whole
// fight.
double* o_boss10_sys00::boss_hit_points() { return &shared(*this).b10hp; }

void o_boss10_sys00::on_hurt(const Shot&) { shared(*this).shake = kHurtShake; }

// --- The stomping and brooding forms ---

void boss10_hopper::look_the_part() {
  sprite = vel_y < 0 ? s_boss10_jump : s_boss10_idle;
  // The sprite faces left, so it is mirrored when the player is level or to the right.
  scale_x = heading_to_player(*this) == 0 ? -1 : 1;
}

void o_boss10_sys::on_create() {
  sprite = s_boss10_idle;
  anim_speed = kAnim;
  // Until this timer sets pi0, on_step neither pulls it down nor lets it stomp, so it hangs in
  // place for half a second.
  timer[kStartTimer] = kFallAfter;
  pi0 = pi1 = pi2 = 0;
}

void o_boss10_sys::on_timer(int n) {
  if (n == kStartTimer) {
    anim_speed = 0;
    pi0 = 1;
  } else if (n == kStompLatchTimer) {
    pi1 = 0;
  }
}

// Its own pull brings it down; standing on a block it pushes off, and each
// landing (once per hop, by the latch) is a stomp that also turns the hop
// toward the player. The hop leaves in the frame after the stomp.
void o_boss10_sys::on_step() {
  // Once the hit points are gone, pull, stomps and the change of form all stop; only the look is
  // kept up.
  if (shared(*this).b10hp > 0) {
    const bool standing = place_meeting<O_bs>(x, y + kStandsWithin) != nullptr;
    if (pi0 == 1 && !standing) {
      vel_y += kFall;
    } else if (pi0 == 1) {
      // A landing takes two frames. In the first, stomp() calls set_motion, which replaces the
      // whole velocity and so wipes out this push of 6. In the second the latch holds stomp()
      // back, the push survives and the hop leaves. Without the latch it would stomp every frame
      // and never rise. From -6, a pull of 0.2 a frame takes 30 frames to reach the top.
      vel_y -= kHopRise;
      if (pi1 == 0) stomp();
    }
    land_or_bounce();
    // stomp() may have raised pi2 in this same step, so the change follows the seventeenth stomp
    // at once, and that stomp's ice block and ball stay in play.
    if (pi2 >= kStomps) {
      room().create<o_boss10_sys0>(x, y);
      destroy();
      return;
    }
  }
  look_the_part();
  tint = rt::kWhite;
}

// A fall that would carry it into the block below sets it down on the block,
// to stomp in the next frame: bounced off instead, from a few pixels above
// the floor where the stomp test does not reach, it would hop on without ever
// stomping again and never give the fight back to the standing form.
void o_boss10_sys::land_or_bounce() {
  // Say it falls at 6 a frame from 4 pixels up: the block is beyond the 3 pixel standing test, but
  // y + 6 is blocked. It is moved down onto the block and stopped, and the next step finds it
  // standing.
  if (pi0 == 1 && vel_y > 0 && !place_free(x, y + vel_y)) {
    rt::move_contact_solid(*this, 270, vel_y);
    vel_y = 0;
  }
  // With the fall already stopped above, this is left to deal with sideways and rising movement.
  rt::bounce_solid(*this, false);
}

// Sets the hop's direction, 5 pixels a frame to the left or right, and launches both attacks. The
// block drops at the player's x as it is now and does not follow; without a player it drops at the
// boss's own x.
void o_boss10_sys::stomp() {
  set_motion(kHopSpeed, heading_to_player(*this));
  shared(*this).shake = kStompShake;
  const O_p* p = room().first<O_p>();
  room().create<o_boss10_ddu>(p ? p->x : x, kIceDropY);
  room().create<o_boss10_ball>(x, y + kBallBelow);
  play_sfx(ctx(), sfx_boss10_s1);
  scatter<ice_expl>(room(), 10, x, y + kFeetBelow, {-64, 64}, {-15, 15});
  pi1 = 1;
  timer[kStompLatchTimer] = kStompLatch;
  pi2 += 1;
}

void o_boss10_sys0::on_create() {
  sprite = s_boss10_idle;
  // Against a gravity of 0.2 a rise of 7 lasts about 35 frames, well past the 20 frame bounce
  // latch.
  vel_y -= kBroodRise;
  play_sfx(ctx(), sfx_boss10_s1);
  pi3 = 0;
  insc = 0;
}

void o_boss10_sys0::on_timer(int n) {
  if (n == kBounceLatchTimer) insc = 0;
}

// It bounces off the block it broods on without ever coming to rest, laying
// an egg at each bounce; the exact bounce loses a little height each time.
void o_boss10_sys0::on_step() {
  gravity = kBroodGravity;
  gravity_dir = rt::kDown;
  // The body is within 5 pixels of the block for several frames around a bounce. The latch makes
  // that one egg; without it each of those frames would lay another.
  if (insc == 0 && place_meeting<O_bs>(x, y + kBouncesWithin)) lay_egg();
  rt::bounce_solid(*this, true);
  // lay_egg() counts earlier in this step, so the sweep below comes right after the sixteenth egg
  // is laid.
  if (pi3 >= kEggs) {
    // x is kept, but the height is reset, since a bouncing body may be at any height when the
    // count is reached.
    room().create<o_boss10_sys00>(x, kStandingAt.y);
    room().destroy_all<o_boss10_egg>();
    room().destroy_all<o_boss10_baby>();
    destroy();
    return;
  }
  look_the_part();
}

void o_boss10_sys0::lay_egg() {
  room().create<o_boss10_egg>(x, y - kEggAbove);
  play_sfx(ctx(), sfx_boss10_s1);
  scatter<ice_expl>(room(), 10, x, y + kFeetBelow, {-32, 32}, {0, 0});
  shared(*this).shake = kBounceShake;
  pi3 += 1;
  insc = 1;
  timer[kBounceLatchTimer] = kBounceLatch;
}

// --- The attacks ---

void o_boss10_ddu::on_create() { sprite = spr_o_boss10_ddu; }

void o_boss10_ddu::on_step() {
  gravity = kIceGravity;
  gravity_dir = rt::kDown;
}

// Destroying the block at the end keeps this to a single shatter, as a block left lying on the
// floor would go on touching it.
void o_boss10_ddu::on_floor(O_floor&) {
  play_sfx(ctx(), sfx_boss9);
  shared(*this).shake = kShatterShake;
  for (int i = 0; i < kShards; ++i) room().create<o_boss10_pi>(x, y);
  scatter<ice_expl>(room(), 10, x, y, {-16, 16}, {-32, 32});
  destroy();
}

void o_boss10_pi::on_create() {
  sprite = spr_o_boss10_pi;
  rt::Random& r = ctx().random;
  // 90 is straight up, so the chips fan out up to 30 degrees to either side; about half of them
  // are drawn at one and a half times the size.
  set_motion(kShardSpeed, static_cast<double>(r.whole(60, 120)));
  if (r.whole(0, 1) == 1) scale_x = scale_y = kBigShard;
}

void o_boss10_pi::on_step() {
  gravity = kShardGravity;
  gravity_dir = rt::kDown;
  angle += kShardSpin;
}

void o_boss10_ball::on_create() {
  sprite = spr_o_boss10_ball;
  const O_p* p = room().first<O_p>();
  const double tx = p ? p->x : x;
  // The aim is the player's x but only 10 pixels below the ball's own height, so the path is
  // nearly level: 100 pixels across means 10 down. With no player the target is directly below and
  // the ball goes straight down.
  set_motion(kBallSpeed, rt::point_direction(x, y, tx, y + kBallAim));
  trail();
  timer[kTrailTimer] = kBallTrailEvery;
  play_sfx(ctx(), sfx_boss_jump);
}

void o_boss10_ball::on_timer(int n) {
  if (n != kTrailTimer) return;
  trail();
  timer[kTrailTimer] = kBallTrailEvery;
}

void o_boss10_ball::trail() { scatter<ice_ef_pixel>(room(), 6, x, y, {-16, 16}, {-16, 16}); }

void o_boss10_egg::on_create() {
  sprite = spr_o_boss10_egg;
  // Aimed once, at the moment of laying. Without a player the egg gets no speed and spins where it
  // was laid until it is swept up.
  if (const O_p* p = room().first<O_p>())
    add_motion(kEggSpeed, rt::point_direction(x, y, p->x, p->y));
  play_sfx(ctx(), sfx_boss4_swing);
}

void o_boss10_egg::on_step() { angle += kEggSpin; }

void o_boss10_egg::on_ground(O_ground&) {
  room().create<o_boss10_baby>(x, y);
  room().create<expl>(x, y);
  play_sfx(ctx(), sfx_boss2_3);
  destroy();
}

void o_boss10_baby::on_create() {
  const rt::SpriteAsset* looks[] = {&spr_o_boss10_baby0, &spr_o_boss10_baby1, &spr_o_boss10_baby2,
                                    &spr_o_boss10_baby3};
  // Both ends of the range can come up, so it has to change along with the number of looks.
  sprite = *looks[ctx().random.whole(0, 3)];
  play_sfx(ctx(), sfx_boss10_s2);
  room().destroy_all<o_boss10_ddu>();
  room().destroy_all<o_boss10_pi>();
}

void o_boss10_baby::on_step() {
  anim_speed = kBabyAnim;
  const rt::Entity* home = boss_form(room());
  // After the defeat there is no form to fly to; without this stop the baby would keep its last
  // heading.
  if (!home) {
    set_speed(0);
    return;
  }
  set_motion(kBabySpeed, rt::point_direction(x, y, home->x, home->y));
  // This sprite faces right, the opposite of the hoppers. At a vel_x of 0 it keeps the side it
  // last faced.
  if (vel_x != 0) scale_x = vel_x < 0 ? -1 : 1;
}

// --- The end ---

const rt::Sprite* o_boss10_die::look() const { return spr_o_boss10_die; }

void o_boss10_die::on_create() {
  sprite = look();
  anim_speed = 0;
}

const rt::Sprite* o_boss10_die_ef0::look() const { return spr_o_boss10_die_ef0; }
const rt::Sprite* o_boss10_die_ef00::look() const { return spr_o_boss10_die_ef00; }
const rt::Sprite* o_boss10_die_ef000::look() const { return spr_o_boss10_die_ef000; }

// Shared by the three pieces, which differ only in look(). That call reaches the piece's own
// override because it is made here and not in a constructor. The heading is 90 give or take 50, so
// 40 to 140 degrees, always upward.
void o_boss10_die_ef_par::on_create() {
  sprite = look();
  rt::Random& r = ctx().random;
  set_motion(kDebrisSpeed, 90 + r.range(-kDebrisSpread, kDebrisSpread));
  smoke();
  timer[kSmokeTimer] = kDebrisSmokeEvery;
  timer[kEndTimer] = kDebrisLasts;
}

void o_boss10_die_ef_par::on_timer(int n) {
  if (n == kSmokeTimer) {
    smoke();
    timer[kSmokeTimer] = kDebrisSmokeEvery;
  } else if (n == kEndTimer) {
    destroy();
  }
}

void o_boss10_die_ef_par::on_step() {
  gravity = kDebrisGravity;
  gravity_dir = rt::kDown;
  angle += kDebrisSpin;
}

void o_boss10_die_ef_par::smoke() { scatter<expl>(room(), 2, x, y, {-40, 40}, {-40, 40}); }

// --- Registration ---

const rt::Register<boss10_creater> reg_boss10_creater{"boss10_creater"};
const rt::Register<o_boss10_system> reg_o_boss10_system{"o_boss10_system"};
// The only form that joins a target group; the stomping and brooding forms below are registered
// without one.
const rt::Register<o_boss10_sys00, par_enemy> reg_o_boss10_sys00{
    "o_boss10_sys00",
    [](rt::KindBuilder<o_boss10_sys00>& k) { join_group(k, TargetGroup::all_weapons); }};
const rt::Register<o_boss10_sys, par_enemy> reg_o_boss10_sys{"o_boss10_sys"};
const rt::Register<o_boss10_sys0, par_enemy> reg_o_boss10_sys0{"o_boss10_sys0"};
const rt::Register<o_boss10_ddu, par_enemy> reg_o_boss10_ddu{
    "o_boss10_ddu",
    [](rt::KindBuilder<o_boss10_ddu>& k) { k.collides<O_floor>(&o_boss10_ddu::on_floor); }};
const rt::Register<o_boss10_pi> reg_o_boss10_pi{"o_boss10_pi", [](rt::KindBuilder<o_boss10_pi>& k) {
                                                  k.collides<O_floor>(&o_boss10_pi::on_floor);
                                                }};
const rt::Register<o_boss10_ball, par_enemy> reg_o_boss10_ball{"o_boss10_ball"};
const rt::Register<o_boss10_egg, par_enemy> reg_o_boss10_egg{
    "o_boss10_egg",
    [](rt::KindBuilder<o_boss10_egg>& k) { k.collides<O_ground>(&o_boss10_egg::on_ground); }};
const rt::Register<o_boss10_baby, par_enemy> reg_o_boss10_baby{
    "o_boss10_baby", [](rt::KindBuilder<o_boss10_baby>& k) {
      // One handler for each form, so a baby vanishes on whichever it touches. A further form
      // would need its own line here and a place in boss_form().
      k.collides(&o_boss10_baby::on_form<o_boss10_sys00>);
      k.collides(&o_boss10_baby::on_form<o_boss10_sys>);
      k.collides(&o_boss10_baby::on_form<o_boss10_sys0>);
    }};
const rt::Register<o_boss10_die> reg_o_boss10_die{"o_boss10_die"};
const rt::Register<o_boss10_die_ef_par> reg_o_boss10_die_ef_par{"o_boss10_die_ef_par"};
const rt::Register<o_boss10_die_ef0, o_boss10_die_ef_par> reg_o_boss10_die_ef0{"o_boss10_die_ef0"};
const rt::Register<o_boss10_die_ef00, o_boss10_die_ef_par> reg_o_boss10_die_ef00{
    "o_boss10_die_ef00"};
const rt::Register<o_boss10_die_ef000, o_boss10_die_ef_par> reg_o_boss10_die_ef000{
    "o_boss10_die_ef000"};

}  // namespace game
