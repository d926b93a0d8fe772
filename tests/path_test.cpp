// Following paths: speed along the line, absolute and relative placement, and
// what happens at the end.
#include <gtest/gtest.h>

#include "runtime/path_follow.hpp"
#include "test_world.hpp"

namespace {

// Has no code of its own: its movement comes from the path it is given or from step_toward.
struct PtWalker : rt::Entity {};
const rt::Register<PtWalker> reg_walker{"pt_walker"};
struct PtWall : rt::Entity {};
const rt::Register<PtWall> reg_wall{"pt_wall", [](rt::KindBuilder<PtWall>& k) { k.solid(); }};

rt::RoomMap room_with_paths() {
  auto m = testing_world::World::room("room_paths");
  rt::Path line{"line", {{0, 0}, {10, 0}, {10, 10}}, false};              // length 20
  // The closing flag adds the side from (0, 10) back to (0, 0), the fourth 10 of the 40.
  rt::Path square{"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true};  // length 40
  m.paths = {line, square};
  return m;
}

struct PathFollow : ::testing::Test {
  testing_world::World w;
  void SetUp() override { w.start({room_with_paths()}); }
  PtWalker& walker(double x = 0, double y = 0) { return w.room().create<PtWalker>(x, y); }
};

TEST_F(PathFollow, PointsAlongAPathByLength) {
  const rt::Path* line = w.room().path("line");
  ASSERT_NE(line, nullptr);
  EXPECT_DOUBLE_EQ(line->length(), 20);
  struct Case {
    double pos, x, y;
  };
  // Positions are shares of the length: 0.75 of 20 is 15, all of the first side and 5 of the
  // second, so (10, 5). Past 1 the last point holds.
  for (Case c : {Case{0, 0, 0}, Case{0.25, 5, 0}, Case{0.5, 10, 0}, Case{0.75, 10, 5},
                 Case{1, 10, 10}, Case{2, 10, 10}}) {
    SCOPED_TRACE(c.pos);
    EXPECT_DOUBLE_EQ(line->at(c.pos).x, c.x);
    EXPECT_DOUBLE_EQ(line->at(c.pos).y, c.y);
  }
  // A closed path returns to its first point.
  EXPECT_DOUBLE_EQ(w.room().path("square")->at(0.875).y, 5);
  // 0.875 of 40 is 35: three sides take 30, and the other 5 lead up the closing side from (0, 10)
  // to (0, 5).
  EXPECT_DOUBLE_EQ(w.room().path("square")->at(0.875).x, 0);
}

struct EndCase {
  const char* name;
  rt::PathEnd end;
  int frames;
  double x, y;
  bool still_on_path;
};

class PathEnds : public PathFollow, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PathEnds, EachEndAction) {
  const EndCase& c = GetParam();
  auto& e = walker();
  rt::start_path(e, w.room().path("line"), 5, c.end, true);
  // Six frames cover 30, which is 10 past the end: reversing leads back to (10, 0), continuing
  // goes from (10, 10) to (20, 10). Restarting is checked after 25, 5 into the second round.
  w.tick(c.frames);
  EXPECT_NEAR(e.x, c.x, 1e-9);
  EXPECT_NEAR(e.y, c.y, 1e-9);
  // Stopping clears the entity's path pointer; the other endings keep it set.
  EXPECT_EQ(e.path.path != nullptr, c.still_on_path);
}

// The line is 20 long: at 5 per frame the end is reached in frame 4; frame 5 is past it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathEnds,
    ::testing::Values(EndCase{"stop", rt::PathEnd::stop, 6, 10, 10, false},
                      EndCase{"restart", rt::PathEnd::restart, 5, 5, 0, true},
                      // Continues as a copy of the path shifted to where it ended.
                      EndCase{"continue", rt::PathEnd::continue_, 6, 20, 10, true},
                      EndCase{"reverse", rt::PathEnd::reverse, 6, 10, 0, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PathFollow, ARelativePathStartsWhereTheEntityStands) {
  auto& e = walker(100, 50);
  rt::start_path(e, w.room().path("line"), 5, rt::PathEnd::stop, false);
  // Three frames cover 15, the point (10, 5) of the line, which is added to the starting place
  // (100, 50).
  w.tick(3);
  EXPECT_DOUBLE_EQ(e.x, 110);
  EXPECT_DOUBLE_EQ(e.y, 55);
}

TEST_F(PathFollow, StepTowardReachesTheGoalAndGoesAroundAWall) {
  const rt::Sprite* box = w.sprite("pt_box", 8, 8, 1, 4, 4);
  const rt::Sprite* tall = w.sprite("pt_tall", 8, 40, 1, 4, 20);
  auto& e = walker(100, 100);
  e.sprite = box;
  // The wall spans y 80 to 120 around x 130, right across the straight way along y 100.
  auto& wall = w.room().create<PtWall>(130, 100);
  wall.sprite = tall;
  bool arrived = false;
  // The straight way would take 30 steps of 2; the limit leaves room for the detour and ends the
  // loop if the walker gets stuck.
  for (int i = 0; i < 200 && !arrived; ++i) {
    arrived = rt::step_toward(e, 160, 100, 2);
    ASSERT_TRUE(e.place_free(e.x, e.y)) << "walked into the wall at step " << i;
  }
  EXPECT_TRUE(arrived);
  EXPECT_DOUBLE_EQ(e.x, 160);
  EXPECT_DOUBLE_EQ(e.y, 100);
}

}  // namespace
