/*
 * Runs the worm fight through a handful of globals, with no direct calls between the pieces. The
 * controller fills the hit points and clears `die6` when it is created, and from then on watches
 * them in fight_step(). The head is moved by a path; each later piece looks up the piece ahead by
 * its type and steers towards it, so movement passes down the chain to the tail. On defeat the
 * controller sets `die6` and `sh_die`, and the pieces, which test `die6` in their own steps,
 * change from following to breaking up. Ground crossings run beside all this in contact handlers,
 * held back by a latch and a timer.
 */
#include "bosses/boss6.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/path_follow.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_boss6_head{"spr_o_boss6_head"};
const rt::SpriteAsset spr_o_boss6_b{"spr_o_boss6_b"};
const rt::SpriteAsset spr_o_boss6_tail{"spr_o_boss6_tail"};
const rt::SpriteAsset spr_boss6_fire{"spr_boss6_fire"};
// A box that touches nothing: what the scattering tail is left with.
const rt::SpriteAsset spr_boss6_no_mask{"spr_boss6_no_mask"};
const rt::SoundAsset sfx_boss6_s1{"sfx_boss6_s1"};

// The victory text and panel, from the view's left edge.
constexpr double kTextX = 124, kTextY = 90;
constexpr double kPanelX = 88, kPanelY = 111;
// A starting copy, not the final record: `text_x` and `panel_x` are offsets from the view here,
// and fight_step() turns them into room positions in the controller's own `record_`.
const BossRecord kBoss6{.defeat_flag = &sys::d2esdi,
                        .flag_key = "d2esdi",
                        .track = &sound_boss6,
                        .text_x = kTextX,
                        .text_y = kTextY,
                        .panel_x = kPanelX,
                        .panel_y = kPanelY,
                        .restore_timer = o_boss6_sys::kRestoreTimer};

constexpr double kHitPoints = 120;
constexpr double kFireBelow = 50;  // hit points at which the fire columns start

// The worm.
constexpr const char* kPath = "p_boss6";
constexpr double kHeadSpeed = 10;
// Equal to the head's path speed. With a lower value the chain would stretch on long runs, because
// chase() knows just this speed and standing still.
constexpr double kChaseSpeed = 10;
constexpr double kSpacing = 42;
constexpr double kTailAnim = 0.2;

// Crossing the ground.
constexpr double kSandY = 206;
constexpr int kHeadGroundLatch = 30;
constexpr int kSegmentGroundLatch = 10;
constexpr double kGroundShake = 5;
constexpr double kFireY = 224;

// The break-up.
constexpr double kSpin = 15;
constexpr int kBlastEvery = 10;
constexpr double kBlastSpread = 40;
constexpr double kFlySpeed = 5;
constexpr int kScatterFrames = rt::F * 10;

// The fire column.
constexpr int kFlameEvery = 3;
constexpr int kColumnFrames = rt::F * 2;
constexpr double kFlameSpread = 10;
constexpr double kFlameAnim = 0.3;
constexpr double kFlameRise = 4;

constexpr double kHurtShake = 2;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

// The worm body costs the player a shield only until the boss is beaten.
bool worm_deadly(rt::Room& room) {
  // With no controller in the room the worm counts as harmless. The flag is read afresh on each
  // call, so a defeat takes effect at the next contact without a change to any piece.
  const o_boss6_sys* c = room.first<o_boss6_sys>();
  return c && c->sh_die == 0;
}

// Sand thrown up where a piece crosses the ground.
void throw_sand(rt::Room& room, double x) {
  // The sand starts at the fixed surface height and takes nothing but x from the piece, which at
  // 10 pixels a frame may already be past the surface when the contact is reported.
  scatter<ssmak_ex>(room, 8, x, kSandY, {-32, 32}, {-15, 15});
  scatter<samak_pai>(room, 5, x, kSandY, {-20, 20}, {0, 0});
}

}  // namespace

// --- The controller ---

void o_boss6_sys::on_create() {
  Globals& g = shared(*this);
  g.b6hpm = kHitPoints;
  g.b6hp = kHitPoints;
  // `die6` lives in the globals, not in this object. A 1 left over from an earlier fight would
  // send the pieces into their break-up at their first step.
  g.die6 = 0;
  // A worm beaten on an earlier visit lies still in the room, and harmless.
  const sys* s = find_sys(room());
  // A missing `sys` counts as unbeaten here, although the head will not set off without one.
  sh_die = s && s->d2esdi != 0 ? 1 : 0;
  point = 0;
  level2 = 0;
  record_ = kBoss6;
}

