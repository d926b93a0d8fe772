/*
 * Runs a patrolling boss whose hit points, phase and launch interval all live in its controller,
 * boss_mid1_sys. The body lends out a pointer to those hit points for wounding and reads the
 * interval and phase back when it launches missiles and puffs exhaust. Each step the controller
 * compares the hit points with the phase table and, at 0 or less, hands over to a wreck and
 * records the win. The wreck's timers then run the explosions, remove the controller and create
 * the object that changes the room. The controller must outlive the body, because its step holds
 * the input lock while the wreck burns.
 */
#include "bosses/boss_mid1.hpp"

#include <array>

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/drawing.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "player/camera.hpp"
#include "presentation/effects.hpp"
#include "runtime/game.hpp"
#include "runtime/path_follow.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_boss_no1{"spr_boss_no1"};
const rt::SpriteAsset spr_boss_no2{"spr_boss_no2"};
const rt::SpriteAsset spr_boss_no3{"spr_boss_no3"};
const rt::SpriteAsset spr_boss_mid1_we1{"spr_boss_mid1_we1"};
const rt::SpriteAsset spr_boss_no1_me1{"spr_boss_no1_me1"};
const rt::SpriteAsset spr_boss_no1_me2{"spr_boss_no1_me2"};
const rt::SpriteAsset spr_boss_mid1_ef{"spr_boss_mid1_ef"};
const rt::SpriteAsset spr_boss_no_ef1{"spr_boss_no_ef1"};
const rt::SpriteAsset spr_boss_no_ef2{"spr_boss_no_ef2"};
const rt::SpriteAsset spr_boss_mid_die{"spr_boss_mid_die"};
const rt::SpriteAsset spr_boss_no_die{"spr_boss_no_die"};
const rt::SoundAsset sfx_mid2_ef{"sfx_mid2_ef"};
const rt::SoundAsset sfx_mid3_ef{"sfx_mid3_ef"};

constexpr double kIceStage = 5;  // continue stage of "room_ice"
constexpr const char* kNextRoom = "room_ice";

// The body.
constexpr double kBodyAnim = 0.2;
// In frames, like the other timer values here: rt::F is one second's worth.
constexpr int kFirstLaunch = rt::F * 3;
constexpr double kRouteSpeed = 2;
constexpr int kPuffEvery = 3;
// The six exhaust nozzles along the machine's belly.
constexpr std::array<rt::Point, 6> kNozzles = {
    {{-32, 48}, {-51, 44}, {-61, 32}, {32, 48}, {51, 44}, {61, 32}}};

// The phases, by ef_mode.
struct Phase {
  double below;                 // entered when the hit points are at this or less...
  const rt::SpriteAsset* from;  // ...and the body still shows this look
  const rt::SpriteAsset* look;
  double difi;
  const rt::SpriteAsset* missile;
  const rt::SoundAsset* sound;
  bool rising_flash;
};
// Ordered by falling threshold, and each `from` is the look of the row above, so a phase can only
// be entered from the one before it. Row 0 is the starting state: its `from` and `sound` are null,
// so code that dereferences them must start at row 1.
const std::array<Phase, 3> kPhases = {{
    {0, nullptr, &spr_boss_no1, 75, &spr_boss_mid1_we1, nullptr, false},
    {100, &spr_boss_no1, &spr_boss_no2, 50, &spr_boss_no1_me1, &sfx_mid2_ef, true},
    {50, &spr_boss_no2, &spr_boss_no3, 35, &spr_boss_no1_me2, &sfx_mid3_ef, false},
}};
constexpr double kPhaseSoundGain = 0.6;
constexpr double kPhaseShake = 6;
constexpr int kPhaseBlasts = 20;
constexpr double kPhaseSpread = 70;
constexpr double kFlashAbove = 64;

// The defeat.
constexpr double kDefeatShake = 1;

// The missiles.
constexpr int kHomingFrames = rt::F * 4;
constexpr int kTrailEvery = 6;
constexpr double kMissileAnim = 0.2;
constexpr double kTurnStep = 2;
constexpr double kSlowedBy = 0.2;
constexpr double kMissileWound = 2;
constexpr int kMissileBursts = 15;
constexpr double kMissileBurstSpread = 32;

// The phase flash.
constexpr double kFlashRise = 4;

// The wreck.
constexpr double kWreckAnim = 0.3, kBreakUpAnim = 0.6;
constexpr int kSmallBlastEvery = 10;
constexpr double kSmallBlastSpread = 64;
// Evaluated left to right, so the product is halved: two and a half seconds. Writing (5 / 2) would
// round down to 2 in integers and shorten the wait.
constexpr int kBreakUpAfter = rt::F * 5 / 2;
constexpr int kBigBlastEvery = 30;
constexpr double kBigBlastSpread = 70;
constexpr double kBigBlasts = 10;  // after the first one
constexpr int kWreckTimerSmall = 0, kWreckTimerBreakUp = 1, kWreckTimerBig = 2;

