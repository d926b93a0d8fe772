/*
 * Each step picks a target corner, eases the view towards it and adds random jitter scaled by the
 * shared shake value. The target is the origin in fixed rooms, the player while view_mode is 0,
 * and otherwise the corner set last. A second corner without jitter takes the same easing and
 * clamping, and its distance from the real one is stored in the view as the shake.
 */
#include "player/camera.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/O_p.hpp"
#include "core/drawing.hpp"
#include "core/globals.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

constexpr double kShakeDivisor = 8, kShakeTolerance = 0.01;
constexpr double kFollowDivisor = 15, kFollowTolerance = 0.01;
// The death zoom narrows the view per frame, keeping it 16 : 9.
constexpr double kZoomW = 1.6, kZoomH = 0.9;

// Single-screen rooms: the view stays on the room.
constexpr std::array<std::string_view, 17> kFixedRooms = {
    "stone_room",      "start_room",       "room_sky",   "room_lab",      "room_boss1",
    "room_boss5",      "room_boss7",       "room_boss8", "room_boss9",    "room_boss10",
    "room_boss11",     "room_boss_redden", "room_title", "room_tele_lab", "room_mini_boss1",
    "room_mini_boss2", "room_lab_ice"};
// Rooms whose view never shows beyond their edges.
constexpr std::array<std::string_view, 9> kClampedRooms = {
    "room_bridge", "room_boss2",  "room_boss3",  "room_boss4", "room_boss6",
    "room_boss13", "room_boss14", "room_boss15", "room_ending"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& rooms, const std::string& name) {
  return std::find(rooms.begin(), rooms.end(), name) != rooms.end();
}

rt::KindId kind_named(std::string_view name) {
  const rt::KindInfo* k = rt::KindRegistry::global().find(name);
  return k ? k->id : rt::kNoKind;
}

// Never 0, so each jitter has the full strength of the shake and only its direction varies.
double random_sign(rt::Random& r) { return r.choose(-1.0, 1.0); }

}  // namespace

void O_view::on_create() {
  globals(ctx()).shake = 0;
  view_mode = 0;
  px = 0;
  py = 0;
  ar = 0;
  framed_ = false;
  death_kind_ = kind_named("o_p_die");
  last_boss_end_kind_ = kind_named("bossla_die");
}

// A 480 by 270 view aimed at (400, 300) gets the corner (160, 165). The view's present size is
// used, so resize it before calling this.
void O_view::aim_at(double cx, double cy) {
  const rt::View& v = room().view;
  px = cx - v.w / 2;
  py = cy - v.h / 2;
}

void O_view::on_step() {
  Globals& g = globals(ctx());
  rt::View& v = room().view;
  g.shake = follow_smooth(g.shake, 0, kShakeDivisor, kShakeTolerance);

  if (listed(kFixedRooms, room().name())) {
    px = 0;
    py = 0;
  } else if (view_mode == 0) {
    if (const O_p* p = room().first<O_p>()) {
      aim_at(p->x, p->y);
      // A room entered with the player far from the map's view opens on the
      // player instead of panning across the map to them.
      if (!framed_) {
        v.x = px;
        v.y = py;
      }
    }
  }
  framed_ = true;

  // The view as it would stand without any shake, followed alongside the real
  // one, so that drawing can calm the shake by the player's setting.
  rt::Point calm{v.x - v.shake_x, v.y - v.shake_y};

  bridge_opening();
  // Must come after the target is chosen, because the zoom replaces px and py, even in fixed
  // rooms. It clamps the real view itself; calm is clamped to match, or the correction would count
  // as shake.
  if (death_zoom()) clamp_to_room(calm);

  rt::Random& r = ctx().random;
  v.x = follow_smooth(v.x, px, kFollowDivisor, kFollowTolerance) + g.shake * random_sign(r);
  v.y = follow_smooth(v.y, py, kFollowDivisor, kFollowTolerance) + g.shake * random_sign(r);
  calm.x = follow_smooth(calm.x, px, kFollowDivisor, kFollowTolerance);
  calm.y = follow_smooth(calm.y, py, kFollowDivisor, kFollowTolerance);

  if (clamped_room()) {
    clamp_to_room();
    clamp_to_room(calm);
    // The clamp swallows jitter that points past an edge, so a second one is added to keep a view
    // at the edge shaking.
    v.x += g.shake * random_sign(r);
    v.y += g.shake * random_sign(r);
  }
  v.shake_x = v.x - calm.x;
  v.shake_y = v.y - calm.y;
}

void O_view::on_timer(int n) { bridge_opening_timer(n); }

bool O_view::death_zoom() {
  const O_p* p = room().first<O_p>();
  if (!p || p->pldie_p != 1) return false;
  const rt::Entity* figure = room().first_kind(death_kind_);
  if (!figure) return false;
  rt::View& v = room().view;
  // Stops later steps from aiming back at the player.
  view_mode = 1;
  v.w -= kZoomW;
  v.h -= kZoomH;
  aim_at(figure->x, figure->y);
  clamp_to_room();
  return true;
}

void O_view::clamp_to_room() {
  rt::View& v = room().view;
  rt::Point corner{v.x, v.y};
  clamp_to_room(corner);
  v.x = corner.x;
  v.y = corner.y;
}

void O_view::clamp_to_room(rt::Point& corner) {
  const rt::View& v = room().view;
  // A 480 wide view in a 600 wide room keeps x within 0 to 120. The inner max pins a view larger
  // than the room to 0, since std::clamp needs an upper bound no lower than the lower one.
  corner.x = std::clamp(corner.x, 0.0, std::max(0.0, room().width() - v.w));
  corner.y = std::clamp(corner.y, 0.0, std::max(0.0, room().height() - v.h));
}

bool O_view::clamped_room() {
  const std::string& name = room().name();
  if (listed(kClampedRooms, name)) return true;
  // These two are also fixed rooms, so their edges come into play once the death zoom aims away
  // from the origin.
  if (name == "room_boss5" || name == "room_boss8") {
    const O_p* p = room().first<O_p>();
    return p && p->pldie_p == 1;
  }
  if (name == "room_boss_last") return room().first_kind(last_boss_end_kind_) == nullptr;
  return false;
}

const rt::Register<O_view> reg_o_view{"O_view"};

}  // namespace game
