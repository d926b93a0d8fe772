/*
 * Runs the boss fight as a loop of entities that create one another. The waiting body leaps, falls
 * out of the room and starts a chain of ambushing bodies; these count their exits in the global
 * jmp, and at ten the controller replaces the chain with a marker that turns into a new waiting
 * body. Hit points live in the controller as b5hp, and the weak point hands out a pointer to them.
 * On defeat the positions of body and legs are read before those entities are destroyed. The legs
 * run beside this loop on their own timers.
 */
#include "bosses/boss5.hpp"

#include <algorithm>

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_boss5_body{"spr_o_boss5_body"};
const rt::SpriteAsset spr_o_boss5_body1{"spr_o_boss5_body1"};
const rt::SpriteAsset spr_boss5_point{"spr_boss5_point"};
const rt::SpriteAsset spr_o_boss5_tail{"spr_o_boss5_tail"};
const rt::SpriteAsset spr_o_boss5_laser{"spr_o_boss5_laser"};
const rt::SpriteAsset spr_boss5_laser_ef{"spr_boss5_laser_ef"};
const rt::SpriteAsset s_boss5_leg{"s_boss5_leg"};
const rt::SpriteAsset s_boss5_leg0{"s_boss5_leg0"};
const rt::SpriteAsset spr_o_boss5_bl{"spr_o_boss5_bl"};
const rt::SpriteAsset spr_o_boss5_h{"spr_o_boss5_h"};
const rt::SpriteAsset spr_boss5_blood{"spr_boss5_blood"};
const rt::SpriteAsset spr_boss5_pi1{"spr_boss5_pi1"};
const rt::SpriteAsset spr_boss5_pi2{"spr_boss5_pi2"};
const rt::SpriteAsset spr_boss5_pi3{"spr_boss5_pi3"};
const rt::SpriteAsset spr_boss5_pi4{"spr_boss5_pi4"};
const rt::SpriteAsset spr_boss5_pi5{"spr_boss5_pi5"};
const rt::SpriteAsset spr_boss5_pi6{"spr_boss5_pi6"};
const rt::SoundAsset sfx_boss5_s1{"sfx_boss5_s1"};
const rt::SoundAsset sfx_boss5_s2{"sfx_boss5_s2"};
const rt::SoundAsset sfx_boss5_laser{"sfx_boss5_laser"};
const rt::SoundAsset sfx_boss5_leg{"sfx_boss5_leg"};

// defeat_flag, flag_key and boss5_creater::defeat_flag() name the same flag, so change them
// together. restore_timer is the timer that on_create arms and fight_timer answers.
const BossRecord kBoss5{.defeat_flag = &sys::d1esdi,
                        .flag_key = "d1esdi",
                        .track = &sound_boss5,
                        .track_end = MusicEnd::stop,
                        .restore_timer = O_boss5_sys::kUnlockTimer};

constexpr const char* kLayer = "boss5_point";

// Where the creator puts things.
constexpr rt::Point kBodyAt{257, 187};
constexpr rt::Point kLegAAt{270, 180};
constexpr rt::Point kLegBAt{189, 180};
constexpr rt::Point kWeakPointAt{239, 32};
constexpr rt::Point kMarkerAt{257, 193};

// The bodies.
constexpr double kBodyAnim = 0.3;
constexpr int kEmergedFor = rt::F * 10;
constexpr int kEmergeBursts = 20;
constexpr double kEmergeSpreadX = 70, kEmergeSpreadY = 20;
// Under kBodyFall a leap peaks near v*v / (2 * 0.2): a rise of 8 climbs about 160 pixels and is
// back at its start after some 80 steps, a rise of 12 climbs about 360 in 120 steps there and
// back.
constexpr double kLeapRise = 8, kAmbushRise = 12;
constexpr double kBodyFall = 0.2;
constexpr double kSandY = 206;  // the surface the bodies cross
constexpr double kSandBlastY = 15, kSandGrainSpread = 20;
constexpr int kSandGrains = 20;
constexpr int kLandingLatch = 30;
constexpr double kCrossingShake = 3;
// The multiplication has to come first: 12 / 5 on its own is 2 in integer arithmetic and would cut
// the wait to two seconds.
constexpr int kMarkerWait = rt::F * 12 / 5;
constexpr double kMarkerAnim = 0.2;

