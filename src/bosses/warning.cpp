/*
 * Gives the warning its sprite and animation speed, and registers the type under the name
 * "string".
 */
#include "bosses/warning.hpp"

#include "runtime/assets.hpp"
#include "runtime/kind.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_string{"spr_string"};
constexpr double kAnim = 0.2;

}  // namespace

void string::on_create() {
  sprite = spr_string;
  anim_speed = kAnim;
}

const rt::Register<string> reg_string{"string"};

}  // namespace game
