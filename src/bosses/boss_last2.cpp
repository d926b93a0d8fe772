/*
 * Runs the second form from its descent through its attack cycle to the light after its death.
 * body2_ch lowers into place and calls start_second_form, which makes the body and its controller
 * la_sys2. The controller watches the hit points and sets pt_dif1, which the body reads through
 * speed_up(). In the body, on_timer starts the phases and fires, while part_step moves the eyes in
 * and out and sets the next timer when a distance is reached. The eyes read the body's dis, spe
 * and pt2 each frame to place themselves. On defeat la_sys2 clears the field and leaves bossla_die
 * to play the end.
 */
#include "bosses/boss_last2.hpp"

#include <algorithm>

#include "bosses/boss5.hpp"
#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/speedrun_timer.hpp"
#include "player/camera.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"
#include "world/stone_event.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_last_boss2{"spr_last_boss2"};
const rt::SpriteAsset spr_last_boss20{"spr_last_boss20"};
const rt::SpriteAsset spr_last_boss200{"spr_last_boss200"};
const rt::SpriteAsset spr_body2_eye{"spr_body2_eye"};
const rt::SpriteAsset spr_red_ball{"spr_red_ball"};
const rt::SpriteAsset spr_la_fire{"spr_la_fire"};
const rt::SpriteAsset spr_la_fire_ef{"spr_la_fire_ef"};
const rt::SpriteAsset spr_back_red{"spr_back_red"};
const rt::SpriteAsset spr_red_eff{"spr_red_eff"};
const rt::SpriteAsset spr_bossla_die{"spr_bossla_die"};
const rt::SpriteAsset spr_bola_p1{"spr_bola_p1"};
const rt::SpriteAsset spr_bola_p2{"spr_bola_p2"};
const rt::SoundAsset sound_last{"sound_last"};

const BossRecord kLastBossSecondForm{
    .defeat_flag = nullptr, .flag_key = nullptr, .track = &sound_last, .track_end = MusicEnd::stop};

constexpr const char* kBossLayer = "boss";
constexpr const char* kDebrisLayer = "base";
constexpr const char* kEndAchievement = "NEW_ACHIEVEMENT_1_10";

// The descent.
constexpr double kDescentX = 289, kDescentTo = 241, kDescentSpeed = 0.5, kDescentShake = 1;

// The body and its eyes.
constexpr double kHitPoints = 700;
constexpr double kEyeAngles[] = {90, 45, 0, 315, 270, 225, 180, 135};
// Has to match the length of kEyeAngles, which is indexed up to this count. ba uses entries 1 to
// 8, so it needs room for one more than this.
constexpr int kEyes = 8;
constexpr double kRingNear = 150, kRingFar = 290;
constexpr double kTurn = 0.3;
constexpr int kEyeBurstAfter = 4, kEyeBurstPuffs = 8;
constexpr double kEyeBurstSpread = 30, kEyeBurstShake = 3;

// The cycle.
constexpr int kFirstWidenAfter = rt::F * 3, kWidenAfterReset = rt::F * 5;
// The ring travels 140 pixels each way: 467 frames out at 0.3, with the last step cut short, and
// 280 frames back at 0.5.
constexpr double kWidenStep = 0.3, kNarrowStep = 0.5;
constexpr int kRingVolleysAfter = 30, kVolleyEvery = 5;
// At one volley every 5 frames this phase lasts 1500 frames.
constexpr double kRingVolleys = 300;
constexpr double kBallGain = 0.5;
constexpr int kSingleAfterNarrowing = rt::F * 2;
constexpr double kStretchStep = 2;
// At one ball every 5 frames a single attack fires for 250 frames, well beyond the 70 its eye
// needs to stretch from 150 to 290.
constexpr double kSingleBalls = 50;
constexpr double kSingleAttacks = 10;
constexpr int kSpiralAfter = rt::F * 5, kSpiralEvery = 20;
constexpr double kSpiralShots = 50;