// The turret and its shots.
constexpr double kTurretAhead = 40, kTurretAbove = 35;
constexpr int kShotEvery = rt::F;
constexpr double kShotSpeed = 4, kShotAnim = 0.1, kShotSpin = 15;
constexpr int kTrailFirst = 3, kTrailEvery = 4;
constexpr double kTrailAnim = 0.5, kTrailSpin = 7;

// The legs.
constexpr double kLegFriction = 0.15, kChargeSpeed = 5;
constexpr double kStampShake = 3, kStampSpreadX = 40;
constexpr int kStampBlasts = 10;

// The weak point.
constexpr double kWeakAnim = 0.15;
constexpr int kHurtSoundRest = 10;
constexpr double kBloodSpread = 20;
constexpr double kBloodShrink = 0.02;

// The end.
constexpr double kBurstShake = 7;
constexpr double kPieceSpeed = 7, kPieceDirMin = 50, kPieceDirMax = 130;
constexpr double kPieceSpin = 5, kPieceFall = 0.14;
constexpr int kPieceLife = rt::F * 5, kPieceSandEvery = 4;
constexpr double kPieceSandSpread = 5;

template <class T>
T& create_on_layer(rt::Room& room, double x, double y) {
  return create_on<T>(room, kLayer, x, y);
}

O_boss5_sys* controller(rt::Room& room) { return room.first<O_boss5_sys>(); }

// A missing controller counts as a beaten boss, so callers need no null check of their own.
bool boss_down(rt::Room& room) {
  const O_boss5_sys* c = controller(room);
  return !c || c->b5hp <= 0;
}

// The sand a crossing body or a stamping leg throws up: sand bursts spread
// around (x, y), then grains along the line at y.
void throw_sand(rt::Room& room, int blasts, double x, double y, double spread) {
  scatter<ssmak_ex>(room, blasts, x, y, {-spread, spread}, {-kSandBlastY, kSandBlastY});
  // The number and the spread of the grains are fixed; blasts and spread shape the bursts alone. A
  // stamping leg gets 10 bursts within 40 pixels to either side, but still 20 grains within 20.
  scatter<samak_pai>(room, kSandGrains, x, y, {-kSandGrainSpread, kSandGrainSpread}, {0, 0});
}

}  // namespace

// --- The creator ---

void boss5_creater::build_fight() {
  // The turret is missing from this list because the body creates it in its own on_create. The
  // turret removes itself if a step finds no body or no controller, so both must be created
  // together here.
  create_on_layer<O_boss5_body>(room(), kBodyAt.x, kBodyAt.y);
  create_on_layer<O_boss5_sys>(room(), 0, 0);
  create_on_layer<O_boss5_leg0>(room(), kLegAAt.x, kLegAAt.y);
  create_on_layer<O_boss5_leg1>(room(), kLegBAt.x, kLegBAt.y);
  create_on_layer<O_boss5_h>(room(), kWeakPointAt.x, kWeakPointAt.y);
}

// --- The controller ---

const BossRecord& O_boss5_sys::record() const { return kBoss5; }

// The restore step runs once as the fight starts, so whatever locked the
// controls on the way in gives them back.
void O_boss5_sys::on_create() {
  timer[kUnlockTimer] = 1;
  // jmp lives in the globals, not in this entity, so a count left by an earlier fight would
  // shorten the ambush: with 7 left over, three leaps would end it.
  globals(ctx()).jmp = 0;
  dfg = 0;
  b5hpm = 60;
  b5hp = 60;
  point = 0;
}

void O_boss5_sys::fight_timer(int n) {
  if (n != kUnlockTimer) return;
  if (sys* s = find_sys(room())) s->key_set = s->key_set_fr;
  point = 0;
  room().destroy_all<text>();
}

// The tenth ambusher has already created a successor by the time jmp reads ten, so that eleventh
// body is destroyed here before the marker goes down. At zero hit points no marker is placed, and
// no new body can follow.
void O_boss5_sys::fight_step() {
  Globals& g = globals(ctx());
  if (g.jmp < kAmbushLeaps) return;
  room().destroy_all<O_boss5_body1>();
  if (b5hp > 0) create_on_layer<boss5_point>(room(), kMarkerAt.x, kMarkerAt.y);
  // Without this reset the test above would hold again on the next step and place another marker
  // each time.
  g.jmp = 0;
}

