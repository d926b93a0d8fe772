#include "bosses/boss_redden.hpp"

#include "bosses/boss_mid1.hpp"
#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "presentation/sky.hpp"
#include "presentation/weather.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/random.hpp"
#include "world/pickups.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_redden_gate{"spr_redden_gate"};
const rt::SpriteAsset spr_redden_idle{"spr_redden_idle"};
const rt::SpriteAsset spr_redden_right_run{"spr_redden_right_run"};
const rt::SpriteAsset spr_redden_left_run{"spr_redden_left_run"};
const rt::SpriteAsset spr_redden_shot{"spr_redden_shot"};
const rt::SpriteAsset spr_redden_close{"spr_redden_close"};
const rt::SpriteAsset spr_redden_baby1{"spr_redden_baby1"};
const rt::SpriteAsset spr_redden_baby2{"spr_redden_baby2"};
const rt::SpriteAsset spr_redden_ball{"spr_redden_ball"};
const rt::SpriteAsset spr_redden_ef{"spr_redden_ef"};
const rt::SpriteAsset spr_redden_die{"spr_redden_die"};
const rt::SpriteAsset spr_sky_1{"spr_sky_1"};
const rt::SpriteAsset spr_sky_2{"spr_sky_2"};
const rt::SpriteAsset spr_sky_3{"spr_sky_3"};
const rt::SpriteAsset spr_sky_4{"spr_sky_4"};
const rt::SpriteAsset spr_sky_all{"spr_sky_all"};
const rt::SpriteAsset spr_back_image{"spr_back_image"};
const rt::SoundAsset sfx_redden_s1{"sfx_redden_s1"};

const BossRecord kRedden{.defeat_flag = &sys::redden,
                         .flag_key = "redden",
                         .track = &sound_redden00,
                         .track_end = MusicEnd::stop,
                         .restore_timer = redden_sys::kRestoreTimer};

constexpr const char* kArena = "room_boss_redden";
constexpr double kArenaStage = 8;  // continue stage of the arena
constexpr double kIceStage = 5;    // continue stage of the ice field

// The gate.
constexpr double kGateTurn = 4;

// Where the redden first stands, where its remains always lie, and the shield.
constexpr rt::Point kStandAt{231, 148};
constexpr rt::Point kShieldAt{240, 200};
constexpr std::size_t kShieldSlot = 2;

// The standing form.
constexpr double kIdleAnim = 0.4;
constexpr int kFirstStand = rt::F * 3;
constexpr int kBetweenCharges = 30;
constexpr double kChargesPerCycle = 3;
constexpr double kHurtShake = 2;

// The charge.
constexpr double kRunAnim = 0.2;
constexpr double kRunFriction = 0.06;
constexpr double kRunSpeed = 7;
constexpr double kWallShake = 4;

// The spray.
constexpr double kShotAnim = 0.2;
constexpr double kOpenFrame = 8;  // the spray holds the back open on this frame
constexpr double kSpawns = 40;
constexpr double kSpawnSpread = 30;
constexpr double kSpawnAbove = 5;
constexpr int kSpawnEvery = 2;

// The creatures.
constexpr double kBabyGravity = 0.04;
constexpr double kBabyDirMin = 40, kBabyDirMax = 140;
constexpr double kBabySpeedMin = 2, kBabySpeedMax = 5;
constexpr double kSpinStep = 7;

// The balls: one in four never leaves the spray.
constexpr double kBallAnim = 0.2;
constexpr double kBallFriction = 0.1;
constexpr double kBallDirMin = -30, kBallDirMax = 210;
constexpr double kBallSpeed = 5;
constexpr long long kBallOdds = 4;

// The puff.
constexpr double kPuffAnim = 0.2;

// The sky: behind every layer of the map, like the region skies.
constexpr double kSkyDepth = 100000;
constexpr double kBackdropAnim = 0.2;
constexpr double kBackdropAbove = 62;

// The remains.
constexpr double kRemainsAnim = 0.7;
constexpr double kRemainsSpread = 40;
constexpr int kRemainsBlastEvery = 10;
constexpr int kRemainsFlashAfter = rt::F * 7 / 2;
constexpr double kRemainsTextDx = -105, kRemainsTextDy = -120;
constexpr double kRemainsTypingSpeed = 0.5;
constexpr const char* kRemainsText =
    "People who only see one side of things\nengage in quarrels and disputes.";
