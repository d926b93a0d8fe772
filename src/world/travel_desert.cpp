/*
 * Plays the desert's arrival and departure. On the first visit samak_ani locks the controls and
 * then creates cutul_fly, whose strikes give ship_big its wrecked sprite; when the creature is
 * destroyed, camera, controls and music come back. One frame after its own creation ship_big
 * checks the boss flags, and if all four are set it gives way to ship_big_fly, which spins up,
 * climbs and changes the room. The entities keep no handles to each other: they meet through saved
 * flags and lookups in the room.
 */
#include "world/travel_desert.hpp"

#include <algorithm>

#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "presentation/effects.hpp"
#include "presentation/music.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"
#include "world/travel_scene.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_cutul_fly{"spr_cutul_fly"};
const rt::SpriteAsset spr_ship_big{"spr_ship_big"};
const rt::SpriteAsset spr_ship_big_h{"spr_ship_big_h"};
const rt::SpriteAsset spr_ship_big_fly{"spr_ship_big_fly"};
const rt::SoundAsset sfx_big_ship{"sfx_big_ship"};

// Where the creature appears, and the box of the great ship that the storm
// and the fires fill (whole pixels, both ends included).
constexpr double kCreatureX = 484, kCreatureY = 189;
constexpr long long kBoxLeft = 317, kBoxRight = 614, kBoxTop = 174, kBoxBottom = 252;

constexpr int kCreatureAfter = rt::F * 3;
constexpr int kTimerArrival = 0, kTimerCreature = 1;

constexpr double kWingsAnim = 0.2;
constexpr double kGrowth = 0.02;
constexpr int kFirstStrikeAfter = rt::F * 2;
// The product comes first because 35 / 100 alone is 0 in whole numbers.
constexpr int kStrikeEvery = rt::F * 35 / 100;
constexpr int kStrikes = 15;
constexpr int kShipHitFromStrike = 7;  // counted from 0: the eighth strike
constexpr int kRedBursts = 3;
constexpr double kStrikeShake = 3;
constexpr int kTimerStorm = 0;

constexpr int kFireEvery = 30;
constexpr double kDesertBosses = 4;
constexpr int kTimerFire = 0, kTimerTakeOff = 1;

constexpr double kNightSkyStage = 4;
constexpr double kIdleAnim = 0.1, kFullAnim = 1, kAnimStep = 0.1;
constexpr int kSpinUpEvery = 30;
constexpr int kClimbFrames = rt::F * 5;
constexpr double kClimbSpeed = 0.5;
constexpr double kSoundFirstGap = 60, kSoundGapStep = 5, kSoundShortestGap = 10;
constexpr int kTimerSpinUp = 0, kTimerLeave = 1, kTimerSound = 2;

struct Point {
  double x, y;
};
Point point_in_ship_box(rt::Random& r) {
  const double px = static_cast<double>(r.whole(kBoxLeft, kBoxRight));
  const double py = static_cast<double>(r.whole(kBoxTop, kBoxBottom));
  return {px, py};
}

// Adds the four flags. Comparing the sum with 4 means "all beaten" only while each flag holds 0 or
// 1.
double desert_bosses_beaten(const sys& s) { return s.d1esdi + s.d2esdi + s.d3esdi + s.d4esdi; }

// The sprite itself records the damage: ship_big::on_timer compares it to decide whether to burn.
// With no ship in the room nothing happens.
void wreck(rt::Room& room) {
  if (rt::Entity* big = room.first<ship_big>()) big->sprite = spr_ship_big_h;
}

}  // namespace

// --- The arrival ---

void samak_ani::on_create() {
  visible = false;
  // Waits one frame, because wreck() and the check for ship_big_fly look for entities that must
  // already be in the room.
  timer[kTimerArrival] = 1;
}

void samak_ani::on_timer(int n) {
  sys* s = find_sys(room());
  if (!s) return;
  if (n == kTimerCreature) {
    room().create<cutul_fly>(kCreatureX, kCreatureY);
    return;
  }
  if (s->samak_ani == 0) {
    // Set before the scene has played out, so it runs on the first arrival only.
    set_and_write(*s, "samak_ani", 1);
    aim_camera(room(), kCreatureX, kCreatureY);
    lock_input(*s);
    timer[kTimerCreature] = kCreatureAfter;
  } else {
    // If the great ship has already begun to leave (it may come first in the
    // room), the desert's music has been stopped for good.
    const bool leaving = room().exists<ship_big_fly>();
    if (!leaving && !ctx().audio.is_playing(sound_desert)) room().create<bgm_samak>(x, y);
    wreck(room());
  }
}

void cutul_fly::on_create() {
  sprite = spr_cutul_fly;
  anim_speed = kWingsAnim;
  scale_y = 0;
  timer[kTimerStorm] = kFirstStrikeAfter;
  storm_count = 0;
  in_mode = 0;
  play_sfx(ctx(), sfx_en_fi);
}