// fly_apart must run first, because it reads where the body and the legs stand; destroying them
// earlier would leave it the fallback position and no leg pieces. Setting dfg at the end makes
// later calls return at once.
void O_boss5_sys::defeat_sequence() {
  if (dfg != 0) return;
  fly_apart();
  announce_victory();
  room().destroy_all<boss5_body_par>();
  room().destroy_all<O_boss5_leg0>();
  room().destroy_all<O_boss5_leg1>();
  dfg = 1;
}

// The pieces fly from the body; while none is out, from where it is about to
// rise. A body deep in the sand bursts out of the surface above it, so that
// the pieces and the shard are seen.
void O_boss5_sys::fly_apart() {
  // This stands when neither a body nor a marker exists. Otherwise y is capped at the resting
  // height: a body at y 240 bursts at 187, while one in the air at y 100 bursts at 100.
  rt::Point at = kBodyAt;
  if (const rt::Entity* body = room().first<boss5_body_par>())
    at = {body->x, std::min(body->y, kBodyAt.y)};
  else if (const rt::Entity* marker = room().first<boss5_point>())
    at = {marker->x, marker->y};
  create_on_layer<boss5_pi1>(room(), at.x, at.y);
  create_on_layer<boss5_pi2>(room(), at.x, at.y);
  create_on_layer<boss5_pi3>(room(), at.x, at.y);
  create_on_layer<boss5_pi4>(room(), at.x, at.y);
  create_on_layer<boss5_pi5>(room(), at.x, at.y);
  create_core_shard(room(), at.x, at.y);
  if (const rt::Entity* leg = room().first<O_boss5_leg0>())
    create_on_layer<boss5_pi6>(room(), leg->x, leg->y);
  if (const rt::Entity* leg = room().first<O_boss5_leg1>())
    create_on_layer<boss5_pi6>(room(), leg->x, leg->y);
  globals(ctx()).shake = kBurstShake;
  room().destroy_all<O_boss5_laser>();
  room().destroy_all<boss5_creater>();
  room().destroy_all<o_boss5_bl>();
  room().destroy_all<O_boss5_h>();
  room().destroy_all<O_boss5_tail>();
  // A marker left behind would raise a fresh body, turret included, when its timer ran out after
  // the defeat.
  room().destroy_all<boss5_point>();
}

// --- The bodies ---

void boss5_body_par::point_along_flight() {
  if (vel_y > 0) angle = 90;
  if (vel_y < 0) angle = 270;
  gravity = kBodyFall;
  gravity_dir = rt::kDown;
}

// Contact can last many frames, and ef lets the shake and the sand happen once per crossing. The
// 30 frames of the latch are shorter than an ambush leap, so the way up and the way down can both
// throw sand.
void boss5_body_par::on_ground(O_ground&) {
  if (ef != 0) return;
  // The timer index comes from the virtual call because O_boss5_body uses timer 0 for its leap;
  // writing to the base's kLatchTimer here would overwrite that countdown.
  timer[static_cast<std::size_t>(latch_timer())] = kLandingLatch;
  globals(ctx()).shake = kCrossingShake;
  on_landing();
  throw_sand(room(), landing_blasts(), x, kSandY, landing_spread());
  ef = 1;
}

// With no player in the room the next body rises where this one fell. It keeps this body's y, so
// it starts below the room's edge and needs its upward speed to come back in.
void boss5_body_par::ambush_from_below() {
  const O_p* p = room().first<O_p>();
  create_on_layer<O_boss5_body1>(room(), p ? p->x : x, y);
}

void O_boss5_body::on_create() {
  sprite = spr_o_boss5_body;
  anim_speed = kBodyAnim;
  timer[kLeapTimer] = kEmergedFor;
  create_on_layer<O_boss5_tail>(room(), x, y);
  ju5 = 0;
  ef = 0;
  rt::Random& r = ctx().random;
  for (int i = 0; i < kEmergeBursts; ++i) {
    const double bx = x + r.range(-kEmergeSpreadX, kEmergeSpreadX);
    const double by = y + r.range(-kEmergeSpreadY, kEmergeSpreadY);
    room().create<ssmak_ex>(bx, by);
    room().create<samak_pai>(bx, by);
  }
}

