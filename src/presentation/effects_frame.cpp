/*
 * Sets up short-lived effects that play one sprite and end at a frame limit. Each on_create passes
 * sprite, animation speed and limit to start and may add motion; afterwards the shared on_step
 * compares the frame index with the limit and either destroys the effect or calls its every_step.
 * The state carried between Steps is the entity's own, so effects do not influence one another.
 */
#include "presentation/effects_frame.hpp"

#include "runtime/context.hpp"
#include "runtime/kind.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_expl{"spr_expl"};
const rt::SpriteAsset spr_expl_red{"spr_expl_red"};
const rt::SpriteAsset spr_expl1{"spr_expl1"};
const rt::SpriteAsset spr_stome{"spr_stome"};
const rt::SpriteAsset spr_tring{"spr_tring"};
const rt::SpriteAsset spr_boss_blood_ef{"spr_boss_blood_ef"};
const rt::SpriteAsset spr_stone1_ef{"spr_stone1_ef"};
const rt::SpriteAsset spr_boss2_egg_ef{"spr_boss2_egg_ef"};
const rt::SpriteAsset spr_boss2_bl_ef{"spr_boss2_bl_ef"};

// The frame index grows by sums of fractions such as 0.2, which land a hair
// below the whole number they mean.
constexpr double kFrameSlack = 1e-9;

constexpr double kExplAnim = 0.2, kExplDrift = 0.2, kExplLimit = 12;
// expl1 shares kExplAnim with expl and expl_red, so it lasts 3 / 0.2 = 15 frames against their 12
// / 0.2 = 60; changing that speed retimes all three.
constexpr double kExpl1Limit = 3;
constexpr double kStomeAnim = 0.2, kStomeLimit = 7;
constexpr double kTringAnim = 0.2, kTringLimit = 4;
constexpr double kBloodAnim = 0.2, kBloodLimit = 4, kBloodSpeedMin = 0.3, kBloodSpeedMax = 1.5;
constexpr double kStoneChipAnim = 0.5, kStoneChipSpin = 10, kStoneChipLimit = 7;
constexpr double kEggAnim = 0.2, kEggLimit = 7;
constexpr double kBubbleAnim = 0.1, kBubbleLimit = 3;

double random_direction(rt::Entity& e) { return e.ctx().random.range(0, 360); }

void start(frame_effect& e, const rt::Sprite* s, double anim, double limit) {
  e.sprite = s;
  e.anim_speed = anim;
  e.limit = limit;
}

}  // namespace

void frame_effect::on_step() {
  // Ten additions of 0.1 give 0.9999999999999999, not 1. Without the slack such a sum would miss
  // its limit and the effect would stay one Step longer.
  if (frame + kFrameSlack >= limit) {
    destroy();
    return;
  }
  every_step();
}

void expl::on_create() {
  start(*this, spr_expl, kExplAnim, kExplLimit);
  set_motion(kExplDrift, random_direction(*this));
}

void expl_red::on_create() { start(*this, spr_expl_red, kExplAnim, kExplLimit); }

void expl1::on_create() { start(*this, spr_expl1, kExplAnim, kExpl1Limit); }

void stome::on_create() { start(*this, spr_stome, kStomeAnim, kStomeLimit); }

void tring::on_create() { start(*this, spr_tring, kTringAnim, kTringLimit); }

void boss_blood_ef::on_create() {
  start(*this, spr_boss_blood_ef, kBloodAnim, kBloodLimit);
  // Drawn in its own statement because C++ leaves the evaluation order of arguments open; this way
  // the direction takes its random number before the speed does.
  const double dir = random_direction(*this);
  set_motion(ctx().random.range(kBloodSpeedMin, kBloodSpeedMax), dir);
}

// The next three set their speed in every Step; setting it at creation too
// keeps the first frame at the same pace, so they live exactly limit / speed.
void stone1_ef::on_create() { start(*this, spr_stone1_ef, kStoneChipAnim, kStoneChipLimit); }
// At 10 degrees a Step a full turn would take 36 Steps, so a chip that lives 14 frames never
// completes one.
void stone1_ef::every_step() {
  anim_speed = kStoneChipAnim;
  angle += kStoneChipSpin;
}

void boss2_egg_ef::on_create() { start(*this, spr_boss2_egg_ef, kEggAnim, kEggLimit); }
void boss2_egg_ef::every_step() { anim_speed = kEggAnim; }

void boss2_bl_ef::on_create() { start(*this, spr_boss2_bl_ef, kBubbleAnim, kBubbleLimit); }
void boss2_bl_ef::every_step() { anim_speed = kBubbleAnim; }

const rt::Register<expl> reg_expl{"expl"};
const rt::Register<expl_red> reg_expl_red{"expl_red"};
const rt::Register<expl1> reg_expl1{"expl1"};
const rt::Register<stome> reg_stome{"stome"};
const rt::Register<tring> reg_tring{"tring"};
const rt::Register<boss_blood_ef> reg_boss_blood_ef{"boss_blood_ef"};
const rt::Register<stone1_ef> reg_stone1_ef{"stone1_ef"};
const rt::Register<boss2_egg_ef> reg_boss2_egg_ef{"boss2_egg_ef"};
const rt::Register<boss2_bl_ef> reg_boss2_bl_ef{"boss2_bl_ef"};

}  // namespace game
