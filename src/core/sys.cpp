#include "core/sys.hpp"

#include "core/O_p.hpp"
#include "core/bindings.hpp"
#include "core/globals.hpp"
#include "core/hud.hpp"
#include "core/save.hpp"
#include "core/save_keys.hpp"
#include "core/settings_file.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/ini.hpp"
#include "runtime/services/input.hpp"

namespace game {
namespace {

const rt::SoundAsset sfx_lvup{"sfx_lvup"};

constexpr double kExpCap = 9999;
constexpr double kExpGrowth = 2.25;

}  // namespace

sys* find_sys(rt::Room& room) { return room.first<sys>(); }

void sys::on_create() {
  // The HUD is drawn over everything but the room-entry fade.
  depth = kHudDepth;
  rt::IniStore& ini = ctx().ini;
  ini.open();
  for (const SaveKey& k : save_keys()) {
    // The active layout defaults to the chosen one, read just before it.
    const double def = std::string_view(k.key) == "key_set" ? key_set_fr : k.def;
    k.ref(*this) = k.bounded(ini.read(kSaveSection, k.key, def));
  }
  pl_hp = player_hp;
  key_set_in = interaction_key_code(key_set_fr);
  bindings = read_bindings(ctx());

  if (ctx().input.pad_connected()) {
    pad_gg = 1;
  } else {
    pad_gg = 0;
    shot_gpad = 0;
    cha_gpad = 0;
    ini.write(kSaveSection, "shot", 0);
    ini.write(kSaveSection, "cha", 0);
  }

  for (const SaveKey& k : achievement_keys())
    k.ref(*this) = k.bounded(ini.read(kSaveSection, k.key, k.def));
  if (!ini.close()) report_save_failure(ctx());
  report_load_problem(ctx());

  // The items and the level-up effect that sys places belong to the layers
  // above it (world, player), so it makes them by kind name, as a map would.
  if (room().name() == "room_samak" && wepp3 != 1) room().create_named("ballet3", 184, 728);

  globals(ctx()).padg = pad_gg;

  // The tutorial room places its player by whether the tutorial was left before.
  if (room().name() == "room_tuto") {
    if (item_telecard == 0) room().create_named("telecard", 590, 136);
    if (tuto_set_point == 0)
      room().create<O_p>(87, 174);
    else
      room().create<O_p>(701, 97);
  }
}

void sys::on_step() { level_up_if_due(); }

void sys::level_up_if_due() {
  if (pl_expl < pl_expl_max) return;
  // What lies beyond the threshold is discarded.
  pl_expl = 0;
  if (pl_expl_max < kExpCap) pl_expl_max *= kExpGrowth;
  if (pl_expl_max > kExpCap) pl_expl_max = kExpCap;
  player_hp += 1;
  // The level-up is always heard, whatever the sound setting.
  ctx().audio.play(sfx_lvup, 10, false);
  if (const O_p* p = room().first<O_p>()) room().create_named("lv_up", p->x, p->y);
  write_keys(*this, {"exp", "exp_max", "player_hp"});
}

void sys::detect_gamepad() {
  if (ctx().input.pad_connected()) {
    pad_gg = 1;
    const PadButtons b = gamepad_buttons(key_set_fr);
    shot_gpad = b.shot;
    cha_gpad = b.cha;
  } else {
    pad_gg = 0;
    shot_gpad = 0;
    cha_gpad = 0;
  }
  globals(ctx()).padg = pad_gg;
}

void sys::on_draw(rt::Draw& d) {
  detect_gamepad();
  draw_hud(*this, d);
}

const rt::Register<sys> reg_sys{"sys"};

}  // namespace game
