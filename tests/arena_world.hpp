#pragma once
// A boss arena of the shipped game for the fight tests: what every fight
// looks up, and frames stepped with the player's shields kept full.
#include <gtest/gtest.h>

#include <string>

#include "core/globals.hpp"
#include "core/sys.hpp"
#include "frontend_world.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"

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