// The eyes' fire.
constexpr double kCrossAngles[] = {90, 0, 270, 180};
constexpr double kDiagonalAngles[] = {45, 315, 225, 135};
constexpr double kCrossSpeed = 5, kAimedSpeed = 2, kFireSpeedUp = 2;
// The products come first because 6 / 10 and 4 / 10 are both 0 in integers, which would leave no
// delay at all.
constexpr int kCrossEvery = rt::F * 6 / 10, kAimedEvery = rt::F * 4 / 10;
constexpr double kCrossShake = 2, kAimedShake = 1;
constexpr int kFireTrailEvery = 3, kFireLasts = rt::F * 9 / 2;
constexpr double kFireTurn = 5, kFireAnim = 0.2;

// The red balls and the spiral shots.
constexpr double kBallSpeed = 3, kBallTurn = 3;
constexpr double kSpiralFrom = 400, kSpiralDrift = 1, kSpiralClose = 0.3, kSpiralTurn = 5;
constexpr int kSpiralDriftFor = rt::F * 3;
constexpr double kPuffAnim = 0.25;

// The looks and speed-ups.
constexpr double kHalfSpeedUp = 0.15, kQuarterSpeedUp = 0.3;
constexpr int kLookBlasts = 50;
constexpr double kLookBlastSpread = 160, kLookDebrisSpread = 64, kLookDebrisBelow = 20;
constexpr int kHalfDebris1 = 6, kHalfDebris2 = 4, kQuarterDebris = 10;
constexpr double kLookShake = 5;

// The remains.
constexpr double kRise = 0.3;
constexpr int kBlastEvery = 10, kBlastPairs = 10;
constexpr double kBlastSpread = 100, kBlastShake = 2;
constexpr int kDebrisFrom = rt::F, kDebrisEvery = rt::F * 6 / 10;
constexpr double kDebrisSpread = 100;
constexpr int kFlashesFrom = rt::F * 3, kFlashesEvery = rt::F / 2, kFlashes = 5;
constexpr double kFlashSpread = 120;
constexpr int kLightAfter = rt::F * 7;

// Flying debris.
constexpr double kDebrisSpeed = 6, kDebrisGravity = 0.2, kDebrisTurn = 5;
constexpr int kDebrisTrailEvery = 5;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

// The gain is set at every play because the first form's orb shots use the same sound at 0.4.
void play_ball_sound(rt::Context& ctx) {
  if (!sfx_on(ctx)) return;
  play_sfx(ctx, sfx_boss15_fire);
  ctx.audio.set_gain(sfx_boss15_fire, kBallGain);
}

// Debris of kind T scattered about (x, y) on the room's back layer.
template <class T>
void throw_debris(rt::Room& room, int count, double x, double y, Spread dx, Spread dy) {
  rt::Random& r = room.ctx().random;
  for (int i = 0; i < count; ++i) {
    const double ox = r.range(dx.lo, dx.hi), oy = r.range(dy.lo, dy.hi);
    create_on<T>(room, kDebrisLayer, x + ox, y + oy);
  }
}

}  // namespace

// The body finds its controller by type, and the controller finds the body the same way, so
// neither is passed to the other. Both get the same point, which la_sys2 later uses to place the
// remains.
void start_second_form(rt::Room& room, double x, double y) {
  create_on<bossla_body2>(room, kBossLayer, x, y);
  room.create<la_sys2>(x, y);
}

// --- The descent ---

void body2_ch::on_create() {
  sprite = spr_last_boss2;
  // The column is fixed here, whatever x the creator passed; just the starting height is taken
  // from it.
  x = kDescentX;
  play_music(ctx(), sound_last);
}

void body2_ch::on_step() {
  shared(*this).shake = kDescentShake;
  // From a height of -126 the 367 pixels down to 241 take 734 frames at half a pixel each.
  if (y < kDescentTo) y += kDescentSpeed;
  if (y < kDescentTo) return;
  // Pins the height, so the body starts at exactly 241 even if the last step went past it.
  y = kDescentTo;
  start_second_form(room(), x, y);
  destroy();
}

// --- The controller ---

const BossRecord& la_sys2::record() const { return kLastBossSecondForm; }

void la_sys2::on_create() {
  Globals& g = shared(*this);
  g.bl2hpm = kHitPoints;
  g.bl2hp = kHitPoints;
  // Clears the speed-up and the latches that let each look's sound and burst happen once.
  pt_dif1 = ss0 = ss1 = ef0 = ef1 = ii = 0;
}

double& la_sys2::hit_points() { return shared(*this).bl2hp; }

