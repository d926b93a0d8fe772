// The sand burrower in its shipped arena: the weak point's wounds and its
// held-back hurt sound, the controls given back as the fight starts, the
// body's ten seconds, leap and ten ambushes under the player, the marker and
// the next emergence, the turret's shots, the legs' stamps and charges, the
// defeat that leaves nothing behind, and the beaten arena.
#include "bosses/boss5.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "arena_world.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::O_boss5_body;
using game::O_boss5_body1;
using game::O_boss5_h;
using game::O_boss5_sys;

struct Boss5 : arena_testing::ArenaWorld {
  O_boss5_sys& controller() { return *find<O_boss5_sys>(); }
  O_boss5_h& weak_point() { return *find<O_boss5_h>(); }

  void start_fight() { ArenaWorld::start_fight<O_boss5_sys>("room_boss5"); }
  // A projectile resting on the weak point, hitting it in the next frame.
  template <class P>
  void shoot_weak_point() {
    P& p = room().create<P>(weak_point().x, weak_point().y);
    p.vel_x = p.vel_y = p.gravity = p.friction = 0;
  }
};

TEST_F(Boss5, OnlyMeOneAndXZeroWoundTheWeakPointEachWithItsOwnBlood) {
  struct Case {
    const char* name;
    int weapon;
    double loss;
    int blood;
  };
  for (Case c : {Case{"ME-1", 1, 1, 4}, Case{"land mine passes", 2, 0, 0},
                 Case{"X-ZERO", 3, 0.5, 2}, Case{"MI-DX passes", 4, 0, 0}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    start_fight();
    step(5);
    if (c.weapon == 1) shoot_weak_point<game::O_w>();
    if (c.weapon == 2) shoot_weak_point<game::o_w2>();
    if (c.weapon == 3) shoot_weak_point<game::o_w3_mini>();
    if (c.weapon == 4) shoot_weak_point<game::o_w4>();
    step();
    EXPECT_DOUBLE_EQ(controller().b5hp, 60 - c.loss);
    EXPECT_EQ(count<game::boss5_blood>(), c.blood);
    EXPECT_EQ(weak_point().tint, c.loss > 0 ? game::kHurtBlue : rt::kWhite);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.loss > 0 ? 1 : 0);
    step();
    EXPECT_EQ(weak_point().tint, rt::kWhite);
    game.reset();
  }
}

TEST_F(Boss5, TheHurtSoundPlaysAtMostOnceInTenFramesWhileEveryHitCounts) {
  start_fight();
  step(5);
  // Three bullets together, then one every frame for 25 frames.
  for (int i = 0; i < 3; ++i) shoot_weak_point<game::O_w>();
  step();
  EXPECT_DOUBLE_EQ(controller().b5hp, 57);
  EXPECT_EQ(logged("sound sfx_boss_hurt"), 1);
  for (int i = 0; i < 25; ++i) {
    shoot_weak_point<game::O_w>();
    step();
  }
  EXPECT_DOUBLE_EQ(controller().b5hp, 32);
  // Sounded in the frames 0, 10 and 20 of the 26.
  EXPECT_EQ(logged("sound sfx_boss_hurt"), 3);
}

TEST_F(Boss5, TheFightGivesTheControlsBackAndClearsTextBoxesAtOnce) {
  start("room_boss5");
  s().key_set = game::kInputLock;
  game::show_text(game->ctx(), "left over", 0.5, 124, 90);
  ASSERT_TRUE(room().exists<game::text>());
  step();  // the creator builds the fight
  ASSERT_NE(find<O_boss5_sys>(), nullptr);
  step();  // the controller's first timer
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(controller().point, 0);
}

