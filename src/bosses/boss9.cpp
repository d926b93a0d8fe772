/*
 * Runs an ice boss as two entities that take turns, one that can be wounded and one that throws,
 * each creating the other at its own place before destroying itself. The hit points sit in the
 * global b9hp, so they carry over every change of form. The standing form times a warning and then
 * the change; after its last ball the thrower brings back a curled standing form and starts the
 * ice rain, whose end uncurls it. Blocks and balls meet in the block's collision handler. The
 * creator builds either the fight or the beaten arena, and the controller fills the hit points and
 * handles the defeat.
 */
#include "bosses/boss9.hpp"

#include "bosses/warning.hpp"
#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"
#include "world/pickups.hpp"

namespace game {
namespace {

const rt::SpriteAsset s_boss9_idle{"s_boss9_idle"};
const rt::SpriteAsset s_boss9_iceball{"s_boss9_iceball"};
const rt::SpriteAsset spr_o_boss9_throw{"spr_o_boss9_throw"};
const rt::SpriteAsset spr_o_boss9_ball{"spr_o_boss9_ball"};
const rt::SpriteAsset spr_o_boss9_stones{"spr_o_boss9_stones"};
const rt::SpriteAsset spr_o_boss9_st_pi{"spr_o_boss9_st_pi"};
const rt::SpriteAsset spr_o_boss9_die{"spr_o_boss9_die"};

// The creator's defeat_flag and the test in defeat_sequence name the same flag, so a change of
// flag has to reach all of them.
const BossRecord kBoss9{.defeat_flag = &sys::i1esdi,
                        .flag_key = "i1esdi",
                        .track = &sound_boss9,
                        .track_end = MusicEnd::stop};

// Where things stand.
constexpr rt::Point kBossAt{340, 131};
constexpr rt::Point kBulletPickupAt{232, 200};
// The starting value of b9hp. The maximum is held apart from it, as b9hpm in the header, so the
// two numbers must change together.
constexpr double kHitPoints = 200;

// The standing form.
constexpr double kAnim = 0.2;
constexpr int kStandsFor = rt::F * 5;
// A standing spell lasts kStandsFor plus these 40 frames, and the boss can be wounded during all
// of it, curled up or not.
constexpr int kWarningFor = 40;
constexpr double kWarningAbove = 80;
constexpr double kDropStep = 5;
constexpr double kHurtShake = 2;
constexpr int kFormChangeBlasts = 25;
constexpr double kFormChangeSpread = 50;

// The throwing form.
constexpr double kReleaseFirst = 4, kReleaseLast = 5;  // animation frames of the release
constexpr int kRearmAfter = 30;
constexpr double kThrows = 12;

// The ice balls.
constexpr double kBallSpeed = 9.5;
constexpr int kTrailEvery = 5;
constexpr int kTrailPixels = 10;
constexpr double kLaunchSpread = 20, kTrailSpread = 32;
constexpr int kBurstPieces = 8;
constexpr double kBurstShake = 4;

// The ice rain.
constexpr int kFirstBlockAfter = rt::F * 3 / 5;
// The rain takes about 0.6 seconds plus 8 times 0.2, or 2.2 seconds. Keep that total below
// kStandsFor, whose countdown starts when the curled form is made; otherwise the warning would
// come while the boss is still curled.
constexpr int kNextBlockAfter = rt::F / 5;
constexpr double kBlocks = 8;
constexpr double kRainLeft = 172, kRainRight = 300;

// The ice blocks and their shards.
constexpr double kBlockFall = 12;
constexpr double kLandingShake = 2;
constexpr int kLandingPieces = 8;
constexpr int kShatterShards = 4, kShatterPieces = 5;
constexpr double kShardsAbove = 10;
constexpr double kShardSpeedLo = 3, kShardSpeedHi = 4;
constexpr int kShardTrailEvery = 3;

// The end.
constexpr int kDefeatBlasts = 30;
constexpr double kDefeatLeft = -70, kDefeatRight = 160, kDefeatUpDown = 70;
constexpr int kSmoulderEvery = 30;
constexpr double kSmoulderShift = -30;  // the smoke keeps to the remains' left

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

// The boss's forms, its blocks and its remains draw at the depth the arena
// gives its creator, behind the player and the balls.
template <class T>
T& create_on_boss_layer(rt::Room& room, double x, double y) {
  // With no creator in the room the depth falls back to 0, so the creator has to be present
  // whenever something is made through here.
  const rt::Entity* creator = room.first<o_boss9_creater>();
  const double depth = creator ? creator->depth : 0;
  return static_cast<T&>(room.create_kind(rt::kind_of<T>(), x, y, nullptr, depth));
}

void form_change_blasts(rt::Room& room, double x, double y) {
  scatter<expl>(room, kFormChangeBlasts, x, y, {-kFormChangeSpread, kFormChangeSpread},
                {-kFormChangeSpread, kFormChangeSpread});
}

}  // namespace

// --- The creator ---

void o_boss9_creater::build_fight() {
  room().create<o_boss9_sys>(x, y);
  create_on_boss_layer<o_boss9_idle>(room(), kBossAt.x, kBossAt.y);
}

// The bullet pickup comes back while it has not been taken: a game closed
// during the announcement would otherwise lose the weapon for good.
void o_boss9_creater::build_beaten() {
  create_on_boss_layer<o_boss9_die>(room(), kBossAt.x, kBossAt.y);
  const sys* s = find_sys(room());
  if (s && s->wepp4 == 0) room().create<ballet4>(kBulletPickupAt.x, kBulletPickupAt.y);
}

// --- The controller ---

const BossRecord& o_boss9_sys::record() const { return kBoss9; }

void o_boss9_sys::on_create() { shared(*this).b9hp = kHitPoints; }

double& o_boss9_sys::hit_points() { return shared(*this).b9hp; }

void o_boss9_sys::defeat_sequence() {
  // Without a sys entity there is no flag to read, and the defeat is skipped as well.
  const sys* s = find_sys(room());
  if (s && s->i1esdi == 0) boss_controller::defeat_sequence();
}

void o_boss9_sys::place_remains() {
  ctx().audio.set_gain(sound_ice, 0);
  auto& remains = create_on_boss_layer<o_boss9_die>(room(), kBossAt.x, kBossAt.y);
  // The horizontal range leans to the right of the remains' origin: with the remains at 340, 131
  // the blasts fall between 270 and 500 across and between 61 and 201 down.
  scatter<expl>(room(), kDefeatBlasts, remains.x, remains.y, {kDefeatLeft, kDefeatRight},
                {-kDefeatUpDown, kDefeatUpDown});
}

std::optional<rt::Point> o_boss9_sys::shard_point() {
  const rt::Entity* remains = room().first<o_boss9_die>();
  if (!remains) return kBossAt;
  return rt::Point{remains->x, remains->y};
}

void o_boss9_sys::clear_hazards() {
  room().destroy_all<string>();
  room().destroy_all<o_boss9_stones>();
  room().destroy_all<o_boss9_st_pi>();
  room().destroy_all<o_boss9_ball>();
  // The rain has to go along with the blocks, since it would otherwise keep dropping new ones
  // after the defeat.
  room().destroy_all<o_boss9_stone_cr>();
}

void o_boss9_sys::remove_parts() {
  room().destroy_all<o_boss9_throw>();
  room().destroy_all<o_boss9_idle>();
}

void o_boss9_sys::on_restored() { room().create<ballet4>(kBulletPickupAt.x, kBulletPickupAt.y); }

// --- The standing form ---

void o_boss9_idle::on_create() {
  sprite = s_boss9_idle;
  anim_speed = kAnim;
  timer[kWarningTimer] = kStandsFor;
}

double* o_boss9_idle::boss_hit_points() { return &shared(*this).b9hp; }

void o_boss9_idle::on_hurt(const Shot&) { shared(*this).shake = kHurtShake; }

// It settles onto the ground wherever it is made.
void o_boss9_idle::part_step() {
  if (!place_meeting<O_b>(x, y + 1)) y += kDropStep;
}

void o_boss9_idle::on_timer(int n) {
  if (n == kWarningTimer) {
    play_sfx(ctx(), sfx_boss1_point);
    room().create<string>(x, y - kWarningAbove);
    // The throw timer is started nowhere else, so the change of form cannot come without its
    // warning.
    timer[kThrowTimer] = kWarningFor;
  } else if (n == kThrowTimer) {
    // The thrower takes over this form's current position, which may be lower than where it was
    // made, because part_step lets it sink to the ground.
    auto& thrower = create_on_boss_layer<o_boss9_throw>(room(), x, y);
    room().destroy_all<string>();
    form_change_blasts(room(), thrower.x, thrower.y);
    destroy();
  }
}

// Only the picture changes; the warning countdown runs on. Since on_create sets the upright
// sprite, this must be called after the form has been created.
void o_boss9_idle::curl_up() { sprite = s_boss9_iceball; }
void o_boss9_idle::stand_up() { sprite = s_boss9_idle; }

// --- The throwing form ---

void o_boss9_throw::on_create() {
  sprite = spr_o_boss9_throw;
  anim_speed = kAnim;
  att_del = 0;
  ball_count = 0;
  play_sfx(ctx(), sfx_boss9_s2);
}

void o_boss9_throw::on_timer(int n) {
  if (n == kRearmTimer) att_del = 0;
}

void o_boss9_throw::on_step() {
  // The frame number advances in fractions and stays between 4 and 5 for several steps. The
  // att_del latch keeps one swing from releasing a ball on each of them, and the re-arm delay is
  // meant to outlast the window.
  if (frame >= kReleaseFirst && frame <= kReleaseLast && att_del == 0) {
    room().create<o_boss9_ball>(x, y);
    timer[kRearmTimer] = kRearmAfter;
    ball_count += 1;
    att_del = 1;
  }
  // This is checked in the same step as the throw, so the twelfth ball is still in flight when the
  // boss curls up and the rain starts.
  if (ball_count >= kThrows) {
    auto& standing = create_on_boss_layer<o_boss9_idle>(room(), x, y);
    form_change_blasts(room(), x, y);
    standing.curl_up();
    play_sfx(ctx(), sfx_boss9_s1);
    room().create<o_boss9_stone_cr>(x, y);
    destroy();
    return;
  }
  tint = rt::kWhite;
}

// --- The ice balls ---

void o_boss9_ball::on_create() {
  sprite = spr_o_boss9_ball;
  const O_p* p = room().first<O_p>();
  // The aim is taken once, at launch, and the ball does not home. With no player in the room it
  // flies left, at 180 degrees, away from the boss's side of the arena.
  set_motion(kBallSpeed, p ? rt::point_direction(x, y, p->x, p->y) : 180);
  scatter<ice_ef_pixel>(room(), kTrailPixels, x, y, {-kLaunchSpread, kLaunchSpread},
                        {-kLaunchSpread, kLaunchSpread});
  play_sfx(ctx(), sfx_boss7_swing);
  timer[kTrailTimer] = kTrailEvery;
}

void o_boss9_ball::on_timer(int n) {
  if (n != kTrailTimer) return;
  scatter<ice_ef_pixel>(room(), kTrailPixels, x, y, {-kTrailSpread, kTrailSpread},
                        {-kTrailSpread, kTrailSpread});
  timer[kTrailTimer] = kTrailEvery;
}

// However it goes (a block, the room's edge, the boss's defeat), it bursts.
void o_boss9_ball::on_destroy() {
  scatter<ice_expl>(room(), kBurstPieces, x, y, {-kTrailSpread, kTrailSpread},
                    {-kTrailSpread, kTrailSpread});
  shared(*this).shake = kBurstShake;
  play_sfx(ctx(), sfx_boss_jump);
}

// --- The ice rain ---

void o_boss9_stone_cr::on_create() {
  count = 0;
  timer[kBlockTimer] = kFirstBlockAfter;
}

void o_boss9_stone_cr::on_timer(int n) {
  if (n != kBlockTimer) return;
  // The eighth block sets the timer once more, so the ninth firing finds count at 8, drops nothing
  // and ends the rain one interval after the last block.
  if (count < kBlocks) {
    const double bx = ctx().random.range(kRainLeft, kRainRight);
    create_on_boss_layer<o_boss9_stones>(room(), bx, 0);
    count += 1;
    timer[kBlockTimer] = kNextBlockAfter;
    return;
  }
  // If no standing form is found, there is nobody to uncurl and the rain just removes itself.
  if (auto* standing = room().first<o_boss9_idle>()) {
    form_change_blasts(room(), standing->x, standing->y);
    standing->stand_up();
  }
  destroy();
}

// --- The ice blocks ---

void o_boss9_stones::on_create() {
  sprite = spr_o_boss9_stones;
  anim_speed = 0;
}

void o_boss9_stones::on_step() {
  // Blocks start at height 0 and fall 12 pixels a step, so they come to rest at a multiple of 12.
  // Changing the fall speed can therefore shift where they lie.
  if (!place_meeting<O_b>(x, y + 2)) {
    y += kBlockFall;
    return;
  }
  // The latch is never reset: a block that loses its footing falls again, but lands the second
  // time without sound, shake or frost.
  if (landed != 0) return;
  play_sfx(ctx(), sfx_boss_jump);
  shared(*this).shake = kLandingShake;
  scatter<ice_expl>(room(), kLandingPieces, x, y, {-32, 32}, {0, 32});
  landed = 1;
}

// Destroying the ball also runs its own on_destroy, so one hit yields 5 pieces of frost from the
// block and 8 from the ball, besides the 4 shards, and the shake is the ball's.
void o_boss9_stones::on_ball(o_boss9_ball& ball) {
  play_sfx(ctx(), sfx_boss9);
  for (int i = 0; i < kShatterShards; ++i) room().create<o_boss9_st_pi>(x, y - kShardsAbove);
  scatter<ice_expl>(room(), kShatterPieces, x, y, {-32, 32}, {-32, 32});
  ball.destroy();
  destroy();
}

void o_boss9_st_pi::on_create() {
  sprite = spr_o_boss9_st_pi;
  anim_speed = 0;
  rt::Random& r = ctx().random;
  // The direction is drawn in a statement of its own because C++ does not fix the order in which
  // arguments are evaluated; two draws inside one call could swap their random numbers.
  const double dir = r.range(0, 360);
  set_motion(r.range(kShardSpeedLo, kShardSpeedHi), dir);
  // The sprite must be set before this, as its frame count bounds the draw. With the animation
  // speed at 0, each shard keeps the picture it gets here.
  frame = static_cast<double>(r.whole(0, sprite->frame_count() - 1));
  room().create<ice_block_ef0>(x, y);
  timer[kTrailTimer] = kShardTrailEvery;
}

void o_boss9_st_pi::on_timer(int n) {
  if (n != kTrailTimer) return;
  room().create<ice_block_ef0>(x, y);
  timer[kTrailTimer] = kShardTrailEvery;
}

// --- The remains ---

const rt::Sprite* o_boss9_die::look() const { return spr_o_boss9_die; }

void o_boss9_die::on_create() {
  sprite = look();
  anim_speed = anim();
  // The timer is set again at each firing to keep the smoke going, while the direct call below
  // gives the first puff at once.
  timer[kSmoulderTimer] = kSmoulderEvery;
  smoulder();
}

void o_boss9_die::on_timer(int n) {
  if (n != kSmoulderTimer) return;
  timer[kSmoulderTimer] = kSmoulderEvery;
  smoulder();
}

void o_boss9_die::smoulder() {
  rt::Random& r = ctx().random;
  // The shift of -30 plus a spread of 50 either way puts the smoke between 80 pixels left and 20
  // pixels right of the origin.
  const double ox = kSmoulderShift + r.range(-spread_x(), spread_x());
  const double oy = r.range(-spread_y(), spread_y());
  room().create<expl>(x + ox, y + oy);
}

// --- Registration ---

const rt::Register<o_boss9_creater> reg_o_boss9_creater{"o_boss9_creater"};
const rt::Register<o_boss9_sys> reg_o_boss9_sys{"o_boss9_sys"};
const rt::Register<o_boss9_idle, par_enemy> reg_o_boss9_idle{
    "o_boss9_idle",
    [](rt::KindBuilder<o_boss9_idle>& k) { join_group(k, TargetGroup::all_weapons); }};
const rt::Register<o_boss9_throw, par_enemy> reg_o_boss9_throw{"o_boss9_throw"};
const rt::Register<o_boss9_ball, par_enemy> reg_o_boss9_ball{"o_boss9_ball"};
const rt::Register<o_boss9_stone_cr> reg_o_boss9_stone_cr{"o_boss9_stone_cr"};
// The collision is registered on the block alone, and its handler removes both partners; a second
// handler on the ball would repeat the effects.
const rt::Register<o_boss9_stones, par_freeze> reg_o_boss9_stones{
    "o_boss9_stones",
    [](rt::KindBuilder<o_boss9_stones>& k) { k.collides<o_boss9_ball>(&o_boss9_stones::on_ball); }};
const rt::Register<o_boss9_st_pi> reg_o_boss9_st_pi{"o_boss9_st_pi"};
const rt::Register<o_boss9_die> reg_o_boss9_die{"o_boss9_die"};

}  // namespace game
