/*
 * Runs a boss that is replaced by a new entity after every attack. A boss15_idle waits, carries
 * out the attack named by the controller's att_ptt and throws an orb at the spot where the player
 * stands. The orb flies there, waits, draws the next attack, destroys the old boss and creates a
 * new one in its own place. Whatever must outlast a boss entity, namely the hit points, the chosen
 * attack and the pause, is therefore kept in boss15_sys. The defeat and the remains both sweep the
 * fight away, so the boss's position has to be read first.
 */
#include "bosses/boss15.hpp"

#include <iterator>

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_boss15_idle{"spr_boss15_idle"};
const rt::SpriteAsset spr_boss15_att1{"spr_boss15_att1"};
const rt::SpriteAsset spr_boss15_ball{"spr_boss15_ball"};
const rt::SpriteAsset spr_boss15_spike{"spr_boss15_spike"};
const rt::SpriteAsset spr_boss15_fire{"spr_boss15_fire"};
const rt::SpriteAsset spr_boss15_spike_ef{"spr_boss15_spike_ef"};
const rt::SpriteAsset spr_boss15_fire_ef{"spr_boss15_fire_ef"};
const rt::SpriteAsset spr_boss15_par_ef{"spr_boss15_par_ef"};
const rt::SpriteAsset spr_boss15_tel_ef{"spr_boss15_tel_ef"};
const rt::SpriteAsset spr_boss15_die{"spr_boss15_die"};
const rt::SoundAsset sfx_boss15_shot{"sfx_boss15_shot"};
const rt::SoundAsset sfx_boss15_telball{"sfx_boss15_telball"};
const rt::SoundAsset sfx_boss15_tell{"sfx_boss15_tell"};

// Where the boss first stands, and the layer it and its shots draw on.
constexpr rt::Point kFirstAt{333, 87};
constexpr const char* kBossLayer = "boss";

constexpr double kHitPoints = 250;

// The pause before each attack, in seconds, by the hit points left.
constexpr double kPause = 2.5;
// Both limits count as reached when the hit points equal them: 71 keeps the pause of 2.5 seconds,
// 70 gives 1.8 and 30 gives 1.
constexpr double kShortPause = 1.8, kShortPauseAt = 70;
constexpr double kShortestPause = 1, kShortestPauseAt = 30;

// The boss.
constexpr double kAnim = 0.16;
// Aiming, the sprite would hang upside down between these bearings.
constexpr double kFlipFrom = 99, kFlipTo = 269;

// The fireball stream: 56 fireballs, one every 3 frames.
constexpr double kStreamShots = 56;
constexpr int kStreamEvery = 3;
constexpr double kFireSpeed = 2.3;
// The eight-way ring.
constexpr double kRingSpeed = 4.5;
constexpr double kRingDirections[] = {0, 180, 270, 90, 135, 45, 225, 315};
// The alternating bursts: nine, one every 10 frames, axes first and last.
constexpr double kBursts = 9;
constexpr int kBurstEvery = 10;
constexpr double kBurstSpeed = 3;
constexpr double kAxes[] = {0, 180, 270, 90};
constexpr double kDiagonals[] = {135, 45, 225, 315};

// The orb.
constexpr double kOrbSpeed = 4.5, kOrbArrived = 5;
// The product is taken before the division, which keeps 0.7 of a second exact in whole numbers; 7
// / 10 by itself would be 0.
constexpr int kWarpAfter = rt::F * 7 / 10;
constexpr int kShimmers = 30;
constexpr double kShimmerSpread = 40;

// Shots and puffs.
constexpr int kSpikeTrailEvery = 3;
constexpr double kFireSpin = 6;
constexpr int kFireSparkEvery = 5;
constexpr int kFireBurnsFor = rt::F * 5 / 2;
constexpr double kFireEfAnim = 0.5;
constexpr double kSparkScaleMin = 0.5, kSparkScaleMax = 1;
// From its random starting scale a spark lasts 17 steps at 0.5 and 34 at 1.
constexpr double kSparkSpeed = 1.3, kSparkSpin = 10, kSparkShrink = 0.03;
constexpr double kShimmerAnim = 0.1, kShimmerDrift = 0.2, kShimmerLastFrame = 9;