constexpr int kNextRoomAfter = rt::F * 7 / 2;

// Bar position from the view's top-left corner.
constexpr double kBarX = 90, kBarY = 10;

// Null once the wreck has removed the controller, so callers test it.
boss_mid1_sys* controller(rt::Room& room) { return room.first<boss_mid1_sys>(); }

// Without a sys object this reads as "not beaten", so the fight goes ahead.
double mid1_of(rt::Room& room) {
  const sys* s = find_sys(room);
  return s ? s->mid1 : 0;
}

template <class T>
void one_at_random(rt::Room& room, double x, double y, double spread) {
  scatter<T>(room, 1, x, y, {-spread, spread}, {-spread, spread});
}

}  // namespace

// --- The controller ---

void boss_mid1_sys::on_create() {
  // The body makes the same test for itself, so it doesn't matter which of the two is created
  // first.
  if (mid1_of(room()) == 0) return;
  // Beaten before: nothing to fight, and the deck has no door, so the ship
  // simply flies on to the ice.
  room().create<goto_next_obj>(x, y);
  destroy();
}

// At 0 hit points or less the shake and the input lock are set again every frame, until the wreck
// destroys this controller. defeat() itself runs once, because it sets mid1 to 1.
void boss_mid1_sys::on_step() {
  sys* s = find_sys(room());
  if (boss_mid1_hp <= 0 && s) {
    globals(ctx()).shake = kDefeatShake;
    s->key_set = kInputLock;
    if (s->mid1 == 0) defeat();
  }
  if (boss_mid1* body = room().first<boss_mid1>()) change_phases(*body);
}

// Precondition: a sys object exists. on_step checks that before calling, and the reference here is
// taken without a test.
void boss_mid1_sys::defeat() {
  sys& s = *find_sys(room());
  ctx().audio.stop(sound_night_sky);
  play_sfx(ctx(), sfx_boss0_die0);
  // The position is copied before the body is destroyed below; the wreck and the camera both use
  // it. With no body, the controller's own position stands in.
  const boss_mid1* body = room().first<boss_mid1>();
  const double bx = body ? body->x : x, by = body ? body->y : y;
  room().create<boss_mid_die>(bx, by);
  room().destroy_all<boss_mid1_we1>();
  room().destroy_all<boss_mid1>();
  s.mid1 = 1;
  s.vvv_map = kIceStage;
  if (O_view* camera = room().first<O_view>()) {
    camera->view_mode = 1;
    camera->aim_at(bx, by);
  }
  // The call passes key names but no values, so both fields have to be set in `s` beforehand.
  write_keys(s, {"mid1", "vvv_map"});
  delete_save_points(ctx());
  write_keys(s, {"exp"});
}

// Both tests run in one frame, so a single heavy hit can pass through
// phase 2 into phase 3 at once.
void boss_mid1_sys::change_phases(boss_mid1& body) {
  for (std::size_t i = 1; i < kPhases.size(); ++i) {
    const Phase& p = kPhases[i];
    // The sprite doubles as the latch: once a phase has changed the look, its own row no longer
    // matches, so sound, shake and blasts happen once. Example: a hit takes the points from 110 to
    // 40. Row 1 matches (40 <= 100, first look) and sets the second look; row 2 then matches too
    // (40 <= 50, second look). Changing the body's sprite elsewhere would break this chain.
    if (boss_mid1_hp > p.below || body.sprite != p.from->get()) continue;
    body.sprite = *p.look;
    ef_mode = static_cast<double>(i);
    // Read at the next launch; a countdown already running finishes at the old interval.
    difi = p.difi;
    ctx().audio.set_gain(*p.sound, kPhaseSoundGain);
    play_sfx(ctx(), *p.sound);
    globals(ctx()).shake = kPhaseShake;
    if (p.rising_flash) room().create<boss_mid1_ef>(body.x, body.y - kFlashAbove);
    scatter<expl>(room(), kPhaseBlasts, body.x, body.y, {-kPhaseSpread, kPhaseSpread},
                  {-kPhaseSpread, kPhaseSpread});
  }
}

// Unlike the other bosses' bars, this one stays up, empty, while the hit
// points rest at exactly 0 and the wreck burns.
void boss_mid1_sys::on_draw(rt::Draw& d) {
  if (boss_mid1_hp < 0 || !player_alive(room())) return;
  // The view's corner is added because drawing here uses room coordinates; the bar thus stays put
  // on screen as the camera moves.
  const double bx = room().view.x + kBarX, by = room().view.y + kBarY;
  d.sprite(spr_bosshp_bar_box, 0, bx, by);
  sprite_gauge_bar_draw(d, spr_bosshp_bar, 0, boss_mid1_hpmax, boss_mid1_hp, bx, by);
}

