#include "core/save_keys.hpp"

#include <array>

namespace game {
namespace {

template <auto Member>
double& field(sys& s) {
  return s.*Member;
}
template <int I>
double& shield(sys& s) {
  return s.shil[I];
}

// The loader's cap on a map's size in pixels.
constexpr double kMapPx = 1 << 20;

#define SAVE_KEY(key, member, def, lo, hi) \
  SaveKey { key, #member, &field<&sys::member>, def, lo, hi }

// "key_set" defaults to the value of "key_set_fr": sys fills that in as it reads.
const std::array kKeys = {
    SAVE_KEY("mobile_key_set", mobile_key_set, 0, 0, 1),    // touch layout: move-left or mirrored
    SAVE_KEY("mobile_shot_set", mobile_shot_set, 0, 0, 1),  // a toggle
    SAVE_KEY("exp_max", pl_expl_max, 200, 200, 9999),       // less: a level-up a frame
    SAVE_KEY("exp", pl_expl, 0, 0, 9999),                   // at the largest threshold it levels up
    SAVE_KEY("player_jump", player_jump, 2, 2, 3),  // double jump, or triple with the jump gas
    SAVE_KEY("player_hp", player_hp, 1, 0, 99),     // level + shields; 0 dies at the first hit
    SAVE_KEY("ds_full", ds_full, 0, 0, 1),          // a toggle
    SAVE_KEY("point1", save_point1, 0, 0, 1),       // the active save point's flag
    SAVE_KEY("point2", save_point2, 0, 0, 1),       // the active save point's flag
    SAVE_KEY("point3", save_point3, 0, 0, 1),       // the active save point's flag
    SAVE_KEY("point4", save_point4, 0, 0, 1),       // the active save point's flag
    SAVE_KEY("tuto", tuto_set_point, 0, 0, 1),      // tutorial left or not
    SAVE_KEY("oil", item_oil, 0, 0, 1),             // item owned
    SAVE_KEY("oil02", item_oil02, 0, 0, 1),         // item owned
    SAVE_KEY("idcard", item_idcard, 0, 0, 1),       // item owned
    SAVE_KEY("telecard", item_telecard, 0, 0, 1),   // item owned
    SAVE_KEY("item_key1", item_key1, 0, 0, 1),      // item owned
    SAVE_KEY("stoneset", stoneset, 0, 0, 1),        // the stone placed
    SAVE_KEY("anime0", anime0, 0, 0, 1),            // cut scene seen
    SAVE_KEY("samak_ani", samak_ani, 0, 0, 1),      // cut scene seen
    SAVE_KEY("jubodo", jungle_boss_door, 0, 0, 1),  // door opened
    SAVE_KEY("la_ani", la_ani, 0, 0, 1),            // cut scene seen
    SAVE_KEY("key_set_fr", key_set_fr, 0, 0, 3),    // the four layouts; the menus cast it to int
    SAVE_KEY("key_set", key_set, 0, 0, 4),          // a layout, or 4 while input is locked
    SAVE_KEY("vvv_map", vvv_map, 0, 0, 99),     // continue stage, cast to int; unknown: the first
    SAVE_KEY("sfx_set", sfx_set, 0, 0, 1),      // a toggle
    SAVE_KEY("bgm_set", bgm_set, 0, 0, 1),      // a toggle
    SAVE_KEY("op_sfx", op_sfx, 0, 0, 1),        // a toggle
    SAVE_KEY("vv_set", vv_set, 0, 0, 1),        // a toggle
    SAVE_KEY("boss0", boss0_die_set, 0, 0, 1),  // boss defeated
    SAVE_KEY("j1esdi", j1esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("j2esdi", j2esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("j3esdi", j3esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("j4esdi", j4esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("d1esdi", d1esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("d2esdi", d2esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("d3esdi", d3esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("d4esdi", d4esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("i1esdi", i1esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("i2esdi", i2esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("i3esdi", i3esdi, 0, 0, 1),        // boss defeated
    SAVE_KEY("redden", redden, 0, 0, 1),        // boss defeated
    SAVE_KEY("mid1", mid1, 0, 0, 1),            // boss defeated
    SAVE_KEY("la1", la1, 0, 0, 1),              // boss defeated
    SAVE_KEY("la2", la2, 0, 0, 1),              // boss defeated
    SAVE_KEY("la3", la3, 0, 0, 1),              // boss defeated
    SAVE_KEY("mini1", mini1, 0, 0, 1),          // boss defeated
    SAVE_KEY("mini2", mini2, 0, 0, 1),          // boss defeated
    SAVE_KEY("wepp1", wepp1, 0, 0, 1),          // weapon owned
    SAVE_KEY("wepp2", wepp2, 0, 0, 1),          // weapon owned
    SAVE_KEY("wepp3", wepp3, 0, 0, 1),          // weapon owned
    SAVE_KEY("wepp4", wepp4, 0, 0, 1),          // weapon owned
    SAVE_KEY("wd1", wd1, 1, 0, 10),             // damage a hit; more ends a fight in a frame
    SAVE_KEY("wd2", wd2, 2, 0, 10),             // damage a hit; more ends a fight in a frame
    SAVE_KEY("wd3", wd3, 0.5, 0, 10),           // damage a hit; more ends a fight in a frame
    SAVE_KEY("wd4", wd4, 0.9, 0, 10),           // damage a hit; more ends a fight in a frame
    SaveKey{"shil0", "shil", &shield<0>, 0, 0, 1, 0},          // shield found
    SaveKey{"shil1", "shil", &shield<1>, 0, 0, 1, 1},          // shield found
    SaveKey{"shil2", "shil", &shield<2>, 0, 0, 1, 2},          // shield found
    SaveKey{"shil3", "shil", &shield<3>, 0, 0, 1, 3},          // shield found
    SAVE_KEY("ev01", ev01, 0, 0, 1),                           // event seen
    SAVE_KEY("ev02", ev02, 0, 0, 1),                           // event seen
    SAVE_KEY("ev03", ev03, 0, 0, 1),                           // event seen
    SAVE_KEY("rm_start_x", rm_start_x, 254, -kMapPx, kMapPx),  // inside the largest map
    SAVE_KEY("rm_start_y", rm_start_y, 178, -kMapPx, kMapPx),  // inside the largest map
    SAVE_KEY("rm_stone_x", rm_stone_x, 153, -kMapPx, kMapPx),  // inside the largest map
    SAVE_KEY("shot", shot_gpad, 0, 0, 256),  // 0 or a pad button code (button + 1)
    SAVE_KEY("cha", cha_gpad, 0, 0, 256),    // 0 or a pad button code (button + 1)
};

// Each guard is a flag: the achievement was reported.
const std::array kAchievementKeys = {
    SAVE_KEY("s_ach0", s_ach0, 0, 0, 1),   SAVE_KEY("s_ach1", s_ach1, 0, 0, 1),
    SAVE_KEY("s_ach2", s_ach2, 0, 0, 1),   SAVE_KEY("s_ach3", s_ach3, 0, 0, 1),
    SAVE_KEY("s_ach4", s_ach4, 0, 0, 1),   SAVE_KEY("s_ach5", s_ach5, 0, 0, 1),
    SAVE_KEY("s_ach6", s_ach6, 0, 0, 1),   SAVE_KEY("s_ach7", s_ach7, 0, 0, 1),
    SAVE_KEY("s_ach8", s_ach8, 0, 0, 1),   SAVE_KEY("s_ach9", s_ach9, 0, 0, 1),
    SAVE_KEY("s_ach20", s_ach20, 0, 0, 1),
};

#undef SAVE_KEY

}  // namespace

// Leaves out the achievement keys; a caller that wants every key must walk both spans.
std::span<const SaveKey> save_keys() { return kKeys; }
std::span<const SaveKey> achievement_keys() { return kAchievementKeys; }

// Compares the text, not the pointers, and searches both tables. The entry lives in a static
// table, so the pointer stays good while the game runs.
const SaveKey* find_save_key(std::string_view key) {
  for (const SaveKey& k : kKeys)
    if (key == k.key) return &k;
  for (const SaveKey& k : kAchievementKeys)
    if (key == k.key) return &k;
  return nullptr;
}

}  // namespace game