double la_sys2::hit_points_max() const { return shared(*this).bl2hpm; }

// The looks: at half hp and at a quarter the body bursts once, changes its
// look and speeds the cycle up. A sound that could not play (effects off)
// plays the first frame they are on again.
void la_sys2::fight_step() {
  bossla_body2* body = room().first<bossla_body2>();
  const double hp = hit_points(), max = hit_points_max();
  // At 0 hp the looks are left alone, so a killing blow does not set off a last burst here.
  if (!body || hp <= 0) return;
  rt::Room& r = room();
  // The lower threshold is tested first because a quarter also passes the test for half. With 700
  // hp the looks change at 350 and 175; a drop from above 350 straight to 175 or less skips the
  // half-way burst.
  if (hp <= max / 4) {
    body->sprite = spr_last_boss200;
    // Set again every frame, which does no harm, while the burst below has to be held to one run
    // by ef1.
    pt_dif1 = kQuarterSpeedUp;
    if (ss1 == 0 && sfx_on(ctx())) {
      play_sfx(ctx(), sfx_boss9_s2);
      ss1 = 1;
    }
    if (ef1 == 0) {
      ef1 = 1;
      scatter<expl>(r, kLookBlasts, body->x, body->y, {-kLookBlastSpread, kLookBlastSpread},
                    {-kLookBlastSpread, kLookBlastSpread});
      throw_debris<bola_p1>(r, kQuarterDebris, body->x, body->y,
                            {-kLookDebrisSpread, kLookDebrisSpread},
                            {-kLookDebrisSpread, kLookDebrisSpread});
      shared(*this).shake = kLookShake;
    }
  } else if (hp <= max / 2) {
    body->sprite = spr_last_boss20;
    pt_dif1 = kHalfSpeedUp;
    if (ss0 == 0 && sfx_on(ctx())) {
      play_sfx(ctx(), sfx_boss9_s1);
      ss0 = 1;
    }
    if (ef0 == 0) {
      ef0 = 1;
      scatter<expl>(r, kLookBlasts, body->x, body->y, {-kLookBlastSpread, kLookBlastSpread},
                    {-kLookBlastSpread, kLookBlastSpread});
      const Spread dx{-kLookDebrisSpread, kLookDebrisSpread};
      // y grows downward, so debris starts up to 64 pixels above the body's centre but no more
      // than 20 below it.
      const Spread dy{-kLookDebrisSpread, kLookDebrisBelow};
      throw_debris<bola_p1>(r, kHalfDebris1, body->x, body->y, dx, dy);
      throw_debris<bola_p2>(r, kHalfDebris2, body->x, body->y, dx, dy);
      shared(*this).shake = kLookShake;
    }
  }
}

void la_sys2::defeat_sequence() {
  ctx().audio.stop(sound_last);
  // This controller does not destroy itself here, so ii makes sure that one bossla_die is created
  // however often the sequence runs.
  if (ii == 0) {
    ii = 1;
    // Uses the controller's own position, so the remains appear even if the body is already gone.
    room().create<bossla_die>(x, y);
  }
  room().destroy_all<red_ball>();
  room().destroy_all<la_fire>();
  room().destroy_all<back_red>();
  room().destroy_all<body2_eye>();
  room().destroy_all<bossla_body2>();
}

// --- The body ---

void bossla_body2::on_create() {
  sprite = spr_last_boss2;
  for (int i = 0; i < kEyes; ++i) {
    auto& e = static_cast<body2_eye&>(
        room().create_kind(rt::kind_of<body2_eye>(), x, y, nullptr, depth - 1));
    // These values are set once the eye exists; its first step then moves it from the body's
    // centre out to the ring.
    e.dir = kEyeAngles[i];
    e.diss = kRingNear;
    // Slots count from 1 so that a pt2_n of 0 can mean that no eye is chosen.
    ba[i + 1] = e.handle();
  }
  dis = kRingNear;
  spe = kTurn;
  pt1 = Ring::still;
  pt2 = Single::none;
  pt1_c = pt2_n = pt2_at = pt2_c = iia = pt3_c = 0;
  aii = {};
  // This timer sets the whole cycle going. Each later phase is started by the one before it, up to
  // kResetTimer, which sets this one again.
  timer[kWidenTimer] = kFirstWidenAfter;
  timer[kSpeedTimer] = 1;
}