// --- The body ---

void boss_mid1::on_create() {
  if (mid1_of(room()) != 0) {
    destroy();
    return;
  }
  sprite = spr_boss_no1;
  anim_speed = kBodyAnim;
  timer[kLaunchTimer] = kFirstLaunch;
  // One frame, so the exhaust starts almost at once and then re-arms itself in on_timer.
  timer[kPuffTimer] = 1;
  // If the room lacks the route, the body stays where it was placed but still launches and puffs.
  if (const rt::Path* route = room().path(kRoute))
    rt::start_path(*this, route, kRouteSpeed, rt::PathEnd::restart, true);
}

// The pointer leads into the controller's own field, so it is good only while the controller
// exists. Null means there are no hit points to wound.
double* boss_mid1::boss_hit_points() {
  boss_mid1_sys* c = controller(room());
  return c ? &c->boss_mid1_hp : nullptr;
}

// Both timers fire once and must be re-armed here, or launches and puffs would stop. The interval
// is read afresh at each launch: 75, 50 or 35 frames by phase, and 75 again if there is no
// controller.
void boss_mid1::on_timer(int n) {
  const boss_mid1_sys* c = controller(room());
  if (n == kLaunchTimer) {
    room().create<boss_mid1_we1>(x, y);
    timer[kLaunchTimer] = static_cast<int>(c ? c->difi : kPhases[0].difi);
  } else if (n == kPuffTimer) {
    const double mode = c ? c->ef_mode : 0;
    // The offsets are relative to the body, so the puffs start at the nozzles wherever the route
    // has carried it.
    for (const rt::Point& at : kNozzles) {
      if (mode == 2)
        room().create<boss_no_ef2>(x + at.x, y + at.y);
      else if (mode == 1)
        room().create<boss_no_ef1>(x + at.x, y + at.y);
      else
        room().create<boss_no_ef>(x + at.x, y + at.y);
    }
    timer[kPuffTimer] = kPuffEvery;
  }
}

// --- The missiles ---

void boss_mid1_we1::on_create() {
  f_direction = 0;
  turn = 0;
  sped = 2;
  hp = 2;
  timer[kHomingTimer] = kHomingFrames;
  timer[kTrailTimer] = kTrailEvery;
  anim_speed = kMissileAnim;
  room().create<boss_no1_ef>(x, y);
  room().create<expl>(x, y);
  const boss_mid1_sys* c = controller(room());
  // Anything but 1 or 2 becomes 0, which keeps the index inside the three-row table. The look is
  // fixed at launch, so missiles already flying keep theirs when the phase changes.
  const std::size_t mode =
      c && c->ef_mode >= 1 && c->ef_mode <= 2 ? static_cast<std::size_t>(c->ef_mode) : 0;
  sprite = *kPhases[mode].missile;
}

// The heading steps toward the bearing by plain comparison, so it may turn
// the long way round; a heading within 2 degrees below the bearing holds.
void boss_mid1_we1::on_step() {
  if (turn == 0) {
    if (const O_p* p = room().first<O_p>()) {
      const double bearing = rt::point_direction(x, y, p->x, p->y);
      // The two tests run in sequence on purpose-independent values: at heading 89 and bearing 90
      // the first gives 91 and the second returns it to 89. From heading 0 to bearing 350 the
      // missile climbs through 350 degrees instead of dropping 10.
      if (f_direction < bearing) f_direction += kTurnStep;
      if (f_direction > bearing) f_direction -= kTurnStep;
    }
  }
  // Velocity is rebuilt from speed and heading each step, so a change of `sped` made by a shot
  // takes effect here. A negative speed reverses the motion while the sprite still faces the
  // heading.
  vel_x = rt::lengthdir_x(sped, f_direction);
  vel_y = rt::lengthdir_y(sped, f_direction);
  angle = f_direction;
  if (hp <= 0) {
    destroy();
    return;
  }
  // Ends the red flash set by on_shot, which therefore lasts until the next step.
  tint = rt::kWhite;
}

void boss_mid1_we1::on_timer(int n) {
  if (n == kTrailTimer) {
    room().create<boss_no1_ef>(x, y);
    timer[kTrailTimer] = kTrailEvery;
  } else if (n == kHomingTimer) {
    turn = 1;
  }
}

// Only ME-1 bullets slow it; enough of them leave it flying backwards.
void boss_mid1_we1::on_shot(const Shot& s) {
  if (s.weapon < 1 || s.weapon > 3) return;
  hp -= kMissileWound;
  if (s.weapon == 1) {
    sped -= kSlowedBy;
    tint = kHurtRed;
  }
}