// A reference to the same global that the tail hands out in boss_hit_points(), so a wound on the
// tail shows up here without any message between the two.
double& o_boss6_sys::hit_points() { return shared(*this).b6hp; }
double o_boss6_sys::hit_points_max() const { return shared(*this).b6hpm; }
double& o_boss6_sys::remains_latch() { return shared(*this).die6; }

void o_boss6_sys::fight_step() {
  // With the view at x 200 the text goes to 324 and the panel to 288. Both are worked out from the
  // constants on every call, so the offsets never add up as the view scrolls.
  record_.text_x = room().view.x + kTextX;
  record_.panel_x = room().view.x + kPanelX;
  // Exactly 50 already counts. Nothing in the fight sets `level2` back to 0, so the fire columns
  // stay on once they have started.
  if (hit_points() <= kFireBelow) level2 = 1;
  // Text already standing in the room has an x of its own and has to be moved along with the
  // record. This reaches every `text` entity in the room.
  room().each<text>([&](text& t) { t.x = record_.text_x; });
}

// No remains: the pieces break up by themselves once die6 is set.
void o_boss6_sys::defeat_sequence() {
  const sys* s = find_sys(room());
  // If the flag is already set, `die6` is left alone and resting pieces stay whole. The
  // announcement and the clearing stand outside this test and run on each call.
  if (s && s->d2esdi == 0) {
    shared(*this).die6 = 1;
    sh_die = 1;
  }
  announce_victory();
  clear_hazards();
}

void o_boss6_sys::clear_hazards() {
  // Both kinds have to go: an emitter left alive would keep adding flames for the rest of its two
  // seconds.
  room().destroy_all<boss6_fire>();
  room().destroy_all<boss6_fire_creater>();
}

// Puts the shard at the tail, the piece the player has been shooting, or at the controller if the
// tail is gone. The result always holds a point.
std::optional<rt::Point> o_boss6_sys::shard_point() {
  if (const rt::Entity* tail = room().first<o_boss6_tail>()) return rt::Point{tail->x, tail->y};
  return rt::Point{x, y};
}

void o_boss6_sys::on_draw(rt::Draw& d) {
  // on_create() sets `point` to 0, so in the room of a worm already beaten the base drawing is
  // skipped until `point` becomes 1.
  const sys* s = find_sys(room());
  if ((s && s->d2esdi == 0) || point == 1) boss_controller::on_draw(d);
}

// --- The pieces ---

void boss6_breakup::step(rt::Entity& e) {
  // Runs in every frame of the break-up in place of the piece's normal movement. The two latches
  // differ: the blast timer reopens `die_ef` for the next explosion, while `die_ar` stays closed
  // for good.
  e.angle += kSpin;
  if (die_ef == 0) {
    die_ef = 1;
    e.timer[kBlastTimer] = kBlastEvery;
    scatter<expl>(e.room(), 1, e.x, e.y, {-kBlastSpread, kBlastSpread},
                  {-kBlastSpread, kBlastSpread});
  }
  // This must happen once. Repeated each frame it would pick a new random course every time and
  // keep pushing the removal timer back, so the piece would tremble on the spot and never vanish.
  if (die_ar == 0) {
    die_ar = 1;
    e.set_motion(kFlySpeed, e.ctx().random.range(0, 360));
    e.timer[kGoneTimer] = kScatterFrames;
  }
}

// Lets an owner offer each of its timers here first and handle what is left. The break-up takes
// numbers 0 and 2, which is why the ground latches of the head and the segments use 1.
bool boss6_breakup::timer(rt::Entity& e, int n) {
  if (n == kBlastTimer) {
    die_ef = 0;
    return true;
  }
  if (n == kGoneTimer) {
    e.destroy();
    return true;
  }
  return false;
}

void O_boss6_head::on_create() {
  sprite = spr_o_boss6_head;
  shared(*this).dis = kSpacing;
  ef = 0;
  // Without a `sys`, with the flag set, or without the path in the room, the head stays where it
  // was placed. The pieces behind then close up until each is within `dis` of its leader.
  const sys* s = find_sys(room());
  if (s && s->d2esdi == 0)
    if (const rt::Path* p = room().path(kPath))
      rt::start_path(*this, p, kHeadSpeed, rt::PathEnd::restart, true);
}

