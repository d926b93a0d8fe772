#pragma once
// The item pictures, shared by the pickups and their notices.
#include "runtime/assets.hpp"

namespace game {

extern const rt::SpriteAsset spr_oil;
extern const rt::SpriteAsset spr_shil;
extern const rt::SpriteAsset spr_key_tele;
extern const rt::SpriteAsset spr_idcard;
extern const rt::SpriteAsset spr_ballet1;
extern const rt::SpriteAsset spr_ballet2;
extern const rt::SpriteAsset spr_ballet3;
extern const rt::SpriteAsset spr_ballet4;
extern const rt::SpriteAsset spr_gas;

}  // namespace game
