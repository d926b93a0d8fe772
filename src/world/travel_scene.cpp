/*
 * Small helpers that act on the room's sys, player and camera; a room without a player or an
 * O_view is accepted, and the step concerned is skipped.
 */
#include "world/travel_scene.hpp"

#include <cmath>

#include "core/bindings.hpp"
#include "core/save.hpp"
#include "core/sys.hpp"
#include "core/O_p.hpp"
#include "player/camera.hpp"

namespace game {
namespace {

constexpr double kGrid = 1e6;

}  // namespace

void lock_input(sys& s) { s.key_set = kInputLock; }

void give_input_back(sys& s) { s.key_set = s.key_set_fr; }

void hide_player(rt::Room& room) {
  room.each<O_p>([](O_p& p) { p.alpha = 0; });
}

bool player_visible(rt::Room& room) {
  const O_p* p = room.first<O_p>();
  return p && p->alpha > 0;
}

void aim_camera(rt::Room& room, double a, double b) {
  if (O_view* v = room.first<O_view>()) {
    v->view_mode = 1;
    v->aim_at(a, b);
  }
}

void camera_follows_player(rt::Room& room) {
  O_view* v = room.first<O_view>();
  if (!v) return;
  v->view_mode = 0;
  if (const O_p* p = room.first<O_p>()) v->aim_at(p->x, p->y);
}

void write_continue_stage(sys& s, double stage) { set_and_write(s, "vvv_map", stage); }

// Rounds to six decimals: 0.1 + 0.2 gives 0.30000000000000004, which becomes 0.3, so tests against
// round limits come out on the expected frame.
double tidy(double value) { return std::round(value * kGrid) / kGrid; }

}  // namespace game
