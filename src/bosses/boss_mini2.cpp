/*
 * Runs a fight in which the creature alternates between a standing entity and a leaping one, each
 * creating the other and then destroying itself. The controller turns falling hit points into two
 * settings: pt_time, read when a standing form is created, and pat, read when a leap lands. A leap
 * places three marks while rising and aims its volleys at them while falling; the next standing
 * form clears them. The pillar counts itself in and out of the controller's block, so a landing
 * adds none while one stands. The defeat puts the ring and the remains where the creature was.
 */
#include "bosses/boss_mini2.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_mini2_idle{"spr_mini2_idle"};
const rt::SpriteAsset spr_mini2_jump{"spr_mini2_jump"};
const rt::SpriteAsset spr_mini2_down{"spr_mini2_down"};
const rt::SpriteAsset spr_mini2_point{"spr_mini2_point"};
const rt::SpriteAsset spr_mini2_ball{"spr_mini2_ball"};
const rt::SpriteAsset spr_mini2_block{"spr_mini2_block"};
const rt::SpriteAsset spr_mini2_block_ef{"spr_mini2_block_ef"};
const rt::SpriteAsset spr_mini2_ring{"spr_mini2_ring"};
const rt::SpriteAsset spr_mini2_die{"spr_mini2_die"};
const rt::SoundAsset sfx_m2_boss_expl{"sfx_m2_boss_expl"};
const rt::SoundAsset sfx_m2_boss_point{"sfx_m2_boss_point"};
const rt::SoundAsset sfx_m2_boss_ring{"sfx_m2_boss_ring"};

// The victory announcement sounds only the clear jingle.
const BossRecord kMini2{.defeat_flag = &sys::mini2,
                        .flag_key = "mini2",
                        .track = &sound_redden,
                        .track_end = MusicEnd::stop,
                        .die_cry = false};

constexpr double kHitPoints = 150;
constexpr const char* kBossLayer = "boss";

// Where the creature stands and the ring lies, and the floor line the marks
// sit on and the landing bursts rise from.
constexpr double kStandY = 173;
constexpr double kRingY = 199;
constexpr double kMarkY = 208;
constexpr double kBurstY = 205;
constexpr int kLandingBursts = 5;
constexpr double kBurstDx = 40, kBurstDy = 5;

// The stand: one second, half as long from 75 hit points down; pillars from 24.
constexpr double kCalmStand = 1;
// These thresholds are plain amounts, not shares of kHitPoints: 75 is half of 150 now, but a new
// total would not move them.
constexpr double kHastyAt = 75, kHastyStand = 0.5;
constexpr double kPillarsAt = 24;

// The leap.
constexpr double kLeapFrom = 2;  // pixels above the standing point
// Speed 9 losing 0.2 a frame reaches its top after about 45 frames and 9 * 9 / (2 * 0.2), roughly
// 200 pixels up. From 171 that is above the top edge of the room, which is why mini2_ball needs
// its entered_ flag.
constexpr double kLeapSpeed = 9, kLeapGravity = 0.2;
constexpr double kLeapShake = 3;
constexpr long long kDriftMinX = 50, kDriftMaxX = 430;
constexpr double kDriftEasing = 80;  // closes 1/80 of the distance each frame
constexpr int kMarksAfter = 10;
constexpr long long kMarkMinX = 8, kMarkMaxX = 472;
constexpr double kVolleys = 3;
constexpr int kVolleyEvery = 10;
constexpr double kBallSpeed = 13;

// An ice ball.
constexpr int kTrailFirst = 1, kTrailEvery = 3, kTrailPixels = 3;
constexpr double kTrailSpread = 12;
constexpr int kBallBursts = 3;
constexpr double kBallBurstSpread = 16, kBallShake = 1;