// Runs however the missile is destroyed: shot down, touching the player or leaving the room all
// end in the same burst.
void boss_mid1_we1::on_destroy() {
  scatter<expl_red>(room(), kMissileBursts, x, y, {-kMissileBurstSpread, kMissileBurstSpread},
                    {-kMissileBurstSpread, kMissileBurstSpread});
  play_sfx(ctx(), sfx_boss6_fire);
}

// --- Phase flash and puffs ---

void boss_mid1_ef::on_create() {
  sprite = spr_boss_mid1_ef;
  // y grows downward, so a negative speed rises.
  vel_y = -kFlashRise;
}

// The base setup runs first and the sprite is replaced afterwards; in the other order the base
// could overwrite it.
void boss_no_ef1::on_create() {
  boss_no_ef::on_create();
  sprite = spr_boss_no_ef1;
}

void boss_no_ef2::on_create() {
  boss_no_ef::on_create();
  sprite = spr_boss_no_ef2;
}

// --- The wreck ---

void boss_mid_die::on_create() {
  sprite = spr_boss_mid_die;
  anim_speed = kWreckAnim;
  play_sfx(ctx(), sfx_mini_expl);
  one_at_random<expl>(room(), x, y, kSmallBlastSpread);
  timer[kWreckTimerSmall] = kSmallBlastEvery;
  timer[kWreckTimerBreakUp] = kBreakUpAfter;
  next_a = 0;
}

void boss_mid_die::on_timer(int n) {
  switch (n) {
    case kWreckTimerSmall:
      play_sfx(ctx(), sfx_mini_expl);
      one_at_random<expl>(room(), x, y, kSmallBlastSpread);
      timer[kWreckTimerSmall] = kSmallBlastEvery;
      break;
    case kWreckTimerBreakUp:
      sprite = spr_boss_no_die;
      anim_speed = kBreakUpAnim;
      timer[kWreckTimerBig] = kBigBlastEvery;
      break;
    case kWreckTimerBig:
      blast();
      break;
    default:
      break;
  }
}

// Calls one to ten raise next_a from 0 to 10 and re-arm the timer; the eleventh finds 10, falls
// through and ends the wreck.
void boss_mid_die::blast() {
  play_sfx(ctx(), sfx_stone_ship_ex);
  one_at_random<expl1>(room(), x, y, kBigBlastSpread);
  if (next_a < kBigBlasts) {
    next_a += 1;
    timer[kWreckTimerBig] = kBigBlastEvery;
    return;
  }
  // The flash gives the controls back as it ends, before the move.
  create_light_stone(room(), x, y);
  room().create<goto_next_obj>(x, y);
  // Has to go now: its on_step would otherwise lock the input again every frame and undo the
  // release, and the empty bar would stay up.
  room().destroy_all<boss_mid1_sys>();
  destroy();
}

// --- The move on ---

void goto_next_obj::on_create() { timer[kLeaveTimer] = kNextRoomAfter; }

void goto_next_obj::on_timer(int n) {
  if (n != kLeaveTimer) return;
  // Also needed on a later visit, where this object is created without defeat() having stopped the
  // music.
  ctx().audio.stop(sound_night_sky);
  ctx().game.goto_room(kNextRoom);
}

// --- Registration ---

namespace {

const rt::Register<boss_mid1_sys> reg_boss_mid1_sys{"boss_mid1_sys"};
// Joining the group makes the body a target for weapons 1 to 3, the same range that hurt_by
// accepts. The two should change together.
const rt::Register<boss_mid1, par_enemy> reg_boss_mid1{
    "boss_mid1", [](rt::KindBuilder<boss_mid1>& k) { join_group(k, TargetGroup::weapons_1_to_3); }};
// The player collision registered here is what removes the missile on contact; on_player itself
// deals no harm.
const rt::Register<boss_mid1_we1, par_enemy> reg_boss_mid1_we1{
    "boss_mid1_we1", [](rt::KindBuilder<boss_mid1_we1>& k) {
      join_group(k, TargetGroup::weapons_1_to_3);
      k.collides<O_p>(&boss_mid1_we1::on_player);
    }};
const rt::Register<boss_mid1_ef> reg_boss_mid1_ef{"boss_mid1_ef"};
const rt::Register<boss_no_ef1, boss_no_ef> reg_boss_no_ef1{"boss_no_ef1"};
const rt::Register<boss_no_ef2, boss_no_ef> reg_boss_no_ef2{"boss_no_ef2"};
const rt::Register<boss_mid_die> reg_boss_mid_die{"boss_mid_die"};
const rt::Register<goto_next_obj> reg_goto_next_obj{"goto_next_obj"};

}  // namespace

}  // namespace game
