// The twin flyers in their shipped arena: the path flyer's loop, its fast
// rows and its facing; the charger's charges, wounds, knock-back and wall
// strikes; the second phase with its fire columns; the defeat; the beaten
// arena; and the room link.
#include "bosses/boss7.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "core/O_p.hpp"
#include "presentation/effects.hpp"
#include "runtime/path_follow.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::o_boss7_body;
using game::o_boss7_body0;
using game::o_boss7_sys;

constexpr rt::Point kCreator{240, 16};

struct Boss7 : arena_testing::ArenaWorld {
  o_boss7_sys& controller() { return *find<o_boss7_sys>(); }
  o_boss7_body& flyer() { return *find<o_boss7_body>(); }
  o_boss7_body0& charger() { return *find<o_boss7_body0>(); }
  double gain(const char* sound) {
    return game->audio.gain(frontend_testing::shipped_assets().sound(sound));
  }

  void start_fight() { ArenaWorld::start_fight<o_boss7_body0>("room_boss7"); }
  // A projectile resting on the charger, hitting it in the next frame.
  template <class P>
  void shoot_charger() {
    P& p = room().create<P>(charger().x, charger().y);
    p.vel_x = p.vel_y = p.gravity = 0;
  }
  void shoot_charger(int weapon) {
    if (weapon == 1) shoot_charger<game::O_w>();
    if (weapon == 2) shoot_charger<game::o_w2>();
    if (weapon == 3) shoot_charger<game::o_w3_mini>();
    if (weapon == 4) shoot_charger<game::o_w4>();
  }
  // Sends the charger flat into the east wall and steps until it turns.
  void strike_east_wall() {
    charger().x = 420;
    charger().y = 150;
    charger().vel_x = 5.5;
    charger().vel_y = 0;
    for (int i = 0; i < 20 && charger().vel_x > 0; ++i) step();
  }
};

TEST_F(Boss7, ThePathFlyerWaitsThenFliesTheLoopFasterAlongItsRows) {
  start_fight();
  EXPECT_EQ(flyer().x, kCreator.x);
  step(44);
  EXPECT_EQ(flyer().y, kCreator.y);  // still waiting
  struct Sample {
    double x, y, scale_x;
    const rt::Sprite* sprite;
    int dashes;
  };
  std::vector<Sample> lap;
  for (int i = 0; i < 170; ++i) {
    step();
    lap.push_back(
        {flyer().x, flyer().y, flyer().scale_x, flyer().sprite, logged("sound sfx_boss7_s2")});
  }
  const rt::Sprite* fast = frontend_testing::shipped_assets().sprite("s_boss7_fly0");
  // West along the top row at 8, down the west side at 6, east along the
  // bottom row at 8, up the east side at 6.
  int side_steps = 0, row_steps = 0;
  bool turned_at_west = false, facing_east = false;
  for (std::size_t k = 1; k < lap.size(); ++k) {
    const Sample &a = lap[k - 1], &b = lap[k];
    if (a.x == 448 && b.x == 448 && b.y < a.y) {
      EXPECT_NEAR(a.y - b.y, 6, 1e-9) << k;
      ++side_steps;
    }
    if (a.y == 16 && b.y == 16 && b.x < a.x) {
      EXPECT_NEAR(a.x - b.x, 8, 1e-9) << k;
      EXPECT_EQ(b.sprite, fast);
      ++row_steps;
    }
    if (a.x == 32 && b.x == 32 && b.y > a.y) {
      EXPECT_NEAR(b.y - a.y, 6, 1e-9) << k;
    }
    if (a.y == 192 && b.y == 192 && b.x > a.x) {
      EXPECT_NEAR(b.x - a.x, 8, 1e-9) << k;
    }
    // Each Step faces it by where the last frame's flight left it.
    if (a.x == 448) {
      EXPECT_EQ(b.scale_x, 1) << k;
      facing_east = false;
    }
    if (a.x == 32) facing_east = turned_at_west = true;
    if (facing_east) {
      EXPECT_EQ(b.scale_x, -1) << k;
    }
  }
  EXPECT_GT(side_steps, 10);
  EXPECT_GT(row_steps, 40);
  EXPECT_TRUE(turned_at_west);
  // One dash sound per stay on a row: the top row, where it also waited,
  // the bottom row, and the top row again.
  EXPECT_EQ(lap.back().dashes, 3);
}

