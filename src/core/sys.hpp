#pragma once
// The game-state entity: every state field, loaded from the save file at each
// room start, the level-up rule, gamepad detection and the HUD.
#include <array>

#include "core/bindings.hpp"
#include "runtime/entity.hpp"

namespace game {

struct sys : rt::Entity {
  // --- Stored in the save file (keys in save_keys.cpp). ---
  double mobile_key_set = 0, mobile_shot_set = 0;
  double pl_expl_max = 200, pl_expl = 0;
  double player_jump = 2, player_hp = 1;
  double ds_full = 0;
  double save_point1 = 0, save_point2 = 0, save_point3 = 0, save_point4 = 0;
  double tuto_set_point = 0;
  double item_oil = 0, item_oil02 = 0, item_idcard = 0, item_telecard = 0, item_key1 = 0;
  double stoneset = 0, anime0 = 0, samak_ani = 0, jungle_boss_door = 0, la_ani = 0;
  double key_set_fr = 0, key_set = 0;
  double vvv_map = 0;
  double sfx_set = 0, bgm_set = 0, op_sfx = 0, vv_set = 0;
  double boss0_die_set = 0;
  double j1esdi = 0, j2esdi = 0, j3esdi = 0, j4esdi = 0;
  double d1esdi = 0, d2esdi = 0, d3esdi = 0, d4esdi = 0;
  double i1esdi = 0, i2esdi = 0, i3esdi = 0;
  double redden = 0, mid1 = 0, la1 = 0, la2 = 0, la3 = 0, mini1 = 0, mini2 = 0;
  double wepp1 = 0, wepp2 = 0, wepp3 = 0, wepp4 = 0;
  double wd1 = 1, wd2 = 2, wd3 = 0.5, wd4 = 0.9;
  std::array<double, 4> shil{};
  double ev01 = 0, ev02 = 0, ev03 = 0;
  double rm_start_x = 254, rm_start_y = 178, rm_stone_x = 153;
  double shot_gpad = 0, cha_gpad = 0;
  double s_ach0 = 0, s_ach1 = 0, s_ach2 = 0, s_ach3 = 0, s_ach4 = 0, s_ach5 = 0, s_ach6 = 0,
         s_ach7 = 0, s_ach8 = 0, s_ach9 = 0, s_ach20 = 0;

  // --- In memory only. ---
  double pl_hp = 1;        // shields left; refilled from player_hp at every room start
  double key_set_in = 88;  // keyboard code of the interaction key: X (88) or K (75)
  double pad_gg = 0;       // gamepad 0 is connected
  double roomm = 0;        // the room a room link has marked (boss 7's arena link)
  // The player's own keys and buttons over the layout, from settings.ini
  // beside the save file, read at every room start.
  Bindings bindings;

  void on_create() override;
  void on_step() override;
  void on_draw(rt::Draw& d) override;

  // Gamepad detection: at creation and at the start of every Draw.
  void detect_gamepad();
  // The level-up rule, run in every frame.
  void level_up_if_due();
};

// The room's game-state entity (there is one in every gameplay and menu room).
sys* find_sys(rt::Room& room);

}  // namespace game
