// The stone charger in its shipped arena: the wait and the charge, the speed
// it gathers and the lane markers that hold it, the slam with its friction and
// its blocks from half the hit points on, the ME-1-only wound, the red key's
// defeat with its two-step announcement, the remains and the core piece.
#include "bosses/boss_mini1.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "core/O_p.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::bmini1_block;
using game::bmini1_mask_off;
using game::bmini1_mask_on;
using game::bmini1_point;
using game::boss_m1;
using game::boss_m1_die;
using game::boss_m1_die_cen;
using game::m1_sys;

struct Mini1 : arena_testing::ArenaWorld {
  void start_fight() { ArenaWorld::start_fight<boss_m1>("room_mini_boss1"); }
  boss_m1& charger() { return *find<boss_m1>(); }
  // Steps until the charger slams a wall (at most `limit` frames); the frames it took.
  int step_until_slam(int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      const int slams = logged("sound sfx_boss_jump");
      step();
      if (logged("sound sfx_boss_jump") > slams) return i;
    }
    return -1;
  }
  // A projectile resting on the wounded mask, hitting it next frame.
  void shoot_with(int weapon) {
    const rt::Entity& target = *find<bmini1_mask_on>();
    rt::Entity* p = nullptr;
    if (weapon == 1) p = &room().create<game::O_w>(target.x, target.y + 30);
    if (weapon == 2) p = &room().create<game::o_w2>(target.x, target.y + 30);
    if (weapon == 3) p = &room().create<game::o_w3_mini>(target.x, target.y + 30);
    if (weapon == 4) p = &room().create<game::o_w4>(target.x, target.y + 30);
    p->vel_x = p->vel_y = p->gravity = p->friction = 0;
  }
};

TEST_F(Mini1, TheCreatorBuildsTheFightOnlyWhileTheChargerIsUnbeaten) {
  start_fight();
  EXPECT_NE(find<m1_sys>(), nullptr);
  EXPECT_EQ(charger().x, 272);
  EXPECT_EQ(charger().y, 173);
  EXPECT_EQ(g().bmi1hp, 60);
  EXPECT_EQ(g().bmi1hpm, 60);
  step();  // the masks move onto it in their Step
  EXPECT_EQ(find<bmini1_mask_on>()->x, 272);
  EXPECT_EQ(find<bmini1_mask_off>()->x, 272);
  game.reset();

  write_save("mini1=1\n");
  start("room_mini_boss1");
  step(40);
  for (bool built : {room().exists<m1_sys>(), room().exists<boss_m1>(),
                     room().exists<bmini1_mask_on>(), room().exists<boss_m1_die>()})
    EXPECT_FALSE(built);
}

TEST_F(Mini1, OnlyMe1WoundsItOnePointAFrameWhateverItsDamageField) {
  struct Case {
    int weapon;
    double lost;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{3, 0}, Case{4, 0}}) {
    SCOPED_TRACE(c.weapon);
    log.clear();
    write_save("wepp1=1\n");
    start_fight();
    s().wd1 = 5;  // the charger counts the bullet, not its damage
    step();
    shoot_with(c.weapon);
    step();
    EXPECT_DOUBLE_EQ(g().bmi1hp, 60 - c.lost);
    EXPECT_EQ(charger().tint, c.lost > 0 ? game::kHurtRed : rt::kWhite);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.lost > 0 ? 1 : 0);
    step();
    EXPECT_EQ(charger().tint, rt::kWhite);
    game.reset();
  }
}

TEST_F(Mini1, ItWaitsThreeSecondsThenChargesAtThePlayerGatheringSpeedUntilItSlams) {
  start_fight();
  player().x = 104;
  int waited = 0;
  double x = charger().x;
  while (charger().pat == 0 && waited < 400) {
    x = charger().x;
    step();
    ++waited;
  }
  ASSERT_EQ(charger().pat, 1);
  EXPECT_EQ(waited, rt::F * 3);
  EXPECT_EQ(charger().dir, 180);
  EXPECT_EQ(charger().ch_dir, -1);
  EXPECT_EQ(logged("sound sfx_m1_boss_run"), 1);
  // No friction before the first slam: speed 1, then half a pixel more a frame.
  // The frame the timer fires is the charge's first.
  std::vector<double> speeds = {x - charger().x};
  x = charger().x;
  for (int i = 0; i < 3; ++i) {
    step();
    speeds.push_back(x - charger().x);
    x = charger().x;
  }
  EXPECT_EQ(speeds, (std::vector<double>{1, 1.5, 2, 2.5}));
  EXPECT_EQ(charger().scale_x, 1);  // it faces left, its way
  EXPECT_GT(room().count<game::expl_dust>(), 0);

  ASSERT_GT(step_until_slam(), 0);
  boss_m1& b = charger();
  EXPECT_EQ(b.pat, 0);
  EXPECT_EQ(b.ii, 0);
  EXPECT_EQ(b.friction, 2);
  EXPECT_EQ(b.re_att, 2);
  EXPECT_EQ(b.timer[boss_m1::kChargeTimer], rt::F * 2);
  EXPECT_GT(g().shake, 3);
  EXPECT_GT(b.vel_x, 0);  // thrown back off the west wall
  EXPECT_FALSE(b.place_meeting<game::O_side>(b.x, b.y));
  EXPECT_EQ(room().count<bmini1_point>(), 0);  // no blocks above half the hit points
  // One slam is one contact: it comes to rest off the wall before the next charge.
  step(rt::F * 2 - 2);
  EXPECT_EQ(logged("sound sfx_boss_jump"), 1);
  EXPECT_EQ(b.speed(), 0);
}