constexpr const char* kReddenAchievement = "NEW_ACHIEVEMENT_1_6";

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

redden_sys* controller(rt::Room& room) { return room.first<redden_sys>(); }

// Makes T where `from` stands and draws, and removes `from`: the redden is
// one entity at a time, whichever form it is in.
template <class T>
T& become(rt::Entity& from) {
  T& next = create_beside<T>(from, from.x, from.y);
  from.destroy();
  return next;
}

double random_sense(rt::Random& r) { return r.whole(0, 1) == 0 ? -1 : 1; }

}  // namespace

// --- The gate ---

void redden_gate::on_create() {
  sprite = spr_redden_gate;
  timer[kBeatenTimer] = 1;
}

void redden_gate::on_timer(int n) {
  if (n != kBeatenTimer) return;
  if (const sys* s = find_sys(room()); s && s->redden == 1) destroy();
}

void redden_gate::on_step() { angle += kGateTurn; }

void redden_gate::on_player(O_p&) {
  sys* s = find_sys(room());
  if (!s) return;
  set_and_write(*s, "vvv_map", kArenaStage);
  ctx().game.goto_room(kArena);
  stop_vibration(ctx());
}

// --- The creator ---

void redden_creater::build_fight() {
  room().create<redden_sys>(0, 0);
  room().create<redden_idle>(kStandAt.x, kStandAt.y);
  room().create<redden_sky>(0, 0);
}

void redden_creater::build_beaten() {
  room().create<snow_creater>(0, 0);
  room().create<ice_sky>(0, 0);
  sys* s = find_sys(room());
  if (!s) return;
  if (s->shil[kShieldSlot] == 0) {
    room().create<shil2>(kShieldAt.x, kShieldAt.y);
    return;
  }
  // Only the shield's notice leads out of this arena. A game left while the
  // notice was showing keeps the shield but not the move back to the ice, and
  // its continue would open here for good: send such a player on to the ice.
  set_and_write(*s, "vvv_map", kIceStage);
  room().create<goto_next_obj>(0, 0);
}

// --- The controller ---

const BossRecord& redden_sys::record() const { return kRedden; }

void redden_sys::on_create() {
  shared(*this).b12hp = b12hpm;
  shared(*this).b12hpm = b12hpm;
  path = 0;
  aa = 0;
}

double& redden_sys::hit_points() { return shared(*this).b12hp; }

// Runs once, in the first frame that finds the redden at 0 hit points. There
// is no core shard and no announcement: the remains bring their own text.
void redden_sys::defeat_sequence() {
  sys* s = find_sys(room());
  if (!s || s->redden != 0) return;
  ctx().audio.set_gain(sound_ice, 0);
  ctx().audio.stop(sound_redden00);
  if (aa == 0) {
    place_remains();
    aa = 1;
  }
  s->key_set = kBossInputLock;
  timer[kRestoreTimer] = kBossAnnouncementFrames;
  remove_parts();
  s->redden = 1;
  write_keys(*s, {"redden", "exp"});
}

// Five seconds after the defeat. The remains have closed their text by then.
void redden_sys::fight_timer(int n) {
  if (n == kRestoreTimer) restore_after_announcement(room());
}

// Wherever the redden fell, the remains and their text lie where it first
// stood, and the shield waits on the floor in front of them.
void redden_sys::place_remains() {
  room().create<redden_die>(kStandAt.x, kStandAt.y);
  room().create<shil2>(kShieldAt.x, kShieldAt.y);
}

void redden_sys::remove_parts() {
  room().destroy_all<redden_idle>();
  room().destroy_all<redden_run>();
  room().destroy_all<redden_shot>();
  room().destroy_all<redden_baby>();
  room().destroy_all<redden_ball>();
}

// --- Standing ---

void redden_idle::on_create() {
  sprite = spr_redden_idle;
  anim_speed = kIdleAnim;
  // The form that hands over may set the cycle's count in the same frame.
  timer[kSettleTimer] = 1;
}

