// The jungle jumper in its shipped arena: the opening leap, the ambushes
// under the player, what can be hurt, the landing latch, the rolling phase
// and the rocks.
#include "bosses/boss1.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"

namespace {

using game::O_boss1_body0;
using game::O_boss1_sys;

struct Boss1 : arena_testing::ArenaWorld {
  O_boss1_sys& controller() { return *find<O_boss1_sys>(); }

  // A projectile resting on `target`'s box, hitting it in the next frame.
  template <class P>
  void shoot(const rt::Entity& target, double above = 20) {
    P& p = room().create<P>(target.x, target.y - above);
    p.vel_x = p.vel_y = 0;
  }
};

TEST_F(Boss1, TheOpeningLeapGoesTowardWhereThePlayerStood) {
  struct Case {
    double player_x, vel_x;
  };
  for (Case c : {Case{400, 1.5}, Case{326, -1.5}, Case{100, -1.5}}) {
    SCOPED_TRACE(c.player_x);
    start("room_boss1");
    step();  // frame 0: the creator builds the fight
    auto* body = find<game::O_boss1_body>();
    ASSERT_NE(body, nullptr);
    // It waits 60 frames after the one it was made in.
    for (int i = 0; i < 59; ++i) {
      player().x = c.player_x;
      step();
    }
    EXPECT_EQ(body->ju, 0);
    EXPECT_EQ(body->scale_x, 1);
    player().x = c.player_x;
    step();
    EXPECT_EQ(body->ju, 1);
    EXPECT_DOUBLE_EQ(body->vel_x, c.vel_x);
    EXPECT_EQ(body->scale_x, 1);  // airborne, never exactly left or right
    game.reset();
  }
}

TEST_F(Boss1, EachAmbushRisesWhereThePlayerWasWhenItsPointWasPlaced) {
  start("room_boss1");
  for (int ambush = 1; ambush <= 3; ++ambush) {
    SCOPED_TRACE(ambush);
    auto* point = wait_for<game::o_boss1_point_lr>();
    ASSERT_NE(point, nullptr);
    const double marked_x = player().x;
    EXPECT_DOUBLE_EQ(point->x, marked_x);
    EXPECT_DOUBLE_EQ(point->y, 193);
    EXPECT_EQ(controller().ar, ambush + 1);
    // The player runs off before the body comes up.
    player().x = marked_x < 240 ? 400 : 80;
    auto* body = wait_for<O_boss1_body0>(61);
    ASSERT_NE(body, nullptr);
    EXPECT_DOUBLE_EQ(body->x, marked_x);
    EXPECT_LT(body->vel_y, 0);
    // The legs follow the ambush body, as it stood before this frame's move.
    step();
    EXPECT_DOUBLE_EQ(find<game::O_boss1_leg11>()->x, body->xprevious + 34);
    EXPECT_DOUBLE_EQ(find<game::O_boss1_leg11>()->y, body->yprevious + 22);
    for (int i = 0; i < 300 && find<O_boss1_body0>(); ++i) step();
    player().x = ambush == 2 ? 300 : 150;
  }
}

TEST_F(Boss1, OnlyTheJumpingBodiesTakeWoundsAndOnlyFromWeaponOne) {
  start("room_boss1");
  auto* body = wait_for<O_boss1_body0>();
  ASSERT_NE(body, nullptr);
  shoot<game::O_w>(*body);
  step();
  EXPECT_DOUBLE_EQ(controller().boss1_hp, 79);
  EXPECT_EQ(body->tint, game::kHurtRed);
  step();
  EXPECT_EQ(body->tint, rt::kWhite);

  shoot<game::o_w3_mini>(*body);
  step();
  EXPECT_DOUBLE_EQ(controller().boss1_hp, 79);

  // Nor does a landing point.
  for (int i = 0; i < 300 && find<O_boss1_body0>(); ++i) step();
  auto* point = wait_for<game::o_boss1_point_lr>();
  ASSERT_NE(point, nullptr);
  shoot<game::O_w>(*point);
  step();
  EXPECT_DOUBLE_EQ(controller().boss1_hp, 79);
}

TEST_F(Boss1, TheLandingEffectsComeAtMostOnceIn30FramesAndAHitRestartsTheWait) {
  start("room_boss1");
  auto* body = wait_for<O_boss1_body0>();
  ASSERT_NE(body, nullptr);
  const int rocks_from_rise = room().count<game::stone1_creater>();
  // Land it on the ground: the landing runs once, then not again while it
  // sinks through.
  body->vel_y = 2;
  body->y = 230;
  step();
  EXPECT_EQ(body->sc, 1);
  const int after_landing = room().count<game::stone1_creater>();
  EXPECT_EQ(after_landing, rocks_from_rise + 1);
  for (int i = 0; i < 20; ++i) {
    body->y = 230;
    step();
  }
  EXPECT_EQ(room().count<game::stone1_creater>(), after_landing);
  // A hit at frame 20 pushes the re-arm to 30 frames after it.
  shoot<game::O_w>(*body);
  for (int i = 0; i < 29; ++i) {
    body->y = 230;
    step();
    ASSERT_EQ(body->sc, 1) << i;
  }
  body->y = 230;
  step();
  body->y = 230;
  step();
  EXPECT_EQ(room().count<game::stone1_creater>(), after_landing + 1);
}

TEST_F(Boss1, AfterTheEighthAmbushItRollsForTenSecondsThenTheCycleStartsOver) {
  start("room_boss1");
  // Each ambush body that leaves the room calls the next point 10 frames on.
  for (int ambush = 1; ambush <= 8; ++ambush) {
    ASSERT_NE(wait_for<O_boss1_body0>(), nullptr) << ambush;
    for (int i = 0; i < 300 && find<O_boss1_body0>(); ++i) step();
  }
  EXPECT_EQ(controller().ar, 9);
  auto* warning = wait_for<game::boss1_set>(11);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(std::pair(warning->x, warning->y), std::pair(70.0, 193.0));
  auto* roller = wait_for<game::O_boss1_body1>(rt::F * 3 + 1);
  ASSERT_NE(roller, nullptr);
  EXPECT_EQ(find<game::boss1_set>(), nullptr);

  // It rolls along the path, is not hurt, and the rocks rise from below.
  double left = 480, right = 0;
  int frames = 0;
  bool rocks = false;
  for (; find<game::O_boss1_body1>() && frames < rt::F * 11; ++frames) {
    if (frames == 30) shoot<game::O_w>(*roller);
    step();
    if (auto* r = find<game::O_boss1_body1>()) {
      left = std::min(left, r->x);
      right = std::max(right, r->x);
    }
    rocks = rocks || find<game::stone1_creater2>();
  }
  EXPECT_EQ(frames, rt::F * 10);
  EXPECT_LE(left, 32);
  EXPECT_GE(right, 450);
  EXPECT_TRUE(rocks);
  EXPECT_DOUBLE_EQ(controller().boss1_hp, 80);
  EXPECT_EQ(controller().ar, 1);  // the next cycle has begun
  EXPECT_NE(wait_for<game::o_boss1_point_lr>(rt::F * 3 / 2 + 1), nullptr);
}

// With no ambush body to stand in for, the remains go where the opening body
// fell, not to a body that is not there.
TEST_F(Boss1, BeatenInItsOpeningLeapItLeavesItsRemainsWhereTheLeapEnded) {
  start("room_boss1");
  step(70);
  auto* body = find<game::O_boss1_body>();
  ASSERT_NE(body, nullptr);
  controller().boss1_hp = 1;
  shoot<game::O_w>(*body);
  step();
  const double x = body->x;
  step();
  ASSERT_NE(find<game::O_boss1_die>(), nullptr);
  EXPECT_NEAR(find<game::O_boss1_die>()->x, x, 2);
  EXPECT_EQ(find<game::O_boss1_body>(), nullptr);
  EXPECT_EQ(room().count<game::par_boss1_leg>(), 0);
  EXPECT_EQ(s().j1esdi, 1);
}

TEST_F(Boss1, RockLaunchersSpaceTheirRocks) {
  write_save("j1esdi=1\n");  // an arena with nothing else throwing rocks
  start("room_boss1");
  step(2);
  struct Case {
    bool rolling;
    std::vector<double> xs;
    int every;
  };
  for (Case c : {Case{false, {-60, -35, -10, 15}, 1}, Case{true, {-20, 20, 60, 100, 140}, 10}}) {
    SCOPED_TRACE(c.rolling ? "rolling" : "landing");
    room().destroy_all<game::O_stone1>();
    step();
    if (c.rolling)
      room().create<game::stone1_creater2>(240, 250);
    else
      room().create<game::stone1_creater>(240, 207);
    std::vector<double> seen;
    std::vector<int> first_frame;
    for (int i = 0; i < 60; ++i) {
      room().each<game::O_stone1>([&](game::O_stone1& r) {
        if (std::find(seen.begin(), seen.end(), r.x - 240) != seen.end()) return;
        seen.push_back(r.x - 240);
        first_frame.push_back(i);
      });
      step();
    }
    EXPECT_EQ(seen, c.xs);
    for (std::size_t k = 1; k < first_frame.size(); ++k)
      EXPECT_EQ(first_frame[k] - first_frame[k - 1], c.every) << k;
  }
}

}  // namespace