// The defeat: the text and the panel sit in the view, which follows the player.
constexpr double kTextX = 124, kTextDy = -5.5;
constexpr double kPanelX = 88, kPanelDy = 15;
constexpr double kViewFraction = 2.5;  // both hang from view_h / 2.5
// No panel_y is given, because it depends on the view. on_draw fills it in and replaces panel_x as
// well, in the controller's own copy.
const BossRecord kBoss15{.defeat_flag = &sys::la3,
                         .flag_key = "la3",
                         .track = &sound_boss15,
                         .track_end = MusicEnd::stop,
                         .text_x = kTextX,
                         .panel_x = kPanelX,
                         .restore_timer = boss15_sys::kRestoreTimer};

// The remains.
constexpr double kRemainsAnim = 0.2;
constexpr int kRemainsBlasts = 15;
constexpr double kRemainsBlastSpread = 45;
constexpr double kRemainsShake = 4;
constexpr double kLeapSpeed = 4, kLeapUp = 90, kLeapSway = 20, kLeapGravity = 0.2;
constexpr double kRemainsSpin = 4;
constexpr int kRemainsBlastEvery = 2;
constexpr double kRemainsTrailSpread = 35;
constexpr int kRemainsLast = rt::F * 7;

// The boss and everything it has thrown that is still flying.
void sweep_fight(rt::Room& room) {
  room.destroy_all<boss15_idle>();
  room.destroy_all<boss15_spike>();
  room.destroy_all<boss15_ball>();
  room.destroy_all<boss15_fire>();
}

}  // namespace

// --- The creator ---

void boss15_creater::build_fight() {
  create_on<boss15_idle>(room(), kBossLayer, kFirstAt.x, kFirstAt.y);
}

// --- The controller ---

void boss15_sys::on_create() {
  bhp15m = bhp15 = kHitPoints;
  // With no attack chosen yet, the first boss only waits out its pause and throws the orb. The
  // attacks start with the second one.
  att_ptt = Attack::none;
  pt = kPause;
  sound_aa = 0;
  point = 0;
  // A copy, since on_draw writes the panel's place into it on each draw.
  record_ = kBoss15;
}

// The pause is read by each boss entity as it appears, so a threshold
// crossed during an attack shortens the next pause, not this one.
void boss15_sys::fight_step() {
  // The lower limit is tested first. At 25 hit points both conditions hold, and the other order
  // would stop at 1.8 seconds.
  if (bhp15 <= kShortestPauseAt)
    pt = kShortestPause;
  else if (bhp15 <= kShortPauseAt)
    pt = kShortPause;
}

void boss15_sys::defeat_sequence() {
  if (sound_aa != 0) return;
  point = 1;
  ctx().audio.stop(*record_.track);
  if (const boss15_idle* boss = room().first<boss15_idle>()) {
    // The position is copied before the remains are created, because their on_create sweeps the
    // fight and destroys this boss.
    const double bx = boss->x, by = boss->y;
    create_core_shard(room(), bx, by);
    create_on<boss15_die>(room(), kBossLayer, bx, by);
  }
  sys* s = find_sys(room());
  // Without a sys nothing is saved and the keys are not locked, but the text, the sounds and the
  // sweep still take place.
  if (s) {
    s->la3 = 1;
    write_keys(*s, {record_.flag_key, "exp"});
  }
  play_sfx(ctx(), sfx_boss_clear);
  if (s) s->key_set = kBossInputLock;
  timer[kRestoreTimer] = kBossAnnouncementFrames;
  const rt::View& v = room().view;
  show_text(ctx(), kBossVictoryText, kBossVictoryTypingSpeed, v.x + kTextX,
            v.y + v.h / kViewFraction + kTextDy);
  // Needed although the remains sweep too: when no boss was found above, no remains were made and
  // shots in flight would be left over.
  sweep_fight(room());
  sound_aa = 1;
}

// The bar until the boss is beaten; the reward panel follows the view.
void boss15_sys::on_draw(rt::Draw& d) {
  const sys* s = find_sys(room());
  // The flag set while point is still 0 means the boss was beaten before this visit, so neither
  // bar nor panel is drawn. After a defeat in this visit point is 1 and drawing goes on.
  if (s && s->la3 != 0 && point == 0) return;
  const rt::View& v = room().view;
  record_.panel_x = v.x + kPanelX;
  record_.panel_y = v.y + v.h / kViewFraction + kPanelDy;
  boss_controller::on_draw(d);
}