// The body turns to the player only while it waits; once ju5 is 1 the facing is frozen and the
// flight angle takes over. A player exactly at the body's x leaves the facing as it was.
void O_boss5_body::on_step() {
  if (ju5 == 0) {
    if (const O_p* p = room().first<O_p>()) {
      if (p->x < x) scale_x = 1;
      if (p->x > x) scale_x = -1;
    }
  }
  tint = rt::kWhite;
  if (ju5 == 1) point_along_flight();
}

void O_boss5_body::on_timer(int n) {
  if (n == latch_timer()) {
    ef = 0;
    return;
  }
  if (n != kLeapTimer) return;
  ju5 = 1;
  vel_y -= kLeapRise;
  play_sfx(ctx(), sfx_boss5_s2);
  // The turret follows the body's position on each step, so it has to go now or it would ride
  // along on the leap.
  room().destroy_all<O_boss5_tail>();
}

// Only a body falling out through the bottom dives on: one that rose past the
// top edge comes back down.
void O_boss5_body::on_outside_room() {
  if (vel_y <= 0) return;
  ambush_from_below();
  destroy();
}

void O_boss5_body1::on_create() {
  sprite = spr_o_boss5_body1;
  anim_speed = kBodyAnim;
  vel_y -= kAmbushRise;
  play_sfx(ctx(), sfx_boss5_s2);
  ef = 0;
}

void O_boss5_body1::on_step() {
  tint = rt::kWhite;
  point_along_flight();
}

void O_boss5_body1::on_timer(int n) {
  if (n == latch_timer()) ef = 0;
}

void O_boss5_body1::on_landing() { play_sfx(ctx(), sfx_boss_jump); }

void O_boss5_body1::on_outside_room() {
  // A new ambusher begins outside the room while moving up, so this test also spares it until it
  // has risen and fallen again.
  if (vel_y <= 0) return;
  ambush_from_below();
  // Counted on leaving, not on appearing. The exit of O_boss5_body starts the chain without adding
  // to jmp, so ten full ambushes pass before the controller steps in.
  globals(ctx()).jmp += 1;
  destroy();
}

void boss5_point::on_create() {
  sprite = spr_boss5_point;
  anim_speed = kMarkerAnim;
  timer[kRiseTimer] = kMarkerWait;
}

void boss5_point::on_timer(int n) {
  if (n != kRiseTimer) return;
  // The marker lies at y 193, the body belongs at 187, so only x is taken from the marker. The new
  // body's on_create starts the next turret and the next ten-second wait.
  create_on_layer<O_boss5_body>(room(), x, kBodyAt.y);
  destroy();
}

// --- The turret and its shots ---

void O_boss5_tail::on_create() {
  sprite = spr_o_boss5_tail;
  timer[kShotTimer] = kShotEvery;
}

void O_boss5_tail::on_timer(int n) {
  if (n != kShotTimer) return;
  create_on_layer<O_boss5_laser>(room(), x, y);
  timer[kShotTimer] = kShotEvery;
}

void O_boss5_tail::on_step() {
  if (const O_p* p = room().first<O_p>()) angle = rt::point_direction(x, y, p->x, p->y);
  // It looks for the waiting body by its own type, so an ambushing O_boss5_body1 does not keep a
  // turret alive.
  const rt::Entity* body = room().first<O_boss5_body>();
  if (!body || boss_down(room())) {
    destroy();
    return;
  }
  // The offset does not follow the body's facing: for a body at (257, 187) the turret sits at
  // (297, 152) whichever way it looks.
  x = body->x + kTurretAhead;
  y = body->y - kTurretAbove;
}

void O_boss5_laser::on_create() {
  sprite = spr_o_boss5_laser;
  anim_speed = kShotAnim;
  // The aim is taken once, at launch, so a player who moves afterwards can step out of the line of
  // fire.
  if (const O_p* p = room().first<O_p>())
    set_motion(kShotSpeed, rt::point_direction(x, y, p->x, p->y));
  play_sfx(ctx(), sfx_boss5_laser);
  timer[kTrailTimer] = kTrailFirst;
}

void O_boss5_laser::on_timer(int n) {
  if (n != kTrailTimer) return;
  create_on_layer<boss5_laser_ef>(room(), x, y);
  // At 4 pixels per frame this puts the trail marks 16 pixels apart.
  timer[kTrailTimer] = kTrailEvery;
}

void O_boss5_laser::on_step() { angle += kShotSpin; }

void boss5_laser_ef::on_create() {
  sprite = spr_boss5_laser_ef;
  anim_speed = kTrailAnim;
  angle = ctx().random.range(0, 360);
}

