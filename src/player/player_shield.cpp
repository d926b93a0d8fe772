#include "player/player_shield.hpp"

#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_shil_gr{"spr_shil_gr"};
const rt::SpriteAsset spr_shil_ef{"spr_shil_ef"};
const rt::SoundAsset sfx_player_hurt0{"sfx_player_hurt0"};

// The blink timer has the lower number: armed from the wait's handler, it
// then counts from the next frame like any other.
constexpr int kTimerBlink = 0, kTimerWait = 1;
constexpr int kWaitFrames = rt::F;  // steady before it starts to blink
constexpr int kBlinkFrames = 2;
constexpr double kBlinks = 20;  // then the next blink removes it: F + 42 frames in all
constexpr double kShake = 4;
constexpr int kSparks = 15;
constexpr double kSparkSpread = 10;

constexpr double kSparkSpeed = 1, kSparkSpin = 1, kSparkShrink = 0.03;

}  // namespace

void shil_gr::on_create() {
  sprite = spr_shil_gr;
  timer[kTimerWait] = kWaitFrames;
  ai = 0;
  del_c = 0;
  globals(ctx()).shake = kShake;
  play_sfx(ctx(), sfx_player_hurt);
  play_sfx(ctx(), sfx_player_hurt0);
  rt::Random& r = ctx().random;
  for (int i = 0; i < kSparks; ++i) {
    const double dx = r.range(-kSparkSpread, kSparkSpread);
    const double dy = r.range(-kSparkSpread, kSparkSpread);
    room().create<shil_ef>(x + dx, y + dy);
  }
}

void shil_gr::on_step() {
  if (const O_p* p = room().first<O_p>()) {
    x = p->x;
    y = p->y;
  }
}

void shil_gr::on_timer(int n) {
  if (n == kTimerWait) {
    timer[kTimerBlink] = kBlinkFrames;
    return;
  }
  if (n != kTimerBlink) return;
  timer[kTimerBlink] = kBlinkFrames;
  ai = ai == 0 ? 1 : 0;
  alpha = ai == 1 ? 0 : 1;
  if (del_c < kBlinks)
    del_c += 1;
  else
    destroy();
}

void shil_ef::on_create() {
  sprite = spr_shil_ef;
  shrink = kSparkShrink;
  set_motion(kSparkSpeed, ctx().random.range(0, 360));
}

void shil_ef::every_step() { angle += kSparkSpin; }

const rt::Register<shil_gr> reg_shil_gr{"shil_gr"};
const rt::Register<shil_ef> reg_shil_ef{"shil_ef"};

}  // namespace game