double* bossla_body2::boss_hit_points() { return &shared(*this).bl2hp; }

// Gives 0 above half hp, 0.15 from half and 0.3 from a quarter, and 0 when there is no controller.
double bossla_body2::speed_up() const {
  const la_sys2* c = room().first<la_sys2>();
  return c ? c->pt_dif1 : 0;
}

// Takes a double because pt2_n is one. Returns null for 0, for a number past 8 and for an eye that
// no longer exists, so callers have to test the result.
rt::Entity* bossla_body2::eye(double n) {
  const int i = static_cast<int>(n);
  if (i < 1 || i > kEyes) return nullptr;
  return room().get<body2_eye>(ba[i]);
}

// Moves the ring and the chosen eye, one step a frame. pt1 drives the distance shared by the ring,
// pt2 that of the chosen eye.
void bossla_body2::part_step() {
  switch (pt1) {
    case Ring::widening:
      if (dis < kRingFar) {
        // The cap makes dis land on exactly 290, so the next frame takes the other branch.
        dis = std::min(kRingFar, dis + kWidenStep);
      } else {
        timer[kRingTimer] = kRingVolleysAfter;
        // Leaving the widening state at once matters: staying in it would set kRingTimer again
        // each frame and the volleys would never begin.
        pt1 = Ring::still;
      }
      break;
    case Ring::narrowing:
      if (dis > kRingNear) {
        dis = std::max(kRingNear, dis - kNarrowStep);
      } else {
        timer[kSingleTimer] = kSingleAfterNarrowing;
        pt1 = Ring::still;
      }
      break;
    case Ring::still:
      break;
  }
  // Null while pt2_n is 0, hence the test of chosen in both branches below.
  body2_eye* chosen = static_cast<body2_eye*>(eye(pt2_n));
  if (pt2 == Single::stretching && chosen && chosen->diss < kRingFar)
    chosen->diss = std::min(kRingFar, chosen->diss + kStretchStep);
  if (pt2 == Single::drawing_back && chosen) {
    if (chosen->diss > kRingNear) {
      chosen->diss = std::max(kRingNear, chosen->diss - kStretchStep);
    } else if (pt2_c < kSingleAttacks) {
      timer[kSingleTimer] = 1;
      pt2 = Single::waiting;
      pt2_c += 1;
      // On the tenth return the spiral's delay starts, yet the kSingleTimer set above still fires.
      // So one more eye stretches and sends red balls, but no la_fire, since kFireTimer tests
      // pt2_c. After that eye returns, pt2 stays at drawing_back until the reset.
      if (pt2_c == kSingleAttacks) {
        timer[kSpiralTimer] = kSpiralAfter;
        pt2_c = kSingleAttacks + 1;
      }
    }
  }
}

// The ball starts at the eye and flies inward, because red_ball aims itself at the body when
// created.
void bossla_body2::fire_at_eye(rt::Entity& e) { room().create<red_ball>(e.x, e.y); }

// Fires one round from the chosen eye in the pattern held in iia: 0 upright cross, 1 diagonal
// cross, 2 aimed at the player. Each round sets kFireTimer for the next, so the fire goes on until
// the test in on_timer fails.
void bossla_body2::fire_pattern() {
  body2_eye* chosen = static_cast<body2_eye*>(eye(pt2_n));
  if (!chosen) return;
  // At half hp this adds 0.3, so the crosses fly at 5.3 and the aimed shots at 2.3; at a quarter
  // it adds 0.6.
  const double up = kFireSpeedUp * speed_up();
  const auto volley = [&](const double(&angles)[4]) {
    for (double a : angles)
      room().create<la_fire>(chosen->x, chosen->y).set_motion(kCrossSpeed + up, a);
    timer[kFireTimer] = kCrossEvery;
    shared(*this).shake = kCrossShake;
  };
  switch (static_cast<int>(iia)) {
    case 0:
      volley(kCrossAngles);
      break;
    case 1:
      volley(kDiagonalAngles);
      break;
    default: {
      const O_p* p = room().first<O_p>();
      const double bearing = p ? rt::point_direction(chosen->x, chosen->y, p->x, p->y) : 270;
      room().create<la_fire>(chosen->x, chosen->y).set_motion(kAimedSpeed + up, bearing);
      timer[kFireTimer] = kAimedEvery;
      shared(*this).shake = kAimedShake;
      break;
    }
  }
  play_sfx(ctx(), sfx_boss4_swing);
}

