/*
 * Runs the scenery, each kind driven by its own creation, step, timer and room events. Clouds and
 * animated props share base types: the derived constructor hands over a sprite and a speed, and
 * the base applies them in on_create. brid_creater keeps making brid motes, and hi_la gives way to
 * hi_la0 when the player touches it. Repeating timers run on because their handlers arm them
 * again.
 */
#include "presentation/decor.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/sound.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_cloud1{"spr_cloud1"};
const rt::SpriteAsset spr_cloud2{"spr_cloud2"};
const rt::SpriteAsset spr_cloud3{"spr_cloud3"};
const rt::SpriteAsset spr_brid{"spr_brid"};
const rt::SpriteAsset spr_hi_la{"spr_hi_la"};
const rt::SpriteAsset spr_hi_la0{"spr_hi_la0"};
const rt::SpriteAsset spr_pen1{"spr_pen1"};
const rt::SpriteAsset spr_bosster{"spr_bosster"};
const rt::SpriteAsset spr_room_lab{"spr_room_lab"};
const rt::SpriteAsset spr_sm_fro_r{"spr_sm_fro_r"};
const rt::SpriteAsset spr_ice_deco_light{"spr_ice_deco_light"};
const rt::SpriteAsset spr_sm_fro_aa{"spr_sm_fro_aa"};
const rt::SpriteAsset spr_boss15_backr{"spr_boss15_backr"};

constexpr double kCloud1Drift = 0.2, kCloud2Drift = 0.25, kCloud3Drift = 0.3;

// Where motes appear: first anywhere in the view but its margins, later around the player.
constexpr double kMoteMarginX = 32, kMoteMarginY = 15;
constexpr double kMoteNearLeft = -200, kMoteNearRight = 200;
// y grows downward, so motes appear up to 100 pixels above the player but at most 50 below.
constexpr double kMoteNearAbove = -100, kMoteNearBelow = 50;
constexpr int kMoteEvery = rt::F;
constexpr double kMoteAnim = 0.15;
constexpr int kMoteLife = rt::F * 5;
constexpr double kMoteFull = 1;
// Sums of 0.005 land a hair off the whole number they mean.
constexpr double kScaleSlack = 1e-9;

// Direction 120 is 30 degrees to the left of straight up.
constexpr double kBirdAnim = 0.2, kBirdSpeed = 1, kBirdDirection = 120;
constexpr int kBirdGone = rt::F * 5;

constexpr double kPenguinAnim = 0.5, kBoosterAnim = 0.6, kLabMachineAnim = 0.07;
constexpr double kRotorAnim = 0.7, kIceLampAnim = 0.03;
constexpr double kPropellerTurn = 20;

constexpr int kBackPieceFrames = 3;                   // highest frame
constexpr double kBobFirstMin = 1, kBobFirstMax = 3;  // seconds
constexpr int kBobEvery = 40;

double random_direction(rt::Entity& e) { return e.ctx().random.range(0, 360); }

}  // namespace

// --- Clouds ---

void drifting_cloud::on_create() {
  // look_ points to one of the file-level assets above, which last as long as the program; the
  // sprite is taken from it here, not in the constructor.
  sprite = *look_;
  // Added, not assigned, so a vel_x the cloud already has counts too. The sum may be negative,
  // which is why on_outside_room handles both directions.
  vel_x += drift_;
}

void drifting_cloud::on_outside_room() {
  // Room width plus sprite width, so that a cloud re-enters from outside the edge. With a room of
  // 320 and a sprite of 40, a cloud moving left at x = -40 goes to 320, and one moving right at
  // 320 goes to -40.
  const double span = room().width() + (sprite ? sprite->w : 0);
  // Testing the direction as well as the side keeps a cloud just moved to -40 and heading right
  // from being sent back again.
  if (vel_x < 0 && x < 0)
    x += span;
  else if (vel_x > 0 && x >= room().width())
    x -= span;
}

cloud1::cloud1() : drifting_cloud(spr_cloud1, kCloud1Drift) {}
cloud2::cloud2() : drifting_cloud(spr_cloud2, kCloud2Drift) {}
cloud3::cloud3() : drifting_cloud(spr_cloud3, kCloud3Drift) {}

// --- Motes ---

void brid_creater::on_create() {
  const rt::View& v = room().view;
  rt::Random& r = ctx().random;
  // x drawn before y, in one statement each: the order of a call's
  // arguments is the compiler's, and the game must play alike on all.
  const double mx = r.range(v.x + kMoteMarginX, v.x + v.w - kMoteMarginX);
  const double my = r.range(v.y + kMoteMarginY, v.y + v.h - kMoteMarginY);
  room().create<brid>(mx, my);
  timer[kMoteTimer] = kMoteEvery;
}

void brid_creater::on_timer(int n) {
  if (n != kMoteTimer) return;
  // Armed before the player check, so the beat goes on while there is no player and motes return
  // once there is one.
  timer[kMoteTimer] = kMoteEvery;
  const O_p* player = room().first<O_p>();
  if (!player) return;
  rt::Random& r = ctx().random;
  const double mx = r.range(player->x + kMoteNearLeft, player->x + kMoteNearRight);
  const double my = r.range(player->y + kMoteNearAbove, player->y + kMoteNearBelow);
  room().create<brid>(mx, my);
}