// The pillar.
constexpr double kPillarHp = 7;
// Multiplying before dividing keeps the half: this is three and a half seconds, where rt::F * (7 /
// 2) would give three.
constexpr int kMeltAfter = rt::F * 7 / 2;
constexpr int kPillarBursts = 8;
constexpr double kPillarBurstDx = 16, kPillarBurstDy = 40;
constexpr int kPillarShards = 30;
constexpr double kShardDx = 16, kShardDy = 35;

// A shard.
constexpr double kShardToss = 2, kShardGravity = 0.2, kShardShrink = 0.01;
constexpr double kShardScaleMin = 0.4, kShardScaleMax = 1;

// The defeat, the ring and the remains.
constexpr int kDefeatBlasts = 15;
constexpr double kDefeatSpread = 40;
constexpr int kRingSettleSteps = 4;
constexpr double kRemainsShrink = 0.005, kRemainsRise = 1;

// Animation speeds.
constexpr double kStandAnim = 0.1, kLeapAnim = 0.2, kMarkAnim = 0.25, kBallAnim = 0.3;
constexpr double kRingAnim = 0.1;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

m2_sys* controller(rt::Room& room) { return room.first<m2_sys>(); }

// Creates T on the arena's boss layer, in front of the floor's tiles.
template <class T>
T& create_on_boss_layer(rt::Room& room, double x, double y) {
  return create_on<T>(room, kBossLayer, x, y);
}

// Serves the take-off as well as the landing, always at the floor line, so only the x is passed
// in.
void landing_bursts(rt::Room& room, double x) {
  scatter<ice_expl>(room, kLandingBursts, x, kBurstY, {-kBurstDx, kBurstDx}, {-kBurstDy, kBurstDy});
}

void remove_marks(rt::Room& room) {
  room.destroy_all<mini2_point>();
  room.destroy_all<mini2_point1>();
  room.destroy_all<mini2_point2>();
}

// One ball of a volley, heading for the mark of kind M.
template <class M>
void throw_at(const rt::Entity& from) {
  // The kind of the mark picks the target, so there must be just one mark of each kind at a time.
  // A missing mark costs the volley that one ball and no more.
  const M* mark = from.room().first<M>();
  if (!mark) return;
  mini2_ball& b = create_on_boss_layer<mini2_ball>(from.room(), from.x, from.y);
  b.set_motion(kBallSpeed, rt::point_direction(from.x, from.y, mark->x, mark->y));
}

}  // namespace

// --- The creator ---

void m2_creater::build_fight() {
  // The controller goes first because the standing form looks it up in on_create to learn how long
  // to stand; if none is found it uses kCalmStand.
  room().create<m2_sys>(x, y);
  create_on_boss_layer<mini2_idle>(room(), x, kStandY);
}

void m2_creater::build_beaten() { create_on_boss_layer<mini2_ring>(room(), x, kRingY); }

// --- The controller ---

const BossRecord& m2_sys::record() const { return kMini2; }

void m2_sys::on_create() {
  Globals& g = shared(*this);
  g.bm2hp = kHitPoints;
  g.bm2hpm = kHitPoints;
}

double& m2_sys::hit_points() { return shared(*this).bm2hp; }

double m2_sys::hit_points_max() const { return shared(*this).bm2hpm; }

// Both settings only ever switch on. A new pt_time counts from the next stand, since the standing
// form reads it once, when created: reaching 75 in the middle of a one-second stand does not
// shorten that stand.
void m2_sys::fight_step() {
  const double hp = shared(*this).bm2hp;
  if (hp <= kHastyAt) pt_time = kHastyStand;
  if (hp <= kPillarsAt) pat = 1;
}

