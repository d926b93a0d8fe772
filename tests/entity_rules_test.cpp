// Timers, motion, animation and kind queries: the rules every entity shares.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "test_world.hpp"

namespace {

// Keeps one list of frame numbers for each timer, so a test sees both whether a timer fired and
// when. Frame numbers are counted from the start of the world.
struct ErTimed : rt::Entity {
  std::array<std::vector<std::uint64_t>, rt::kTimerCount> fired;
  // The default of -1 matches no timer number, so nothing is set again unless a test asks for it.
  int rearm = -1;  // timer to set again from its own handler
  int rearm_frames = 0;
  void on_timer(int n) override {
    fired[static_cast<std::size_t>(n)].push_back(ctx().frame());
    if (n == rearm) timer[static_cast<std::size_t>(n)] = rearm_frames;
  }
};
const rt::Register<ErTimed> reg_timed{"er_timed"};

struct ErAnimated : rt::Entity {
  std::vector<std::uint64_t> ends;
  void on_animation_end() override { ends.push_back(ctx().frame()); }
};
const rt::Register<ErAnimated> reg_animated{"er_animated"};

struct ErParent : rt::Entity {};
struct ErChild : ErParent {};
struct ErGrandchild : ErChild {};
struct ErOther : rt::Entity {};
const rt::Register<ErParent> reg_parent{"er_parent"};
// The second argument names the parent kind, beside the C++ base class. The kind queries below
// rely on the chain from grandchild to child to parent.
const rt::Register<ErChild, ErParent> reg_child{"er_child"};
const rt::Register<ErGrandchild, ErChild> reg_grandchild{"er_grandchild"};
const rt::Register<ErOther> reg_other{"er_other"};

// Each test gets a fresh world with one empty room, and its frames start at 0. An entity created
// between ticks takes part from the next tick on.
struct EntityRules : ::testing::Test {
  testing_world::World w;
  void SetUp() override { w.start({testing_world::World::room("room_a")}); }
};

// Timer n is set to n + 1, so no two timers are due in the same frame and a mixed-up number would
// show. The 20 frames have to cover the highest timer: timer n fires in frame n.
TEST_F(EntityRules, EveryTimerFiresOnceNFramesAfterItIsSet) {
  auto& e = w.room().create<ErTimed>(0, 0);  // created between frames: frame 0 is next
  for (int n = 0; n < rt::kTimerCount; ++n) e.timer[static_cast<std::size_t>(n)] = n + 1;
  w.tick(20);
  for (int n = 0; n < rt::kTimerCount; ++n) {
    SCOPED_TRACE(n);
    // Set before frame 0, a timer of k fires in frame k - 1, once.
    EXPECT_EQ(e.fired[static_cast<std::size_t>(n)], std::vector<std::uint64_t>{std::uint64_t(n)});
    // A fired timer ends at kTimerOff and stays there until something sets it again.
    EXPECT_EQ(e.timer[static_cast<std::size_t>(n)], rt::kTimerOff);
  }
}

// Timer 2 is set to 3 and fires in frame 2. Its handler sets 5, which gives frames 7 and 12; the
// next would be 17, past the 14 frames run here. A timer of 0 counts as not running, while a timer
// of 1 would fire in the next frame.
TEST_F(EntityRules, ATimerSetAgainInItsHandlerRepeatsAndZeroOrOffNeverFires) {
  auto& e = w.room().create<ErTimed>(0, 0);
  e.timer[2] = 3;
  e.rearm = 2;
  e.rearm_frames = 5;
  e.timer[4] = 0;
  e.timer[5] = rt::kTimerOff;
  w.tick(14);
  EXPECT_EQ(e.fired[2], (std::vector<std::uint64_t>{2, 7, 12}));
  EXPECT_TRUE(e.fired[4].empty());
  EXPECT_TRUE(e.fired[5].empty());
}

// Start velocity and forces, then the position and velocity expected after the given number of
// frames. Directions are in degrees, counterclockwise from the right, while y grows downwards: 270
// pulls down and 90 pulls up.
struct MotionCase {
  const char* name;
  double vel_x, vel_y, gravity, gravity_dir, friction;
  int frames;
  double want_x, want_y, want_vel_x, want_vel_y;
};

class Motion : public EntityRules, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(Motion, VelocityGravityFrictionThenPosition) {
  const MotionCase& c = GetParam();
  auto& e = w.room().create<ErOther>(100, 100);
  e.vel_x = c.vel_x;
  e.vel_y = c.vel_y;
  e.gravity = c.gravity;
  e.gravity_dir = c.gravity_dir;
  e.friction = c.friction;
  w.tick(c.frames);
  EXPECT_NEAR(e.x, c.want_x, 1e-9);
  EXPECT_NEAR(e.y, c.want_y, 1e-9);
  EXPECT_NEAR(e.vel_x, c.want_vel_x, 1e-9);
  EXPECT_NEAR(e.vel_y, c.want_vel_y, 1e-9);
  // The last move used the final velocity, so taking it away from x gives the position before that
  // move.
  EXPECT_EQ(e.xprevious, e.x - e.vel_x);
}

INSTANTIATE_TEST_SUITE_P(Cases, Motion,
                         ::testing::Values(
                             // Gravity joins the velocity before the move: 0.5, 1.0, 1.5 -> y + 3.
                             MotionCase{"gravity_down", 0, 0, 0.5, 270, 0, 3, 100, 103, 0, 1.5},
                             MotionCase{"gravity_up", 0, 0, 1, 90, 0, 2, 100, 97, 0, -2},
                             MotionCase{"gravity_right", 0, 0, 1, 0, 0, 2, 103, 100, 2, 0},
                             // Friction slows the speed, never reverses it.
                             MotionCase{"friction", 3, 0, 0, 270, 1, 2, 103, 100, 1, 0},
                             MotionCase{"friction_stops", 3, 0, 0, 270, 1, 5, 103, 100, 0, 0},
                             MotionCase{"friction_diagonal", 3, 4, 0, 270, 2.5, 1, 101.5, 102, 1.5,
                                        2}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Polar and cartesian views have to agree in both directions. A speed of 2 at 90 degrees is (0,
// -2), because up is negative y, and the square root of 2 at 45 degrees is (1, -1).
TEST_F(EntityRules, SpeedAndDirectionAreAnotherViewOfTheVelocity) {
  auto& e = w.room().create<ErOther>(0, 0);
  struct Case {
    double speed, dir, vel_x, vel_y;
  };
  for (const Case& c : {Case{2, 0, 2, 0}, Case{2, 90, 0, -2}, Case{3, 180, -3, 0},
                        Case{1, 270, 0, 1}, Case{std::sqrt(2.0), 45, 1, -1}}) {
    SCOPED_TRACE(c.dir);
    e.set_motion(c.speed, c.dir);
    EXPECT_NEAR(e.vel_x, c.vel_x, 1e-12);
    EXPECT_NEAR(e.vel_y, c.vel_y, 1e-12);
    EXPECT_NEAR(e.speed(), c.speed, 1e-12);
    EXPECT_NEAR(e.direction(), c.dir, 1e-9);
  }
  // A stopped entity keeps its direction, so a new speed goes the same way.
  e.set_motion(0, 135);
  // A zero velocity has no angle of its own, so the 135 must be remembered separately. With the
  // new speed it gives (-1, -1).
  EXPECT_EQ(e.vel_x, 0);
  EXPECT_EQ(e.direction(), 135);
  e.set_speed(std::sqrt(2.0));
  EXPECT_NEAR(e.vel_x, -1, 1e-12);
  EXPECT_NEAR(e.vel_y, -1, 1e-12);
  // Writing the velocity directly turns the direction with it.
  e.vel_x = 0;
  e.vel_y = 5;
  EXPECT_NEAR(e.direction(), 270, 1e-12);
  // Turning keeps the speed: the 5 downwards becomes 5 to the right.
  e.set_direction(0);
  EXPECT_NEAR(e.vel_x, 5, 1e-12);
  // Negative speed runs backwards.
  e.set_speed(-2);
  EXPECT_NEAR(e.vel_x, -2, 1e-12);
}

// The heading must follow the motion of past frames, not just calls to set_motion. Friction takes
// the speed from 2 to 0 in four frames, and the two frames at rest must not lose the 30 degrees.
// The second case starts with heading 0 and never sets another, so its 270 can come from the fall
// alone.
TEST_F(EntityRules, AStoppedMoverReportsTheHeadingOfItsLastMotion) {
  struct Case {
    const char* what;
    double speed, dir, friction, gravity, expected;
  };
  for (const Case& c : {Case{"slowed to a stop by friction", 2, 30, 0.5, 0, 30},
                        Case{"pulled down from rest", 0, 0, 0, 0.5, 270}}) {
    SCOPED_TRACE(c.what);
    auto& e = w.room().create<ErOther>(0, 0);
    e.set_motion(c.speed, c.dir);
    e.friction = c.friction;
    e.gravity = c.gravity;
    w.tick(6);
    e.gravity = 0;
    e.vel_x = e.vel_y = 0;  // stopped by hand: the heading stays
    EXPECT_NEAR(e.direction(), c.expected, 1e-9);
    // With a speed again the direction can be worked out from the velocity, which shows that the
    // remembered heading was really used for the new motion.
    e.set_speed(1);
    EXPECT_NEAR(e.direction(), c.expected, 1e-9);
    e.destroy();
  }
}

// The nine ticks are frames 0 to 8. At speed 1 the position reaches 4 in frame 3, wraps to 0 and
// does so again in frame 7, leaving 1 after frame 8. At half speed it needs eight frames for one
// round. Running backwards from 0, it passes the start in the very first frame, wraps to 3 and
// then ends every fourth frame.
TEST_F(EntityRules, AnimationEndFiresWhenTheLastFrameIsPassedAndWraps) {
  const rt::Sprite* four = w.sprite("er_four", 4, 4, 4);
  auto& full = w.room().create<ErAnimated>(0, 0);
  full.sprite = four;
  auto& half = w.room().create<ErAnimated>(0, 0);
  half.sprite = four;
  half.anim_speed = 0.5;
  auto& back = w.room().create<ErAnimated>(0, 0);
  back.sprite = four;
  back.anim_speed = -1;
  w.tick(9);
  EXPECT_EQ(full.ends, (std::vector<std::uint64_t>{3, 7}));
  EXPECT_DOUBLE_EQ(full.frame, 1);
  EXPECT_EQ(half.ends, (std::vector<std::uint64_t>{7}));
  EXPECT_DOUBLE_EQ(half.frame, 0.5);
  EXPECT_EQ(back.ends, (std::vector<std::uint64_t>{0, 4, 8}));
}

// The grandchild is created before its parent kinds, so first() returning it shows that the order
// is by creation and not by kind. The unrelated entity sits exactly at the point nearest()
// measures from and must still be passed over in favour of the parent at distance 1.
TEST_F(EntityRules, KindQueriesIncludeChildKindsInCreationOrder) {
  rt::Room& r = w.room();
  auto& other = r.create<ErOther>(0, 0);
  auto& grandchild = r.create<ErGrandchild>(5, 0);
  auto& parent = r.create<ErParent>(1, 0);
  auto& child = r.create<ErChild>(2, 0);
  EXPECT_EQ(r.count<ErParent>(), 3);
  EXPECT_EQ(r.count<ErChild>(), 2);
  EXPECT_EQ(r.first<ErParent>(), &grandchild);
  EXPECT_EQ(r.first<ErChild>(), &grandchild);
  EXPECT_EQ(r.nearest<ErParent>(0, 0), &parent);
  EXPECT_TRUE(grandchild.is<ErParent>());
  EXPECT_FALSE(parent.is<ErChild>());
  EXPECT_FALSE(other.is<ErParent>());
  EXPECT_EQ(r.get<ErChild>(parent.handle()), nullptr);  // wrong kind reads as gone too
  EXPECT_EQ(r.get<ErParent>(child.handle()), &child);

  // Removing a kind takes its child kinds along: child and grandchild go, the plain parent stays.
  // Queries and handles show this at once, without a tick.
  r.destroy_all<ErChild>();
  EXPECT_EQ(r.count<ErParent>(), 1);
  EXPECT_TRUE(r.exists<ErParent>());
  EXPECT_FALSE(r.exists<ErChild>());
  EXPECT_EQ(r.get(child.handle()), nullptr);
  EXPECT_TRUE(r.exists<ErOther>());
}

TEST_F(EntityRules, KindListsKeepCreationOrderThroughRemovalsAndAWalkSkipsWhatItCreates) {
  rt::Room& r = w.room();
  std::vector<ErOther*> made;
  for (int i = 0; i < 5; ++i) made.push_back(&r.create<ErOther>(i, 0));
  // The first, one in the middle and the last go; their memory is reused.
  made[0]->destroy();
  made[2]->destroy();
  made[4]->destroy();
  w.tick();
  // Lists the x of the live entities in walking order. Each entity has its own x, so the list
  // shows both who is left and in what order.
  auto xs = [&] {
    std::vector<double> out;
    r.each<ErOther>([&](ErOther& e) { out.push_back(e.x); });
    return out;
  };
  EXPECT_EQ(xs(), (std::vector<double>{1, 3}));
  int walked = 0;
  r.each<ErOther>([&](ErOther& e) {
    ++walked;
    r.create<ErOther>(e.x + 10, 0);
  });
  // The walk covers the two entities that were there when it began. If it also visited newcomers,
  // each would create another and the walk would not end.
  EXPECT_EQ(walked, 2);
  EXPECT_EQ(xs(), (std::vector<double>{1, 3, 11, 13}));
  EXPECT_EQ(r.first<ErOther>()->x, 1);
  // These two pointers are still good, as their entities have not been removed. The pointers to
  // the first three removed must not be used any more, since newcomers may occupy that memory.
  made[1]->destroy();
  made[3]->destroy();
  w.tick();
  EXPECT_EQ(xs(), (std::vector<double>{11, 13}));
  EXPECT_EQ(r.count<ErOther>(), 2);
}

// Entities out of play are neither stepped nor counted by queries, but they keep their state and
// can come back.
TEST_F(EntityRules, FreezingAllButOneAndTakingAKindOutOfPlayOutsideARectangle) {
  rt::Room& r = w.room();
  const rt::Sprite* box = w.sprite("er_box", 16, 16);
  auto& keep = r.create<ErTimed>(0, 0);
  auto& frozen = r.create<ErTimed>(0, 0);
  keep.timer[0] = frozen.timer[0] = 2;
  r.deactivate_all_except(&keep);
  w.tick(3);
  // Both timers were set to 2. The kept one fires in the second of the three frames; the frozen
  // one does not count down at all and still needs its full two frames after activate_all.
  EXPECT_EQ(keep.fired[0].size(), 1u);
  EXPECT_TRUE(frozen.fired[0].empty());
  EXPECT_EQ(r.count<ErTimed>(), 1);
  r.activate_all();
  w.tick(2);
  EXPECT_EQ(frozen.fired[0].size(), 1u);  // its timer resumes where it stopped

  auto& near = r.create<ErOther>(100, 100);
  auto& far = r.create<ErOther>(1000, 100);
  near.sprite = far.sprite = box;
  r.deactivate_outside(rt::kind_of<ErOther>(), {0, 0, 480, 270});
  EXPECT_EQ(r.count<ErOther>(), 1);
  EXPECT_EQ(r.first<ErOther>(), &near);
  // The far entity is found and brought back although count and first no longer see it. The near
  // one was still active, so both count again.
  r.activate_inside(rt::kind_of<ErOther>(), {900, 0, 1100, 270});
  EXPECT_EQ(r.count<ErOther>(), 2);
}

}  // namespace

namespace {

// Timer 0's handler sets timer 5, whose handler sets timer 1.
struct ErChained : rt::Entity {
  // Pairs of timer number and frame, in firing order.
  std::vector<std::pair<int, std::uint64_t>> fired;
  void on_timer(int n) override {
    fired.push_back({n, ctx().frame()});
    if (n == 0) timer[5] = 3;
    if (n == 5) timer[1] = 2;
  }
};
const rt::Register<ErChained> reg_chained{"er_chained"};

// Timer 0 fires in frame 0 and sets timer 5 to 3, which fires in frame 3 and sets timer 1 to 2,
// which fires in frame 5. The chain goes first to a higher number and then to a lower one, so a
// countdown mixed with the firing would bring timer 5 a frame early.
TEST_F(EntityRules, ATimerSetInAnotherTimersHandlerCountsFromTheNextFrameWhateverItsNumber) {
  auto& e = w.room().create<ErChained>(0, 0);
  e.timer[0] = 1;
  w.tick(8);
  const std::vector<std::pair<int, std::uint64_t>> want = {{0, 0}, {5, 3}, {1, 5}};
  EXPECT_EQ(e.fired, want);
}

// One entity's timer handler setting another's timer: whether the other comes
// earlier or later in the room, every timer has counted down before any fires,
// so the new one starts counting in the next frame and fires n frames later.
struct ErSetter : rt::Entity {
  // A handle instead of a pointer: the lookup in the handler gives null once the target is gone.
  rt::Handle target;
  void on_timer(int) override {
    if (auto* t = room().get<ErTimed>(target)) t->timer[0] = 3;
  }
};
const rt::Register<ErSetter> reg_setter{"er_setter"};

TEST_F(EntityRules, ATimerSetByAnotherEntityFiresItsWholeLengthLaterWhicheverComesFirst) {
  for (bool setter_first : {true, false}) {
    SCOPED_TRACE(setter_first);
    // Starting again empties the room and sets the frame count back to 0, so both orders can
    // expect the same frame 3.
    w.start({testing_world::World::room("room_a")});
    ErSetter* setter = nullptr;
    ErTimed* timed = nullptr;
    if (setter_first) {
      setter = &w.room().create<ErSetter>(0, 0);
      timed = &w.room().create<ErTimed>(0, 0);
    } else {
      timed = &w.room().create<ErTimed>(0, 0);
      setter = &w.room().create<ErSetter>(0, 0);
    }
    setter->target = timed->handle();
    setter->timer[0] = 1;  // fires in frame 0 and sets the other's for 3 frames
    w.tick(8);
    EXPECT_EQ(timed->fired[0], std::vector<std::uint64_t>{3});
  }
}

}  // namespace