// On its path the head has no velocity of its own: it points the way it
// moved in the last frame.
void O_boss6_head::on_step() {
  // The path is ended first so that it no longer steers a head that the break-up sends flying.
  // This repeats in each frame until the head is removed.
  if (shared(*this).die6 == 1) {
    rt::end_path(*this);
    breakup.step(*this);
    return;
  }
  // In a frame without movement the two points are the same and give no useful direction, so the
  // last angle is kept.
  if (x != xprevious || y != yprevious) angle = rt::point_direction(xprevious, yprevious, x, y);
}

void O_boss6_head::on_timer(int n) {
  if (breakup.timer(*this, n)) return;
  if (n == kGroundTimer) ef = 0;
}

void O_boss6_head::on_ground(O_ground&) {
  // The head can touch the ground for several frames in one crossing; the latch makes that a
  // single burst of sand.
  if (ef != 0) return;
  timer[kGroundTimer] = kHeadGroundLatch;
  throw_sand(room(), x);
  if (shared(*this).die6 == 0) {
    shared(*this).shake = kGroundShake;
    play_sfx(ctx(), sfx_boss_jump);
  }
  const o_boss6_sys* c = room().first<o_boss6_sys>();
  // The emitter is given the head's depth at creation because its on_create() already sends up a
  // flame and passes that depth on.
  if (c && c->level2 == 1)
    room().create_kind(rt::kind_of<boss6_fire_creater>(), x, kFireY, nullptr, depth);
  ef = 1;
}

void O_boss6_head::on_player(O_p& p) {
  if (worm_deadly(room())) p.hurt();
}

void boss6_chaser::chase(rt::Entity& e, const rt::Entity* leader) {
  // A piece whose leader is gone stops where it is.
  if (!leader) {
    sp = 0;
    e.set_speed(0);
    return;
  }
  const double dir = rt::point_direction(e.x, e.y, leader->x, leader->y);
  const double dist = rt::point_distance(e.x, e.y, leader->x, leader->y);
  // The speed is either 10 or 0. At a distance of 45 the piece moves 10 and is 35 away, then waits
  // until the gap is above 42 again; at exactly 42 it stands still.
  sp = dist > shared(e).dis ? kChaseSpeed : 0;
  e.set_motion(sp, dir);
}

void boss6_segment::on_create() {
  sprite = spr_o_boss6_b;
  sa_ef = 0;
}

void boss6_segment::on_step() {
  if (shared(*this).die6 == 1) {
    breakup.step(*this);
    return;
  }
  // The leader is looked up in each frame and not stored, so no pointer to a destroyed piece is
  // kept.
  chaser.chase(*this, leader());
}

void boss6_segment::on_timer(int n) {
  if (breakup.timer(*this, n)) return;
  if (n == kGroundTimer) sa_ef = 0;
}

void boss6_segment::on_ground(O_ground&) {
  if (sa_ef != 0) return;
  throw_sand(room(), x);
  // Pieces that cross the ground while flying apart still throw sand, but silently.
  if (shared(*this).die6 == 0) play_sfx(ctx(), sfx_boss6_s1);
  sa_ef = 1;
  timer[kGroundTimer] = kSegmentGroundLatch;
}

void boss6_segment::on_player(O_p& p) {
  if (worm_deadly(room())) p.hurt();
}

void o_boss6_tail::on_create() {
  sprite = spr_o_boss6_tail;
  anim_speed = kTailAnim;
}

double* o_boss6_tail::boss_hit_points() { return &shared(*this).b6hp; }

void o_boss6_tail::on_hurt(const Shot&) { shared(*this).shake = kHurtShake; }

// The tail is of the harmful kind; once the worm is beaten it keeps no box,
// so the scattering (or resting) tail touches neither the player nor a shot.
void o_boss6_tail::part_step() {
  // Set before the `die6` branch returns, so that the scattering tail loses its box too.
  mask = worm_deadly(room()) ? nullptr : spr_boss6_no_mask.get();
  if (shared(*this).die6 == 1) {
    breakup.step(*this);
    return;
  }
  chaser.chase(*this, room().first<o_boss6_b12>());
  angle = direction();
}

