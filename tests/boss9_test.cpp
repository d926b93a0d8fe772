// The ice thrower in its shipped arena: the cycle of standing, warning,
// twelve throws and the ice rain; which forms the weapons wound and what the
// blocks swallow; a ball and a block breaking each other whichever came first,
// and a ball that misses; blocks of several rains lying side by side and
// freezing the player; the defeat, mid-throw, with its one announcement and
// the bullet pickup at its end; and the beaten arena.
#include "bosses/boss9.hpp"
#include "bosses/warning.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena_world.hpp"
#include "bosses/boss4.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "core/O_p.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "weapons/projectiles.hpp"
#include "world/pickups.hpp"
#include "world/shards.hpp"

namespace {

using game::o_boss9_ball;
using game::o_boss9_idle;
using game::o_boss9_stones;
using game::o_boss9_throw;

struct Boss9 : arena_testing::ArenaWorld {
  static const rt::Sound* sound(const char* name) {
    return frontend_testing::shipped_assets().sound(name);
  }
  const char* sprite_of(const rt::Entity& e) const { return e.sprite->name.c_str(); }

  // The fight with the player by the door, out of the rain, from `save`.
  void start_fight(const std::string& save = "") {
    write_save(save);
    ArenaWorld::start_fight<o_boss9_idle>("room_boss9");
  }
  // A projectile of `weapon` resting inside `target`, hitting it in the next
  // frame. The giant's box starts at its x; the rest are centred.
  rt::Handle fire(int weapon, const rt::Entity& target) {
    const bool block = target.is<game::o_boss9_stones>();
    const double x = target.x + (block ? 0 : 20), y = target.y + (block ? 0 : 20);
    rt::Entity* p = nullptr;
    switch (weapon) {
      case 1:
        p = &room().create<game::O_w>(x, y);
        break;
      case 2:
        p = &room().create<game::o_w2>(x, y);
        break;
      case 3:
        p = &room().create<game::o_w3_mini>(x, y);
        break;
      default:
        p = &room().create<game::o_w4>(x, y);
    }
    p->vel_x = p->vel_y = p->gravity = 0;
    return p->handle();
  }
  // A block lying on the floor at x.
  o_boss9_stones& landed_block(double x) {
    auto& b = room().create<o_boss9_stones>(x, 192);
    step();
    EXPECT_EQ(b.landed, 1);
    return b;
  }
};

TEST_F(Boss9, ItWarnsThrowsTwelveBallsAtThePlayerThenCurlsUpUnderEightBlocks) {
  start_fight();
  player().x = 60;
  const int created = 0;  // the frame the standing form appeared in
  int warned = -1, thrower = -1, curled = -1, stood = -1, warned_again = -1;
  std::vector<int> balls, blocks;
  rt::Point marker{};
  for (int frame = 1; frame < 1300 && warned_again < 0; ++frame) {
    const rt::Point target{player().x, player().y};
    const o_boss9_throw* before = find<o_boss9_throw>();
    const rt::Point from = before ? rt::Point{before->x, before->y} : rt::Point{};
    const int strings = room().count<game::string>();
    const int ball_sounds = logged("sound sfx_boss7_swing");
    const int block_count = room().count<o_boss9_stones>();
    step();
    if (room().count<game::string>() > strings) {
      const game::string& w = *find<game::string>();
      (warned < 0 ? warned : warned_again) = frame;
      marker = {w.x, w.y};
    }
    if (!before && find<o_boss9_throw>() && thrower < 0) {
      thrower = frame;
      EXPECT_EQ(room().count<game::string>(), 0);
      EXPECT_EQ(find<o_boss9_idle>(), nullptr);
    }
    if (logged("sound sfx_boss7_swing") > ball_sounds) {
      balls.push_back(frame);
      if (balls.size() == 1) {
        // Thrown from the hand, straight at where the player stood.
        const o_boss9_ball& b = *find<o_boss9_ball>();
        EXPECT_NEAR(b.speed(), 9.5, 1e-9);
        EXPECT_NEAR(b.direction(), rt::point_direction(from.x, from.y, target.x, target.y), 1e-6);
      }
    }
    if (before && !find<o_boss9_throw>()) {
      curled = frame;
      EXPECT_STREQ(sprite_of(*find<o_boss9_idle>()), "s_boss9_iceball");
    }
    if (room().count<o_boss9_stones>() > block_count) {
      blocks.push_back(frame);
      room().each<o_boss9_stones>([&](o_boss9_stones& b) {
        EXPECT_GE(b.x, 172);
        EXPECT_LT(b.x, 300);
      });
    }
    if (curled >= 0 && stood < 0 && std::string(sprite_of(*find<o_boss9_idle>())) == "s_boss9_idle")
      stood = frame;
  }
  EXPECT_EQ(warned - created, rt::F * 5);
  EXPECT_EQ(marker.x, 340);
  EXPECT_EQ(marker.y, 131 - 80);
  EXPECT_EQ(thrower, warned + 40);
  // Frames 4 to 5 of an eight-frame throw at 0.2: the first comes 20 frames
  // in, then one a turn of the arm, 40 frames apart.
  ASSERT_EQ(balls.size(), 12u);
  EXPECT_EQ(balls[0], thrower + 20);
  for (std::size_t i = 1; i < balls.size(); ++i) EXPECT_EQ(balls[i] - balls[i - 1], 40) << i;
  EXPECT_EQ(curled, balls.back());
  ASSERT_EQ(blocks.size(), 8u);
  EXPECT_EQ(blocks[0], curled + 36);
  for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_EQ(blocks[i] - blocks[i - 1], 12) << i;
  EXPECT_EQ(stood, blocks.back() + 12);
  EXPECT_EQ(find<game::o_boss9_stone_cr>(), nullptr);
  EXPECT_EQ(warned_again, curled + rt::F * 5);
  // The giant stands on the floor all along.
  EXPECT_EQ(find<o_boss9_idle>()->x, 340);
  EXPECT_EQ(find<o_boss9_idle>()->y, 131);
}

TEST_F(Boss9, EveryWeaponWoundsTheStandingFormButNotTheThrowerAndTheBlocksSwallowThem) {
  struct Case {
    const char* name;
    const char* target;  // "standing", "curled", "throwing" or "block"
    int weapon;
    double loss;
  };
  for (Case c :
       {Case{"ME-1", "standing", 1, 1}, Case{"mine", "standing", 2, 2},
        Case{"X-ZERO", "standing", 3, 0.5}, Case{"MI-DX", "standing", 4, 0.9},
        Case{"MI-DX, curled up", "curled", 4, 0.9}, Case{"ME-1, throwing", "throwing", 1, 0},
        Case{"ME-1, on a block", "block", 1, 0}, Case{"MI-DX, on a block", "block", 4, 0}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    start_fight();
    const std::string target = c.target;
    if (target == "throwing")
      for (int i = 0; i < 400 && !find<o_boss9_throw>(); ++i) step();
    if (target == "curled") find<o_boss9_idle>()->curl_up();
    rt::Entity* aim = find<o_boss9_idle>();
    if (target == "throwing") aim = find<o_boss9_throw>();
    if (target == "block") aim = &landed_block(120);
    ASSERT_NE(aim, nullptr);
    const double hp = g().b9hp;
    g().shake = 0;
    const rt::Handle shot = fire(c.weapon, *aim);
    step();
    EXPECT_DOUBLE_EQ(g().b9hp, hp - c.loss);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.loss > 0 ? 1 : 0);
    if (c.loss > 0) {
      EXPECT_EQ(aim->tint, game::kHurtRed);
      if (c.weapon != 2) {
        EXPECT_EQ(g().shake, 2);  // the mine's own blast shakes harder
      }
      step();
      EXPECT_EQ(aim->tint, rt::kWhite);
    }
    if (target == "block") {
      EXPECT_EQ(room().get<rt::Entity>(shot), nullptr);  // swallowed
      EXPECT_TRUE(aim->alive());
    }
    game.reset();
  }
}

TEST_F(Boss9, ABallAndABlockBreakEachOtherWhicheverOfThemCameFirst) {
  for (bool ball_first : {true, false}) {
    SCOPED_TRACE(ball_first ? "ball made first" : "block made first");
    log.clear();
    start_fight();
    // A ball falling straight onto a block that lies on the floor.
    o_boss9_ball* ball = ball_first ? &room().create<o_boss9_ball>(240, 100) : nullptr;
    o_boss9_stones& block = landed_block(240);
    if (!ball) ball = &room().create<o_boss9_ball>(240, 100);
    ball->vel_x = 0;
    ball->vel_y = 9.5;
    const rt::Handle b = ball->handle(), k = block.handle();
    const int bursts = room().count<game::ice_expl>();
    for (int i = 0; i < 20 && room().get<o_boss9_stones>(k); ++i) step();
    EXPECT_EQ(room().get<o_boss9_stones>(k), nullptr);
    EXPECT_EQ(room().get<o_boss9_ball>(b), nullptr);  // in the same frame
    EXPECT_EQ(room().count<game::o_boss9_st_pi>(), 4);
    EXPECT_EQ(logged("sound sfx_boss9"), 1);
    EXPECT_EQ(room().count<game::ice_expl>() - bursts, 5 + 8);  // the block's, then the ball's
    game.reset();
  }
}

TEST_F(Boss9, ABallThatMissesLeavesTheRoomInTheSameBurst) {
  start_fight();
  auto& ball = room().create<o_boss9_ball>(240, 100);
  ball.vel_x = -9.5;
  ball.vel_y = 0;
  const rt::Handle b = ball.handle();
  double last_x = 0;
  int bursts = 0;
  for (int i = 0; i < 40 && room().get<o_boss9_ball>(b); ++i) {
    last_x = ball.x;
    bursts = room().count<game::ice_expl>();
    g().shake = 0;
    log.clear();
    step();
  }
  ASSERT_EQ(room().get<o_boss9_ball>(b), nullptr);
  EXPECT_LT(last_x, 20);  // it flew through the wall and out
  EXPECT_EQ(room().count<game::ice_expl>() - bursts, 8);
  EXPECT_EQ(g().shake, 4);
  EXPECT_EQ(logged("sound sfx_boss_jump"), 1);
}

TEST_F(Boss9, BlocksOfTwoRainsLieSideBySideOnTheFloorAndFreezeThePlayer) {
  start_fight();
  player().x = 40;
  auto& giant = *find<o_boss9_idle>();
  room().create<game::o_boss9_stone_cr>(giant.x, giant.y);
  step(40);
  room().create<game::o_boss9_stone_cr>(giant.x, giant.y);
  step(200);  // both rains over, well before the first throw
  ASSERT_EQ(room().count<o_boss9_stones>(), 16);
  room().each<o_boss9_stones>([](o_boss9_stones& b) {
    EXPECT_EQ(b.y, 192);  // resting on the floor, never on another block
    EXPECT_EQ(b.landed, 1);
  });
  EXPECT_EQ(logged("sound sfx_boss_jump"), 16);  // each landing once
  step(30);
  EXPECT_EQ(logged("sound sfx_boss_jump"), 16);

  const o_boss9_stones& block = *find<o_boss9_stones>();
  player().x = block.x;
  step();
  EXPECT_EQ(player().movespeed, 1);
  EXPECT_EQ(player().tint, rt::rgb(0, 255, 255));
}

TEST_F(Boss9, BeatenMidThrowItClearsTheArenaAnnouncesOnceAndLeavesTheBulletAtTheEnd) {
  start_fight("key_set=1\nkey_set_fr=1\nwepp4=0\n");
  game->audio.play(sound("sound_ice"), 0, true);  // as if the region's track still ran
  for (int i = 0; i < 500 && !find<o_boss9_ball>(); ++i) step();
  ASSERT_NE(find<o_boss9_throw>(), nullptr);
  ASSERT_NE(find<o_boss9_ball>(), nullptr);
  landed_block(200);
  room().create<game::o_boss9_stone_cr>(340, 131);
  room().create<game::string>(340, 51);
  // A last X-ZERO bullet leaves 0.4: the fight goes on.
  g().b9hp = 0.9;
  auto& standing = room().create<o_boss9_idle>(340, 131);
  fire(3, standing);
  step(2);
  EXPECT_DOUBLE_EQ(g().b9hp, 0.4);
  EXPECT_EQ(s().i1esdi, 0);
  EXPECT_NE(find<o_boss9_throw>(), nullptr);

  fire(1, standing);
  step(2);
  ASSERT_EQ(s().i1esdi, 1);
  for (bool gone : {find<o_boss9_throw>() == nullptr, find<o_boss9_idle>() == nullptr,
                    find<o_boss9_ball>() == nullptr, find<o_boss9_stones>() == nullptr,
                    find<game::o_boss9_stone_cr>() == nullptr, find<game::string>() == nullptr})
    EXPECT_TRUE(gone);
  const auto* remains = find<game::o_boss9_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->x, 340);
  EXPECT_EQ(remains->y, 131);
  const auto* shard = find<game::stone_fi_boss>();
  ASSERT_NE(shard, nullptr);
  EXPECT_NEAR(shard->x, 340, 4);
  EXPECT_FALSE(game->audio.is_playing(sound("sound_boss9")));
  EXPECT_EQ(game->audio.gain(sound("sound_ice")), 0);
  EXPECT_EQ(stored("i1esdi"), 1);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_TRUE(room().exists<game::text>());
  EXPECT_EQ(find<game::ballet4>(), nullptr);

