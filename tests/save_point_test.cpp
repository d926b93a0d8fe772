// Save points: one trigger per touch, the others made ready again, the keys
// written, and the frame that is not kept across visits.
#include "core/save_point.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/sys.hpp"
#include "player_world.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"

namespace {

struct SavePoints : testing_world::PlayWorld {
  void SetUp() override {
    PlayWorld::SetUp();
    w.sprite("spr_save_point", 14, 20, 2, 7, 20);
    w.sprite("spr_tring_ty3", 8, 8, 6, 4, 4);
    sound("sfx_save_point");
  }
  // A floor at y 200; save point 1 at x 100, save point 3 at x 300, the player at `px`.
  rt::Game& start_at(double px) {
    return start({gameplay_room(
        "room_a", {object("O_b", 0, 200, 30, 1), object("O_p", px, 180),
                   object("save_point1", 100, 200), object("save_point3", 300, 200)})});
  }
  game::O_p& player() { return *room().first<game::O_p>(); }
  int plays() {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), "sfx_save_point"));
  }
  void walk_to(double x) {
    player().x = x;
    tick();
  }
};

TEST_F(SavePoints, OneTouchTriggersOnceAndAnotherPointMakesItReadyAgain) {
  start_at(100);
  tick(10);  // standing on it
  auto* first = room().first<game::save_point1>();
  auto* third = room().first<game::save_point3>();
  EXPECT_EQ(plays(), 1);
  EXPECT_EQ(room().count<game::tring_ty3>(), 10);
  EXPECT_EQ(first->frame, 1);
  EXPECT_EQ(stored("point1"), 1);
  EXPECT_EQ(stored("point3"), 0);

  walk_to(200);
  walk_to(100);  // back and forth over it: nothing more
  EXPECT_EQ(plays(), 1);

  walk_to(300);
  EXPECT_EQ(plays(), 2);
  EXPECT_EQ(third->frame, 1);
  EXPECT_EQ(first->frame, 0);
  EXPECT_EQ(first->a_set, 0);
  EXPECT_EQ(stored("point1"), 0);
  EXPECT_EQ(stored("point3"), 1);
  EXPECT_EQ(stored("point2"), 0);
  EXPECT_EQ(stored("point4"), 0);

  walk_to(100);
  EXPECT_EQ(plays(), 3);
  EXPECT_EQ(state().save_point1, 1);
  EXPECT_EQ(state().save_point3, 0);
}

TEST_F(SavePoints, TheActivePointIsIdleAtRoomStartAndTriggersAgainOnArrival) {
  write_save("point3=1\n");
  start_at(200);
  auto* third = room().first<game::save_point3>();
  EXPECT_EQ(third->frame, 0);
  EXPECT_EQ(third->a_set, 0);
  tick(3);  // the player is placed above it and lands on it
  EXPECT_EQ(player().x, 300);
  EXPECT_EQ(plays(), 1);
  EXPECT_EQ(third->frame, 1);
}

}  // namespace