TEST_F(Mini1, AfterASlamFrictionHoldsEachChargeUntilTheGainedSpeedExceedsIt) {
  start_fight();
  boss_m1& b = charger();
  b.x = 120;
  b.friction = 2;
  player().x = 300;
  b.timer[boss_m1::kChargeTimer] = 1;
  step();
  ASSERT_EQ(b.pat, 1);
  std::vector<double> moved;
  double x = b.x;
  for (int i = 0; i < 5; ++i) {
    step();
    moved.push_back(b.x - x);
    x = b.x;
  }
  // 1 - 2 in the frame it starts, then 1.5 - 2 and 2 - 2: still; then half a
  // pixel more each frame, to the right.
  EXPECT_EQ(moved, (std::vector<double>{0, 0, 0.5, 1, 1.5}));
}

TEST_F(Mini1, AChargeFromRightUnderThePlayerKeepsThePreviousDirection) {
  start_fight();
  boss_m1& b = charger();
  player().x = b.x;
  b.timer[boss_m1::kChargeTimer] = 1;
  step();
  EXPECT_EQ(b.dir, 0);  // the very first: to the right
  b.pat = 0;
  b.dir = 180;
  b.ch_dir = -1;
  player().x = b.x;
  b.timer[boss_m1::kChargeTimer] = 1;
  step();
  EXPECT_EQ(b.dir, 180);
  EXPECT_EQ(b.ch_dir, -1);
}

TEST_F(Mini1, ALaneMarkerJustAheadStopsTheChargeGatheringSpeed) {
  start_fight();
  boss_m1& b = charger();
  room().create<game::O_point_dd>(b.x - 40, 190);  // inside its box, on its west side
  player().x = 40;
  b.timer[boss_m1::kChargeTimer] = 1;
  step();
  step(3);
  EXPECT_EQ(b.ii, 0);
  EXPECT_EQ(b.speed(), 1);
}

TEST_F(Mini1, FromHalfItsHitPointsEachSlamMarksTwoSpotsAndBlocksRiseFromThemASecondLater) {
  start_fight();
  g().bmi1hp = 30;
  step();
  EXPECT_EQ(find<m1_sys>()->pat2, 1);
  player().x = 240;
  charger().timer[boss_m1::kChargeTimer] = 1;
  ASSERT_GT(step_until_slam(), 0);
  std::vector<double> xs;
  room().each<bmini1_point>([&](bmini1_point& p) {
    xs.push_back(p.x);
    EXPECT_EQ(p.y, 199);
  });
  ASSERT_EQ(xs.size(), 2u);
  for (double x : xs) EXPECT_NEAR(x, player().x, 45);
  EXPECT_EQ(logged("sound sfx_boss1_point"), 2);
  step(rt::F - 1);
  EXPECT_EQ(room().count<bmini1_point>(), 2);
  step();
  EXPECT_EQ(room().count<bmini1_point>(), 0);
  std::vector<bmini1_block*> blocks;
  room().each<bmini1_block>([&](bmini1_block& b) { blocks.push_back(&b); });
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(logged("sound sfx_boss4_swing"), 2);
  // It gains 0.13 upward every frame.
  const double v0 = blocks[0]->vel_y;
  step(3);
  EXPECT_NEAR(blocks[0]->vel_y, v0 - 0.39, 1e-9);
}