// --- The boss ---

void boss15_idle::on_create() {
  sprite = spr_boss15_idle;
  anim_speed = kAnim;
  const boss15_sys* c = room().first<boss15_sys>();
  // The pause is turned from seconds into whole frames, with any fraction cut off. Without a
  // controller the longest pause applies.
  timer[kAttackTimer] = static_cast<int>((c ? c->pt : kPause) * rt::F);
  at1_v = 0;
  at_on = 0;
  pt1 = Burst::axes;
  pt1_cc = 0;
}

double* boss15_idle::boss_hit_points() {
  // Damage goes to the controller's count, so a new boss entity carries on with the hit points the
  // last one had. Null means there is no count to lower.
  boss15_sys* c = room().first<boss15_sys>();
  return c ? &c->bhp15 : nullptr;
}

void boss15_idle::spikes(const double* directions, std::size_t count, double speed) {
  for (std::size_t i = 0; i < count; ++i) {
    // launch has to follow creation, as it sets the motion and lays the first trail puff. The
    // sound is played once for the whole volley.
    create_beside<boss15_spike>(*this, x, y).launch(speed, directions[i]);
  }
  play_sfx(ctx(), sfx_boss15_shot);
}

void boss15_idle::on_timer(int n) {
  switch (n) {
    case kAttackTimer: {
      const boss15_sys* c = room().first<boss15_sys>();
      switch (c ? c->att_ptt : boss15_sys::Attack::none) {
        case boss15_sys::Attack::none:
          // Every attack ends through kEndTimer, which is what throws the orb. A branch that did
          // not reach it would leave the boss standing with no timer running.
          timer[kEndTimer] = 1;
          break;
        case boss15_sys::Attack::fire_stream:
          sprite = spr_boss15_att1;
          // Switches part_step to aiming, so the sprite turns after the player for as long as the
          // stream lasts.
          at_on = 1;
          timer[kStreamTimer] = 1;
          break;
        case boss15_sys::Attack::eight_spikes:
          spikes(kRingDirections, std::size(kRingDirections), kRingSpeed);
          timer[kEndTimer] = 1;
          break;
        case boss15_sys::Attack::alternating:
          timer[kBurstTimer] = 1;
          break;
      }
      break;
    }
    case kStreamTimer: {
      boss15_fire& f = create_beside<boss15_fire>(*this, x, y);
      // The aim is taken afresh for each fireball, so the stream follows a moving player. With no
      // player the fireball gets no motion here.
      if (const O_p* p = room().first<O_p>())
        f.set_motion(kFireSpeed, rt::point_direction(x, y, p->x, p->y));
      // at1_v counts from 0 to 55. The fireball fired at 55 is the 56th and last, 165 frames after
      // the first.
      if (at1_v < kStreamShots - 1) {
        at1_v += 1;
        timer[kStreamTimer] = kStreamEvery;
      } else {
        timer[kEndTimer] = 1;
      }
      break;
    }
    case kBurstTimer:
      // The size of kAxes serves for both tables, so they must keep the same length, now four.
      spikes(pt1 == Burst::axes ? kAxes : kDiagonals, std::size(kAxes), kBurstSpeed);
      pt1 = pt1 == Burst::axes ? Burst::diagonals : Burst::axes;
      // pt1_cc runs from 0 to 8. The even counts fire the axes and the odd ones the diagonals:
      // five bursts and four, 36 spikes over 80 frames.
      if (pt1_cc < kBursts - 1) {
        pt1_cc += 1;
        timer[kBurstTimer] = kBurstEvery;
      } else {
        timer[kEndTimer] = 1;
      }
      break;
    case kEndTimer:
      // Undoes the turn and the flip left by aiming. part_step sets neither again while at_on is
      // 0, so the boss would stay tilted.
      angle = 0;
      scale_y = 1;
      sprite = spr_boss15_idle;
      at_on = 0;
      // No timer is set after this. The boss stands idle until the orb arrives and replaces it.
      create_beside<boss15_ball>(*this, x, y);
      break;
  }
}

