// The player's damage and death: the harmful contacts, the shield and its
// grace time, the death sequence and the continue; and the screen boxes that
// show the interaction marker and keep the firing sounds quiet.
#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/globals.hpp"
#include "core/rooms.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "core/O_p.hpp"
#include "player/player_death.hpp"
#include "player/player_shield.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "weapons/targets.hpp"
#include "core/terrain.hpp"

namespace game {
namespace {

const rt::SoundAsset sfx_player_die{"sfx_player_die"};

constexpr int kTimerCoolDown = 0, kTimerContinue = 1, kTimerHint = 5, kTimerVibration = 7;
constexpr int kContinueFrames = 100;
constexpr double kReach = 8;  // half the side of the box in which screens and doors count

}  // namespace

void O_p::hurt() {
  sys* s = find_sys(room());
  if (!s) return;
  if (s->pl_hp < 0) {
    pldie_p = 1;
    return;
  }
  // The shield's ring is the grace time after a hit.
  if (room().exists<shil_gr>()) return;
  s->pl_hp -= 1;
  // The last shield goes without a ring, so the next contact kills.
  if (s->pl_hp >= 0) room().create<shil_gr>(x, y);
}

void O_p::death_step() {
  movespeed = 0;
  alpha = 0;
  grav = 0;
  globals(ctx()).pldie = 1;
  if (dieins != 0) return;
  room().create<o_p_die>(x, y);
  dieins = 1;
  timer[kTimerContinue] = kContinueFrames;
  ctx().audio.stop_all();
  play_sfx(ctx(), sfx_player_die);
}

void O_p::screen_boxes_step() {
  const rt::Rect reach{x - kReach, y - kReach, x + kReach, y + kReach};
  Globals& g = globals(ctx());
  const bool at_screen = room().collision_rect<par_sc_box>(reach) != nullptr;
  if (at_screen) {
    sprite = room().first<par_sc_box>()->x < x ? s_p_back_l : s_p_back_r;
    g.what = 1;
  } else {
    g.what = 0;
  }
  // The interaction key is also the fire key: reading a screen, or coming in
  // through a door, is not a shot to be heard.
  const bool just_through_door =
      sfx_door_set == 0 && room().collision_rect<par_door>(reach) != nullptr;
  shot_vv = at_screen || just_through_door ? 1 : 0;
}

void O_p::combat_timer(int n) {
  switch (n) {
    case kTimerCoolDown:
      w1 = w2 = w3 = w4 = 0;
      stop_vibration(ctx());
      break;
    case kTimerContinue:
      continue_game(ctx());
      break;
    case kTimerHint:
      em_txt = 0;
      break;
    case kTimerVibration:
      stop_vibration(ctx());
      break;
    default:
      break;
  }
}

void declare_combat_contacts(rt::KindBuilder<O_p>& k) { k.collides<par_enemy>(&O_p::on_harm); }

}  // namespace game
