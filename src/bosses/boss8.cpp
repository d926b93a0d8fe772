/*
 * Runs a boss that alternates between two objects, a leaper that can be wounded and a spinning
 * form that cannot. Each creates the other and then destroys itself, so the hit points are kept in
 * a global that outlasts the change, while counters such as `jud` start again with each new
 * leaper. The leaper sends out a ball when it lands; the spinning form throws stones, which vanish
 * as soon as a leaper is back. The room's fire emitters burn beside this and are held back
 * whenever a leaper appears. On defeat the controller notes where the boss is, places the remains
 * there and only then clears both forms away.
 */
#include "bosses/boss8.hpp"

#include <array>

#include "bosses/boss7.hpp"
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

const rt::SpriteAsset s_boss8_body{"s_boss8_body"};
const rt::SpriteAsset s_boss8_body1{"s_boss8_body1"};
const rt::SpriteAsset spr_o_boss8_pa1{"spr_o_boss8_pa1"};
const rt::SpriteAsset spr_o_boss8_ball{"spr_o_boss8_ball"};
const rt::SpriteAsset spr_o_boss8_ef{"spr_o_boss8_ef"};
const rt::SpriteAsset spr_o_boss8_stones{"spr_o_boss8_stones"};
const rt::SpriteAsset spr_o_boss8_stones_set{"spr_o_boss8_stones_set"};
const rt::SpriteAsset spr_o_boss8_ef1{"spr_o_boss8_ef1"};
const rt::SpriteAsset spr_o_se_fier_2{"spr_o_se_fier_2"};
const rt::SpriteAsset spr_o_boss8_die{"spr_o_boss8_die"};
const rt::SoundAsset sfx_boss8_s1{"sfx_boss8_s1"};
const rt::SoundAsset sfx_boss8_ball{"sfx_boss8_ball"};

const BossRecord kBoss8{.defeat_flag = &sys::d4esdi,
                        .flag_key = "d4esdi",
                        .track = &sound_boss8,
                        .track_end = MusicEnd::stop};

// Where the creator and the defeat put things.
constexpr double kHitPoints = 110;
constexpr rt::Point kLeaperAt{325, 181};
constexpr rt::Point kBeatenRemainsAt{273, 187};
constexpr rt::Point kSecondRemainsAt{328, 339};
constexpr int kDefeatBlasts = 30;
constexpr double kDefeatSpreadX = 70, kDefeatSpreadY = 20;

// The leaper.
constexpr double kLeaperAnim = 0.4, kRisingAnim = 1, kStandingAnim = 0.3;
constexpr double kLeaperFriction = 0.1;
constexpr double kLeaperFall = 0.3;
constexpr int kFirstLeapAfter = 120;
constexpr int kLeapEvery = rt::F;
constexpr double kLeapSpeed = 5, kLeapRise = 8.5;
constexpr double kBoxedProbe = 10;  // how far beside it the side blocks are looked for
constexpr int kLandingLatch = 10;
constexpr double kLandingShake = 1.5, kHurtShake = 3;
constexpr double kSpinFormY = 193;

// The sand every landing and every spin throws up.
constexpr int kSandBursts = 16, kSandBits = 20;
constexpr double kSandSpreadX = 64, kSandBelow = 32, kSandSpreadY = 15;
constexpr double kBitsSpreadX = 20, kBitsY = 206;

// The ball.
constexpr double kBallSpeed = 6, kBallAimBelow = 10;
constexpr double kBallTurn = 10, kBallLoop = 2, kBallSpin = 15;
constexpr double kBallTrailAnim = 0.3;

// The spinning form.
constexpr int kFirstVolleyAfter = 150, kVolleyEvery = rt::F * 2;
constexpr int kSandEvery = 10, kUncurlAfter = rt::F * 10;
constexpr double kSpinRate = 25, kArenaMiddle = 240, kDriftDivisor = 80;
constexpr double kVolleyBelow = 15, kVolleyOffset = 10;
// Right, up, left and the two upward diagonals.
constexpr std::array<double, 5> kVolleyCourses{0, 90, 180, 45, 135};
constexpr int kVolleysAtOnce = 2;
constexpr double kStoneSpeed = 1.5, kVolleyShake = 4;
constexpr double kUncurlAbove = 20;

