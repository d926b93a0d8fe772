/*
 * Runs the bridge fight as a chain of entities that replace one another: the dormant figure, the
 * bouncing boss and its remains. The figure reads the saved flags in sys and waits for the camera,
 * creates the boss, or leaves only the oil and the bridge music. The boss tests its own hit points
 * in each step, first for the broken shell and then for death. The remains run on timers that
 * re-arm themselves until the light stone is created.
 */
#include "bosses/boss0.hpp"

#include <algorithm>

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "player/camera.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"
#include "world/pickups.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_boss0_st{"spr_o_boss0_st"};
const rt::SpriteAsset spr_o_boss0_re{"spr_o_boss0_re"};
const rt::SpriteAsset Boss0_angle_ty2{"Boss0_angle_ty2"};
const rt::SpriteAsset spr_boss0_pt20{"spr_boss0_pt20"};
const rt::SpriteAsset spr_boss0_pt21{"spr_boss0_pt21"};
const rt::SpriteAsset spr_o_boss0_die{"spr_o_boss0_die"};
const rt::SpriteAsset Boss0_die_anime1{"Boss0_die_anime1"};

constexpr double kOilY = 232;  // the oil lies on the bridge's planks
constexpr double kAnim = 0.2;

// The bounce.
constexpr double kFall = 0.2;
constexpr double kBounce = 6;  // also the fastest it ever goes up
constexpr int kBounceSoundGap = 30;
constexpr double kBounceShake = 5;
constexpr int kBounceBlasts = 5;
constexpr double kShellSped = 80;

// The shell pieces.
constexpr double kPieceSpeed = 4, kPieceFall = 0.1;
constexpr int kPieceBlastEvery = 2;

// The remains.
constexpr int kRemainsBlastEvery = 10;
constexpr int kBigBlastsFrom = rt::F * 3;
constexpr int kBigBlastEvery = 30;
constexpr int kBigBlasts = 8;
constexpr double kRemainsAnim = 0.4;
constexpr double kBridgeQuiet = 0.5;
constexpr const char* kFirstAchievement = "NEW_ACHIEVEMENT_1_1";

// Drawing x and then y into locals fixes the order of the two random draws; C++ leaves the order
// open when they are made inside the arguments of a call.
void blast_whole(rt::Room& room, double x, double y, int lo, int hi, int count, bool big) {
  rt::Random& r = room.ctx().random;
  for (int i = 0; i < count; ++i) {
    const double ox = static_cast<double>(r.whole(lo, hi));
    const double oy = static_cast<double>(r.whole(lo, hi));
    if (big)
      room.create<expl1>(x + ox, y + oy);
    else
      room.create<expl>(x + ox, y + oy);
  }
}

}  // namespace

// --- The dormant figure ---

void o_boss0_st::on_create() {
  sprite = spr_o_boss0_st;
  timer[kDecideTimer] = 1;
}

// Without sys the figure decides nothing and stays. With anime0 at 0 it stays too, controls
// locked, until the camera's burst starts kWakeTimer. The other outcomes end in destroy().
void o_boss0_st::on_timer(int n) {
  sys* s = find_sys(room());
  if (n == kDecideTimer) {
    if (!s) return;
    if (s->anime0 == 0) {
      // The opening scene follows; the camera runs it.
      s->key_set = kBossInputLock;
      return;
    }
    if (s->boss0_die_set == 0) {
      room().create<o_boss0_re>(x, y);
    } else {
      if (s->item_oil == 0) room().create<oil>(x, kOilY);
      play_music(ctx(), sound_bridge, true);
    }
    destroy();
    return;
  }
  if (n == kWakeTimer) {
    room().create<o_boss0_re>(x, y);
    if (O_view* view = room().first<O_view>()) view->aim_at(x, y);
    destroy();
  }
}

// --- The boss ---

void o_boss0_re::on_create() {
  sprite = spr_o_boss0_re;
  anim_speed = kAnim;
  room().create<boss0_sys>(0, 0);
  play_music(ctx(), sound_boss0, true);
}

void o_boss0_re::on_timer(int n) {
  if (n == kSoundLatchTimer) sound_aa = 0;
}

// Gravity is set again in each step because bounce() zeroes it on contact. The drift covers a
// share of the gap, so it slows as the boss gets closer: with the player 220 to the right, x moves
// by 2 at sped 110 and by 2.75 at sped 80. Without a player there is no drift.
void o_boss0_re::part_step() {
  gravity = kFall;
  gravity_dir = rt::kDown;
  if (place_meeting<O_b_stoneset>(x, y + 1)) bounce();

  if (const O_p* p = room().first<O_p>()) x += (p->x - x) / sped;

  // Half of 70 is 35. ty2 keeps the shell from breaking again in later steps; a hit from above 35
  // down to 0 breaks the shell and kills in the same step.
  if (boss0_hp <= boss0_max / 2 && ty2 == 0) break_shell();

  if (boss0_hp <= 0) {
    // The position is copied first so that the remains do not depend on reading a destroyed
    // entity.
    const double at_x = x, at_y = y;
    destroy();
    room().create<o_boss0_die>(at_x, at_y);
    if (sys* s = find_sys(room())) set_and_write(*s, "boss0", 1);
  }
}