TEST_F(Boss7, TheChargerChargesAtThePlayerEvery126FramesAndTheChargeReplacesItsVelocity) {
  start_fight();
  std::vector<int> charges;
  for (int frame = 1; frame <= 400; ++frame) {
    const int before = logged("sound sfx_boss7_swing");
    const rt::Point from{charger().x, charger().y};
    const rt::Point target{player().x, player().y};
    step();
    if (logged("sound sfx_boss7_swing") == before) continue;
    charges.push_back(frame);
    // Friction has taken its first 0.03 off in the charge's own frame.
    EXPECT_NEAR(charger().speed(), 5.5 - 0.03, 1e-9);
    EXPECT_NEAR(charger().direction(), rt::point_direction(from.x, from.y, target.x, target.y),
                1e-6);
    EXPECT_EQ(charger().ef, 0);
  }
  ASSERT_EQ(charges.size(), 3u);
  EXPECT_EQ(charges[0], rt::F * 2);
  EXPECT_EQ(charges[1] - charges[0], 126);
  EXPECT_EQ(charges[2] - charges[1], 126);
}

TEST_F(Boss7, AHitInTheFrameOfAChargeAddsToItAndTheNextChargeResetsIt) {
  start_fight();
  charger().timer[o_boss7_body0::kChargeTimer] = 1;
  shoot_charger<game::O_w>();
  step();
  // The player is west of the charger: knocked east and up.
  const double dir = rt::point_direction(kCreator.x, kCreator.y, player().x, player().y);
  EXPECT_NEAR(charger().vel_x, rt::lengthdir_x(5.47, dir) + 2, 1e-9);
  EXPECT_NEAR(charger().vel_y, rt::lengthdir_y(5.47, dir) - 1, 1e-9);
  charger().timer[o_boss7_body0::kChargeTimer] = 1;
  step();
  EXPECT_NEAR(charger().speed(), 5.47, 1e-9);
}

TEST_F(Boss7, WeaponsOneToThreeWoundAndKnockTheChargerBackAndMiDxPasses) {
  struct Case {
    int weapon;
    double loss, away, up;
  };
  for (Case c : {Case{1, 1, 2, -1}, Case{2, 2, 1, -1}, Case{3, 0.5, 1, -0.5}, Case{4, 0, 0, 0}}) {
    SCOPED_TRACE(c.weapon);
    log.clear();
    start_fight();
    step(5);
    shoot_charger(c.weapon);
    step();
    EXPECT_DOUBLE_EQ(g().b7hp, 70 - c.loss);
    EXPECT_DOUBLE_EQ(charger().vel_x, c.away);  // the player stands to the west
    EXPECT_DOUBLE_EQ(charger().vel_y, c.up);
    EXPECT_EQ(charger().tint, c.loss > 0 ? game::kHurtRed : rt::kWhite);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.loss > 0 ? 1 : 0);
    if (c.loss > 0) {
      EXPECT_EQ(g().shake, 3);
    }
    step();
    EXPECT_EQ(charger().tint, rt::kWhite);
    game.reset();
  }
}

TEST_F(Boss7, ThePathFlyerCannotBeHurt) {
  start_fight();
  step(60);  // away from the charger
  rt::end_path(flyer());
  game::O_w& shot = room().create<game::O_w>(flyer().x, flyer().y);
  shot.vel_x = 0;
  const rt::Handle h = shot.handle();
  step();
  EXPECT_NE(room().get<game::O_w>(h), nullptr);  // it passed through
  EXPECT_EQ(g().b7hp, 70);
  EXPECT_EQ(logged("sound sfx_boss_hurt"), 0);
}