TEST_F(Boss5, TheBodyFiresForTenSecondsLeapsThenAmbushesTenTimesAndRisesAgainAtTheMarker) {
  start_fight();
  auto* body = find<O_boss5_body>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->x, 257);
  EXPECT_EQ(body->y, 187);
  auto* turret = find<game::O_boss5_tail>();
  ASSERT_NE(turret, nullptr);
  step();
  EXPECT_EQ(turret->x, 257 + 40);  // riding on the body's back
  EXPECT_EQ(turret->y, 187 - 35);
  int shots = 0, leapt = -1;
  for (int frame = 2; frame <= rt::F * 10 && leapt < 0; ++frame) {
    const int before = logged("sound sfx_boss5_laser");
    step();
    shots += logged("sound sfx_boss5_laser") - before;
    if (body->ju5 == 1) leapt = frame;
  }
  EXPECT_EQ(leapt, rt::F * 10);
  EXPECT_EQ(shots, 9);
  EXPECT_EQ(find<game::O_boss5_tail>(), nullptr);
  EXPECT_LT(body->vel_y, -7);

  // Each ambush starts below the arena under the player, wherever the player is.
  std::vector<double> player_xs = {60, 400, 150, 300, 100, 380, 200, 420, 80, 250};
  std::vector<double> ambush_xs;
  rt::Handle last;
  int marker_frame = -1;
  for (int frame = 0; frame < 3000 && marker_frame < 0; ++frame) {
    player().x = player_xs[ambush_xs.size() % player_xs.size()];
    step();
    if (auto* b = find<O_boss5_body1>(); b && b->handle() != last) {
      last = b->handle();
      ambush_xs.push_back(b->x);
      EXPECT_GT(b->y, room().height());
    }
    if (find<game::boss5_point>()) marker_frame = frame;
  }
  ASSERT_GE(marker_frame, 0);
  // Ten leaps; the eleventh body, already on its way, is called off.
  ASSERT_EQ(ambush_xs.size(), 11u);
  for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(ambush_xs[k], player_xs[k]) << k;
  EXPECT_EQ(count<O_boss5_body1>(), 0);
  EXPECT_EQ(g().jmp, 0);
  auto* marker = find<game::boss5_point>();
  EXPECT_EQ(marker->x, 257);
  EXPECT_EQ(marker->y, 193);
  step(rt::F * 12 / 5);
  EXPECT_EQ(find<game::boss5_point>(), nullptr);
  body = find<O_boss5_body>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->x, 257);
  EXPECT_EQ(body->y, 187);
  EXPECT_EQ(body->ju5, 0);
  EXPECT_NE(find<game::O_boss5_tail>(), nullptr);
}

TEST_F(Boss5, AnAmbushThatRisesPastTheTopFallsBackInsteadOfDivingOn) {
  start_fight();
  auto& b = room().create<O_boss5_body1>(240, 40);
  b.vel_y = -12;
  const int leaps = static_cast<int>(g().jmp);
  step(30);  // well above the arena, then turning back
  EXPECT_TRUE(b.alive());
  EXPECT_EQ(g().jmp, leaps);
  EXPECT_EQ(count<O_boss5_body1>(), 1);
}

TEST_F(Boss5, ABodyCrossingTheSandShakesOnceInThirtyFramesAndTheAmbushThuds) {
  start_fight();
  auto& b = room().create<O_boss5_body1>(240, 360);
  const int thuds = logged("sound sfx_boss_jump");
  step();
  EXPECT_EQ(b.ef, 1);
  EXPECT_GT(g().shake, 0);
  EXPECT_EQ(logged("sound sfx_boss_jump"), thuds + 1);
  step(20);  // still in the sand, latched
  EXPECT_EQ(logged("sound sfx_boss_jump"), thuds + 1);
}

TEST_F(Boss5, TheTurretsShotFliesAtThePlayerAtFourAndTrailsSparks) {
  start_fight();
  player().x = 60;
  step(rt::F);
  auto* shot = find<game::O_boss5_laser>();
  ASSERT_NE(shot, nullptr);
  EXPECT_NEAR(shot->speed(), 4, 1e-9);
  EXPECT_LT(shot->vel_x, 0);
  const double spin = shot->angle;
  step(4);
  EXPECT_NEAR(shot->angle - spin, 60, 1e-9);
  EXPECT_GE(count<game::boss5_laser_ef>(), 1);
}