void bossla_body2::on_timer(int n) {
  rt::Random& r = ctx().random;
  switch (n) {
    case kSpeedTimer:
      spe = kTurn + speed_up();
      break;
    case kWidenTimer:
      // The speed-up is left out while the ring widens and fires, and comes back when it starts to
      // narrow.
      spe = kTurn;
      pt1_c = 0;
      pt1 = Ring::widening;
      play_sfx(ctx(), sfx_en_fi);
      break;
    case kRingTimer:
      // The count is tested before firing, so 300 volleys go out and the next firing turns the
      // ring back.
      if (pt1_c >= kRingVolleys) {
        pt1 = Ring::narrowing;
        spe = kTurn + speed_up();
        break;
      }
      for (int i = 1; i <= kEyes; ++i)
        if (rt::Entity* e = eye(i)) fire_at_eye(*e);
      play_ball_sound(ctx());
      pt1_c += 1;
      timer[kRingTimer] = kVolleyEvery;
      break;
    case kSingleTimer:
      // Once pt2 is no longer none, the eyes stop copying the ring's distance, which lets one of
      // them move alone.
      pt2 = Single::stretching;
      pt2_at = 0;
      pt2_n = static_cast<double>(r.whole(1, kEyes));
      // The pattern is drawn once per attack and kept until the next one.
      iia = static_cast<double>(r.whole(0, 2));
      play_sfx(ctx(), sfx_redden_s2);
      timer[kSingleBallTimer] = 1;
      timer[kFireTimer] = 1;
      break;
    case kSingleBallTimer:
      if (pt2_at >= kSingleBalls) {
        // Also ends the la_fire rounds: their timer does nothing once the eye is no longer
        // stretching.
        pt2 = Single::drawing_back;
        break;
      }
      if (rt::Entity* e = eye(pt2_n)) fire_at_eye(*e);
      play_ball_sound(ctx());
      pt2_at += 1;
      timer[kSingleBallTimer] = kVolleyEvery;
      break;
    case kFireTimer:
      // When this test fails the timer is not set again, so the fire stops until the next attack.
      if (pt2_c < kSingleAttacks && pt2 == Single::stretching) fire_pattern();
      break;
    case kSpiralTimer: {
      // Fifty shots 20 frames apart make a phase of 1000 frames before the reset.
      if (pt3_c >= kSpiralShots) {
        timer[kResetTimer] = 1;
        break;
      }
      const auto* e = static_cast<body2_eye*>(eye(r.whole(1, kEyes)));
      if (!e) break;
      back_red& shot = room().create<back_red>(e->x, e->y);
      // Sends the shot outward along the eye's own angle; the spiral takes over after 3 seconds.
      shot.set_motion(kSpiralDrift, e->dir);
      aii = shot.handle();
      pt3_c += 1;
      timer[kSpiralTimer] = kSpiralEvery;
      break;
    }
    case kResetTimer:
      dis = kRingNear;
      spe = kTurn + speed_up();
      pt1 = Ring::still;
      // Returning to none ties the eyes to dis again, so it has to be back at 150 for the next
      // widening.
      pt2 = Single::none;
      pt1_c = iia = pt2_n = pt2_at = pt2_c = pt3_c = 0;
      aii = {};
      timer[kWidenTimer] = kWidenAfterReset;
      break;
  }
}

// --- The eyes ---

void body2_eye::on_create() {
  sprite = spr_body2_eye;
  anim_speed = 0.1;
  // The eye is created at the body's centre; the short wait lets on_step carry it out to the ring,
  // so the puffs appear there.
  timer[kBurstTimer] = kEyeBurstAfter;
}

void body2_eye::on_timer(int n) {
  if (n != kBurstTimer) return;
  scatter<ani_cul_ef>(room(), kEyeBurstPuffs, x, y, {-kEyeBurstSpread, kEyeBurstSpread},
                      {-kEyeBurstSpread, kEyeBurstSpread});
  shared(*this).shake = kEyeBurstShake;
}

