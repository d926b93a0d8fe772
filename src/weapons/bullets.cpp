// The straight-flying bullets: weapon 1's ME-1 bullet and weapon 4's MI-DX bullet.
#include "core/globals.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"
#include "weapons/projectiles.hpp"
#include "weapons/shot_effects.hpp"
#include "weapons/targets.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_w{"spr_o_w"};
const rt::SpriteAsset spr_o_w4{"spr_o_w4"};

constexpr double kSpeed = 10;
constexpr double kLeft = 180, kRight = 0;

constexpr int kTimerRange = 0;
constexpr int kW1Frames = 15;  // 150 pixels at 10 per frame
constexpr double kW1Shake = 1;

constexpr int kTimerSparks = 0;
constexpr double kW4Shake = 1.5;
constexpr int kSparkWaitMin = 1, kSparkWaitMax = 15;
constexpr double kSparkSpread = 15;
constexpr int kSparksPerBurst = 3;

}  // namespace

// A room without a player gives kRight, as does an lr other than 1, so the callers can fly the
// result without checking it.
double player_facing_direction(rt::Room& room) {
  const O_p* p = room.first<O_p>();
  return p && p->lr == 1 ? kLeft : kRight;
}

void O_w::on_create() {
  sprite = spr_o_w;
  set_motion(kSpeed, player_facing_direction(room()));
  globals(ctx()).shake = kW1Shake;
  room().create<o_w1_ef>(x, y);
  // Running out of time and leaving the room both go through destroy(), so on_destroy shows the
  // closing flash wherever the bullet ends.
  timer[kTimerRange] = kW1Frames;
}

void O_w::on_timer(int n) {
  if (n == kTimerRange) destroy();
}

void O_w::on_destroy() { room().create<o_w1_ef>(x, y); }

void o_w4::on_create() {
  sprite = spr_o_w4;
  const double dir = player_facing_direction(room());
  set_motion(kSpeed, dir);
  // Comparing doubles exactly works here because player_facing_direction returns kLeft itself, not
  // a computed angle.
  scale_x = dir == kLeft ? -1 : 1;
  globals(ctx()).shake = kW4Shake;
  room().create<w4_ef>(x, y);
  room().create<w4_ef00>(x, y);
  // Starts the chain one frame after creation; from then on on_timer sets its own next wait.
  timer[kTimerSparks] = 1;
}

// Sparks drop off in small bursts at uneven intervals.
void o_w4::on_timer(int n) {
  if (n != kTimerSparks) return;
  rt::Random& r = ctx().random;
  timer[kTimerSparks] = static_cast<int>(r.whole(kSparkWaitMin, kSparkWaitMax));
  // One offset is drawn per burst, not per spark: with the bullet at (100, 50), dx 6 and dy -4,
  // all three sparks start at (106, 46).
  const double dx = r.range(-kSparkSpread, kSparkSpread);
  const double dy = r.range(-kSparkSpread, kSparkSpread);
  for (int i = 0; i < kSparksPerBurst; ++i) room().create<w4_ef000>(x + dx, y + dy);
}

void o_w4::on_destroy() {
  room().create<w4_ef>(x, y);
  room().create<w4_ef0>(x, y);
  room().create<w4_ef00>(x, y);
}

// The number must match the one the constructor gives projectile: this one picks the contacts,
// that one the damage.
const rt::Register<O_w> reg_o_w{"O_w",
                                [](rt::KindBuilder<O_w>& k) { declare_room_contacts(k, 1); }};
const rt::Register<o_w4> reg_o_w4{"o_w4",
                                  [](rt::KindBuilder<o_w4>& k) { declare_room_contacts(k, 4); }};

}  // namespace game
