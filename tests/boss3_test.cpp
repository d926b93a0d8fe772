// The burrowing boulder in its shipped arena: what can be wounded and by what,
// the leap, the eruptions and their stones, the cycle of forms, the defeat and
// the beaten arena.
#include "bosses/boss3.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "core/text_box.hpp"
#include "core/O_p.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"
#include "core/terrain.hpp"

namespace {

using game::O_boss3_b1;
using game::O_boss3_b2;
using game::O_boss3_b3;
using game::O_boss3_sys;
using game::stone_boss3;

struct Boss3 : arena_testing::ArenaWorld {
  O_boss3_sys& controller() { return *find<O_boss3_sys>(); }

  // A projectile resting on `target`, touching it in the next frame.
  template <class P>
  void shoot(const rt::Entity& target) {
    P& p = room().create<P>(target.x, target.y);
    p.vel_x = p.vel_y = 0;
  }
  std::vector<stone_boss3*> stones_by_x() {
    std::vector<stone_boss3*> out;
    room().each<stone_boss3>([&](stone_boss3& s) { out.push_back(&s); });
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->x < b->x; });
    return out;
  }
  // Entities of kind T that appeared since the last call with the same `seen`.
  template <class T>
  std::vector<T*> fresh(std::set<std::uint32_t>& seen) {
    std::vector<T*> out;
    room().each<T>([&](T& e) {
      if (seen.insert(e.id()).second) out.push_back(&e);
    });
    return out;
  }
};

