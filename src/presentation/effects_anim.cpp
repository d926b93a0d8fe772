/*
 * Sets up the effects that last as long as their animation. Each on_create passes a sprite and an
 * animation speed to start, and the drifting ones then call drift for a slow random motion. The
 * removal comes from anim_effect, which destroys the effect when its animation ends, so no timers
 * are needed here.
 */
#include "presentation/effects_anim.hpp"

#include "runtime/context.hpp"
#include "runtime/kind.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_ice_expl{"spr_ice_expl"};
const rt::SpriteAsset spr_ssmak_ex{"spr_ssmak_ex"};
const rt::SpriteAsset spr_ani_cul_ef{"spr_ani_cul_ef"};
const rt::SpriteAsset spr_ice_block_ef{"spr_ice_block_ef"};
const rt::SpriteAsset spr_boss_no_ef{"spr_boss_no_ef"};
const rt::SpriteAsset spr_tring_ty3{"spr_tring_ty3"};
const rt::SpriteAsset spr_op_jump_ef{"spr_op_jump_ef"};
const rt::SpriteAsset spr_boss3_stone_ef{"spr_boss3_stone_ef"};
const rt::SpriteAsset spr_boss7_frie_ef{"spr_boss7_frie_ef"};

constexpr double kDrift = 0.2;  // pixels per frame of the drifting bursts
constexpr double kIceExplAnim = 0.2;
constexpr double kSandAnim = 0.25;
constexpr double kCreaturePuffAnim = 0.14;
constexpr double kIceBlockAnim = 0.13;
constexpr double kSmokeAnim = 0.2, kSmokeRise = 1.5;
constexpr double kRingAnim = 0.2, kRingSpeedMin = 0.5, kRingSpeedMax = 3, kRingGravity = 0.1;
constexpr double kDustAnim = 0.2;
constexpr double kTrailAnim = 0.2;

double random_direction(rt::Entity& e) { return e.ctx().random.range(0, 360); }

// The animation speed also sets the lifetime: a sprite of 5 frames at 0.2 lasts about 25 steps. It
// must not be 0, or the animation would never end and the effect would stay.
void start(rt::Entity& e, const rt::Sprite* s, double anim) {
  e.sprite = s;
  e.anim_speed = anim;
}

void drift(rt::Entity& e) { e.set_motion(kDrift, random_direction(e)); }

}  // namespace

void ice_expl::on_create() {
  start(*this, spr_ice_expl, kIceExplAnim);
  drift(*this);
}

void ssmak_ex::on_create() {
  start(*this, spr_ssmak_ex, kSandAnim);
  drift(*this);
}

void ani_cul_ef::on_create() {
  start(*this, spr_ani_cul_ef, kCreaturePuffAnim);
  drift(*this);
}

// No motion is set, so the burst plays out where it was created.
void ice_block_ef::on_create() { start(*this, spr_ice_block_ef, kIceBlockAnim); }
// The trail of a flying ice shard looks like the burst of a breaking block.
void ice_block_ef0::on_create() { start(*this, spr_ice_block_ef, kIceBlockAnim); }

void boss_no_ef::on_create() {
  start(*this, spr_boss_no_ef, kSmokeAnim);
  // Turns only the picture; drift draws a separate direction for the movement.
  angle = ctx().random.range(0, 360);
  drift(*this);
}
// Comes on top of the drift of 0.2, so the puff climbs between 1.3 and 1.7 pixels a step whichever
// way it drifts.
void boss_no_ef::on_step() { y -= kSmokeRise; }

void tring_ty3::on_create() {
  start(*this, spr_tring_ty3, kRingAnim);
  // Drawn before the speed, in its own statement, since the order in which a call's arguments are
  // evaluated is not fixed.
  const double dir = random_direction(*this);
  set_motion(ctx().random.range(kRingSpeedMin, kRingSpeedMax), dir);
  gravity_dir = rt::kDown;
}
// on_create sets only the direction of the pull; its strength comes from here. At 0.1 a step, a
// ring thrown straight up at the top speed of 3 rises for about 30 steps before it falls.
void tring_ty3::on_step() { gravity = kRingGravity; }

// This effect and the two below set no motion either; their creator's movement is what spreads
// them into a trail.
void op_jump_ef::on_create() { start(*this, spr_op_jump_ef, kDustAnim); }
void boss3_stone_ef::on_create() { start(*this, spr_boss3_stone_ef, kTrailAnim); }
void boss7_frie_ef::on_create() { start(*this, spr_boss7_frie_ef, kTrailAnim); }

const rt::Register<ice_expl> reg_ice_expl{"ice_expl"};
const rt::Register<ssmak_ex> reg_ssmak_ex{"ssmak_ex"};
const rt::Register<ani_cul_ef> reg_ani_cul_ef{"ani_cul_ef"};
const rt::Register<ice_block_ef> reg_ice_block_ef{"ice_block_ef"};
const rt::Register<ice_block_ef0> reg_ice_block_ef0{"ice_block_ef0"};
const rt::Register<boss_no_ef> reg_boss_no_ef{"boss_no_ef"};
const rt::Register<tring_ty3> reg_tring_ty3{"tring_ty3"};
const rt::Register<op_jump_ef> reg_op_jump_ef{"op_jump_ef"};
const rt::Register<boss3_stone_ef> reg_boss3_stone_ef{"boss3_stone_ef"};
const rt::Register<boss7_frie_ef> reg_boss7_frie_ef{"boss7_frie_ef"};

}  // namespace game