TEST_F(Mini1, ARisingBlockBreaksOnACeilingBeamOrLeavesThroughTheShaft) {
  start_fight();
  g().shake = 0;
  auto& under_beam = room().create<bmini1_block>(100, 199);
  auto& in_shaft = room().create<bmini1_block>(240, 199);
  const rt::Handle beam = under_beam.handle(), shaft = in_shaft.handle();
  int broke = -1, left = -1;
  for (int f = 1; f <= 200 && (broke < 0 || left < 0); ++f) {
    const int dust = room().count<game::expl_dust>();
    step();
    if (broke < 0 && !room().get<bmini1_block>(beam)) {
      broke = f;
      EXPECT_GT(room().count<game::expl_dust>(), dust);
      EXPECT_GT(g().shake, 0);
    }
    if (left < 0 && !room().get<bmini1_block>(shaft)) left = f;
  }
  ASSERT_GT(broke, 0);
  ASSERT_GT(left, broke);  // the shaft's block flies on past the beams' height
}

TEST_F(Mini1, BeatenItGivesTheRedKeyOnceAndHoldsTheControlsSevenSecondsInTwoSteps) {
  write_save("wepp1=1\n");
  start_fight();
  const rt::Sound* stone_music = frontend_testing::shipped_assets().sound("sound_stone");
  step(rt::F + 5);  // the stone area's music has started
  ASSERT_TRUE(game->audio.is_playing(stone_music));
  charger().timer[boss_m1::kChargeTimer] = 100;
  room().create<bmini1_block>(100, 199);
  room().create<bmini1_point>(300, 199);
  const double at_x = charger().x;
  g().bmi1hp = 1;
  shoot_with(1);
  step();
  step();
  EXPECT_EQ(find<boss_m1>(), nullptr);
  EXPECT_FALSE(game->audio.is_playing(stone_music));
  EXPECT_EQ(find<bmini1_block>(), nullptr);
  EXPECT_EQ(find<bmini1_point>(), nullptr);
  const boss_m1_die* remains = find<boss_m1_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_NEAR(remains->x, at_x, 1e-9);
  EXPECT_EQ(s().mini1, 1);
  EXPECT_EQ(s().item_key1, 1);
  EXPECT_EQ(stored("mini1"), 1);
  EXPECT_EQ(stored("item_key1"), 1);
  EXPECT_EQ(logged("save exp=" + std::to_string(static_cast<int>(s().pl_expl))), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a Red Key!\""), 1);
  EXPECT_EQ(logged("sound sfx_boss_clear"), 0);
  EXPECT_EQ(room().count<game::stone_fi_boss>(), 0);
  m1_sys& sys = *find<m1_sys>();
  EXPECT_EQ(sys.point, 1);
  EXPECT_EQ(s().key_set, 4);
  // Three seconds: the text and the key go; the controls stay locked.
  step(rt::F * 3 - 1);
  EXPECT_EQ(sys.point, 1);
  step();
  EXPECT_EQ(sys.point, 0);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(s().key_set, 4);
  // Four more: the player's own layout is back.
  step(rt::F * 4 - 1);
  EXPECT_EQ(s().key_set, 4);
  step();
  EXPECT_EQ(s().key_set, s().key_set_fr);
  // Nothing of it again, however low the hit points stay.
  EXPECT_EQ(logged("save mini1=1"), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a Red Key!\""), 1);
}

TEST_F(Mini1, TheRemainsBurstEightTimesThirtyFramesApartThenThrowTheCoreOffAndGo) {
  start_fight();
  charger().destroy();
  auto& remains = room().create<boss_m1_die>(272, 173);
  const rt::Handle h = remains.handle();
  std::vector<int> bursts;
  int gone = -1;
  for (int f = 1; f <= 400 && gone < 0; ++f) {
    const int dust = room().count<game::expl_dust>();
    step();
    if (!room().get<boss_m1_die>(h)) {
      gone = f;
      break;
    }
    if (room().count<game::expl_dust>() >= dust + 6) bursts.push_back(f);
  }
  ASSERT_EQ(bursts.size(), 8u);
  for (std::size_t i = 1; i < bursts.size(); ++i) EXPECT_EQ(bursts[i] - bursts[i - 1], 30);
  EXPECT_EQ(gone, bursts.back() + 1);
  boss_m1_die_cen* core = find<boss_m1_die_cen>();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(logged("sound sfx_boss0_die0"), 1);
  // Thrown up at 8 under gravity 0.2, spinning 5 degrees a frame, out of the room.
  const rt::Handle c = core->handle();
  double top = core->y;
  for (int f = 0; f < 300 && room().get<boss_m1_die_cen>(c); ++f) {
    step();
    if (boss_m1_die_cen* k = room().get<boss_m1_die_cen>(c)) top = std::min(top, k->y);
  }
  EXPECT_EQ(room().get<boss_m1_die_cen>(c), nullptr);
  EXPECT_LT(top, 173 - 100);
}

}  // namespace