void cutul_fly::on_step() {
  if (in_mode == 0) {
    // From 0, steps of 0.02 reach 1 after 50 frames; the cap keeps it there.
    scale_y = std::min(1.0, tidy(scale_y + kGrowth));
  } else {
    scale_y = tidy(scale_y - kGrowth);
    if (scale_y <= 0) {
      scale_y = 0;
      destroy();
    }
  }
}

void cutul_fly::on_timer(int) {
  // The count is tested before a strike is made, so calls 1 to 15 strike and the sixteenth only
  // starts the shrinking. The timer is not set again then, which ends the storm.
  if (storm_count >= kStrikes) {
    in_mode = 1;
    return;
  }
  if (storm_count >= kShipHitFromStrike) wreck(room());
  storm_count += 1;
  rt::Random& r = ctx().random;
  const Point strike = point_in_ship_box(r);
  room().create<stome>(strike.x, strike.y);
  timer[kTimerStorm] = kStrikeEvery;
  play_sfx(ctx(), sfx_boss_last_bigball);
  const Point burst = point_in_ship_box(r);
  for (int i = 0; i < kRedBursts; ++i) room().create<expl_red>(burst.x, burst.y);
  globals(ctx()).shake = kStrikeShake;
}

// Reached when on_step has shrunk the creature to nothing. It undoes the lock and the camera aim
// made by samak_ani, and starts the music, which samak_ani does only on later visits.
void cutul_fly::on_destroy() {
  camera_follows_player(room());
  if (sys* s = find_sys(room())) give_input_back(*s);
  room().create<bgm_samak>(x, y);
}

// --- The great ship ---

void ship_big::on_create() {
  sprite = spr_ship_big;
  timer[kTimerFire] = 1;
  timer[kTimerTakeOff] = 1;
}

void ship_big::on_timer(int n) {
  if (n == kTimerFire) {
    if (sprite == spr_ship_big_h.get()) {
      const Point p = point_in_ship_box(ctx().random);
      room().create<expl>(p.x, p.y);
    }
    // Set again even while the ship is whole, so the fires need no signal: they begin within 30
    // frames of the wreck.
    timer[kTimerFire] = kFireEvery;
  } else if (n == kTimerTakeOff) {
    sys* s = find_sys(room());
    // Checked once, as this timer is not set again. A fourth boss beaten while this ship exists
    // counts when the ship is next created.
    if (!s || desert_bosses_beaten(*s) != kDesertBosses) return;
    room().create<ship_big_fly>(x, y);
    aim_camera(room(), x, y);
    hide_player(room());
    lock_input(*s);
    ctx().audio.stop(sound_desert);
    destroy();
  }
}

void ship_big_fly::on_create() {
  sprite = spr_ship_big_fly;
  move_up = 0;
  anim_speed = kIdleAnim;
  timer[kTimerSpinUp] = kSpinUpEvery;
  if (sys* s = find_sys(room())) write_continue_stage(*s, kNightSkyStage);
  timer[kTimerSound] = 1;
  ar2 = kSoundFirstGap;
}

void ship_big_fly::on_step() {
  if (move_up == 1) y -= kClimbSpeed;
  aim_camera(room(), x, y);
}

void ship_big_fly::on_timer(int n) {
  switch (n) {
    case kTimerSound:
      // The engines belong to the score: heard with the music, whatever the
      // effects setting, and not at all with the music off.
      if (!music_on(ctx())) break;
      // Shortened before use, so the gaps run 55, 50, 45 and on down to 10, where they stay.
      if (ar2 > kSoundShortestGap) ar2 -= kSoundGapStep;
      ctx().audio.play(sfx_big_ship, kSfxPriority, false);
      timer[kTimerSound] = static_cast<int>(ar2);
      break;
    case kTimerSpinUp:
      if (anim_speed < kFullAnim) {
        // Nine steps take 0.1 to 1, and the next call starts the climb. Without tidy() the sum
        // would be 0.9999999999999999 and cost one more step.
        anim_speed = tidy(anim_speed + kAnimStep);
        globals(ctx()).shake = anim_speed;
        timer[kTimerSpinUp] = kSpinUpEvery;
      } else {
        move_up = 1;
        timer[kTimerLeave] = kClimbFrames;
      }
      break;
    case kTimerLeave:
      ctx().achievements.report("NEW_ACHIEVEMENT_1_16");
      ctx().game.goto_room("room_night_sky");
      break;
  }
}

namespace {

const rt::Register<samak_ani> reg_samak_ani{"samak_ani"};
const rt::Register<cutul_fly> reg_cutul_fly{"cutul_fly"};
const rt::Register<ship_big> reg_ship_big{"ship_big"};
const rt::Register<ship_big_fly> reg_ship_big_fly{"ship_big_fly"};

}  // namespace

}  // namespace game