TEST_F(Boss7, AWallStrikeShakesAndThrowsSandOncePerCharge) {
  start_fight();
  strike_east_wall();
  ASSERT_LT(charger().vel_x, 0);
  EXPECT_NEAR(charger().vel_x, -5.5, 1e-9);  // flat into the wall, flat out of it
  EXPECT_EQ(logged("sound sfx_boss_jump"), 1);
  EXPECT_EQ(g().shake, 4);
  EXPECT_EQ(room().count<game::ssmak_ex>(), 8);
  EXPECT_EQ(room().count<game::samak_pai>(), 20);
  EXPECT_EQ(room().count<game::boss7_fire_creater>(), 0);  // no fire in the first phase
  // Its box stops short of the wall instead of sinking into it.
  EXPECT_FALSE(charger().place_meeting<game::O_wall>(charger().x, charger().y));
  // Into the west wall in the same charge: a bounce, and nothing else.
  charger().x = 60;
  for (int i = 0; i < 20 && charger().vel_x < 0; ++i) step();
  EXPECT_GT(charger().vel_x, 0);
  EXPECT_EQ(logged("sound sfx_boss_jump"), 1);
  // The next charge re-arms the strike.
  charger().timer[o_boss7_body0::kChargeTimer] = 1;
  step();
  strike_east_wall();
  EXPECT_EQ(logged("sound sfx_boss_jump"), 2);
}

TEST_F(Boss7, TheSecondPhaseSpeedsUpSoundsOnceAndTrailsFire) {
  start_fight();
  g().b7hp = 30.5;
  step(12);
  EXPECT_EQ(controller().pat2, 0);
  EXPECT_EQ(room().count<game::boss7_frie_ef>(), 0);
  g().b7hp = 30;
  step();
  EXPECT_EQ(controller().pat2, 1);
  EXPECT_EQ(controller().pts1, 8);
  EXPECT_EQ(controller().pts2, 12);
  EXPECT_EQ(logged("sound sfx_boss7_s1"), 1);
  g().b7hp = 12;
  step(30);
  EXPECT_EQ(logged("sound sfx_boss7_s1"), 1);
  // A trail puff every 10 frames, within 29 pixels of the charger.
  EXPECT_EQ(room().count<game::boss7_frie_ef>(), 3);
  room().each<game::boss7_frie_ef>([&](game::boss7_frie_ef& e) {
    EXPECT_LE(std::abs(e.x - charger().x), 29.5);
    EXPECT_LE(std::abs(e.y - charger().y), 29.5);
  });
  // Taken off, it flies the top row at 12.
  step(3);
  const double x0 = flyer().x;
  step();
  EXPECT_NEAR(x0 - flyer().x, 12, 1e-9);
}

TEST_F(Boss7, InTheSecondPhaseEachChargeRaisesOneFireColumnWhereItStrikes) {
  start_fight();
  g().b7hp = 20;
  step();
  strike_east_wall();
  ASSERT_EQ(room().count<game::boss7_fire_creater>(), 1);
  const game::boss7_fire_creater& first = *find<game::boss7_fire_creater>();
  EXPECT_EQ(first.y, 207);
  EXPECT_NEAR(first.x, charger().x, 6);
  EXPECT_EQ(logged("sound sfx_boss6_fire"), 1);
  EXPECT_EQ(logged("sound sfx_boss6_s2"), 1);
  // A new charge and a strike on the west wall: the old column is gone.
  charger().timer[o_boss7_body0::kChargeTimer] = 1;
  step();
  charger().x = 60;
  charger().vel_x = -5.5;
  charger().vel_y = 0;
  for (int i = 0; i < 20 && charger().vel_x < 0; ++i) step();
  ASSERT_EQ(room().count<game::boss7_fire_creater>(), 1);
  EXPECT_LT(find<game::boss7_fire_creater>()->x, 100);
}

TEST_F(Boss7, AFireColumnThrowsRisingFlamesForTwoSeconds) {
  start_fight();
  auto& column = room().create<game::boss7_fire_creater>(240, 207);
  const rt::Handle h = column.handle();
  EXPECT_EQ(room().count<game::boss7_fire>(), 1);
  const game::boss7_fire& first = *find<game::boss7_fire>();
  const rt::Handle first_flame = first.handle();
  step();
  EXPECT_EQ(first.y, 202);  // 5 pixels a frame
  step(rt::F * 2 - 2);
  EXPECT_NE(room().get<game::boss7_fire_creater>(h), nullptr);
  // One flame every 3 frames, each within 4 pixels of the column, each gone
  // at the end of its 6-frame animation at 0.3.
  room().each<game::boss7_fire>([&](game::boss7_fire& f) { EXPECT_LE(std::abs(f.x - 240), 4); });
  EXPECT_EQ(room().get<game::boss7_fire>(first_flame), nullptr);
  EXPECT_GE(room().count<game::boss7_fire>(), 6);  // 20 frames of flames
  EXPECT_LE(room().count<game::boss7_fire>(), 7);
  step();
  EXPECT_EQ(room().get<game::boss7_fire_creater>(h), nullptr);
  step(25);
  EXPECT_EQ(room().count<game::boss7_fire>(), 0);
}

