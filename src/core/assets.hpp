/*
 * Defines one constant object per asset, each built from the asset's name as text. Because they
 * are inline, all the files that include this header share a single object per name instead of
 * each holding its own copy. Code passes the objects around, as in sprite = spr_cul1 or
 * play_sfx(ctx(), sfx_boss_jump), so the text is written once and a misspelt variable is caught
 * when compiling.
 */
#pragma once
// The sprites, sounds and fonts that more than one family of kinds uses,
// declared once here. An asset that only one file uses stays in that file.
// A missing one still fails at start-up with its name.
#include "runtime/assets.hpp"

namespace game {

// The variable and the text repeat the same name by hand. Renaming one does not change the other,
// and the compiler cannot notice a text that names the wrong asset, such as _l where _r is meant.
inline const rt::SpriteAsset s_p_back_l{"s_p_back_l"};
inline const rt::SpriteAsset s_p_back_r{"s_p_back_r"};
inline const rt::SpriteAsset spr_bosshp_bar{"spr_bosshp_bar"};
inline const rt::SpriteAsset spr_bosshp_bar_box{"spr_bosshp_bar_box"};
inline const rt::SpriteAsset spr_item_box{"spr_item_box"};
inline const rt::SpriteAsset spr_key1{"spr_key1"};
inline const rt::SpriteAsset spr_text_point{"spr_text_point"};

// These are shared objects, so pointing one at another sound is heard wherever it is used;
// sfx_boss_jump, for instance, also sounds at each burst of the sea arrival.
inline const rt::SoundAsset sfx_boss0_die0{"sfx_boss0_die0"};
inline const rt::SoundAsset sfx_boss1_point{"sfx_boss1_point"};
inline const rt::SoundAsset sfx_boss15_fire{"sfx_boss15_fire"};
inline const rt::SoundAsset sfx_boss2_0{"sfx_boss2_0"};
inline const rt::SoundAsset sfx_boss2_3{"sfx_boss2_3"};
inline const rt::SoundAsset sfx_boss4_swing{"sfx_boss4_swing"};
inline const rt::SoundAsset sfx_boss6_fire{"sfx_boss6_fire"};
inline const rt::SoundAsset sfx_boss6_s2{"sfx_boss6_s2"};
inline const rt::SoundAsset sfx_boss7_swing{"sfx_boss7_swing"};
inline const rt::SoundAsset sfx_boss8_s2{"sfx_boss8_s2"};
inline const rt::SoundAsset sfx_boss9{"sfx_boss9"};
inline const rt::SoundAsset sfx_boss9_s1{"sfx_boss9_s1"};
inline const rt::SoundAsset sfx_boss9_s2{"sfx_boss9_s2"};
inline const rt::SoundAsset sfx_boss_clear{"sfx_boss_clear"};
inline const rt::SoundAsset sfx_boss_hurt{"sfx_boss_hurt"};
inline const rt::SoundAsset sfx_boss_jump{"sfx_boss_jump"};
inline const rt::SoundAsset sfx_boss_last_bigball{"sfx_boss_last_bigball"};
inline const rt::SoundAsset sfx_door{"sfx_door"};
inline const rt::SoundAsset sfx_en_fi{"sfx_en_fi"};
inline const rt::SoundAsset sfx_mini_expl{"sfx_mini_expl"};
inline const rt::SoundAsset sfx_player_hurt{"sfx_player_hurt"};
inline const rt::SoundAsset sfx_ship_sr{"sfx_ship_sr"};
inline const rt::SoundAsset sfx_stone_expl{"sfx_stone_expl"};
inline const rt::SoundAsset sfx_stone_ship_ex{"sfx_stone_ship_ex"};
inline const rt::SoundAsset sfx_stones_light{"sfx_stones_light"};
inline const rt::SoundAsset sfx_text{"sfx_text"};
inline const rt::SoundAsset sfx_wep1{"sfx_wep1"};
// The names are sorted as text, so boss10 stands before boss2. sound_boss13 is in the group
// further down, and there is no sound_boss12 here.
inline const rt::SoundAsset sound_boss0{"sound_boss0"};
inline const rt::SoundAsset sound_boss1{"sound_boss1"};
inline const rt::SoundAsset sound_boss10{"sound_boss10"};
inline const rt::SoundAsset sound_boss11{"sound_boss11"};
inline const rt::SoundAsset sound_boss14{"sound_boss14"};
inline const rt::SoundAsset sound_boss15{"sound_boss15"};
inline const rt::SoundAsset sound_boss2{"sound_boss2"};
inline const rt::SoundAsset sound_boss3{"sound_boss3"};
inline const rt::SoundAsset sound_boss4{"sound_boss4"};
inline const rt::SoundAsset sound_boss5{"sound_boss5"};
inline const rt::SoundAsset sound_boss6{"sound_boss6"};
inline const rt::SoundAsset sound_boss7{"sound_boss7"};
inline const rt::SoundAsset sound_boss8{"sound_boss8"};
inline const rt::SoundAsset sound_boss9{"sound_boss9"};
inline const rt::SoundAsset sound_bridge{"sound_bridge"};
inline const rt::SoundAsset sound_desert{"sound_desert"};
inline const rt::SoundAsset sound_ice{"sound_ice"};
inline const rt::SoundAsset sound_jungle{"sound_jungle"};
inline const rt::SoundAsset sound_night_sky{"sound_night_sky"};
// sound_redden and sound_redden00 are two separate assets whose names differ only in the ending.
inline const rt::SoundAsset sound_redden{"sound_redden"};
inline const rt::SoundAsset sound_redden00{"sound_redden00"};
inline const rt::SoundAsset sound_sea{"sound_sea"};
inline const rt::SoundAsset sound_stone{"sound_stone"};
inline const rt::SoundAsset sound_title{"sound_title"};
inline const rt::SoundAsset sound_tuto{"sound_tuto"};

// Shared by the sea arenas and the places that first used them.
inline const rt::SoundAsset sfx_ship_fire{"sfx_ship_fire"};
inline const rt::SoundAsset sfx_tuto_portal{"sfx_tuto_portal"};
inline const rt::SoundAsset sfx_boss14_s2{"sfx_boss14_s2"};
inline const rt::SoundAsset sfx_redden_s2{"sfx_redden_s2"};
inline const rt::SoundAsset sound_boss13{"sound_boss13"};

// The name is short and visible throughout the namespace, so a local variable called fnt would
// hide it.
inline const rt::FontAsset fnt{"fnt"};
// The text boxes' font, and the settings page's title.
inline const rt::FontAsset fnt_box{"fnt_box"};

}  // namespace game