void redden_idle::on_timer(int n) {
  const redden_sys* c = controller(room());
  const double path = c ? c->path : 0;
  switch (n) {
    case kSettleTimer:
      timer[kStandTimer] = path == 0 ? kFirstStand : kBetweenCharges;
      break;
    case kStandTimer:
      if (path < kChargesPerCycle)
        become<redden_run>(*this);
      else
        become<redden_shot>(*this);
      break;
    default:
      break;
  }
}

double* redden_idle::boss_hit_points() { return &shared(*this).b12hp; }

void redden_idle::on_hurt(const Shot&) { shared(*this).shake = kHurtShake; }

// --- Charging ---

void redden_run::on_create() {
  anim_speed = kRunAnim;
  friction = kRunFriction;
  if (redden_sys* c = controller(room())) c->path += 1;
  play_sfx(ctx(), sfx_redden_s1);
  if (shared(*this).redden_lr == 0) {
    sprite = spr_redden_right_run;
    vel_x = -kRunSpeed;
  } else {
    sprite = spr_redden_left_run;
    vel_x = kRunSpeed;
  }
}

// The next charge runs the other way from this one's start, whichever way a
// bounce has left it rolling.
void redden_run::on_step() {
  if (speed() != 0) return;
  Globals& g = shared(*this);
  g.redden_lr = g.redden_lr == 0 ? 1 : 0;
  become<redden_idle>(*this);
}

// Back out of the wall it rolled into, the same speed the other way.
void redden_run::on_floor(O_floor&) {
  x = xprevious;
  vel_x = -vel_x;
  shared(*this).shake = kWallShake;
  play_sfx(ctx(), sfx_boss_jump);
}

// --- Spraying ---

void redden_shot::on_create() {
  sprite = spr_redden_shot;
  anim_speed = kShotAnim;
  baby_count = 0;
  aa = SprayStage::spraying;
  pt = ctx().random.whole(0, 1) == 0 ? SprayKind::balls : SprayKind::creatures;
  play_sfx(ctx(), sfx_redden_s2);
}

void redden_shot::on_animation_end() {
  if (aa == SprayStage::spraying) {
    anim_speed = 0;
    frame = kOpenFrame;
    timer[kSprayTimer] = 1;
    return;
  }
  become<redden_idle>(*this);
  if (redden_sys* c = controller(room())) c->path = 0;
}

void redden_shot::on_timer(int n) {
  if (n != kSprayTimer) return;
  if (baby_count < kSpawns) {
    baby_count += 1;
    const double sx = x + ctx().random.range(-kSpawnSpread, kSpawnSpread);
    if (pt == SprayKind::creatures)
      room().create<redden_baby>(sx, y - kSpawnAbove);
    else
      room().create<redden_ball>(sx, y - kSpawnAbove);
    play_sfx(ctx(), sfx_boss7_swing);
    timer[kSprayTimer] = kSpawnEvery;
    return;
  }
  sprite = spr_redden_close;
  frame = 0;
  anim_speed = kShotAnim;
  aa = SprayStage::closing;
}

// --- Creatures ---

void redden_baby::on_create() {
  sprite = spr_redden_baby1;
  gravity = kBabyGravity;
  gravity_dir = rt::kDown;
  rt::Random& r = ctx().random;
  const double dir = r.range(kBabyDirMin, kBabyDirMax);
  set_motion(r.range(kBabySpeedMin, kBabySpeedMax), dir);
  room().create<redden_ef>(x, y);
  spin = random_sense(r);
}

void redden_baby::on_step() { angle += kSpinStep * spin; }

// Its tumble turns only its box; the creature itself is drawn upright.
void redden_baby::on_draw(rt::Draw& d) {
  d.sprite(spr_redden_baby1, frame, x, y);
  d.sprite(spr_redden_baby2, 0, x, y);
}

void redden_baby::on_destroy() { room().create<redden_ef>(x, y); }

// --- Balls ---

void redden_ball::on_create() {
  sprite = spr_redden_ball;
  anim_speed = kBallAnim;
  friction = kBallFriction;
  rt::Random& r = ctx().random;
  set_motion(kBallSpeed, r.range(kBallDirMin, kBallDirMax));
  if (r.whole(1, kBallOdds) == 1) destroy();
}

void redden_ball::on_step() { angle = direction(); }

