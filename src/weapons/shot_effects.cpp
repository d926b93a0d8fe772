/*
 * Starts the short-lived pictures that go with shots and hits. Each on_create passes its sprite
 * and animation speed to a start() helper, and the base class then runs the effect. Kinds built on
 * frame_effect also get a frame limit at which they go, while those built on anim_effect last
 * until their animation ends. dust_boss is the one kind here that is also set moving.
 */
#include "weapons/shot_effects.hpp"

#include "runtime/context.hpp"
#include "runtime/kind.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_w1_ef{"spr_o_w1_ef"};
const rt::SpriteAsset spr_o_w3_ef{"spr_o_w3_ef"};
const rt::SpriteAsset spr_o_w3_delete_ef{"spr_o_w3_delete_ef"};
const rt::SpriteAsset spr_w4_ef{"spr_w4_ef"};
const rt::SpriteAsset spr_w4_ef0{"spr_w4_ef0"};
const rt::SpriteAsset spr_w4_ef00{"spr_w4_ef00"};
const rt::SpriteAsset spr_w4_ef000{"spr_w4_ef000"};
const rt::SpriteAsset spr_dust_boss{"spr_dust_boss"};

constexpr double kFlashAnim = 1, kFlashLimit = 17;
// The limit counts sprite frames, not game steps: at 0.2 frames a step, a limit of 6 is reached
// after 30 steps.
constexpr double kLauncherAnim = 0.2, kLauncherLimit = 6;
constexpr double kW4Anim = 0.3, kW4Anim0 = 0.65, kW4Anim00 = 0.5;
constexpr double kSparkAnim = 0.25;
constexpr double kDustAnim = 0.2, kDustLimit = 4, kDustSpeedMin = 0.3, kDustSpeedMax = 1.5;

// The overload is chosen by the base class and the number of arguments, so a frame_effect cannot
// be started without its limit.
void start(frame_effect& e, const rt::Sprite* s, double anim, double limit) {
  e.sprite = s;
  e.anim_speed = anim;
  e.limit = limit;
}

void start(anim_effect& e, const rt::Sprite* s, double anim) {
  e.sprite = s;
  e.anim_speed = anim;
}

}  // namespace

void o_w1_ef::on_create() { start(*this, spr_o_w1_ef, kFlashAnim, kFlashLimit); }
void o_w3_ef::on_create() { start(*this, spr_o_w3_ef, kLauncherAnim, kLauncherLimit); }
void o_w3_delete_ef::on_create() {
  start(*this, spr_o_w3_delete_ef, kLauncherAnim, kLauncherLimit);
}

void w4_ef::on_create() { start(*this, spr_w4_ef, kW4Anim); }
void w4_ef0::on_create() { start(*this, spr_w4_ef0, kW4Anim0); }
void w4_ef00::on_create() { start(*this, spr_w4_ef00, kW4Anim00); }
void w4_ef000::on_create() { start(*this, spr_w4_ef000, kSparkAnim); }

void dust_boss::on_create() {
  start(*this, spr_dust_boss, kDustAnim, kDustLimit);
  rt::Random& r = ctx().random;
  // Direction first, then speed, in separate statements: as arguments of one call their order
  // would be unspecified, and the same random sequence could give different dust.
  const double dir = r.range(0, 360);
  set_motion(r.range(kDustSpeedMin, kDustSpeedMax), dir);
}

const rt::Register<o_w1_ef> reg_o_w1_ef{"o_w1_ef"};
const rt::Register<o_w3_ef> reg_o_w3_ef{"o_w3_ef"};
const rt::Register<o_w3_delete_ef> reg_o_w3_delete_ef{"o_w3_delete_ef"};
const rt::Register<w4_ef> reg_w4_ef{"w4_ef"};
const rt::Register<w4_ef0> reg_w4_ef0{"w4_ef0"};
const rt::Register<w4_ef00> reg_w4_ef00{"w4_ef00"};
const rt::Register<w4_ef000> reg_w4_ef000{"w4_ef000"};
const rt::Register<dust_boss> reg_dust_boss{"dust_boss"};

}  // namespace game
