/*
 * Gives the item pictures their single definitions; the extern declarations in the included header
 * give these const objects external linkage, so pickups and notices share them.
 */
#include "world/item_sprites.hpp"

namespace game {

const rt::SpriteAsset spr_oil{"spr_oil"};
const rt::SpriteAsset spr_shil{"spr_shil"};
const rt::SpriteAsset spr_key_tele{"spr_key_tele"};
const rt::SpriteAsset spr_idcard{"spr_idcard"};
const rt::SpriteAsset spr_ballet1{"spr_ballet1"};
const rt::SpriteAsset spr_ballet2{"spr_ballet2"};
const rt::SpriteAsset spr_ballet3{"spr_ballet3"};
const rt::SpriteAsset spr_ballet4{"spr_ballet4"};
const rt::SpriteAsset spr_gas{"spr_gas"};

}  // namespace game
