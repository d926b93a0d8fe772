// The ice brooder in its shipped arena: the cycle of its three forms, the
// weapons only the standing form feels, the falling ice, the eggs and the
// babies, the defeat and the beaten scene.
#include "bosses/boss10.hpp"
#include "bosses/warning.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "arena_world.hpp"
#include "bosses/boss4.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::o_boss10_baby;
using game::o_boss10_ddu;
using game::o_boss10_egg;
using game::o_boss10_pi;
using game::o_boss10_sys;
using game::o_boss10_sys0;
using game::o_boss10_sys00;

constexpr double kFloor = 192;  // the arena floor's top

struct Boss10 : arena_testing::ArenaWorld {
  void start_fight() { ArenaWorld::start_fight<o_boss10_sys00>("room_boss10"); }
  // The standing form gone and the brooding form in its place on the floor.
  o_boss10_sys0& brood_now() {
    o_boss10_sys00& standing = *find<o_boss10_sys00>();
    const double x = standing.x, y = standing.y;
    standing.destroy();
    return room().create<o_boss10_sys0>(x, y);
  }
  // A projectile resting inside `target`, reaching it next frame.
  template <class P>
  P& shoot(const rt::Entity& target) {
    P& p = room().create<P>(target.x, target.y);
    p.vel_x = p.vel_y = p.gravity = 0;
    return p;
  }
};

TEST_F(Boss10, TheFormsFollowEachOtherStandingStompingBroodingAndStandingAgain) {
  start_fight();
  o_boss10_sys00& first = *find<o_boss10_sys00>();
  EXPECT_EQ(first.x, 288);
  EXPECT_EQ(first.y, 148);
  const int start = logged("sound sfx_boss1_point");
  int warned = -1, stomping = -1, brooding = -1, standing_again = -1;
  int stomps = 0, eggs = 0;
  double left = 1e9, right = -1e9;
  for (int frame = 1; frame < 4000 && standing_again < 0; ++frame) {
    const int balls = room().count<game::o_boss10_ball>();
    const double px = player().x;
    step();
    if (warned < 0 && logged("sound sfx_boss1_point") > start) {
      warned = frame;
      const game::string* s = find<game::string>();
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->x, 288);
      EXPECT_EQ(s->y, 148 - 70);
    }
    if (const o_boss10_sys* f = find<o_boss10_sys>()) {
      if (stomping < 0) {
        stomping = frame;
        EXPECT_EQ(f->x, 288);
        EXPECT_EQ(room().count<game::string>(), 0);
      }
      left = std::min(left, f->x);
      right = std::max(right, f->x);
    }
    if (stomping > 0 && brooding < 0 && room().count<game::o_boss10_ball>() > balls) {
      ++stomps;
      // Each stomp drops a block over the player and rolls a ball from its feet.
      bool over_player = false;
      room().each<o_boss10_ddu>([&](o_boss10_ddu& d) { over_player |= d.y < -60 && d.x == px; });
      EXPECT_TRUE(over_player) << "stomp " << stomps;
    }
    if (const o_boss10_sys0* b = find<o_boss10_sys0>()) {
      if (brooding < 0) brooding = frame;
      EXPECT_GE(b->y + 43, kFloor - 128);  // no bounce climbs above the first
      eggs = static_cast<int>(b->pi3);
    }
    if (brooding > 0 && standing_again < 0 && find<o_boss10_sys00>()) standing_again = frame;
  }
  EXPECT_EQ(warned, rt::F * 7 / 2);
  EXPECT_EQ(stomping, warned + 30);
  EXPECT_EQ(stomps, 17);
  ASSERT_GT(brooding, stomping);
  EXPECT_EQ(eggs, 15);  // the sixteenth bounce already hands over
  ASSERT_GT(standing_again, brooding);
  // Inside the arena's walls, 16 pixels thick, all the way.
  EXPECT_GE(left - 42, 16);
  EXPECT_LE(right + 45, 464);
  const o_boss10_sys00& back = *find<o_boss10_sys00>();
  EXPECT_EQ(back.y, 148);
  EXPECT_EQ(room().count<o_boss10_egg>(), 0);
  EXPECT_EQ(room().count<o_boss10_baby>(), 0);
  EXPECT_EQ(find<o_boss10_sys0>(), nullptr);
}