void body2_eye::on_step() {
  const bossla_body2* body = room().first<bossla_body2>();
  if (!body) return;
  // At the plain speed of 0.3 degrees a frame a full turn takes 1200 frames, at 0.6 it takes 600.
  dir += body->spe;
  if (body->pt2 == bossla_body2::Single::none) diss = body->dis;
  x = body->x + rt::lengthdir_x(diss, dir);
  y = body->y + rt::lengthdir_y(diss, dir);
}

// --- The shots ---

void red_ball::on_create() {
  sprite = spr_red_ball;
  // The aim is taken once, at creation.
  if (const bossla_body2* body = room().first<bossla_body2>())
    set_motion(kBallSpeed, rt::point_direction(x, y, body->x, body->y));
}

void red_ball::on_step() { angle += kBallTurn; }

void red_ball::on_destroy() { room().create<red_eff>(x, y); }

void la_fire::on_create() {
  sprite = spr_la_fire;
  room().create<la_fire_ef>(x, y);
  timer[kTrailTimer] = kFireTrailEvery;
  timer[kEndTimer] = kFireLasts;
}

void la_fire::on_timer(int n) {
  switch (n) {
    case kTrailTimer:
      room().create<la_fire_ef>(x, y);
      timer[kTrailTimer] = kFireTrailEvery;
      break;
    case kEndTimer:
      destroy();
      break;
  }
}

// Turns the picture alone; the heading given by set_motion stays.
void la_fire::on_step() { angle += kFireTurn; }

void la_fire_ef::on_create() {
  sprite = spr_la_fire_ef;
  angle = ctx().random.range(0, 360);
  anim_speed = kFireAnim;
}

void la_fire_ef::on_step() { angle += kFireTurn; }

void back_red::on_create() {
  sprite = spr_back_red;
  // The spiral starts at an angle of its own, not the eye's. When it begins, the shot is placed
  // anew 400 pixels from the body and does not go on from where it had drifted.
  dir = ctx().random.range(0, 360);
  diss = kSpiralFrom;
  pti = 0;
  timer[kSpiralTimer] = kSpiralDriftFor;
  play_sfx(ctx(), sfx_boss14_s2);
}

void back_red::on_timer(int n) {
  if (n == kSpiralTimer) pti = 1;
}

// Placed on its spiral each frame, it still moves on by its drift afterwards.
void back_red::on_step() {
  angle += kSpiralTurn;
  if (pti != 1) return;
  const bossla_body2* body = room().first<bossla_body2>();
  if (!body) return;
  const double up = body->speed_up();
  // With no speed-up and spe at 0.3 the shot turns 0.15 degrees and closes 0.3 pixels a frame.
  // With up at 0.3 and spe at 0.6 both become 0.6, which halves the time to the centre from about
  // 1333 frames to 667.
  dir += body->spe / 2 + up;
  diss -= kSpiralClose + up;
  x = body->x + rt::lengthdir_x(diss, dir);
  y = body->y + rt::lengthdir_y(diss, dir);
}

void back_red::on_destroy() {
  room().create<red_eff>(x, y);
  play_sfx(ctx(), sfx_mini_expl);
}

void red_eff::on_create() {
  sprite = spr_red_eff;
  anim_speed = kPuffAnim;
}

// --- The end ---

void bossla_die::on_create() {
  sprite = spr_bossla_die;
  anim_speed = 0.1;
  // Reported as soon as the remains appear, so the win and the split time do not depend on sitting
  // through the end scene.
  ctx().achievements.report(kEndAchievement);
  record_split(ctx(), kLastBossSplit);
  timer[kBlastTimer] = 1;
  timer[kDebrisTimer] = kDebrisFrom;
  timer[kFlashTimer] = kFlashesFrom;
  timer[kLightTimer] = kLightAfter;
}

bool bossla_die::light_made() const { return room().exists<end_light>(); }

void bossla_die::on_step() {
  y -= kRise;
  // The lock and the camera are set again on every frame, which also lets the view follow the
  // remains as they rise.
  if (sys* s = find_sys(room())) s->key_set = kInputLock;
  if (O_view* view = room().first<O_view>()) {
    view->view_mode = 1;
    view->aim_at(x, y);
  }
}