TEST_F(Boss5, ALegStampsAtRestThenChargesAlongTheSandAtThePlayerAndComesToRestAgain) {
  start_fight();
  auto* leg = find<game::O_boss5_leg0>();
  ASSERT_NE(leg, nullptr);
  // The first frame is a rest: sand heaped at its foot, and a stamp.
  EXPECT_EQ(leg->ef, 1);
  EXPECT_EQ(leg->rest, 1);
  EXPECT_EQ(count<game::o_boss5_bl>(), 2);
  EXPECT_GE(logged("sound sfx_boss5_leg"), 2);
  player().x = 60;
  player().y = 100;  // high in the air: the leg still charges flat
  step(rt::F);
  EXPECT_NEAR(leg->speed(), 5 - 0.15, 1e-9);
  EXPECT_NEAR(leg->vel_y, 0, 1e-9);
  EXPECT_LT(leg->vel_x, 0);
  EXPECT_EQ(leg->scale_x, 1);
  EXPECT_EQ(leg->ef, 0);
  const int stamps = logged("sound sfx_boss5_leg");
  step(40);
  EXPECT_EQ(leg->speed(), 0);
  EXPECT_EQ(leg->y, 180);
  EXPECT_EQ(logged("sound sfx_boss5_leg"), stamps + 1);
  EXPECT_EQ(count<game::o_boss5_bl>(), 2);
}

TEST_F(Boss5, ALegChargingIntoTheSideWallTurnsRoundOutsideIt) {
  start_fight();
  auto* leg = find<game::O_boss5_leg1>();
  leg->x = 40;
  leg->set_motion(5, 180);
  step(10);
  EXPECT_GT(leg->vel_x, 0);
  // Its box reaches 19 pixels left of it: never into the wall's 16.
  EXPECT_GE(leg->x - 19, 16);
}

TEST_F(Boss5, BeatenItFliesApartIntoDebrisAnnouncesOnceAndLeavesNothing) {
  start_fight();
  step(5);
  controller().b5hp = 1;
  const rt::Point body{find<O_boss5_body>()->x, find<O_boss5_body>()->y};
  shoot_weak_point<game::O_w>();
  step();
  step();
  EXPECT_EQ(count<game::boss5_pi1>() + count<game::boss5_pi2>() + count<game::boss5_pi3>() +
                count<game::boss5_pi4>() + count<game::boss5_pi5>(),
            5);
  EXPECT_EQ(count<game::boss5_pi6>(), 2);
  auto* shard = find<game::stone_fi_boss>();
  ASSERT_NE(shard, nullptr);
  EXPECT_NEAR(shard->x, body.x, 10);
  EXPECT_GT(g().shake, 0);
  EXPECT_EQ(count<O_boss5_body>() + count<O_boss5_body1>(), 0);
  EXPECT_EQ(count<game::O_boss5_leg0>() + count<game::O_boss5_leg1>(), 0);
  EXPECT_EQ(count<O_boss5_h>() + count<game::O_boss5_tail>() + count<game::o_boss5_bl>(), 0);
  EXPECT_EQ(count<game::boss5_creater>(), 0);
  EXPECT_EQ(s().d1esdi, 1);
  EXPECT_EQ(stored("d1esdi"), 1);
  EXPECT_EQ(s().key_set, game::kInputLock);
  EXPECT_EQ(controller().point, 1);
  EXPECT_TRUE(room().exists<game::text>());
  for (const rt::Voice& v : game->audio.voices()) EXPECT_NE(v.sound->name, "sound_boss5");
  step(rt::F * 5);
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(controller().point, 0);
  EXPECT_EQ(logged("save d1esdi=1"), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
  // The debris is gone after five seconds; nothing of the boss stays.
  EXPECT_EQ(count<game::boss5_pi6>(), 0);
}

TEST_F(Boss5, BeatenWhileBuriedTheBurstComesOutOfTheSandAboveTheBody) {
  start_fight();
  find<O_boss5_body>()->destroy();
  room().create<O_boss5_body1>(120, 420);
  controller().b5hp = 0;
  step();
  auto* shard = find<game::stone_fi_boss>();
  ASSERT_NE(shard, nullptr);
  EXPECT_LE(shard->y, 187 + 10);
  EXPECT_NEAR(shard->x, 120, 10);
}

TEST_F(Boss5, ALaterVisitShowsNothingOfTheBoss) {
  write_save("d1esdi=1\n");
  start("room_boss5");
  step(40);
  EXPECT_EQ(find<O_boss5_sys>(), nullptr);
  EXPECT_EQ(find<O_boss5_body>(), nullptr);
  EXPECT_EQ(find<game::O_boss5_leg0>(), nullptr);
  EXPECT_EQ(find<O_boss5_h>(), nullptr);
  EXPECT_EQ(find<game::stone_fi_boss>(), nullptr);
  EXPECT_EQ(find<game::boss5_clear_set>()->frame, 1);
}

}  // namespace
