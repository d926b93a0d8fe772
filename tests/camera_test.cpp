// The camera: shake decay and jitter, fixed and clamped rooms, the first frame
// on the player, following with a fifteenth of the distance per frame, scene
// targets and the death zoom.
#include <gtest/gtest.h>

#include <set>

#include "core/globals.hpp"
#include "player_world.hpp"
#include "runtime/room.hpp"

namespace {

// Stands in for the player's death figure, where the death code is not linked.
struct test_death_figure : rt::Entity {};
void ensure_death_figure_kind() {
  if (rt::KindRegistry::global().find("o_p_die")) return;
  static const rt::Register<test_death_figure> reg{"o_p_die"};
}

struct Camera : testing_world::PlayWorld {
  // A room with the camera and the player standing at (px, py) on a floor.
  void start_room(const std::string& name, double px, double py, int width = 2000,
                  int height = 1000, double view_x = 0, double view_y = 0) {
    rt::RoomMap m = gameplay_room(
        name,
        {object("O_view", 0, 0), object("O_b", 0, py + 10, width / 16.0, 1), object("O_p", px, py)},
        width, height);
    m.view.x = view_x;
    m.view.y = view_y;
    // Where a death continues (a new game's continue room).
    start({m, gameplay_room("room_tuto", {}, 480, 270)});
  }
  game::O_view& camera() { return *room().first<game::O_view>(); }
  game::O_p& player() { return *room().first<game::O_p>(); }
  rt::View& view() { return room().view; }
  double& shake() { return game::globals(w.game->ctx()).shake; }
};

TEST_F(Camera, AShakeOf8FallsBelow1After16FramesAndIs0InThe52nd) {
  start_room("room_cam", 1000, 500);
  shake() = 8;
  tick(15);
  EXPECT_GE(shake(), 1);
  tick();
  EXPECT_LT(shake(), 1);
  tick(35);
  EXPECT_GT(shake(), 0);
  tick();
  EXPECT_EQ(shake(), 0);
}

TEST_F(Camera, TheViewJittersByTheShakeOnEachAxisAndTwiceInClampedRooms) {
  struct Case {
    const char* room;
    std::set<double> offsets;  // what the jitter may add to the settled view
  };
  for (const Case& c : {Case{"room_cam", {-7, 7}}, Case{"room_boss2", {-14, 0, 14}}}) {
    SCOPED_TRACE(c.room);
    start_room(c.room, 1000, 500, 2000, 1000, 760, 365);
    std::set<double> seen;
    for (int i = 0; i < 40; ++i) {
      view().x = 760;
      view().y = 365;
      shake() = 8;
      tick();  // the shake is 7 when the view moves
      seen.insert(view().x - 760);
      seen.insert(view().y - 365);
    }
    EXPECT_EQ(seen, c.offsets);
  }
}

TEST_F(Camera, TheFirstFrameShowsThePlayerThenTheViewClosesAFifteenthOfTheDistance) {
  start_room("room_cam", 1000, 500);  // the map's view is at (0, 0), far from the player
  tick();
  EXPECT_EQ(view().x, 760);
  EXPECT_EQ(view().y, 365);
  player().x += 150;  // a jump the view does not make at once
  tick();
  EXPECT_DOUBLE_EQ(view().x, 760 + 150.0 / 15);
  EXPECT_EQ(view().y, 365);
  tick(300);
  EXPECT_EQ(view().x, 910);
  EXPECT_EQ(view().y, 365);
}

TEST_F(Camera, AFixedViewRoomStillSettlesFromTheMapsViewAndAnAimedSceneStillPans) {
  // Neither follows the player, so neither jumps on the first frame.
  start_room("start_room", 100, 190, 480, 270, 120, 60);
  tick();
  EXPECT_DOUBLE_EQ(view().x, 120 - 120.0 / 15);
  start_room("room_cam", 1000, 500);
  camera().view_mode = 1;
  camera().px = 300;
  tick();
  EXPECT_DOUBLE_EQ(view().x, 300.0 / 15);
}

TEST_F(Camera, OnlyTheListedRoomsKeepTheViewInside) {
  for (const char* name : {"room_cam", "room_boss2", "room_bridge"}) {
    SCOPED_TRACE(name);
    start_room(name, 100, 60);
    tick(300);
    const bool clamped = std::string(name) != "room_cam";
    EXPECT_EQ(view().x, clamped ? 0 : 100 - 240);
    EXPECT_EQ(view().y, clamped ? 0 : 60 - 135);
  }
}

TEST_F(Camera, InAFixedViewRoomTheViewSettlesAt0AndStaysWhileThePlayerWalks) {
  start_room("start_room", 100, 190, 480, 270, 120, 60);
  camera().view_mode = 1;  // a scene target does not move a fixed view either
  camera().px = 200;
  tick(300);
  EXPECT_EQ(view().x, 0);
  EXPECT_EQ(view().y, 0);
  key(rt::Key::right, true);
  for (int i = 0; i < 60; ++i) {
    tick();
    EXPECT_EQ(view().x, 0);
  }
  EXPECT_GT(player().x, 250);
}

TEST_F(Camera, AScenePointsTheViewAndGivesItBack) {
  start_room("room_cam", 1000, 500, 2000, 1000, 760, 365);
  camera().view_mode = 1;
  camera().px = 300;
  camera().py = 200;
  tick(300);
  EXPECT_EQ(view().x, 300);
  EXPECT_EQ(view().y, 200);
  camera().view_mode = 0;
  tick(300);
  EXPECT_EQ(view().x, 760);
  EXPECT_EQ(view().y, 365);
}

TEST_F(Camera, TheDeathZoomNarrowsTheViewOnTheFigureKeepingItsShape) {
  ensure_death_figure_kind();
  start_room("room_cam", 1000, 500, 2000, 1000, 760, 365);
  player().pldie_p = 1;
  tick();
  EXPECT_EQ(view().w, 480);  // a dead player without its figure: nothing yet
  room().create_named("o_p_die", 1000, 480);
  // The figure continues the game in its 100th frame; the zoom runs until then.
  tick(99);
  EXPECT_NEAR(view().w, 480 - 1.6 * 99, 1e-9);
  EXPECT_NEAR(view().h, 270 - 0.9 * 99, 1e-9);
  EXPECT_EQ(camera().view_mode, 1);
  const rt::Entity* figure = room().first_kind(rt::KindRegistry::global().find("o_p_die")->id);
  ASSERT_NE(figure, nullptr);
  // The camera aimed during its Step, before the figure moved on in the motion phase.
  EXPECT_NEAR(camera().px, figure->xprevious - view().w / 2, 1e-9);
  EXPECT_NEAR(camera().py, figure->yprevious - view().h / 2, 1e-9);
  tick();
  EXPECT_EQ(room().name(), "room_tuto");
  EXPECT_EQ(view().w, 480);  // the continue room has its own view again
}

TEST_F(Camera, TheDeathZoomNearAnEdgeKeepsTheViewInTheRoom) {
  ensure_death_figure_kind();
  start_room("room_boss5", 40, 200, 480, 270);
  player().pldie_p = 1;
  room().create_named("o_p_die", 40, 200);
  for (int i = 0; i < 99; ++i) {
    tick();
    // Clamped to the room, then jittered by the shake the death burst set.
    const double jitter = shake() + 1e-9;
    EXPECT_GE(view().x, -jitter);
    EXPECT_GE(view().y, -jitter);
    EXPECT_LE(view().x + view().w, 480 + jitter);
    EXPECT_LE(view().y + view().h, 270 + jitter);
  }
}

}  // namespace