void boss15_idle::part_step() {
  const O_p* p = room().first<O_p>();
  if (!p) return;
  if (at_on == 1) {
    angle = rt::point_direction(x, y, p->x, p->y);
    // Mirrored to face right, the way an angle of 0 points, so the bearing can be used as the
    // angle unchanged.
    scale_x = -1;
    // A player straight to the left gives 180, inside the range, so the sprite is flipped to stay
    // upright. Both limits belong to the range.
    scale_y = angle >= kFlipFrom && angle <= kFlipTo ? -1 : 1;
  } else {
    scale_x = x < p->x ? -1 : 1;
  }
}

// --- The orb ---

void boss15_ball::on_create() {
  sprite = spr_boss15_ball;
  spd = kOrbSpeed;
  seti = 0;
  // The orb's own place is the target when there is no player. It then counts as arrived on its
  // first step, and the boss reappears there.
  px = x;
  py = y;
  if (const O_p* p = room().first<O_p>()) {
    px = p->x;
    py = p->y;
  }
  play_sfx(ctx(), sfx_boss15_telball);
  play_sfx(ctx(), sfx_boss4_swing);
}

void boss15_ball::on_step() {
  // A step of 4.5 is shorter than the radius of 5, so the orb cannot jump past its mark: from 5.1
  // away it comes to 0.6. The target was fixed at creation and does not follow the player.
  if (rt::point_distance(x, y, px, py) > kOrbArrived) {
    set_motion(spd, rt::point_direction(x, y, px, py));
    return;
  }
  set_speed(0);
  // This part runs on every step after the arrival. Without seti the timer would be set back each
  // time and never run out.
  if (seti == 0) {
    seti = 1;
    timer[kWarpTimer] = kWarpAfter;
  }
}

void boss15_ball::on_timer(int n) {
  if (n != kWarpTimer) return;
  rt::Random& r = ctx().random;
  // The choice waits in the controller until the new boss's pause is over. The draw ignores the
  // last attack, so the same one can come twice in a row.
  if (boss15_sys* c = room().first<boss15_sys>())
    c->att_ptt = static_cast<boss15_sys::Attack>(r.whole(1, 3));
  // The old boss must go before the new one is created; the other way round, destroy_all would
  // take both.
  room().destroy_all<boss15_idle>();
  scatter<boss15_tel_ef>(room(), kShimmers, x, y, {-kShimmerSpread, kShimmerSpread},
                         {-kShimmerSpread, kShimmerSpread});
  create_on<boss15_idle>(room(), kBossLayer, x, y);
  play_sfx(ctx(), sfx_boss15_tell);
  play_sfx(ctx(), sfx_boss_jump);
  destroy();
}

// --- The shots ---

void boss15_spike::on_create() {
  sprite = spr_boss15_spike;
  timer[kTrailTimer] = kSpikeTrailEvery;
}

// The first puff of the trail comes with the spike, pointing its way.
void boss15_spike::launch(double speed, double dir) {
  set_motion(speed, dir);
  // The angle is set before leave_trail, which copies it to the puff.
  angle = dir;
  leave_trail();
}

// Drawn pointing the way it flies.
void boss15_spike::on_step() { angle = direction(); }

void boss15_spike::on_timer(int n) {
  if (n != kTrailTimer) return;
  leave_trail();
  timer[kTrailTimer] = kSpikeTrailEvery;
}

void boss15_spike::leave_trail() {
  // A depth one greater than the spike's puts the puff behind it.
  rt::Entity& e = room().create_kind(rt::kind_of<boss15_spike_ef>(), x, y, nullptr, depth + 1);
  e.angle = angle;
}

void boss15_fire::on_create() {
  sprite = spr_boss15_fire;
  play_sfx(ctx(), sfx_boss15_fire);
  room().create<boss15_par_ef>(x, y);
  timer[kSparkTimer] = kFireSparkEvery;
  // The fireball's life is limited by time, two and a half seconds, and the spark timer runs on
  // beside it until then.
  timer[kBurnOutTimer] = kFireBurnsFor;
}

void boss15_fire::on_step() { angle += kFireSpin; }

void boss15_fire::on_timer(int n) {
  switch (n) {
    case kSparkTimer:
      room().create<boss15_par_ef>(x, y);
      timer[kSparkTimer] = kFireSparkEvery;
      break;
    case kBurnOutTimer:
      // The burnt-out puff takes over the fireball's angle and turns at the same rate, so the spin
      // goes on without a jump.
      room().create<boss15_fire_ef>(x, y).angle = angle;
      destroy();
      break;
  }
}