TEST_F(Boss10, HopsAtAPlayerByTheWallStillLandAndStompSeventeenTimes) {
  start_fight();
  int stomps = 0;
  for (int frame = 1; frame < 1500 && !find<o_boss10_sys0>(); ++frame) {
    player().x = 65;  // in the corner the hops crash into the wall mid-air
    const int balls = room().count<game::o_boss10_ball>();
    step();
    stomps += room().count<game::o_boss10_ball>() > balls;
    if (const o_boss10_sys* f = find<o_boss10_sys>()) {
      EXPECT_GE(f->x - 42, 16) << frame;
      EXPECT_LE(f->y + 43, kFloor) << frame;
    }
  }
  EXPECT_EQ(stomps, 17);
  EXPECT_NE(find<o_boss10_sys0>(), nullptr);
}

TEST_F(Boss10, OnlyTheStandingFormIsWoundedByAnyWeapon) {
  struct Case {
    const char* name;
    int form;  // 0 standing, 1 stomping, 2 brooding
    int weapon;
    double loss;
    bool projectile_left;  // the shot flew on through
  };
  for (Case c :
       {Case{"standing, ME-1", 0, 1, 1, false}, Case{"standing, mine", 0, 2, 2, false},
        Case{"standing, X-ZERO", 0, 3, 0.5, false}, Case{"standing, MI-DX", 0, 4, 0.9, false},
        Case{"stomping, ME-1", 1, 1, 0, true}, Case{"stomping, X-ZERO", 1, 3, 0, true},
        Case{"brooding, mine", 2, 2, 0, true}, Case{"brooding, MI-DX", 2, 4, 0, false}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    start_fight();
    rt::Entity* target = find<o_boss10_sys00>();
    if (c.form == 1) {
      target->destroy();
      target = &room().create<o_boss10_sys>(288, 148);
    } else if (c.form == 2) {
      target = &brood_now();
    }
    step();
    g().shake = 0;
    rt::Handle shot;
    if (c.weapon == 1) shot = shoot<game::O_w>(*target).handle();
    if (c.weapon == 2) shot = shoot<game::o_w2>(*target).handle();
    if (c.weapon == 3) shot = shoot<game::o_w3_mini>(*target).handle();
    if (c.weapon == 4) shot = shoot<game::o_w4>(*target).handle();
    step();
    EXPECT_DOUBLE_EQ(g().b10hp, 80 - c.loss);
    EXPECT_EQ(room().get(shot) != nullptr, c.projectile_left);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.loss > 0 ? 1 : 0);
    if (c.form == 0) {
      EXPECT_EQ(target->tint, game::kHurtRed);
      EXPECT_GT(g().shake, 1);
      step();
      EXPECT_EQ(target->tint, rt::kWhite);
    }
    game.reset();
  }
}

TEST_F(Boss10, AFallingBlockShattersOnTheFloorAndItsChipsAreLostThere) {
  start_fight();
  // A handle, not a reference: the shattered block is freed with its frame.
  const rt::Handle block = room().create<o_boss10_ddu>(120, -67).handle();
  int frames = 0;
  while (room().get(block) && frames < 200) {
    step();
    ++frames;
  }
  EXPECT_EQ(room().get(block), nullptr);
  EXPECT_EQ(logged("sound sfx_boss9"), 1);
  EXPECT_EQ(room().count<o_boss10_pi>(), 7);
  room().each<o_boss10_pi>([](o_boss10_pi& p) {
    EXPECT_LT(p.vel_y, 0);  // thrown up
    EXPECT_TRUE(p.scale_x == 1 || p.scale_x == 1.5);
  });
  step(200);
  // Those that came down in the arena are gone; the rest flew out over its walls.
  room().each<o_boss10_pi>([](o_boss10_pi& p) { EXPECT_TRUE(p.x < 0 || p.x > 480) << p.x; });
}

TEST_F(Boss10, AnEggOnTheGroundHatchesABabyThatClearsTheIceAndFliesHome) {
  start_fight();
  o_boss10_sys0& brooder = brood_now();
  brooder.x = 400;
  player().x = 120;
  step();
  // The first egg leaves at once, at the player down on the floor.
  ASSERT_EQ(room().count<o_boss10_egg>(), 1);
  room().create<o_boss10_ddu>(200, -67);
  room().create<o_boss10_pi>(200, 100);
  o_boss10_baby* baby = nullptr;
  for (int i = 0; i < 120 && !baby; ++i) {
    step();
    baby = find<o_boss10_baby>();
  }
  ASSERT_NE(baby, nullptr);
  EXPECT_EQ(room().count<o_boss10_egg>(), 0);
  EXPECT_GE(logged("sound sfx_boss10_s2"), 1);
  EXPECT_EQ(room().count<o_boss10_ddu>(), 0);
  EXPECT_EQ(room().count<o_boss10_pi>(), 0);
  const rt::Handle h = baby->handle();
  step();
  EXPECT_GT(baby->vel_x, 0);  // home is to the right
  EXPECT_NEAR(baby->speed(), 4, 1e-9);
  for (int i = 0; i < 200 && room().get(h); ++i) step();
  EXPECT_EQ(room().get(h), nullptr);  // it reached the brooder
}