// The stones.
constexpr double kStoneSpin = 9;
constexpr int kStoneTrailEvery = 6;
constexpr double kSplitBend = 40, kSplitSpeedMin = 2, kSplitSpeedMax = 4;
constexpr double kStoneTrailAnim = 0.25;

// The fire emitters.
constexpr int kFlameEvery = 2;
constexpr double kFlameSpreadX = 8;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

// The desert's sand over the ground at x: bursts about the landing height,
// bits on the ground itself.
void throw_sand(rt::Room& room, double x, double y) {
  scatter<ssmak_ex>(room, kSandBursts, x, y + kSandBelow, {-kSandSpreadX, kSandSpreadX},
                    {-kSandSpreadY, kSandSpreadY});
  scatter<samak_pai>(room, kSandBits, x, kBitsY, {-kBitsSpreadX, kBitsSpreadX}, {0, 0});
}

}  // namespace

// --- The creator ---

void boss8_creater::build_fight() {
  room().create<o_boss8_pa0>(kLeaperAt.x, kLeaperAt.y);
  room().create<o_boss8_sys>(x, y);
}

void boss8_creater::build_beaten() {
  // A later visit shows one set of remains at a fixed place. The defeat itself puts one where the
  // boss was and another at `kSecondRemainsAt`.
  room().create<O_boss8_die>(kBeatenRemainsAt.x, kBeatenRemainsAt.y);
}

// --- The controller ---

const BossRecord& o_boss8_sys::record() const { return kBoss8; }

void o_boss8_sys::on_create() {
  Globals& g = shared(*this);
  // The points are filled here and not by the leaper, because a new leaper is created after every
  // spin and would otherwise heal the boss.
  g.b8hpm = kHitPoints;
  g.b8hp = kHitPoints;
}

double& o_boss8_sys::hit_points() { return shared(*this).b8hp; }
double o_boss8_sys::hit_points_max() const { return shared(*this).b8hpm; }

void o_boss8_sys::defeat_sequence() {
  const sys* s = find_sys(room());
  // The flag covers a boss already beaten, and `die8` covers a repeated call in the same fight.
  if (!s || s->d4esdi != 0 || die8 != 0) return;
  ctx().audio.set_gain(sound_desert, 0);
  // This has to come before clear_hazards(), which destroys the leaper and the spinning form whose
  // position it reads. It also fills `remains_at_`, which the blasts below read without a test.
  place_remains();
  die8 = 1;
  clear_hazards();
  announce_victory();
  room().create<O_boss8_die>(kSecondRemainsAt.x, kSecondRemainsAt.y);
  scatter<expl>(room(), kDefeatBlasts, remains_at_->x, remains_at_->y,
                {-kDefeatSpreadX, kDefeatSpreadX}, {-kDefeatSpreadY, kDefeatSpreadY});
}

// The spinning form cannot be wounded, so the leaper is missing only when the
// fatal hit came in the frame it curled up: the remains fall from where the
// form would have uncurled.
void o_boss8_sys::place_remains() {
  // This default holds if neither form is in the room. A spinning form at y 193 gives 193 - 20 =
  // 173, the height at which its new leaper would have appeared.
  rt::Point at = kLeaperAt;
  if (const rt::Entity* leaper = room().first<o_boss8_pa0>())
    at = {leaper->x, leaper->y};
  else if (const rt::Entity* form = room().first<o_boss8_pa1>())
    at = {form->x, form->y - kUncurlAbove};
  room().create<O_boss8_die>(at.x, at.y);
  remains_at_ = at;
}

// Split stones are left to fly out of the room.
void o_boss8_sys::clear_hazards() {
  room().destroy_all<o_boss8_stones>();
  room().destroy_all<o_boss8_ball>();
  room().destroy_all<o_se_fier_2>();
  // The boss itself goes too, in whichever form it is, so nothing after this call can ask for its
  // position.
  room().destroy_all<o_boss8_pa0>();
  room().destroy_all<o_boss8_pa1>();
}

// --- The leaper ---

