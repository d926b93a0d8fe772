/*
 * Flies the player out of the ice once four flags are set. The check comes one frame after
 * ice_next is created; if it passes, go lets on_step move the vehicle while one timer puffs
 * exhaust and another finally changes the room.
 */
#include "world/travel_ice.hpp"

#include "core/assets.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "presentation/effects.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/audio.hpp"
#include "world/travel_scene.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_ice_next{"spr_ice_next"};

constexpr double kIceBossesAndMini = 4;
constexpr double kSeaStage = 6;
constexpr int kLeaveAfter = rt::F * 5;
constexpr int kExhaustEvery = 5;
constexpr double kExhaustBehind = 40;
constexpr double kFlySpeed = 3;
constexpr int kTimerFirstFrame = 0, kTimerExhaust = 1, kTimerLeave = 2;

// The sum reaches 4 for "all beaten" only while each flag holds 0 or 1.
double ice_beaten(const sys& s) { return s.i1esdi + s.i2esdi + s.i3esdi + s.mini2; }

}  // namespace

void ice_next::on_create() {
  sprite = spr_ice_next;
  go = 0;
  timer[kTimerFirstFrame] = 1;
}

void ice_next::on_timer(int n) {
  switch (n) {
    case kTimerFirstFrame: {
      sys* s = find_sys(room());
      // Nothing sets this timer again, so a failed check leaves the vehicle standing until it is
      // created anew.
      if (!s || ice_beaten(*s) != kIceBossesAndMini) break;
      ctx().audio.stop(sound_ice);
      hide_player(room());
      lock_input(*s);
      timer[kTimerExhaust] = 1;
      timer[kTimerLeave] = kLeaveAfter;
      go = 1;
      write_continue_stage(*s, kSeaStage);
      break;
    }
    case kTimerExhaust:
      // The flight goes right, so behind means a smaller x.
      room().create<expl_red>(x - kExhaustBehind, y);
      play_sfx(ctx(), sfx_mini_expl);
      // Repeats until the room changes; nothing else stops it.
      timer[kTimerExhaust] = kExhaustEvery;
      break;
    case kTimerLeave:
      delete_save_points(ctx());
      ctx().achievements.report("NEW_ACHIEVEMENT_1_17");
      ctx().game.goto_room("room_sea");
      break;
  }
}

void ice_next::on_step() {
  if (go != 1) return;
  x += kFlySpeed;
  // The region's music entity may start the track again after the first frame.
  ctx().audio.stop(sound_ice);
  aim_camera(room(), x, y);
}

namespace {

const rt::Register<ice_next> reg_ice_next{"ice_next"};

}  // namespace

}  // namespace game
