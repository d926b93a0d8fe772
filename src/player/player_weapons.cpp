// The player's weapons: switching between those it owns, firing the selected
// one with its cool-down, vibration and sounds, and the touch builds' auto-fire.
#include <array>
#include <string>

#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "core/O_p.hpp"
#include "player/player_marks.hpp"
#include "runtime/room.hpp"
#include "runtime/services/input.hpp"
#include "runtime/services/random.hpp"
#include "weapons/projectiles.hpp"

namespace game {
namespace {

const rt::SoundAsset sfx_cha_we{"sfx_cha_we"};
const rt::SoundAsset sfx_wep2{"sfx_wep2"};
const rt::SoundAsset sfx_wep3{"sfx_wep3"};
const rt::SoundAsset sfx_wep4{"sfx_wep4"};

constexpr int kWeapons = 4;
constexpr double kPanelX = 13, kPanelY = 13;  // the HUD's weapon panel, from the view's corner
constexpr double kMuzzleX = 15, kMuzzleY = 4;
constexpr int kMuzzleJitter = 3;  // weapons 1 and 4 leave the muzzle up to 3 pixels off

constexpr int kTimerCoolDown = 0, kTimerHint = 5, kTimerVibration = 7;
constexpr int kHintFrames = 60;

struct Firing {
  double vibration;                             // 0: none at launch
  int cool_down;                                // timer 0, which also stops the vibration
  int vibration_stop;                           // timer 7; 0: left to timer 0
  std::array<const rt::SoundAsset*, 2> sounds;  // unless shot_vv mutes them
};
// By weapon 1 to 4. The launcher's own bullets vibrate, not the launch.
const std::array<Firing, kWeapons> kFirings = {{
    {0.6, 7, 0, {&sfx_wep1, nullptr}},
    {0.5, 30, 10, {&sfx_wep2, nullptr}},
    {0, 70, 20, {&sfx_wep3, nullptr}},
    {0.7, 6, 5, {&sfx_wep1, &sfx_wep4}},
}};
constexpr std::array<double O_p::*, kWeapons> kCoolingFlags = {&O_p::w1, &O_p::w2, &O_p::w3,
                                                               &O_p::w4};

std::array<double, kWeapons> owned_weapons(const sys& s) {
  return {s.wepp1, s.wepp2, s.wepp3, s.wepp4};
}

// The cursor moves on past weapons not owned, all in one frame, stopping at
// weapon 1 after a full round; the selection follows it onto an owned weapon.
void settle_cursor(Globals& g, const sys& s) {
  const std::array<double, kWeapons> owned = owned_weapons(s);
  for (int w = 1; w <= kWeapons; ++w) {
    if (g.guncha != w) continue;
    if (owned[static_cast<std::size_t>(w - 1)] == 1)
      g.gunmode = w;
    else
      g.guncha = w % kWeapons + 1;
  }
  if (g.guncha > kWeapons) g.guncha = 1;
}

// The hint that the player has no weapon yet, where the pickups provide it.
void show_missing_weapon_hint(rt::Room& room, double x, double y) {
  if (const rt::KindInfo* hint = rt::KindRegistry::global().find("ballneed_set"))
    room.create_kind(hint->id, x, y);
}

bool hint_room(const std::string& name) { return name == "start_room" || name == "room_bridge"; }

}  // namespace

// The touch pad's toggle button sends Space; the input lock turns auto-fire off.
// The desktop has the toggle only once the player binds it.
void O_p::touch_auto_fire() {
  const rt::Os os = ctx().os;
  sys* s = find_sys(room());
  if (!s) return;
  const bool bound = s->bindings.key(Action::auto_fire) || s->bindings.button(Action::auto_fire);
  if (os != rt::Os::ios && os != rt::Os::android && !bound) return;
  if (auto_fire_pressed(ctx(), *s))
    set_and_write(*s, "mobile_shot_set", s->mobile_shot_set == 0 ? 1 : 0);
  if (s->key_set == 4) set_and_write(*s, "mobile_shot_set", 0);
}

void O_p::weapons_step() {
  sys* s = find_sys(room());
  if (!s) return;
  Globals& g = globals(ctx());

  if (input.key_cha) {
    const rt::View& v = room().view;
    room().create<ui_ef>(v.x + kPanelX, v.y + kPanelY);
    g.guncha += 1;
    play_sfx(ctx(), sfx_cha_we);
  }
  settle_cursor(g, *s);

  if (!input.key_shot && s->mobile_shot_set != 1) return;
  if (s->wepp1 == 0 && em_txt == 0 && hint_room(room().name())) {
    show_missing_weapon_hint(room(), x, y);
    em_txt = 1;
    timer[kTimerHint] = kHintFrames;
  }

  const int w = static_cast<int>(g.gunmode);
  if (w < 1 || w > kWeapons) return;
  const auto i = static_cast<std::size_t>(w - 1);
  if (owned_weapons(*s)[i] != 1 || this->*kCoolingFlags[i] != 0) return;

  rt::Room& r = room();
  rt::Random& rnd = ctx().random;
  const double mx = x + (lr == 1 ? -kMuzzleX : kMuzzleX);
  const double my = y + kMuzzleY;
  switch (w) {
    case 1:
      r.create<O_w>(mx, my + static_cast<double>(rnd.whole(-kMuzzleJitter, kMuzzleJitter)));
      break;
    case 2:
      r.create<o_w2>(x, y);
      break;
    case 3:
      r.create<o_w3>(mx, my);
      break;
    default:
      r.create<o_w4>(mx, my + static_cast<double>(rnd.whole(-kMuzzleJitter, kMuzzleJitter)));
      break;
  }

  // Another weapon's shot during a long cool-down replaces it with its own.
  const Firing& f = kFirings[i];
  if (f.vibration > 0) vibrate(ctx(), *s, f.vibration);
  this->*kCoolingFlags[i] = 1;
  timer[kTimerCoolDown] = f.cool_down;
  if (f.vibration_stop > 0) timer[kTimerVibration] = f.vibration_stop;
  if (shot_vv == 0)
    for (const rt::SoundAsset* sound : f.sounds)
      if (sound) play_sfx(ctx(), *sound);
}

}  // namespace game