// --- Puffs ---

void boss15_spike_ef::on_create() {
  sprite = spr_boss15_spike_ef;
  anim_speed = 1;
}

void boss15_fire_ef::on_create() {
  sprite = spr_boss15_fire_ef;
  anim_speed = kFireEfAnim;
}

void boss15_fire_ef::on_step() { angle += kFireSpin; }

void boss15_par_ef::on_create() {
  rt::Random& r = ctx().random;
  sprite = spr_boss15_par_ef;
  anim_speed = 0;
  scale_x = scale_y = r.range(kSparkScaleMin, kSparkScaleMax);
  set_motion(kSparkSpeed, r.range(0, 360));
}

void boss15_par_ef::on_step() {
  angle += kSparkSpin;
  scale_x -= kSparkShrink;
  // Width is copied to height, so testing one of them is enough to end the spark.
  scale_y = scale_x;
  if (scale_x <= 0) destroy();
}

void boss15_tel_ef::on_create() {
  sprite = spr_boss15_tel_ef;
  anim_speed = kShimmerAnim;
  limit = kShimmerLastFrame;
  set_motion(kShimmerDrift, ctx().random.range(0, 360));
}

// --- The end ---

void boss15_die::on_create() {
  rt::Random& r = ctx().random;
  sprite = spr_boss15_die;
  anim_speed = kRemainsAnim;
  play_sfx(ctx(), sfx_boss0_die0);
  scatter<expl>(room(), kRemainsBlasts, x, y, {-kRemainsBlastSpread, kRemainsBlastSpread},
                {-kRemainsBlastSpread, kRemainsBlastSpread});
  globals(ctx()).shake = kRemainsShake;
  // Creating the remains is enough to end the fight, whoever creates them. This destroys the boss
  // they replace, so the creator must not use its pointer afterwards.
  sweep_fight(room());
  // The sway is a whole number of degrees from -20 to 20, so the leap goes upward between 70 and
  // 110.
  set_motion(kLeapSpeed, kLeapUp + static_cast<double>(r.whole(-kLeapSway, kLeapSway)));
  gravity = kLeapGravity;
  gravity_dir = rt::kDown;
  timer[kBlastTimer] = 1;
  timer[kGoneTimer] = kRemainsLast;
}

void boss15_die::on_step() { angle += kRemainsSpin; }

void boss15_die::on_timer(int n) {
  switch (n) {
    case kBlastTimer: {
      scatter<expl>(room(), 1, x, y, {-kRemainsTrailSpread, kRemainsTrailSpread},
                    {-kRemainsTrailSpread, kRemainsTrailSpread});
      // The first trailing blast comes one frame after creation and the rest every second frame,
      // until kGoneTimer destroys the remains after seven seconds.
      timer[kBlastTimer] = kRemainsBlastEvery;
      break;
    }
    case kGoneTimer:
      destroy();
      break;
  }
}

// --- Registration ---

const rt::Register<boss15_creater> reg_boss15_creater{"boss15_creater"};
const rt::Register<boss15_sys> reg_boss15_sys{"boss15_sys"};
const rt::Register<boss15_idle, par_enemy> reg_boss15_idle{
    "boss15_idle",
    [](rt::KindBuilder<boss15_idle>& k) { join_group(k, TargetGroup::all_weapons); }};
// The orb is registered without par_enemy, unlike the boss, its spikes and its fireballs.
const rt::Register<boss15_ball> reg_boss15_ball{"boss15_ball"};
const rt::Register<boss15_spike, par_enemy> reg_boss15_spike{"boss15_spike"};
const rt::Register<boss15_fire, par_enemy> reg_boss15_fire{"boss15_fire"};
const rt::Register<boss15_spike_ef> reg_boss15_spike_ef{"boss15_spike_ef"};
const rt::Register<boss15_fire_ef> reg_boss15_fire_ef{"boss15_fire_ef"};
const rt::Register<boss15_par_ef> reg_boss15_par_ef{"boss15_par_ef"};
const rt::Register<boss15_tel_ef> reg_boss15_tel_ef{"boss15_tel_ef"};
const rt::Register<boss15_die> reg_boss15_die{"boss15_die"};

}  // namespace game