void o_boss8_pa0::on_create() {
  sprite = s_boss8_body;
  anim_speed = kLeaperAnim;
  friction = kLeaperFriction;
  timer[kLeapTimer] = kFirstLeapAfter;
  jud = 0;
  st00 = 0;
  // Overwrites the timers of the emitters already in the room, so that their next flame waits for
  // the pause. Since every uncurling creates a new leaper, the fires pause again after each spin.
  room().each<o_se_fier_2>(
      [](o_se_fier_2& f) { f.timer[o_se_fier_2::kFlameTimer] = o_se_fier_2::kLeaperPause; });
}

double* o_boss8_pa0::boss_hit_points() { return &shared(*this).b8hp; }

void o_boss8_pa0::on_hurt(const Shot&) { shared(*this).shake = kHurtShake; }

// The twelfth firing curls the leaper up; its leap sound still plays.
void o_boss8_pa0::on_timer(int n) {
  if (n == kLandingLatchTimer) {
    st00 = 0;
    return;
  }
  if (n != kLeapTimer) return;
  // `jud` counts the leaps of this one object. The spinning form takes over its x but gets a fixed
  // height, because the leaper may be in the air when the timer fires.
  if (jud == kLeapsBeforeSpin) {
    room().create<o_boss8_pa1>(x, kSpinFormY);
    play_sfx(ctx(), sfx_boss8_s1);
    destroy();
    return;
  }
  // Boxed in means a block on both sides, 10 pixels away. The leaper then gets no new sideways
  // aim, just the lift. With a block on one side it still leaps at the player.
  const bool boxed_in =
      place_meeting<O_bs>(x - kBoxedProbe, y) && place_meeting<O_bs>(x + kBoxedProbe, y);
  if (!boxed_in) {
    const O_p* p = room().first<O_p>();
    // Without a player it leaps to the left.
    const double toward = p ? rt::point_direction(x, y, p->x, p->y) : 180;
    set_motion(kLeapSpeed, toward);
  }
  // The lift must follow set_motion(), which replaces the whole velocity. With the player level on
  // the right the leap starts at 5 across and 8.5 up.
  vel_y -= kLeapRise;
  play_sfx(ctx(), sfx_boss8_s1);
  jud += 1;
  timer[kLeapTimer] = kLeapEvery;
}

void o_boss8_pa0::part_step() {
  gravity_dir = rt::kDown;
  // Gravity acts while the pixel below is free. On the ground it is switched off, or the leaper
  // would be pulled into the floor in every frame.
  gravity = place_free(x, y + 1) ? kLeaperFall : 0;
  if (const O_p* p = room().first<O_p>()) {
    if (p->x < x) scale_x = 1;
    if (p->x > x) scale_x = -1;
  }
  const bool rising = vel_y < 0;
  sprite = rising ? s_boss8_body1 : s_boss8_body;
  anim_speed = rising ? kRisingAnim : kStandingAnim;
}

// The floor is solid to the leaper: it stops where it was before it sank in
// and closes in by at most a pixel, so a landing settles in a few small hops.
void o_boss8_pa0::on_floor(O_floor&) {
  // The step back applies to a falling leaper. Its falling speed is still needed for the test in
  // this block, so `vel_y` may not be cleared earlier.
  if (vel_y > 0) {
    x = xprevious;
    y = yprevious;
    if (!place_free(x, y + vel_y)) rt::move_contact_solid(*this, 270, 1);
  }
  vel_y = 0;
  shared(*this).shake = kLandingShake;
  // The shake comes with every contact, but the small hops of one landing must not each throw sand
  // and a ball. The latch stays closed for 10 frames.
  if (st00 != 0) return;
  throw_sand(room(), x, y);
  room().create<o_boss8_ball>(x, y);
  play_sfx(ctx(), sfx_boss_jump);
  st00 = 1;
  timer[kLandingLatchTimer] = kLandingLatch;
}

// A leap at a player by the wall would carry the leaper through it and out of
// the arena, beyond every shot, for the rest of the fight.
void o_boss8_pa0::on_side(O_side&) {
  // Only x is put back, so the leaper goes on rising or falling along the wall.
  x = xprevious;
  vel_x = 0;
}

// --- The ball ---