  step(rt::F * 5 - 1);
  EXPECT_EQ(find<game::ballet4>(), nullptr);
  EXPECT_EQ(s().key_set, 4);
  step();
  EXPECT_EQ(s().key_set, 1);
  EXPECT_FALSE(room().exists<game::text>());
  const auto* bullet = find<game::ballet4>();
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->x, 232);
  EXPECT_EQ(bullet->y, 200);
  step(rt::F * 6);
  EXPECT_EQ(logged("save i1esdi=1"), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
  EXPECT_EQ(room().count<game::ballet4>(), 1);
}

TEST_F(Boss9, ALaterVisitShowsTheRemainsAndTheBulletOnlyIfItWasNeverTaken) {
  for (const char* save : {"i1esdi=1\nwepp4=1\n", "i1esdi=1\nwepp4=0\n"}) {
    SCOPED_TRACE(save);
    write_save(save);
    start("room_boss9");
    step();
    EXPECT_EQ(find<game::boss9_clear_set>()->frame, 1);
    step(40);
    const auto* remains = find<game::o_boss9_die>();
    ASSERT_NE(remains, nullptr);
    EXPECT_EQ(remains->x, 340);
    EXPECT_EQ(remains->y, 131);
    EXPECT_EQ(find<game::o_boss9_sys>(), nullptr);
    EXPECT_EQ(find<o_boss9_idle>(), nullptr);
    EXPECT_EQ(find<game::stone_fi_boss>(), nullptr);
    EXPECT_FALSE(game->audio.is_playing(sound("sound_boss9")));
    // A game closed during the announcement never got the bullet: it waits here.
    const auto* bullet = find<game::ballet4>();
    EXPECT_EQ(bullet != nullptr, s().wepp4 == 0);
    game.reset();
  }
}

}  // namespace