// The ring, the remains and the shard go where the creature was, standing or
// in the air.
void m2_sys::place_remains() {
  // The position is read from the living creature, so this has to run before remove_parts. With
  // neither form in the room, the controller's own x and the standing height are used.
  const rt::Entity* at = room().first<mini2_idle>();
  if (!at) at = room().first<mini2_jump>();
  const rt::Point p = at ? rt::Point{at->x, at->y} : rt::Point{x, kStandY};
  scatter<expl>(room(), kDefeatBlasts, p.x, p.y, {-kDefeatSpread, kDefeatSpread},
                {-kDefeatSpread, kDefeatSpread});
  create_on_boss_layer<mini2_ring>(room(), p.x, p.y);
  create_on_boss_layer<mini2_die>(room(), p.x, p.y);
  remains_at_ = p;
}

// The ring and the remains are left out of this list on purpose of the defeat: they have to
// outlast the creature.
void m2_sys::remove_parts() {
  room().destroy_all<mini2_idle>();
  room().destroy_all<mini2_jump>();
  room().destroy_all<mini2_ball>();
  remove_marks(room());
  room().destroy_all<mini2_block>();
}

// --- The standing form ---

void mini2_idle::on_create() {
  sprite = spr_mini2_idle;
  anim_speed = kStandAnim;
  const m2_sys* c = controller(room());
  timer[kLeapTimer] = static_cast<int>((c ? c->pt_time : kCalmStand) * rt::F);
  // Old marks must be gone before the next leap places its own, or throw_at could aim at a
  // leftover from the leap before.
  remove_marks(room());
}

void mini2_idle::on_timer(int n) {
  if (n != kLeapTimer) return;
  // The leap ends as soon as it finds ground one pixel below it. Starting at 171 puts that probe
  // at 172, still above the standing height of 173, so the leap does not end where it begins.
  create_on_boss_layer<mini2_jump>(room(), x, y - kLeapFrom);
  landing_bursts(room(), x);
  destroy();
}

double* mini2_idle::boss_hit_points() { return &shared(*this).bm2hp; }

// --- The leap ---

void mini2_jump::on_create() {
  sprite = spr_mini2_jump;
  anim_speed = kLeapAnim;
  vel_y = -kLeapSpeed;
  gravity = kLeapGravity;
  gravity_dir = rt::kDown;
  shared(*this).shake = kLeapShake;
  play_sfx(ctx(), sfx_boss_jump);
  point_x = static_cast<double>(ctx().random.whole(kDriftMinX, kDriftMaxX));
  ball_cc = 0;
  ar = 0;
  ar0 = 0;
}

void mini2_jump::on_step() {
  // Landing is tested first and returns, so a finished leap neither schedules anything nor drifts
  // on. The new standing form gets the fixed height kStandY, whatever height the fall stopped at.
  if (place_meeting<O_b>(x, y + 1)) {
    create_on_boss_layer<mini2_idle>(room(), x, kStandY);
    shared(*this).shake = kLeapShake;
    play_sfx(ctx(), sfx_boss_jump);
    m2_sys* c = controller(room());
    const O_p* p = room().first<O_p>();
    // The pillar raises block itself when created, so this test holds back further pillars until
    // that one breaks or melts.
    if (c && p && c->pat == 1 && c->block < 1)
      create_on_boss_layer<mini2_block>(room(), p->x, kStandY);
    landing_bursts(room(), x);
    destroy();
    return;
  }
  // ar0 and ar let each timer be set once a leap. Without ar, every rising step would put the mark
  // timer back to 10 and no mark would appear before the fall, when the first volley already needs
  // them.
  if (vel_y > 0 && ar0 == 0) {
    sprite = spr_mini2_down;
    timer[kVolleyTimer] = 1;
    ar0 = 1;
  } else if (vel_y < 0 && ar == 0) {
    timer[kMarkTimer] = kMarksAfter;
    ar = 1;
  }
  // The step shrinks with the distance: 160 pixels away it moves 2, 80 pixels away only 1. The
  // creature therefore nears point_x but usually lands short of it.
  x += (point_x - x) / kDriftEasing;
}