// Friction has stopped it by the end of each cycle; it sets off again the
// same way, so it moves in pulses.
void redden_ball::on_animation_end() { set_motion(kBallSpeed, direction()); }

// --- Puffs ---

void redden_ef::on_create() {
  sprite = spr_redden_ef;
  anim_speed = kPuffAnim;
  spin = random_sense(ctx().random);
}

void redden_ef::on_step() { angle += kSpinStep * spin; }

// --- The sky ---

void redden_sky::on_create() {
  depth = kSkyDepth;
  sprite = spr_back_image;
  anim_speed = kBackdropAnim;
}

// While the player is hidden the layers wait where they are.
void redden_sky::on_draw(rt::Draw& d) {
  const rt::View& v = room().view;
  const O_p* p = room().first<O_p>();
  if (!p || p->alpha == 1) {
    scroll_layer(d, v, spr_sky_1, xx4, spd4);
    scroll_layer(d, v, spr_sky_2, xx3, spd3);
    scroll_layer(d, v, spr_sky_3, xx2, spd2);
    scroll_layer(d, v, spr_sky_4, xx1, spd1);
  } else {
    d.sprite(spr_sky_all, 0, v.x, v.y);
  }
  d.sprite(spr_back_image, frame, v.x, v.y - kBackdropAbove);
}

// --- The remains ---

void redden_die::on_create() {
  sprite = spr_redden_die;
  anim_speed = kRemainsAnim;
  blast();
  timer[kBlastTimer] = kRemainsBlastEvery;
  timer[kFlashTimer] = kRemainsFlashAfter;
  show_text(ctx(), kRemainsText, kRemainsTypingSpeed, x + kRemainsTextDx, y + kRemainsTextDy);
  if (sys* s = find_sys(room())) {
    if (s->s_ach6 == 0) {
      ctx().achievements.report(kReddenAchievement);
      s->s_ach6 = 1;
    }
    write_keys(*s, {"s_ach6"});
  }
}

void redden_die::blast() {
  rt::Random& r = ctx().random;
  const double ox = r.range(-kRemainsSpread, kRemainsSpread);
  const double oy = r.range(-kRemainsSpread, kRemainsSpread);
  room().create<expl>(x + ox, y + oy);
}

// The flash, as it fades, is what turns the red sky back into snow.
void redden_die::on_timer(int n) {
  switch (n) {
    case kBlastTimer:
      blast();
      play_sfx(ctx(), sfx_mini_expl);
      timer[kBlastTimer] = kRemainsBlastEvery;
      break;
    case kFlashTimer:
      create_light_stone(room(), x, y);
      room().destroy_all<text>();
      destroy();
      break;
    default:
      break;
  }
}

// --- Registration ---

namespace {

const rt::Register<redden_gate> reg_redden_gate{"redden_gate", [](rt::KindBuilder<redden_gate>& k) {
                                                  k.collides<O_p>(&redden_gate::on_player);
                                                }};
const rt::Register<redden_creater> reg_redden_creater{"redden_creater"};
const rt::Register<redden_sys> reg_redden_sys{"redden_sys"};
const rt::Register<redden_idle, par_enemy> reg_redden_idle{
    "redden_idle",
    [](rt::KindBuilder<redden_idle>& k) { join_group(k, TargetGroup::all_weapons); }};
// Shots glance off the charging and the spraying redden: they react, none wounds.
const rt::Register<redden_run, par_enemy> reg_redden_run{
    "redden_run", [](rt::KindBuilder<redden_run>& k) {
      join_group(k, TargetGroup::general_deflector);
      k.collides<O_floor>(&redden_run::on_floor);
    }};
const rt::Register<redden_shot, par_enemy> reg_redden_shot{
    "redden_shot",
    [](rt::KindBuilder<redden_shot>& k) { join_group(k, TargetGroup::general_deflector); }};
const rt::Register<redden_baby, par_enemy> reg_redden_baby{"redden_baby"};
const rt::Register<redden_ball, par_enemy> reg_redden_ball{"redden_ball"};
const rt::Register<redden_ef> reg_redden_ef{"redden_ef"};
const rt::Register<redden_sky> reg_redden_sky{"redden_sky"};
const rt::Register<redden_die> reg_redden_die{"redden_die"};

}  // namespace

}  // namespace game