// In every frame of contact with the floor it pushes off again; however long
// that lasts, it never goes up faster than the bounce itself.
void o_boss0_re::bounce() {
  gravity = 0;
  // Falling at 4 gives max(-2, -6) = -2, a vel_y of 0 gives -6, and rising at 6 gives max(-12, -6)
  // = -6.
  vel_y = std::max(vel_y - kBounce, -kBounce);
  // The latch holds back only the sound; the shake and the five blasts come with every call.
  if (sound_aa == 0) {
    play_sfx(ctx(), sfx_boss_jump);
    sound_aa = 1;
    timer[kSoundLatchTimer] = kBounceSoundGap;
  }
  globals(ctx()).shake = kBounceShake;
  scatter<expl>(room(), kBounceBlasts, x, y, {-50, 50}, {20, 60});
}

void o_boss0_re::break_shell() {
  sprite = Boss0_angle_ty2;
  blast_whole(room(), x, y, -40, 40, 20, false);
  blast_whole(room(), x, y, -55, 55, 8, true);
  rt::Random& r = ctx().random;
  for (int i = 0; i < 15; ++i) {
    const double ox = static_cast<double>(r.whole(-40, 40));
    const double oy = static_cast<double>(r.whole(-40, 40));
    room().create<statue_ef_big>(x + ox, y + oy);
  }
  room().create<boss0_pt20>(x, y);
  room().create<boss0_pt21>(x, y);
  globals(ctx()).shake = 7;
  play_sfx(ctx(), sfx_boss8_s2);
  ty2 = 1;
  sped = kShellSped;
}

// --- The bar ---

void boss0_sys::on_draw(rt::Draw& d) {
  // The boss creates the bar once, in on_create, so a bar removed because the player died is not
  // made again by that boss.
  const o_boss0_re* boss = room().first<o_boss0_re>();
  if (!boss || !player_alive(room())) {
    destroy();
    return;
  }
  draw_health_bar(d, room(), boss->boss0_max, boss->boss0_hp);
}

// --- The shell pieces ---

const rt::Sprite* boss0_pt20::look() const { return spr_boss0_pt20; }
const rt::Sprite* boss0_pt21::look() const { return spr_boss0_pt21; }

void boss0_shell_piece::on_create() {
  sprite = look();
  set_motion(kPieceSpeed, flight_direction());
  scale_x = ctx().random.choose(-1.0, 1.0);
  gravity = kPieceFall;
  gravity_dir = rt::kDown;
  // Calling the handler directly makes the first blast at once and arms the timer that repeats it
  // every 2 frames.
  on_timer(kBlastTimer);
}

void boss0_shell_piece::on_timer(int n) {
  if (n != kBlastTimer) return;
  scatter<expl>(room(), 1, x, y, {-18, 18}, {-12, 12});
  timer[kBlastTimer] = kPieceBlastEvery;
}

void boss0_shell_piece::on_step() { angle += spin(); }

// --- The remains ---

void o_boss0_die::on_create() {
  sprite = spr_o_boss0_die;
  timer[kBlastTimer] = kRemainsBlastEvery;
  ctx().audio.stop(sound_boss0);
  scatter<expl>(room(), 1, x, y, {-40, 40}, {-40, 40});
  timer[kBigBlastTimer] = kBigBlastsFrom;
  room().create<oil>(x, kOilY);
  ex_a = 0;
  ctx().audio.set_gain(sound_bridge, kBridgeQuiet);
  sys* s = find_sys(room());
  // Without sys the explosions still run; only the lock, the achievement and the save are skipped.
  if (!s) return;
  s->key_set = kBossInputLock;
  if (s->s_ach1 == 0) {
    ctx().achievements.report(kFirstAchievement);
    s->s_ach1 = 1;
  }
  write_keys(*s, {"exp", "s_ach1"});
}

void o_boss0_die::on_timer(int n) {
  switch (n) {
    case kBlastTimer:
      play_sfx(ctx(), sfx_mini_expl);
      scatter<expl>(room(), 1, x, y, {-40, 40}, {-40, 40});
      timer[kBlastTimer] = kRemainsBlastEvery;
      break;
    case kBigBlastTimer:
      anim_speed = kRemainsAnim;
      sprite = Boss0_die_anime1;
      // ex_a goes from 0 to 7 for the eight large blasts, 30 frames apart. The ninth run, 240
      // frames after the first, finds 8 and arms the flash for the next frame.
      if (ex_a < kBigBlasts) {
        scatter<expl1>(room(), 1, x, y, {-60, 60}, {-60, 60});
        ex_a += 1;
        play_sfx(ctx(), sfx_stone_ship_ex);
        timer[kBigBlastTimer] = kBigBlastEvery;
      } else {
        timer[kFlashTimer] = 1;
      }
      break;
    case kFlashTimer:
      create_light_stone(room(), x, y);
      destroy();
      break;
  }
}

void o_boss0_die::on_step() {
  // Set again in each step so that the shaking lasts as long as the remains do.
  globals(ctx()).shake = 1;
  sink_onto_stone(*this, 1);
}

const rt::Register<o_boss0_st> reg_o_boss0_st{"o_boss0_st"};
const rt::Register<o_boss0_re, par_enemy> reg_o_boss0_re{
    "o_boss0_re", [](rt::KindBuilder<o_boss0_re>& k) { join_group(k, TargetGroup::weapon_1); }};
const rt::Register<boss0_sys> reg_boss0_sys{"boss0_sys"};
const rt::Register<boss0_pt20> reg_boss0_pt20{"boss0_pt20"};
const rt::Register<boss0_pt21> reg_boss0_pt21{"boss0_pt21"};
const rt::Register<o_boss0_die> reg_o_boss0_die{"o_boss0_die"};

}  // namespace game