void mini2_jump::on_timer(int n) {
  switch (n) {
    case kMarkTimer: {
      const O_p* p = room().first<O_p>();
      rt::Random& r = ctx().random;
      // With no player in the room, the first mark falls back to the creature's own x.
      create_on_boss_layer<mini2_point>(room(), p ? p->x : x, kMarkY);
      create_on_boss_layer<mini2_point1>(room(), static_cast<double>(r.whole(kMarkMinX, kMarkMaxX)),
                                         kMarkY);
      create_on_boss_layer<mini2_point2>(room(), static_cast<double>(r.whole(kMarkMinX, kMarkMaxX)),
                                         kMarkY);
      play_sfx(ctx(), sfx_boss1_point);
      break;
    }
    case kVolleyTimer:
      // Volleys leave 1, 11 and 21 frames after the fall is noticed. The third still sets the
      // timer, and the alarm after it stops here without setting it again.
      if (ball_cc >= kVolleys) break;
      // Bearings are taken anew from where the creature is now.
      throw_at<mini2_point>(*this);
      throw_at<mini2_point1>(*this);
      throw_at<mini2_point2>(*this);
      play_sfx(ctx(), sfx_boss4_swing);
      ball_cc += 1;
      timer[kVolleyTimer] = kVolleyEvery;
      break;
  }
}

// --- The marks ---

void mini2_point::on_create() {
  sprite = spr_mini2_point;
  anim_speed = kMarkAnim;
}
void mini2_point1::on_create() {
  sprite = spr_mini2_point;
  anim_speed = kMarkAnim;
}
void mini2_point2::on_create() {
  sprite = spr_mini2_point;
  anim_speed = kMarkAnim;
}

// --- An ice ball ---

void mini2_ball::on_create() {
  sprite = spr_mini2_ball;
  anim_speed = kBallAnim;
  timer[kTrailTimer] = kTrailFirst;
}

void mini2_ball::on_timer(int n) {
  if (n != kTrailTimer) return;
  scatter<ice_ef_pixel>(room(), kTrailPixels, x, y, {-kTrailSpread, kTrailSpread},
                        {-kTrailSpread, kTrailSpread});
  timer[kTrailTimer] = kTrailEvery;
}

// The flag is never cleared: one frame inside the room is enough to make a later exit count as
// leaving.
void mini2_ball::on_end_step() {
  const rt::Room& r = room();
  if (x >= 0 && y >= 0 && x < r.width() && y < r.height()) entered_ = true;
}

void mini2_ball::on_outside_room() {
  if (entered_) destroy();
}

// The burst belongs to the ball's destruction, not to the floor hit, so a ball that leaves the
// room shakes the screen and sounds too.
void mini2_ball::on_destroy() {
  shared(*this).shake = kBallShake;
  scatter<ice_expl>(room(), kBallBursts, x, y, {-kBallBurstSpread, kBallBurstSpread},
                    {-kBallBurstSpread, kBallBurstSpread});
  play_sfx(ctx(), sfx_m2_boss_expl);
}

// --- The pillar ---

void mini2_block::on_create() {
  sprite = spr_mini2_block;
  scatter<ice_expl>(room(), kPillarBursts, x, y, {-kPillarBurstDx, kPillarBurstDx},
                    {-kPillarBurstDy, kPillarBurstDy});
  play_sfx(ctx(), sfx_m2_boss_point);
  hp = kPillarHp;
  if (m2_sys* c = controller(room())) c->block += 1;
  timer[kMeltTimer] = kMeltAfter;
}

// Wounds come off the pillar's own hit points, never the creature's.
void mini2_block::on_shot(const Shot& s) {
  hp -= s.damage;
  play_sfx(ctx(), sfx_boss9);
}

void mini2_block::on_step() {
  // Several shots can land before this test and take hp below 0, hence the comparison with <= and
  // not ==.
  if (hp <= 0) destroy();
}

void mini2_block::on_timer(int n) {
  if (n == kMeltTimer) destroy();
}

