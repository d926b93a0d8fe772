#pragma once
// A boss arena of the shipped game for the fight tests: what every fight
// looks up, and frames stepped with the player's shields kept full.
#include <gtest/gtest.h>

#include <string>

#include "core/O_p.hpp"
#include "core/globals.hpp"
#include "core/sys.hpp"
#include "frontend_world.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"

namespace arena_testing {

struct ArenaWorld : frontend_testing::FrontWorld {
  template <class T>
  T* find() {
    return room().first<T>();
  }
  template <class T>
  int count() {
    return room().count<T>();
  }
  game::O_p& player() { return *find<game::O_p>(); }
  game::Globals& g() { return game::globals(game->ctx()); }

  // The boss's attacks cost the player nothing here, unless a test turns
  // this off: a long fight must not end in the continue room.
  bool keep_shields = true;
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      if (game::sys* st = game::find_sys(room()); st && keep_shields) st->pl_hp = 50;
      tick();
    }
  }
  // Steps until an entity of kind T exists (at most `limit` frames).
  template <class T>
  T* wait_for(int limit = 600) {
    for (int i = 0; i < limit && !find<T>(); ++i) step();
    return find<T>();
  }
  // How far below a target's point a shot is put, so that it meets the
  // target's box (a boss whose point is its top wants it lower).
  double shot_below = 0;
  // A projectile resting on `target`, hitting it next frame.
  template <class P>
  void shoot(const rt::Entity& target) {
    P& p = room().create<P>(target.x, target.y + shot_below);
    p.vel_x = p.vel_y = p.gravity = p.friction = 0;
  }
  void shoot_with(int weapon, const rt::Entity& target) {
    if (weapon == 1) shoot<game::O_w>(target);
    if (weapon == 2) shoot<game::o_w2>(target);
    if (weapon == 3) shoot<game::o_w3_mini>(target);
    if (weapon == 4) shoot<game::o_w4>(target);
  }
  // Steps until T exists, at most `limit` frames; the frames it took, or -1.
  template <class T>
  int step_until(int limit) {
    for (int i = 1; i <= limit; ++i) {
      step();
      if (find<T>()) return i;
    }
    return -1;
  }
  // The fight in `arena`, built by its creator in the first frame; Boss is
  // the kind that frame must have made.
  template <class Boss>
  void start_fight(const std::string& arena) {
    start(arena);
    step();
    ASSERT_NE(find<Boss>(), nullptr);
  }
};

}  // namespace arena_testing