void o_boss8_ball::on_create() {
  sprite = spr_o_boss8_ball;
  const O_p* p = room().first<O_p>();
  // Just the player's x is used; the target lies 10 pixels below the ball, whatever the player's
  // height. A player 100 pixels to the side gives a course about 6 degrees below level. A player
  // straight above or below, or none at all, sends the ball straight down.
  const double aim_x = p ? p->x : x;
  set_motion(kBallSpeed, rt::point_direction(x, y, aim_x, y + kBallAimBelow));
  play_sfx(ctx(), sfx_boss8_ball);
  room().create<o_boss8_ef>(x, y);
  // A timer of 1 leaves a trail piece in each frame.
  timer[kTrailTimer] = 1;
}

void o_boss8_ball::on_timer(int n) {
  if (n != kTrailTimer) return;
  room().create<o_boss8_ef>(x, y);
  timer[kTrailTimer] = 1;
}

void o_boss8_ball::on_step() {
  // Adds a small circle to the straight flight by moving the position and leaving the velocity
  // alone. At 10 degrees a frame a loop takes 36 frames, and its 2-pixel steps cancel out, so the
  // ball keeps its course on the whole.
  turn += kBallTurn;
  x += rt::lengthdir_x(kBallLoop, turn);
  y += rt::lengthdir_y(kBallLoop, turn);
  angle += kBallSpin;
}

void o_boss8_ef::on_create() {
  sprite = spr_o_boss8_ef;
  anim_speed = kBallTrailAnim;
  angle = ctx().random.range(0, 360);
}

// --- The spinning form ---

void o_boss8_pa1::on_create() {
  sprite = spr_o_boss8_pa1;
  timer[kVolleyTimer] = kFirstVolleyAfter;
  timer[kSandTimer] = kSandEvery;
  timer[kUncurlTimer] = kUncurlAfter;
  play_sfx(ctx(), sfx_boss8_s2);
}

void o_boss8_pa1::on_step() {
  angle += kSpinRate;
  // Covers an eightieth of the remaining distance per frame, from either side: at x 400 the step
  // is (240 - 400) / 80 = -2. The drift slows down as the middle comes near.
  x += (kArenaMiddle - x) / kDriftDivisor;
}

void o_boss8_pa1::on_timer(int n) {
  switch (n) {
    case kSandTimer:
      throw_sand(room(), x, y);
      timer[kSandTimer] = kSandEvery;
      break;
    case kVolleyTimer: {
      // One offset turns the whole fan: -10 makes the courses -10, 80, 170, 35 and 125.
      const double offset = ctx().random.range(-kVolleyOffset, kVolleyOffset);
      // Both passes use the same start, speed and courses, so the ten stones fly as five pairs
      // lying on top of each other until their random splits part them.
      for (int volley = 0; volley < kVolleysAtOnce; ++volley)
        for (double course : kVolleyCourses)
          room()
              .create<o_boss8_stones>(x, y + kVolleyBelow)
              .set_motion(kStoneSpeed, course + offset);
      play_sfx(ctx(), sfx_boss4_swing);
      shared(*this).shake = kVolleyShake;
      timer[kVolleyTimer] = kVolleyEvery;
      break;
    }
    case kUncurlTimer:
      // The new leaper's on_create() starts the leap count at 0 and holds back the fires. Its
      // presence also makes the flying stones remove themselves in their next step.
      room().create<o_boss8_pa0>(x, y - kUncurlAbove);
      destroy();
      break;
  }
}

// --- The stones ---

void boss8_flying_stone::on_create() {
  // look() is virtual and gives each kind of stone its sprite. That works here because on_create()
  // is not a constructor, where the call would not reach the derived class.
  sprite = look();
  room().create<o_boss8_ef1>(x, y);
  timer[kTrailTimer] = kStoneTrailEvery;
}

void boss8_flying_stone::on_timer(int n) {
  if (n != kTrailTimer) return;
  room().create<o_boss8_ef1>(x, y);
  timer[kTrailTimer] = kStoneTrailEvery;
}

void boss8_flying_stone::on_step() {
  angle += kStoneSpin;
  // Tested in every step, so a stone cannot outlast the spinning form's turn. After a defeat there
  // is no leaper, and so split stones can fly on.
  if (room().exists<o_boss8_pa0>()) destroy();
}

