// Skies, weather and decor: layer scrolling and its pause while the player is
// hidden, snow along the view's top edge, the motes, the clouds' wrap, the
// bird that flies off and the bobbing background pieces.
#include "presentation/sky.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "player_world.hpp"
#include "presentation/decor.hpp"
#include "presentation/weather.hpp"
#include "runtime/room.hpp"

namespace {

struct Sky : testing_world::PlayWorld {
  void SetUp() override {
    PlayWorld::SetUp();
    w.sprite("spr_cloud1", 64, 24, 1, 32, 12);
    w.sprite("spr_cloud3", 128, 40, 1, 64, 20);
    w.sprite("spr_snow_ef", 7, 7, 1, 3, 3);
    w.sprite("spr_brid", 7, 5, 4, 3, 2);
    w.sprite("spr_hi_la", 10, 9, 1, 5, 9);
    w.sprite("spr_hi_la0", 10, 9, 2, 5, 9);
    w.sprite("spr_boss15_backr", 16, 16, 4, 8, 8);
    sound("sfx_boss_hurt");
  }
  // A room with the player standing on a floor, so that it stays alive and visible.
  void start_with_player(std::vector<rt::MapObject> objects, int width = 480, int height = 270) {
    objects.push_back(object("O_b", 0, 200, width / 16.0, 1));
    objects.push_back(object("O_p", 100, 190));
    start({gameplay_room("room_decor", std::move(objects), width, height)});
  }
  game::O_p& player() { return *room().first<game::O_p>(); }
};

TEST_F(Sky, LayersScrollAtTheirSpeedsAndWaitWhileThePlayerIsHidden) {
  start_with_player({object("sky_sea", 0, 0)});
  auto& sky = *room().first<game::sky_sea>();
  tick(10);
  const double moved[] = {sky.xx1, sky.xx2, sky.xx3, sky.xx4, sky.xx5};
  const double speeds[] = {0.05, 0.1, 0.15, 0.25, 0.35};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(moved[i], speeds[i] * 10, 1e-9) << "layer " << i + 1;

  player().alpha = 0.5;  // as in the travel scenes
  tick(30);
  EXPECT_EQ(sky.xx1, moved[0]);
  EXPECT_EQ(sky.xx5, moved[4]);

  player().alpha = 1;
  tick();
  EXPECT_NEAR(sky.xx1, moved[0] + 0.05, 1e-9);
  EXPECT_NEAR(sky.xx5, moved[4] + 0.35, 1e-9);
}

TEST_F(Sky, ALayerWrapsToZeroOnceItHasMovedAViewsWidth) {
  start_with_player({object("sky_cloud", 0, 0), object("ice_sky", 0, 0)});
  auto& clouds = *room().first<game::sky_cloud>();
  auto& ice = *room().first<game::ice_sky>();
  clouds.xx4 = 479.9;  // below the width: still moves, past it
  ice.xx1 = 480;
  tick();
  EXPECT_NEAR(clouds.xx4, 480.25, 1e-9);
  EXPECT_EQ(ice.xx1, 0);
  tick();
  EXPECT_EQ(clouds.xx4, 0);
  EXPECT_NEAR(ice.xx1, 0.1, 1e-9);
  // The ice sky has four layers; its fifth offset never moves.
  EXPECT_EQ(ice.xx5, 0);
}

TEST_F(Sky, SnowFallsFromTheTopEdgeOfTheViewAndStaysInTheRoom) {
  start({gameplay_room("room_snow", {}, 3000, 1000)});
  room().view.x = 1200;
  room().view.y = 300;
  room().create<game::snow_creater>(0, 0);
  auto flakes = [&] {
    std::vector<game::snow_ef*> all;
    room().each<game::snow_ef>([&](game::snow_ef& f) { all.push_back(&f); });
    return all;
  };
  ASSERT_EQ(flakes().size(), 1u);
  EXPECT_EQ(flakes()[0]->y, 300);
  EXPECT_GE(flakes()[0]->x, 1200);
  EXPECT_LE(flakes()[0]->x, 1680);

  tick(5);
  ASSERT_EQ(flakes().size(), 2u);
  game::snow_ef* first = flakes()[0];
  game::snow_ef* second = flakes()[1];
  EXPECT_NEAR(second->y - second->sped, 300, 1e-9);  // it fell once in the frame it came
  EXPECT_GE(second->sped, 0.5);
  EXPECT_LE(second->sped, 4);

  // The camera moves on: new flakes follow it, falling ones keep their place.
  room().view.x = 200;
  room().view.y = 600;
  const double first_x = first->x, first_y = first->y;
  tick(5);
  EXPECT_EQ(first->x, first_x);
  EXPECT_NEAR(first->y, first_y + 5 * first->sped, 1e-9);
  game::snow_ef* third = flakes().back();
  EXPECT_NEAR(third->y - third->sped, 600, 1e-9);
  EXPECT_GE(third->x, 200 - 64);
  EXPECT_LE(third->x, 200 + 544);

  // Each flake melts away in 100 frames.
  const rt::Handle first_flake = first->handle();
  tick(89);
  EXPECT_NE(room().get(first_flake), nullptr);
  tick();
  EXPECT_EQ(room().get(first_flake), nullptr);
  for (int i = 0; i < 30; ++i) {
    tick();
    for (game::snow_ef* f : flakes()) EXPECT_GT(f->scale_x, 0);
  }
}

TEST_F(Sky, MotesAppearInTheViewThenNearThePlayerAndGrowInAndOut) {
  start_with_player({object("brid_creater", 0, 0)}, 2000, 1000);
  room().view = {0, 0, 480, 270};
  ASSERT_EQ(room().count<game::brid>(), 1);
  game::brid& first = *room().first<game::brid>();
  EXPECT_GE(first.x, 32);
  EXPECT_LE(first.x, 448);
  EXPECT_GE(first.y, 15);
  EXPECT_LE(first.y, 255);
  EXPECT_NEAR(first.speed(), 0.4, 1e-9);
  EXPECT_EQ(first.scale_x, 0);
  first.set_motion(0, 0);  // kept in the room for the rest of the test

  player().x = 1500;  // far outside the view
  tick(60);
  ASSERT_EQ(room().count<game::brid>(), 2);
  room().each<game::brid>([&](game::brid& b) {
    if (&b == &first) return;
    EXPECT_GE(b.x, player().x - 200 - 1);
    EXPECT_LE(b.x, player().x + 200 + 1);
    EXPECT_GE(b.y, player().y - 100 - 1);
    EXPECT_LE(b.y, player().y + 50 + 1);
  });
  EXPECT_NEAR(first.scale_x, 0.3, 1e-9);
  EXPECT_EQ(first.scale_y, first.scale_x);

  tick(240);  // F x 5 after it was made it starts to shrink...
  EXPECT_EQ(first.aa, 1);
  const rt::Handle h = first.handle();
  tick(300);  // ...and from a scale of 1 it is gone in 200 frames
  EXPECT_EQ(room().get(h), nullptr);
}

TEST_F(Sky, CloudsComeBackInOnTheFarSide) {
  start(
      {gameplay_room("room_clouds", {object("cloud1", 20, 50), object("cloud3", 980, 80)}, 1000)});
  auto& right = *room().first<game::cloud1>();
  auto& left = *room().first<game::cloud3>();
  EXPECT_NEAR(right.vel_x, 0.2, 1e-9);
  left.vel_x = -4;  // a room may send a cloud the other way
  right.vel_x = 4;
  right.x = 960;
  left.x = 40;
  int frames = 0;
  while (right.x > 500 && frames++ < 100) tick();
  // Wrapped once wholly outside: back by the room's width plus its own.
  EXPECT_GE(right.x, 1032 - 1064);
  EXPECT_LT(right.x, 1036 - 1064);
  frames = 0;
  while (left.x < 500 && frames++ < 100) tick();
  EXPECT_GE(left.x, 1000);
}

TEST_F(Sky, TheBirdFliesOffWhenTouchedAndGoesFiveSecondsAfterLeaving) {
  start_with_player({object("hi_la", 300, 195)}, 480, 270);
  EXPECT_TRUE(room().exists<game::hi_la>());
  player().x = 300;
  tick();
  ASSERT_FALSE(room().exists<game::hi_la>());
  ASSERT_TRUE(room().exists<game::hi_la0>());
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_boss_hurt"), 1);
  auto& bird = *room().first<game::hi_la0>();
  EXPECT_NEAR(bird.direction(), 120, 1e-9);
  EXPECT_NEAR(bird.speed(), 1, 1e-9);

  int frames = 0;
  while (bird.ar == 0 && frames++ < 1000) tick();
  ASSERT_EQ(bird.ar, 1);
  const rt::Handle h = bird.handle();
  tick(299);
  EXPECT_NE(room().get(h), nullptr);
  tick();
  EXPECT_EQ(room().get(h), nullptr);
}

TEST_F(Sky, BackgroundPiecesBobAPixelStartingUpward) {
  start({gameplay_room("room_boss15", {object("boss15_backr", 100, 100)})});
  auto& piece = *room().first<game::boss15_backr>();
  EXPECT_EQ(piece.anim_speed, 0);
  EXPECT_GE(piece.frame, 0);
  EXPECT_LE(piece.frame, 3);
  EXPECT_GE(piece.timer[0], 60);
  EXPECT_LE(piece.timer[0], 180);
  tick(piece.timer[0]);
  EXPECT_EQ(piece.y, 99);
  tick(40);
  EXPECT_EQ(piece.y, 100);
  tick(40);
  EXPECT_EQ(piece.y, 99);
}

}  // namespace
