#pragma once
// A gameplay room for the weapons, damage and death tests: the player world
// with the projectile, effect and player sprites at the content's sizes, the
// sounds these kinds play, and an enemy that hurts on contact.
#include <initializer_list>
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "player_world.hpp"
#include "runtime/room.hpp"
#include "weapons/targets.hpp"

namespace testing_world {

// Something harmful that stands where it is put.
struct test_enemy : game::par_enemy {
  void on_create() override;
};

struct CombatWorld : PlayWorld {
  void SetUp() override {
    PlayWorld::SetUp();
    struct Art {
      const char* name;
      int w, h, frames, ox, oy;
    };
    for (Art a : std::vector<Art>{
             {"spr_o_w", 10, 5, 2, 5, 2},
             {"spr_o_w2", 12, 8, 2, 6, 7},
             {"spr_o_w3", 10, 10, 4, 5, 5},
             {"spr_o_w3_mini", 8, 4, 1, 4, 2},
             {"spr_o_w4", 16, 8, 2, 8, 4},
             {"spr_o_w1_ef", 12, 12, 18, 6, 6},
             {"spr_o_w3_ef", 10, 10, 7, 5, 5},
             {"spr_o_w3_delete_ef", 22, 22, 7, 11, 11},
             {"spr_w4_ef", 16, 16, 6, 8, 8},
             {"spr_w4_ef0", 20, 20, 8, 10, 10},
             {"spr_w4_ef00", 13, 13, 6, 6, 6},
             {"spr_w4_ef000", 5, 5, 4, 2, 2},
             {"spr_boss_blood_ef", 10, 10, 6, 5, 5},
             {"spr_dust_boss", 12, 12, 6, 6, 6},
             {"spr_expl_red", 28, 28, 14, 14, 14},
             {"spr_expl_mine", 40, 40, 8, 20, 20},
             {"spr_expl_mine0_set", 5, 5, 2, 2, 2},
             {"spr_expl_mine0", 16, 16, 6, 8, 8},
             {"spr_shil_gr", 30, 30, 2, 15, 15},
             {"spr_shil_ef", 7, 7, 1, 3, 3},
             {"spr_o_p_die", 24, 24, 4, 12, 12},
             {"spr_player_die_ef", 40, 40, 1, 20, 20},
             {"spr_player_die_ef_mini", 6, 6, 1, 3, 3},
             {"spr_lv_up", 42, 10, 2, 21, 5},
             {"spr_ef_lvup", 9, 9, 6, 4, 4},
             {"spr_ui_ef", 42, 26, 5, 0, 0},
             {"spr_o_p_what", 11, 11, 1, 5, 12},
             {"spr_test_enemy", 16, 16, 1, 8, 8},
         })
      w.sprite(a.name, a.w, a.h, a.frames, a.ox, a.oy);
    for (const char* s :
         {"sfx_wep1", "sfx_wep2", "sfx_wep3", "sfx_wep4", "sfx_cha_we", "sfx_wc", "sfx_player_hurt",
          "sfx_player_hurt0", "sfx_player_die", "sfx_lvup", "sound_test_music"})
      sound(s);
    sound("sfx_stone_expl", 90);
  }

  // A room with a floor from y 200 (the player stands on it at y 190), the
  // player at (px, py) unless px < 0, and `more`; then two frames, so the
  // player is placed and standing.
  void start_on_floor(std::vector<rt::MapObject> more = {}, double px = 240, double py = 190,
                      const std::string& name = "room_test", int width = 480, int height = 270,
                      std::vector<rt::RoomMap> other_rooms = {}) {
    std::vector<rt::MapObject> objects = {object("O_b", 0, 200, width / 16.0, 1)};
    for (auto& o : more) objects.push_back(o);
    if (px >= 0) objects.push_back(object("O_p", px, py));
    std::vector<rt::RoomMap> rooms = {gameplay_room(name, objects, width, height)};
    for (auto& r : other_rooms) rooms.push_back(std::move(r));
    start(std::move(rooms));
    tick(2);
  }

  game::O_p& player() { return *room().first<game::O_p>(); }
  game::Globals& globals() { return game::globals(w.game->ctx()); }
  int sounds_named(const std::string& name) const {
    int n = 0;
    for (const std::string& s : sounds) n += s == name;
    return n;
  }
  // Gives the player these weapons (1 to 4) in memory.
  void own(std::initializer_list<int> weapons) {
    game::sys& s = state();
    for (int w : weapons) {
      if (w == 1) s.wepp1 = 1;
      if (w == 2) s.wepp2 = 1;
      if (w == 3) s.wepp3 = 1;
      if (w == 4) s.wepp4 = 1;
    }
  }
};

}  // namespace testing_world