const rt::Sprite* o_boss8_stones::look() const { return spr_o_boss8_stones; }
const rt::Sprite* o_boss8_stones_set::look() const { return spr_o_boss8_stones_set; }

void o_boss8_stones::on_create() {
  // The base call sets the sprite and starts the trail, so an override that leaves it out would
  // have neither.
  boss8_flying_stone::on_create();
  timer[kSplitTimer] = kSplitAfter;
}

void o_boss8_stones::on_timer(int n) {
  // Timers other than the split belong to the base class; dropping this call would end the trail.
  if (n != kSplitTimer) {
    boss8_flying_stone::on_timer(n);
    return;
  }
  room().create<expl>(x, y);
  rt::Random& r = ctx().random;
  auto& split = room().create<o_boss8_stones_set>(x, y);
  // A stone heading at 90 degrees gives a split course between 50 and 130. The course is drawn in
  // a statement of its own, which fixes the order of the two random draws; as two arguments of one
  // call their order would be left open.
  const double course = direction() + r.range(-kSplitBend, kSplitBend);
  split.set_motion(r.range(kSplitSpeedMin, kSplitSpeedMax), course);
}

void o_boss8_ef1::on_create() {
  sprite = spr_o_boss8_ef1;
  anim_speed = kStoneTrailAnim;
}

// --- The fire emitters ---

void o_se_fier_2::on_create() {
  sprite = spr_o_se_fier_2;
  // The first flame is due in the next frame, unless a leaper created in the meantime puts it off.
  timer[kFlameTimer] = 1;
}

// The defeat puts the fire out for good, on later visits too.
void o_se_fier_2::on_timer(int n) {
  if (n != kFlameTimer) return;
  // Tested before each flame, so an emitter in the room of a beaten boss removes itself at its
  // first firing. Without a `sys` it keeps burning.
  if (const sys* s = find_sys(room()); s && s->d4esdi != 0) {
    destroy();
    return;
  }
  room().create<boss7_fire>(x + ctx().random.range(-kFlameSpreadX, kFlameSpreadX), y);
  timer[kFlameTimer] = kFlameEvery;
}

// --- The remains ---

const rt::Sprite* O_boss8_die::look() const { return spr_o_boss8_die; }

void O_boss8_die::on_step() {
  // Sinks one pixel at a time, up to sink_steps() in a frame, and looks below before each one. The
  // remains therefore stop right on top of a block and cannot jump into it.
  for (int i = 0; i < sink_steps() && !place_meeting<O_b>(x, y + 1); ++i) y += 1;
}

// --- Registration ---

const rt::Register<boss8_creater> reg_boss8_creater{"boss8_creater"};
const rt::Register<o_boss8_sys> reg_o_boss8_sys{"o_boss8_sys"};
const rt::Register<o_boss8_pa0, par_enemy> reg_o_boss8_pa0{
    "o_boss8_pa0", [](rt::KindBuilder<o_boss8_pa0>& k) {
      // The group matches the leaper's role as the form that takes wounds. The spinning form is
      // registered without one, so the two registrations must stay different.
      join_group(k, TargetGroup::weapons_1_to_3);
      k.collides<O_floor>(&o_boss8_pa0::on_floor);
      k.collides<O_side>(&o_boss8_pa0::on_side);
    }};
const rt::Register<o_boss8_ball, par_enemy> reg_o_boss8_ball{"o_boss8_ball"};
const rt::Register<o_boss8_ef> reg_o_boss8_ef{"o_boss8_ef"};
const rt::Register<o_boss8_pa1, par_enemy> reg_o_boss8_pa1{"o_boss8_pa1"};
const rt::Register<o_boss8_stones, par_enemy> reg_o_boss8_stones{"o_boss8_stones"};
const rt::Register<o_boss8_stones_set, par_enemy> reg_o_boss8_stones_set{"o_boss8_stones_set"};
const rt::Register<o_boss8_ef1> reg_o_boss8_ef1{"o_boss8_ef1"};
const rt::Register<o_se_fier_2> reg_o_se_fier_2{"o_se_fier_2"};
const rt::Register<O_boss8_die> reg_o_boss8_die{"O_boss8_die"};

}  // namespace game