void brid::on_create() {
  sprite = spr_brid;
  anim_speed = kMoteAnim;
  scale_x = scale_y = 0;
  set_motion(m_sped, random_direction(*this));
  aa = 0;
  timer[kFadeTimer] = kMoteLife;
}

void brid::on_step() {
  // Growing from 0 to 1 at 0.005 a step takes about 200 steps. If the fade timer runs out sooner,
  // aa stops the growth and shrinking starts from the size reached.
  if (aa == 0 && scale_x < kMoteFull) scale_x += sped;
  if (aa == 1) scale_x -= sped;
  scale_y = scale_x;
  // A tiny remainder counts as gone. Compared with plain 0, it would keep the mote for another
  // step and turn its scale negative.
  if (aa == 1 && scale_x <= kScaleSlack) destroy();
}

void brid::on_timer(int n) {
  if (n == kFadeTimer) aa = 1;
}

// --- The bird ---

void hi_la::on_create() { sprite = spr_hi_la; }

// The flying bird takes over at the same position, and this one is destroyed so that further
// contact does not start another.
void hi_la::on_player(O_p&) {
  room().create<hi_la0>(x, y);
  play_sfx(ctx(), sfx_boss_hurt);
  destroy();
}

void hi_la0::on_create() {
  sprite = spr_hi_la0;
  anim_speed = kBirdAnim;
  set_motion(kBirdSpeed, kBirdDirection);
  ar = 0;
}

void hi_la0::on_outside_room() {
  // Arms the removal timer once. Should the event come again while the bird is outside, arming it
  // anew would put the removal off.
  if (ar != 0) return;
  ar = 1;
  timer[kGoneTimer] = kBirdGone;
}

void hi_la0::on_timer(int n) {
  if (n == kGoneTimer) destroy();
}

// --- Animated props ---

void animated_prop::on_create() {
  sprite = *look_;
  anim_speed = speed_;
}

pen1::pen1() : animated_prop(spr_pen1, kPenguinAnim) {}
bosster::bosster() : animated_prop(spr_bosster, kBoosterAnim) {}
room_lab::room_lab() : animated_prop(spr_room_lab, kLabMachineAnim) {}
sm_fro_r::sm_fro_r() : animated_prop(spr_sm_fro_r, kRotorAnim) {}
ice_deco_light::ice_deco_light() : animated_prop(spr_ice_deco_light, kIceLampAnim) {}

void sm_fro_aa::on_create() {
  sprite = spr_sm_fro_aa;
  anim_speed = 0;
}

// At 20 degrees a step, a full turn takes 18 steps; the sprite's own frame stands still.
void sm_fro_aa::on_step() { angle += kPropellerTurn; }

// --- The fifteenth boss's background ---

void boss15_backr::on_create() {
  rt::Random& r = ctx().random;
  sprite = spr_boss15_backr;
  // One of four frames, 0 to 3, held because the animation speed is 0.
  frame = static_cast<double>(r.whole(0, kBackPieceFrames));
  anim_speed = 0;
  angle = r.range(0, 360);
  ar_ii = 0;
  // The first wait is random, between F and 3 * F frames, so that the pieces do not bob in unison;
  // later waits are all kBobEvery, which keeps them out of step. The cast drops the fraction.
  timer[kBobTimer] = static_cast<int>(rt::F * r.range(kBobFirstMin, kBobFirstMax));
}

void boss15_backr::on_timer(int n) {
  if (n != kBobTimer) return;
  // Up and down alternate, so the piece never wanders: from y = 100 it goes to 99, 100, 99 and so
  // on.
  if (ar_ii == 1) {
    y += 1;
    ar_ii = 0;
  } else {
    y -= 1;
    ar_ii = 1;
  }
  timer[kBobTimer] = kBobEvery;
}

const rt::Register<cloud1> reg_cloud1{"cloud1"};
const rt::Register<cloud2> reg_cloud2{"cloud2"};
const rt::Register<cloud3> reg_cloud3{"cloud3"};
const rt::Register<brid_creater> reg_brid_creater{"brid_creater"};
const rt::Register<brid> reg_brid{"brid"};
// on_player is no override; it is called for contact with O_p because it is tied to that kind
// here.
const rt::Register<hi_la> reg_hi_la{
    "hi_la", [](rt::KindBuilder<hi_la>& k) { k.collides<O_p>(&hi_la::on_player); }};
const rt::Register<hi_la0> reg_hi_la0{"hi_la0"};
const rt::Register<pen1> reg_pen1{"pen1"};
const rt::Register<bosster> reg_bosster{"bosster"};
const rt::Register<room_lab> reg_room_lab{"room_lab"};
const rt::Register<sm_fro_r> reg_sm_fro_r{"sm_fro_r"};
const rt::Register<ice_deco_light> reg_ice_deco_light{"ice_deco_light"};
const rt::Register<sm_fro_aa> reg_sm_fro_aa{"sm_fro_aa"};
const rt::Register<boss15_backr> reg_boss15_backr{"boss15_backr"};

}  // namespace game