void mini2_block::on_destroy() {
  // Matches the increment in on_create, whether the pillar was shot or melted. If the two got out
  // of step, pillars would stop coming or would pile up.
  if (m2_sys* c = controller(room())) c->block -= 1;
  play_sfx(ctx(), sfx_m2_boss_expl);
  play_sfx(ctx(), sfx_boss9);
  scatter<mini2_block_ef>(room(), kPillarShards, x, y, {-kShardDx, kShardDx},
                          {-kShardDy, kShardDy});
}

void mini2_block_ef::on_create() {
  sprite = spr_mini2_block_ef;
  anim_speed = 0;
  rt::Random& r = ctx().random;
  // Each shard holds one random picture, as its animation speed is 0. The upper bound is included,
  // so the last frame is the count less one.
  frame = static_cast<double>(r.whole(0, sprite->frame_count() - 1));
  vel_y = -kShardToss;
  scale_x = scale_y = r.range(kShardScaleMin, kShardScaleMax);
  gravity = kShardGravity;
  gravity_dir = rt::kDown;
  side = r.whole(0, 1) == 0 ? -1 : 1;
  shrink = kShardShrink;
}

void mini2_block_ef::every_step() { x += side; }

// --- The end ---

void mini2_ring::on_create() {
  sprite = spr_mini2_ring;
  anim_speed = kRingAnim;
}

void mini2_ring::on_step() {
  // Falls up to 4 pixels a step, testing before each one, so a ring left in mid-air comes to rest
  // on the floor without sinking into it.
  for (int i = 0; i < kRingSettleSteps && !place_meeting<O_b>(x, y + 1); ++i) y += 1;
}

void mini2_ring::on_shot(const Shot&) { play_sfx(ctx(), sfx_m2_boss_ring); }

void mini2_die::on_create() {
  sprite = spr_mini2_die;
  anim_speed = 0;
  shrink = kRemainsShrink;
}

void mini2_die::every_step() { y -= kRemainsRise; }

// --- Registration ---

const rt::Register<m2_creater> reg_m2_creater{"m2_creater"};
const rt::Register<m2_sys> reg_m2_sys{"m2_sys"};
const rt::Register<mini2_idle, par_enemy> reg_mini2_idle{
    "mini2_idle", [](rt::KindBuilder<mini2_idle>& k) { join_group(k, TargetGroup::all_weapons); }};
const rt::Register<mini2_jump, par_enemy> reg_mini2_jump{
    "mini2_jump",
    [](rt::KindBuilder<mini2_jump>& k) { join_group(k, TargetGroup::general_deflector); }};
const rt::Register<mini2_point> reg_mini2_point{"mini2_point"};
const rt::Register<mini2_point1> reg_mini2_point1{"mini2_point1"};
const rt::Register<mini2_point2> reg_mini2_point2{"mini2_point2"};
// The wall collision is what ends a ball's flight at the floor; the marks only give it a direction
// and do not stop it.
const rt::Register<mini2_ball, par_enemy> reg_mini2_ball{
    "mini2_ball", [](rt::KindBuilder<mini2_ball>& k) { k.collides<O_wall>(&mini2_ball::on_wall); }};
const rt::Register<mini2_block, par_enemy> reg_mini2_block{
    "mini2_block",
    [](rt::KindBuilder<mini2_block>& k) { join_group(k, TargetGroup::all_weapons); }};
const rt::Register<mini2_block_ef> reg_mini2_block_ef{"mini2_block_ef"};
// Shots vanish into the ring with a chime and take nothing off it.
const rt::Register<mini2_ring> reg_mini2_ring{
    "mini2_ring", [](rt::KindBuilder<mini2_ring>& k) { join_group(k, TargetGroup::absorbers); }};
const rt::Register<mini2_die> reg_mini2_die{"mini2_die"};
const rt::Register<redden_clear_set> reg_redden_clear_set{"redden_clear_set"};

}  // namespace game