void bossla_die::on_timer(int n) {
  // Once the light exists, the blast, debris and flash timers return here before they are set
  // again, so each of the three stops by itself. The light's own timer is let through.
  if (n != kLightTimer && light_made()) return;
  switch (n) {
    case kBlastTimer:
      for (int i = 0; i < kBlastPairs; ++i) {
        scatter<expl>(room(), 1, x, y, {-kBlastSpread, kBlastSpread},
                      {-kBlastSpread, kBlastSpread});
        scatter<boss5_blood>(room(), 1, x, y, {-kBlastSpread, kBlastSpread},
                             {-kBlastSpread, kBlastSpread});
      }
      shared(*this).shake = kBlastShake;
      play_sfx(ctx(), sfx_mini_expl);
      timer[kBlastTimer] = kBlastEvery;
      break;
    case kDebrisTimer:
      throw_debris<bola_p1>(room(), 1, x, y, {-kDebrisSpread, kDebrisSpread},
                            {-kDebrisSpread, kDebrisSpread});
      timer[kDebrisTimer] = kDebrisEvery;
      break;
    case kFlashTimer:
      scatter<expl1>(room(), kFlashes, x, y, {-kFlashSpread, kFlashSpread},
                     {-kFlashSpread, kFlashSpread});
      play_sfx(ctx(), sfx_stone_ship_ex);
      timer[kFlashTimer] = kFlashesEvery;
      break;
    case kLightTimer:
      room().create<end_light>(x, y);
      play_sfx(ctx(), sfx_boss9_s1);
      break;
  }
}

void par_bola_ef::on_create() {
  rt::Random& r = ctx().random;
  angle = r.range(0, 360);
  // Angles from 0 to 180 all point upward or level, so pieces are thrown up and then fall. One
  // thrown straight up at 6 with a gravity of 0.2 turns after about 30 frames, some 90 pixels
  // higher.
  set_motion(kDebrisSpeed, r.range(0, 180));
  gravity = kDebrisGravity;
  gravity_dir = rt::kDown;
  timer[kTrailTimer] = kDebrisTrailEvery;
}

void par_bola_ef::on_timer(int n) {
  if (n != kTrailTimer) return;
  room().create<expl>(x, y);
  timer[kTrailTimer] = kDebrisTrailEvery;
}

void par_bola_ef::on_step() { angle += kDebrisTurn; }

void bola_p1::on_create() {
  sprite = spr_bola_p1;
  // The override hides the parent's on_create, so it has to be called by hand; without it the
  // piece would have no motion, gravity or trail.
  par_bola_ef::on_create();
}

void bola_p2::on_create() {
  sprite = spr_bola_p2;
  par_bola_ef::on_create();
}

// --- Registration ---

const rt::Register<body2_ch> reg_body2_ch{"body2_ch"};
const rt::Register<la_sys2> reg_la_sys2{"la_sys2"};
const rt::Register<bossla_body2, par_enemy> reg_bossla_body2{
    "bossla_body2",
    [](rt::KindBuilder<bossla_body2>& k) { join_group(k, TargetGroup::all_weapons_w4_absorbed); }};
const rt::Register<body2_eye, par_enemy> reg_body2_eye{"body2_eye"};
// Balls and spiral shots both travel inward, so each registers a collision with the body to handle
// its arrival.
const rt::Register<red_ball, par_enemy> reg_red_ball{
    "red_ball", [](rt::KindBuilder<red_ball>& k) { k.collides<bossla_body2>(&red_ball::on_body); }};
const rt::Register<la_fire, par_enemy> reg_la_fire{"la_fire"};
const rt::Register<la_fire_ef> reg_la_fire_ef{"la_fire_ef"};
const rt::Register<back_red, par_enemy> reg_back_red{
    "back_red", [](rt::KindBuilder<back_red>& k) { k.collides<bossla_body2>(&back_red::on_body); }};
const rt::Register<red_eff> reg_red_eff{"red_eff"};
const rt::Register<bossla_die> reg_bossla_die{"bossla_die"};
const rt::Register<par_bola_ef> reg_par_bola_ef{"par_bola_ef"};
const rt::Register<bola_p1, par_bola_ef> reg_bola_p1{"bola_p1"};
const rt::Register<bola_p2, par_bola_ef> reg_bola_p2{"bola_p2"};

}  // namespace game
