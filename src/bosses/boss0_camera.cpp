// The camera's part in the bridge: the opening scene that shows the guardian
// before the fight, and the view of its destruction.
//
// The opening runs once per save: it stores "anime0" in the room's first
// frame (frame 0). Controls are locked from then on and come back in frame
// 200; the guardian wakes in frame 170. The map puts the figure before the
// camera, so that the 30 frames the camera gives it are counted from the
// next frame.
#include "bosses/boss0.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "player/camera.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

constexpr int kStrikeAfter = 100;  // the lightning strikes the figure
constexpr int kBurstAfter = 40;    // then it bursts
constexpr int kHandBackAfter = 60;
constexpr double kStrikeAbove = 24;
constexpr int kBurstLo = -35, kBurstHi = 75;

bool on_bridge(const rt::Room& room) { return room.name() == "room_bridge"; }

template <class T>
void burst(rt::Room& room, const rt::Entity& at, int count) {
  rt::Random& r = room.ctx().random;
  for (int i = 0; i < count; ++i) {
    const double ox = static_cast<double>(r.whole(kBurstLo, kBurstHi));
    const double oy = static_cast<double>(r.whole(kBurstLo, kBurstHi));
    room.create<T>(at.x + ox, at.y + oy);
  }
}

}  // namespace

void O_view::bridge_opening() {
  if (!on_bridge(room())) return;
  if (sys* s = find_sys(room()); s && s->anime0 == 0) {
    set_and_write(*s, "anime0", 1);
    s->key_set = kBossInputLock;
    if (const o_boss0_st* figure = room().first<o_boss0_st>()) aim_at(figure->x, figure->y);
    view_mode = 1;
    timer[kStrikeTimer] = kStrikeAfter;
  }
  if (const o_boss0_die* remains = room().first<o_boss0_die>()) {
    aim_at(remains->x, remains->y);
    view_mode = 1;
  }
}

void O_view::bridge_opening_timer(int n) {
  if (!on_bridge(room())) return;
  o_boss0_st* figure = room().first<o_boss0_st>();
  switch (n) {
    case kStrikeTimer:
      if (figure) room().create<stome>(figure->x, figure->y - kStrikeAbove);
      play_sfx(ctx(), sfx_boss_last_bigball);
      globals(ctx()).shake = 4;
      timer[kBurstTimer] = kBurstAfter;
      break;
    case kBurstTimer:
      if (figure) {
        burst<expl>(room(), *figure, 25);
        burst<expl1>(room(), *figure, 10);
        figure->timer[o_boss0_st::kWakeTimer] = o_boss0_st::kWakeDelay;
      }
      play_sfx(ctx(), sfx_boss_jump);
      globals(ctx()).shake = 8;
      timer[kHandBackTimer] = kHandBackAfter;
      break;
    case kHandBackTimer:
      view_mode = 0;
      if (sys* s = find_sys(room())) {
        s->key_set = s->key_set_fr;
        write_keys(*s, {"key_set"});
      }
      break;
  }
}

}  // namespace game