TEST_F(Boss3, OnlyTheStandingFormIsWoundedAndOnlyByWeaponsOneAndTwo) {
  start("room_boss3");
  step();
  O_boss3_b1* b1 = find<O_boss3_b1>();
  ASSERT_NE(b1, nullptr);
  struct Case {
    const char* weapon;
    std::function<void(Boss3&, const rt::Entity&)> fire;
    double damage;
  };
  const std::vector<Case> cases = {
      {"ME-1", [](Boss3& w, const rt::Entity& t) { w.shoot<game::O_w>(t); }, 1},
      {"land mine", [](Boss3& w, const rt::Entity& t) { w.shoot<game::o_w2>(t); }, 2},
      {"X-ZERO", [](Boss3& w, const rt::Entity& t) { w.shoot<game::o_w3_mini>(t); }, 0},
      {"MI-DX", [](Boss3& w, const rt::Entity& t) { w.shoot<game::o_w4>(t); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    const double before = controller().boss3hp;
    c.fire(*this, *b1);
    step();
    EXPECT_DOUBLE_EQ(controller().boss3hp, before - c.damage);
    EXPECT_EQ(b1->tint, c.damage > 0 ? game::kHurtOrange : rt::kWhite);
    step();
    EXPECT_EQ(b1->tint, rt::kWhite);
  }

  // The burrowing form, the rolling form and the warning take no wounds.
  const double hp = controller().boss3hp;
  auto& b3 = room().create<O_boss3_b3>(100, 100);
  auto& b2 = room().create<O_boss3_b2>(480, 224);
  auto& point = room().create<game::boss3_point>(100, 200);
  for (const rt::Entity* target : {static_cast<rt::Entity*>(&b3), static_cast<rt::Entity*>(&b2),
                                   static_cast<rt::Entity*>(&point)}) {
    cases[0].fire(*this, *target);
    cases[1].fire(*this, *target);
  }
  step(2);
  EXPECT_DOUBLE_EQ(controller().boss3hp, hp);
}

TEST_F(Boss3, TheStandingFormFacesThePlayerThenLeapsSpinningTowardIt) {
  struct Case {
    double player_x, facing, vel_x;
  };
  // With the player right at its x it faces and leaps to the left of the art.
  for (Case c : {Case{400, -1, 0.5}, Case{315, -1, -0.5}, Case{100, 1, -0.5}}) {
    SCOPED_TRACE(c.player_x);
    start("room_boss3");
    step();  // the creator builds the fight
    auto* b1 = find<O_boss3_b1>();
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(std::pair(b1->x, b1->y), std::pair(315.0, 166.0));
    for (int i = 0; i < rt::F * 7 / 2 - 1; ++i) {
      player().x = c.player_x;
      step();
    }
    EXPECT_EQ(b1->ju, 0);
    EXPECT_EQ(b1->scale_x, c.facing);
    EXPECT_DOUBLE_EQ(b1->vel_y, 0);
    player().x = c.player_x;
    step();
    EXPECT_EQ(b1->ju, 1);
    EXPECT_DOUBLE_EQ(b1->vel_x, c.vel_x);
    EXPECT_DOUBLE_EQ(b1->vel_y, -7 + 0.3);
    EXPECT_DOUBLE_EQ(b1->angle, 10);
    step();
    EXPECT_DOUBLE_EQ(b1->angle, 20);
    game.reset();
  }
}

TEST_F(Boss3, AnEruptionFansSevenStonesOnceAndTheRollerThrowsThemStraightUp) {
  write_save("j3esdi=1\n");  // an arena with nothing else throwing stones
  start("room_boss3");
  step(2);
  const std::vector<double> dx = {-48, -32, -16, 0, 16, 32, 48};

  room().create<O_boss3_b3>(240, 240);
  step();  // it starts inside the ground: the eruption comes at once
  std::vector<stone_boss3*> stones = stones_by_x();
  ASSERT_EQ(stones.size(), 7u);
  const std::vector<double> fan = {-2, -1, -0.5, 0, 0.5, 1, 2};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_DOUBLE_EQ(stones[i]->x, 240 + dx[i]) << i;
    EXPECT_DOUBLE_EQ(stones[i]->y, 210) << i;
    EXPECT_DOUBLE_EQ(stones[i]->vel_x, fan[i]) << i;
    EXPECT_DOUBLE_EQ(stones[i]->vel_y, -6) << i;
    EXPECT_EQ(stones[i]->depth, *room().layer_depth("block1"));
  }
  // Rising on through the ground, it does not erupt again.
  step(12);
  EXPECT_EQ(room().count<stone_boss3>(), 7);
  step(rt::F * 5);
  EXPECT_EQ(room().count<stone_boss3>(), 0);

  auto& roller = room().create<O_boss3_b2>(480, 224);
  EXPECT_EQ(std::pair(roller.x, roller.y), std::pair(440.0, 173.0));  // on its path
  for (int i = 0; i < rt::F * 2 - 1; ++i) step();
  EXPECT_EQ(room().count<stone_boss3>(), 0);
  const double at = roller.x;
  step();
  stones = stones_by_x();
  ASSERT_EQ(stones.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_DOUBLE_EQ(stones[i]->x, at + dx[i]) << i;
    EXPECT_NEAR(stones[i]->y, 200 - 6 + 0.2, 1e-9) << i;  // thrown in its timer, before motion
    EXPECT_NEAR(stones[i]->vel_x, 0, 1e-9) << i;
  }
}

TEST_F(Boss3, NineEruptionsInTheFirstCycleEightLaterEachWhereThePlayerWasMarked) {
  start("room_boss3");
  std::set<std::uint32_t> seen_b3, seen_points;
  double marked_x = -1;
  int marked_at = 0;
  auto eruptions_until_roller = [&] {
    int eruptions = 0;
    for (int frame = 0; frame < 3000 && !find<O_boss3_b2>(); ++frame) {
      step();
      for (auto* p : fresh<game::boss3_point>(seen_points)) {
        EXPECT_DOUBLE_EQ(p->x, player().x);
        EXPECT_DOUBLE_EQ(p->y, 200);
        marked_x = p->x;
        marked_at = frame;
        player().x = marked_x < 240 ? 400 : 80;  // run off before it erupts
      }
      for (auto* b3 : fresh<O_boss3_b3>(seen_b3)) {
        ++eruptions;
        if (marked_x < 0) continue;  // the one after the leap
        EXPECT_DOUBLE_EQ(b3->x, marked_x);
        // Twelve frames of warning at 0.25, the first step in the frame it appears.
        EXPECT_EQ(frame - marked_at, 47);
        marked_x = -1;
      }
    }
    return eruptions;
  };
  EXPECT_EQ(eruptions_until_roller(), 9);
  EXPECT_EQ(controller().boss3_count, 1);

  // The roller keeps to the floor for twelve seconds, then the standing form
  // is back where it first stood.
  int rolled = 0;
  for (; find<O_boss3_b2>() && rolled < rt::F * 13; ++rolled) {
    const auto& r = *find<O_boss3_b2>();
    EXPECT_DOUBLE_EQ(r.y, 173);
    EXPECT_TRUE(r.x >= 40 && r.x <= 440) << r.x;
    step();
  }
  EXPECT_EQ(rolled, rt::F * 12);
  ASSERT_NE(find<O_boss3_b1>(), nullptr);
  EXPECT_EQ(std::pair(find<O_boss3_b1>()->x, find<O_boss3_b1>()->y), std::pair(315.0, 166.0));
  EXPECT_EQ(eruptions_until_roller(), 8);
}

TEST_F(Boss3, BeatenItLeavesRemainsAndShardWhereItStoodAndClearsTheArena) {
  write_save("key_set=1\nkey_set_fr=1\n");
  start("room_boss3");
  step(30);
  auto* b1 = find<O_boss3_b1>();
  ASSERT_NE(b1, nullptr);
  room().create<O_boss3_b3>(100, 100);
  room().create<stone_boss3>(200, 150);
  controller().boss3hp = 1;
  shoot<game::O_w>(*b1);
  step();  // the wound
  const double x = b1->x, y = b1->y;
  step();  // the controller sees it
  ASSERT_EQ(s().j3esdi, 1);
  EXPECT_EQ(stored("j3esdi"), 1);
  const auto* remains = find<game::O_boss3_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_DOUBLE_EQ(remains->x, x);
  EXPECT_NEAR(remains->y, y, 5);  // it has begun to sink
  ASSERT_NE(find<game::stone_fi_boss>(), nullptr);
  EXPECT_NEAR(find<game::stone_fi_boss>()->x, x, 2);
  EXPECT_NEAR(find<game::stone_fi_boss>()->y, y, 2);
  EXPECT_EQ(find<O_boss3_b1>(), nullptr);
  EXPECT_EQ(find<O_boss3_b3>(), nullptr);
  EXPECT_EQ(find<stone_boss3>(), nullptr);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_NE(find<game::text>(), nullptr);

  // The restore comes from the controller's first timer, five seconds on.
  step(rt::F * 5 - 1);
  EXPECT_EQ(s().key_set, 4);
  step();
  EXPECT_EQ(s().key_set, 1);
  EXPECT_EQ(controller().point, 0);
  EXPECT_EQ(find<game::text>(), nullptr);
  step(rt::F);
  EXPECT_EQ(room().count<game::O_boss3_die>(), 1);
  EXPECT_EQ(logged("save j3esdi=1"), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
}

TEST_F(Boss3, BeatenAsItSinksThroughTheGroundItsRemainsComeUpOntoTheFloor) {
  start("room_boss3");
  step(30);
  auto* b1 = find<O_boss3_b1>();
  ASSERT_NE(b1, nullptr);
  b1->y = 205;  // its middle below the floor's top at 192
  controller().boss3hp = 1;
  shoot<game::O_w>(*b1);
  step(2);
  const auto* remains = find<game::O_boss3_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_FALSE(remains->place_meeting<game::O_b_stoneset>(remains->x, remains->y));
  EXPECT_TRUE(remains->place_meeting<game::O_b_stoneset>(remains->x, remains->y + 1));
}

TEST_F(Boss3, ARevisitShowsTheRemainsSinkingOntoTheStoneFloorAndSmoking) {
  write_save("j3esdi=1\n");
  start("room_boss3");
  step();
  auto* remains = find<game::O_boss3_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(std::pair(remains->xstart, remains->ystart), std::pair(320.0, 166.0));
  EXPECT_EQ(find<O_boss3_sys>(), nullptr);
  EXPECT_EQ(find<O_boss3_b1>(), nullptr);
  EXPECT_EQ(find<game::boss3_clear_set>()->frame, 1);

  std::set<std::uint32_t> seen;
  fresh<game::expl>(seen);
  std::vector<int> blasts;
  for (int frame = 1; frame <= 100; ++frame) {
    step();
    if (!fresh<game::expl>(seen).empty()) blasts.push_back(frame);
  }
  EXPECT_EQ(blasts, (std::vector<int>{30, 60, 90}));
  EXPECT_TRUE(remains->place_meeting<game::O_b_stoneset>(remains->x, remains->y + 1));
  EXPECT_FALSE(remains->place_meeting<game::O_b_stoneset>(remains->x, remains->y));
  EXPECT_EQ(logged("sound sfx_boss0_die0"), 1);
  EXPECT_FALSE(game->audio.is_playing(frontend_testing::shipped_assets().sound("sound_boss3")));
}

}  // namespace