void boss5_laser_ef::on_step() { angle += kTrailSpin; }

// --- The legs ---

void boss5_leg::on_create() {
  sprite = s_boss5_leg;
  // The first charge has its own delay. Leg 0 charges at seconds 1, 6, 11 and so on, leg 1 at 2,
  // 8, 14, so their rhythm shifts and they first charge together at second 26.
  timer[kChargeTimer] = first_charge();
  friction = kLegFriction;
  ef = 0;
  rest = 0;
}

// The leg charges along the sand, never up at a jumping player: it has no
// weight to bring it back down.
void boss5_leg::on_timer(int n) {
  if (n != kChargeTimer) return;
  const O_p* p = room().first<O_p>();
  // Without a player px equals x: the leg then charges to the right and keeps its facing.
  const double px = p ? p->x : x;
  set_motion(kChargeSpeed, px < x ? 180 : 0);
  play_sfx(ctx(), sfx_boss5_s1);
  timer[kChargeTimer] = charge_every();
  rest = 0;
  if (x > px) scale_x = 1;
  if (x < px) scale_x = -1;
}

// Motion clears ef and removes the heap; the first step at rest places a new heap and stamps. A
// new leg has no speed yet, so it does both on its first step, before it has ever charged.
void boss5_leg::on_step() {
  if (speed() > 0) {
    sprite = s_boss5_leg0;
    ef = 0;
    // This runs on each moving step, so the null check covers those after the heap has gone.
    if (o_boss5_bl* heap = room().get<o_boss5_bl>(sand)) heap->destroy();
    return;
  }
  sprite = s_boss5_leg;
  if (rest == 0) {
    sand = create_on_layer<o_boss5_bl>(room(), x, y).handle();
    rest = 1;
  }
  if (ef == 0) stamp();
}

void boss5_leg::stamp() {
  globals(ctx()).shake = kStampShake;
  throw_sand(room(), kStampBlasts, x, y, kStampSpreadX);
  play_sfx(ctx(), sfx_boss5_leg);
  ef = 1;
}

// It turns round where it touched the wall, so it never sinks into it.
void boss5_leg::on_side(O_side&) {
  x = xprevious;
  vel_x = -vel_x;
}

void o_boss5_bl::on_create() { sprite = spr_o_boss5_bl; }

// --- The weak point ---

void O_boss5_h::on_create() {
  sprite = spr_o_boss5_h;
  anim_speed = kWeakAnim;
  se = 0;
}

void O_boss5_h::on_timer(int n) {
  if (n == kHurtSoundTimer) se = 0;
}

// The pointer leads straight into the controller's b5hp, the same value hit_points() returns, so
// damage needs no copying back. It is null when there is no controller.
double* O_boss5_h::boss_hit_points() {
  O_boss5_sys* c = controller(room());
  return c ? &c->b5hp : nullptr;
}

// However many shots land together, the hurt sound plays at most once in ten
// frames.
bool O_boss5_h::sounds_hurt() {
  if (se != 0) return false;
  se = 1;
  timer[kHurtSoundTimer] = kHurtSoundRest;
  return true;
}

void O_boss5_h::on_hurt(const Shot& s) {
  // hurt_by admits weapons 1 and 3, so the four drops belong to weapon 1.
  const int drops = s.weapon == 3 ? 2 : 4;
  scatter<boss5_blood>(room(), drops, x, y, {-kBloodSpread, kBloodSpread}, {0, 0});
}

void boss5_blood::on_create() {
  sprite = spr_boss5_blood;
  // Drawn once per drop, so drops from the same hit fall at different rates.
  fall = ctx().random.range(0.1, 0.3);
}

void boss5_blood::on_step() {
  gravity = fall;
  gravity_dir = rt::kDown;
  // From a scale of 1 a drop is gone after about 50 steps.
  scale_x -= kBloodShrink;
  scale_y = scale_x;
  if (scale_x <= 0) destroy();
}

// --- The debris ---

void pi_par::on_create() {
  // look() is virtual and gives the derived piece's picture here because on_create runs on a
  // finished object; in a constructor of pi_par it could not.
  sprite = look();
  rt::Random& r = ctx().random;
  // 90 is straight up, so pieces leave within 40 degrees of it. A vertical one climbs about 175
  // pixels before kPieceFall brings it down.
  set_motion(kPieceSpeed, r.range(kPieceDirMin, kPieceDirMax));
  spin = r.whole(0, 1) == 0 ? -1 : 1;
  room().create<ssmak_ex>(x, y);
  timer[kLifeTimer] = kPieceLife;
  timer[kSandTimer] = kPieceSandEvery;
}