TEST_F(Boss7, BeatenBothFlyersBecomeDriftingWrecksAndTheVictoryRunsOnce) {
  start_fight();
  step(60);
  g().b7hp = 1;
  room().create<game::boss7_fire_creater>(240, 207);
  shoot_charger<game::O_w>();
  step();
  const rt::Point at_flyer{flyer().x, flyer().y}, at_charger{charger().x, charger().y};
  step();
  EXPECT_EQ(find<o_boss7_body>(), nullptr);
  EXPECT_EQ(find<o_boss7_body0>(), nullptr);
  EXPECT_EQ(room().count<game::boss7_fire_creater>(), 0);
  const auto* shard = find<game::stone_fi_boss>();
  ASSERT_NE(shard, nullptr);
  EXPECT_NEAR(shard->x, at_charger.x, 10);
  std::vector<rt::Point> wrecks;
  room().each<game::o_boss7_die>([&](game::o_boss7_die& w) { wrecks.push_back({w.x, w.y}); });
  ASSERT_EQ(wrecks.size(), 2u);
  EXPECT_NEAR(wrecks[0].x, at_flyer.x, 3);
  EXPECT_NEAR(wrecks[0].y, at_flyer.y, 3);
  EXPECT_NEAR(wrecks[1].x, at_charger.x, 3);
  EXPECT_EQ(s().d3esdi, 1);
  EXPECT_EQ(stored("d3esdi"), 1);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_TRUE(room().exists<game::text>());
  EXPECT_EQ(controller().point, 1);
  EXPECT_EQ(gain("sound_boss7"), 0);
  EXPECT_EQ(gain("sound_desert"), 0);
  // The wrecks drift up and to the left.
  const game::o_boss7_die& wreck = *find<game::o_boss7_die>();
  const rt::Point before{wreck.x, wreck.y};
  step();
  EXPECT_NEAR(wreck.x - before.x, rt::lengthdir_x(1.2, 135), 1e-9);
  EXPECT_NEAR(wreck.y - before.y, rt::lengthdir_y(1.2, 135), 1e-9);
  step(rt::F * 5);
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(controller().point, 0);
  step(200);
  EXPECT_EQ(room().count<game::o_boss7_die>(), 0);  // gone out of the room
  EXPECT_EQ(logged("save d3esdi=1"), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
}

TEST_F(Boss7, ALaterVisitShowsNothingOfTheBoss) {
  write_save("d3esdi=1\n");
  start("room_boss7");
  step(60);
  EXPECT_EQ(find<o_boss7_sys>(), nullptr);
  EXPECT_EQ(find<o_boss7_body>(), nullptr);
  EXPECT_EQ(find<o_boss7_body0>(), nullptr);
  EXPECT_EQ(find<game::o_boss7_die>(), nullptr);
  EXPECT_EQ(logged("sound sound_boss7"), 0);
  EXPECT_EQ(find<game::boss7_clear_set>()->frame, 1);
}

TEST_F(Boss7, TheRoomLinkWorksOnTheFirstTouchOnly) {
  start_fight();
  step(5);
  room().create<game::O_b7_link>(player().x - 8, player().y - 8);
  step();
  EXPECT_EQ(s().roomm, 25);
  EXPECT_EQ(room().count<game::O_fade_in>(), 1);
  EXPECT_EQ(logged("sound sfx_door_in"), 1);
  s().roomm = 0;
  step(10);
  EXPECT_EQ(s().roomm, 0);
  EXPECT_EQ(room().count<game::O_fade_in>(), 1);
  EXPECT_EQ(logged("sound sfx_door_in"), 1);
}

}  // namespace