void o_boss6_tail::on_timer(int n) { breakup.timer(*this, n); }

// --- The fire column ---

void boss6_fire_creater::on_create() {
  // The first flame rises at once, exactly at the crossing point; later ones stray up to 10 pixels
  // to either side.
  flame(x);
  play_sfx(ctx(), sfx_boss6_fire);
  play_sfx(ctx(), sfx_boss6_s2);
  timer[kFlameTimer] = kFlameEvery;
  timer[kEndTimer] = kColumnFrames;
}

void boss6_fire_creater::on_timer(int n) {
  if (n == kFlameTimer) {
    flame(x + ctx().random.range(-kFlameSpread, kFlameSpread));
    timer[kFlameTimer] = kFlameEvery;
  } else if (n == kEndTimer) {
    destroy();
  }
}

// The flames rise out of the sand: they draw behind the ground as the worm does.
void boss6_fire_creater::flame(double at_x) {
  room().create_kind(rt::kind_of<boss6_fire>(), at_x, y, nullptr, depth);
}

void boss6_fire::on_create() {
  sprite = spr_boss6_fire;
  anim_speed = kFlameAnim;
  vel_y = -kFlameRise;
}

// --- Registration ---

namespace {

// One template serves the head, which has its own contact handlers, and the thirteen segments,
// which inherit theirs from boss6_segment. A new segment kind must be registered through it, or it
// will neither throw sand nor hurt the player.
template <class T>
void declare_worm_body(rt::KindBuilder<T>& k) {
  join_group(k, TargetGroup::worm_body);
  k.template collides<O_ground>(&T::on_ground);
  k.template collides<O_p>(&T::on_player);
}

}  // namespace

const rt::Register<o_boss6_sys> reg_o_boss6_sys{"o_boss6_sys"};
const rt::Register<O_boss6_head> reg_o_boss6_head{"O_boss6_head", &declare_worm_body<O_boss6_head>};
const rt::Register<o_boss6_b0> reg_o_boss6_b0{"o_boss6_b0", &declare_worm_body<o_boss6_b0>};
const rt::Register<o_boss6_b1> reg_o_boss6_b1{"o_boss6_b1", &declare_worm_body<o_boss6_b1>};
const rt::Register<o_boss6_b2> reg_o_boss6_b2{"o_boss6_b2", &declare_worm_body<o_boss6_b2>};
const rt::Register<o_boss6_b3> reg_o_boss6_b3{"o_boss6_b3", &declare_worm_body<o_boss6_b3>};
const rt::Register<o_boss6_b4> reg_o_boss6_b4{"o_boss6_b4", &declare_worm_body<o_boss6_b4>};
const rt::Register<o_boss6_b5> reg_o_boss6_b5{"o_boss6_b5", &declare_worm_body<o_boss6_b5>};
const rt::Register<o_boss6_b6> reg_o_boss6_b6{"o_boss6_b6", &declare_worm_body<o_boss6_b6>};
const rt::Register<o_boss6_b7> reg_o_boss6_b7{"o_boss6_b7", &declare_worm_body<o_boss6_b7>};
const rt::Register<o_boss6_b8> reg_o_boss6_b8{"o_boss6_b8", &declare_worm_body<o_boss6_b8>};
const rt::Register<o_boss6_b9> reg_o_boss6_b9{"o_boss6_b9", &declare_worm_body<o_boss6_b9>};
const rt::Register<o_boss6_b10> reg_o_boss6_b10{"o_boss6_b10", &declare_worm_body<o_boss6_b10>};
const rt::Register<o_boss6_b11> reg_o_boss6_b11{"o_boss6_b11", &declare_worm_body<o_boss6_b11>};
const rt::Register<o_boss6_b12> reg_o_boss6_b12{"o_boss6_b12", &declare_worm_body<o_boss6_b12>};
const rt::Register<o_boss6_tail, par_enemy> reg_o_boss6_tail{
    "o_boss6_tail",
    [](rt::KindBuilder<o_boss6_tail>& k) { join_group(k, TargetGroup::weapons_1_to_3); }};
const rt::Register<boss6_fire_creater> reg_boss6_fire_creater{"boss6_fire_creater"};
const rt::Register<boss6_fire, par_enemy> reg_boss6_fire{"boss6_fire"};

}  // namespace game