void pi_par::on_timer(int n) {
  if (n == kLifeTimer) {
    destroy();
    return;
  }
  if (n != kSandTimer) return;
  scatter<ssmak_ex>(room(), 1, x, y, {-kPieceSandSpread, kPieceSandSpread},
                    {-kPieceSandSpread, kPieceSandSpread});
  timer[kSandTimer] = kPieceSandEvery;
}

void pi_par::on_step() {
  angle += kPieceSpin * spin;
  gravity = kPieceFall;
  gravity_dir = rt::kDown;
}

const rt::Sprite* boss5_pi1::look() const { return spr_boss5_pi1; }
const rt::Sprite* boss5_pi2::look() const { return spr_boss5_pi2; }
const rt::Sprite* boss5_pi3::look() const { return spr_boss5_pi3; }
const rt::Sprite* boss5_pi4::look() const { return spr_boss5_pi4; }
const rt::Sprite* boss5_pi5::look() const { return spr_boss5_pi5; }
const rt::Sprite* boss5_pi6::look() const { return spr_boss5_pi6; }

// --- Registration ---

const rt::Register<boss5_creater> reg_boss5_creater{"boss5_creater"};
const rt::Register<O_boss5_sys> reg_o_boss5_sys{"O_boss5_sys"};
// fly_apart and defeat_sequence look bodies up by this base type, and both concrete bodies name it
// as their parent. boss5_leg has no such entry, so the legs are looked up one type at a time.
const rt::Register<boss5_body_par, par_enemy> reg_boss5_body_par{"boss5_body_par"};
const rt::Register<O_boss5_body, boss5_body_par> reg_o_boss5_body{
    "O_boss5_body",
    [](rt::KindBuilder<O_boss5_body>& k) { k.collides<O_ground>(&boss5_body_par::on_ground); }};
const rt::Register<O_boss5_body1, boss5_body_par> reg_o_boss5_body1{
    "O_boss5_body1",
    [](rt::KindBuilder<O_boss5_body1>& k) { k.collides<O_ground>(&boss5_body_par::on_ground); }};
const rt::Register<boss5_point> reg_boss5_point{"boss5_point"};
const rt::Register<O_boss5_tail, par_enemy> reg_o_boss5_tail{"O_boss5_tail"};
const rt::Register<O_boss5_laser, par_enemy> reg_o_boss5_laser{"O_boss5_laser"};
const rt::Register<boss5_laser_ef> reg_boss5_laser_ef{"boss5_laser_ef"};
const rt::Register<O_boss5_leg0, par_enemy> reg_o_boss5_leg0{
    "O_boss5_leg0",
    [](rt::KindBuilder<O_boss5_leg0>& k) { k.collides<O_side>(&boss5_leg::on_side); }};
const rt::Register<O_boss5_leg1, par_enemy> reg_o_boss5_leg1{
    "O_boss5_leg1",
    [](rt::KindBuilder<O_boss5_leg1>& k) { k.collides<O_side>(&boss5_leg::on_side); }};
const rt::Register<o_boss5_bl> reg_o_boss5_bl{"o_boss5_bl"};
const rt::Register<O_boss5_h, par_enemy> reg_o_boss5_h{
    "O_boss5_h",
    [](rt::KindBuilder<O_boss5_h>& k) { join_group(k, TargetGroup::sturdy_weapons_1_and_3); }};
const rt::Register<boss5_blood> reg_boss5_blood{"boss5_blood"};
const rt::Register<boss5_pi1> reg_boss5_pi1{"boss5_pi1"};
const rt::Register<boss5_pi2> reg_boss5_pi2{"boss5_pi2"};
const rt::Register<boss5_pi3> reg_boss5_pi3{"boss5_pi3"};
const rt::Register<boss5_pi4> reg_boss5_pi4{"boss5_pi4"};
const rt::Register<boss5_pi5> reg_boss5_pi5{"boss5_pi5"};
const rt::Register<boss5_pi6> reg_boss5_pi6{"boss5_pi6"};

}  // namespace game
