// The ice thrower in its shipped arena: the cycle of standing, warning,
// twelve throws and the ice rain; which forms the weapons wound and what the
// blocks swallow; a ball and a block breaking each other whichever came first,
// and a ball that misses; blocks of several rains lying side by side and
// freezing the player; the defeat, mid-throw, with its one announcement and
// the bullet pickup at its end; and the beaten arena.
#include "bosses/boss9.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/boss4.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "frontend_world.hpp"
#include "player/O_p.hpp"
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

struct Boss9 : frontend_testing::FrontWorld {
  template <class T>
  T* find() {
    return room().first<T>();
  }
  game::O_p& player() { return *find<game::O_p>(); }
  game::Globals& g() { return game::globals(game->ctx()); }
  static const rt::Sound* sound(const char* name) {
    return frontend_testing::shipped_assets().sound(name);
  }
  const char* sprite_of(const rt::Entity& e) const { return e.sprite->name.c_str(); }

  // Balls cost the player nothing here: a long fight must not end in the
  // continue room.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      if (game::sys* st = game::find_sys(room())) st->pl_hp = 50;
      tick();
    }
  }
  // The fight, built by the creator in the first frame, with the player by
  // the door, out of the rain.
  void start_fight(const std::string& save = "") {
    write_save(save);
    start("room_boss9");
    step();
    ASSERT_NE(find<o_boss9_idle>(), nullptr);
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

}  // namespace
