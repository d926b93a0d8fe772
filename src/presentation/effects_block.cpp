/*
 * Puts the explosion in on_destroy, so shatter and any other caller of destroy() get it without
 * creating it themselves.
 */
#include "presentation/effects_block.hpp"

#include "core/globals.hpp"
#include "presentation/effects_frame.hpp"
#include "runtime/room.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_broken_bl{"spr_broken_bl"};

constexpr double kBreakShake = 7;
constexpr double kBlockCentre = 8;  // the block is 16 x 16 from its top-left corner

}  // namespace

void broken_bl::on_create() {
  // The base runs first, so the sprite and visibility set below have the last word over its own
  // setup.
  O_b::on_create();
  sprite = spr_broken_bl;
  visible = true;
}

void broken_bl::shatter(bool shake_screen) {
  if (shake_screen) globals(ctx()).shake = kBreakShake;
  destroy();
}

void broken_bl::on_destroy() { room().create<expl>(x + kBlockCentre, y + kBlockCentre); }

const rt::Register<broken_bl, O_b> reg_broken_bl{"broken_bl",
                                                 [](rt::KindBuilder<broken_bl>& k) { k.solid(); }};

}  // namespace game