TEST_F(Boss10, AnEggThrownUpAtThePlayerFliesOffUntilTheStandingFormReturns) {
  start_fight();
  o_boss10_sys0& brooder = brood_now();
  player().x = brooder.x + 40;
  player().y = 20;  // high over the brooder, for the moment of the throw
  step();
  o_boss10_egg* egg = find<o_boss10_egg>();
  ASSERT_NE(egg, nullptr);
  EXPECT_LT(egg->vel_y, 0);
  const rt::Handle h = egg->handle();
  step(60);
  EXPECT_NE(room().get(h), nullptr);
  EXPECT_EQ(find<o_boss10_baby>(), nullptr);
  brooder.pi3 = 15;  // the next bounce is the last
  for (int i = 0; i < 200 && !find<o_boss10_sys00>(); ++i) step();
  ASSERT_NE(find<o_boss10_sys00>(), nullptr);
  EXPECT_EQ(room().get(h), nullptr);
}

TEST_F(Boss10, BeatenItAnnouncesOnceLeavesRemainsDebrisAndShardThenGivesTheControlsBack) {
  start_fight();
  step(5);
  g().b10hp = 0.4;
  o_boss10_sys00& standing = *find<o_boss10_sys00>();
  standing.x = 300;
  shoot<game::o_w3_mini>(standing);  // 0.5: to -0.1
  step();
  step();
  auto* remains = find<game::o_boss10_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->x, 300);
  EXPECT_EQ(remains->y, 139);
  EXPECT_NE(find<game::o_boss10_die_ef0>(), nullptr);
  EXPECT_NE(find<game::o_boss10_die_ef00>(), nullptr);
  EXPECT_NE(find<game::o_boss10_die_ef000>(), nullptr);
  EXPECT_EQ(room().count<game::o_boss10_die_ef_par>(), 3);
  EXPECT_NE(find<game::stone_fi_boss>(), nullptr);
  EXPECT_EQ(find<o_boss10_sys00>(), nullptr);
  EXPECT_EQ(s().i2esdi, 1);
  EXPECT_EQ(stored("i2esdi"), 1);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_TRUE(room().exists<game::text>());
  step(rt::F * 5);
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(logged("save i2esdi=1"), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
  EXPECT_EQ(room().count<game::o_boss10_die>(), 1);
  step(rt::F);  // six seconds after the defeat the debris is gone
  EXPECT_EQ(room().count<game::o_boss10_die_ef_par>(), 0);
  EXPECT_EQ(find<game::o_boss10_die>()->y, 139);  // the remains stay put
}

TEST_F(Boss10, TheDefeatInTheStompsClearsTheIceTheBallsAndEveryForm) {
  start_fight();
  step(rt::F * 4 + 30);  // well into the stomps
  ASSERT_NE(find<o_boss10_sys>(), nullptr);
  const double x = find<o_boss10_sys>()->x;
  g().b10hp = 0;
  step();
  EXPECT_EQ(find<o_boss10_sys>(), nullptr);
  EXPECT_EQ(room().count<o_boss10_ddu>(), 0);
  EXPECT_EQ(room().count<game::o_boss10_ball>(), 0);
  ASSERT_NE(find<game::o_boss10_die>(), nullptr);
  EXPECT_EQ(find<game::o_boss10_die>()->x, x);
}

TEST_F(Boss10, ALaterVisitShowsTheRemainsAndNoFight) {
  write_save("i2esdi=1\n");
  start("room_boss10");
  step(40);
  auto* remains = find<game::o_boss10_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->x, 248);
  EXPECT_EQ(remains->y, 139);
  EXPECT_EQ(find<game::o_boss10_system>(), nullptr);
  EXPECT_EQ(find<o_boss10_sys00>(), nullptr);
  EXPECT_EQ(find<game::stone_fi_boss>(), nullptr);
  EXPECT_EQ(find<game::boss10_clear_set>()->frame, 1);
}

}  // namespace
