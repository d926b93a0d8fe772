// The frost caster in its shipped arena: the standing form's wait, the casting
// cycles and their ripples, the hurt response of each form, the hovering
// form's glide, volleys and return, the bombs and the flame columns, the
// defeat, and the beaten arena.
#include "bosses/boss11.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "arena_world.hpp"
#include "core/O_p.hpp"
#include "core/globals.hpp"
#include "core/terrain.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::boss11_ball;
using game::boss11_ball0;
using game::boss11_block;
using game::boss11_green;
using game::boss11_idle;
using game::boss11_shot;
using game::boss11_shot2;
using Flight = game::boss11_shot2::Flight;

struct Boss11 : arena_testing::ArenaWorld {
  Boss11() { shot_below = 10; }
  void start_fight() { ArenaWorld::start_fight<boss11_idle>("room_boss11"); }
};

TEST_F(Boss11, ItStandsThreeSecondsThenCastsSixRipplesAndRisesOnTheSeventhCycle) {
  start_fight();
  auto& idle = *find<boss11_idle>();
  EXPECT_EQ(idle.x, 395);
  EXPECT_EQ(idle.y, 134);
  EXPECT_EQ(g().b11hp, 150);
  EXPECT_EQ(step_until<boss11_shot>(rt::F * 3), rt::F * 3);
  EXPECT_EQ(find<boss11_idle>(), nullptr);

  // Every block of every ripple, in the order they leap out.
  struct Leap {
    int frame;
    double x, y;
  };
  std::vector<Leap> leaps;
  std::vector<std::uint32_t> seen;
  int rose = -1, casts = 0;
  for (int frame = 1; frame < 1000 && rose < 0; ++frame) {
    const int cast_sounds = logged("sound sfx_boss11_s1");
    step();
    casts += logged("sound sfx_boss11_s1") - cast_sounds;
    room().each<boss11_block>([&](boss11_block& b) {
      for (std::uint32_t id : seen)
        if (id == b.id()) return;
      seen.push_back(b.id());
      leaps.push_back({frame, b.xstart, b.ystart});
      EXPECT_LT(b.vel_y, 0);  // it leaps up out of the floor
    });
    if (find<boss11_shot2>()) rose = frame;
  }
  ASSERT_GT(rose, 0);
  EXPECT_EQ(casts, 7);
  EXPECT_EQ(find<boss11_shot>(), nullptr);
  // Blocks created beyond the room's west edge go at once and are not seen:
  // each ripple shows the 17 that lie inside the arena.
  ASSERT_EQ(leaps.size(), 6u * 17u);
  for (std::size_t r = 0; r < 6; ++r) {
    SCOPED_TRACE(r);
    for (std::size_t i = 0; i < 17; ++i) {
      const Leap& l = leaps[r * 17 + i];
      EXPECT_EQ(l.x, 395 - 24.0 * static_cast<double>(i));
      EXPECT_EQ(l.y, 134 + 85);
      if (i > 0) {
        EXPECT_EQ(l.frame - leaps[r * 17 + i - 1].frame, 3);
      }
    }
  }
  // The cast holds its pose while the ripple runs out (61 frames from the
  // blast), then animates on for 40 frames, the first in the ripple's last.
  EXPECT_EQ(leaps[17].frame - leaps[0].frame, 100);
}

TEST_F(Boss11, EveryWeaponWoundsTheStandingAndCastingFormsButNoneTheHoveringForm) {
  struct Case {
    const char* form;
    int weapon;
    double damage;
  };
  const std::vector<Case> cases = {
      {"standing", 1, 1}, {"standing", 2, 2},  {"standing", 3, 0.5}, {"standing", 4, 0.9},
      {"casting", 1, 1},  {"casting", 4, 0.9}, {"hovering", 1, 0},   {"hovering", 2, 0},
      {"hovering", 3, 0}, {"hovering", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + std::to_string(c.weapon));
    log.clear();
    start_fight();
    rt::Entity* form = find<boss11_idle>();
    if (std::string(c.form) != "standing") {
      const double y = form->y;
      form->destroy();
      if (std::string(c.form) == "casting")
        form = &room().create<boss11_shot>(395, y);
      else
        form = &room().create<boss11_shot2>(245, 66);
    }
    step();
    g().shake = 0;
    shoot_with(c.weapon, *form);
    step();
    EXPECT_DOUBLE_EQ(g().b11hp, 150 - c.damage);
    EXPECT_EQ(form->tint, c.damage > 0 ? game::kHurtRed : rt::kWhite);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.damage > 0 ? 1 : 0);
    if (c.damage > 0) {  // set to 2, then decaying
      EXPECT_GT(g().shake, 1.5);
    }
    // The projectile is gone either way: the hovering form is struck, not passed.
    EXPECT_EQ(room().count<game::O_w>() + room().count<game::o_w2>() +
                  room().count<game::o_w3_mini>() + room().count<game::o_w4>(),
              0);
    step();
    EXPECT_EQ(form->tint, rt::kWhite);
    game.reset();
  }
}

TEST_F(Boss11, HoveringItGlidesUpFollowsThePlayerDropsFiveVolleysAndStandsAgain) {
  start_fight();
  find<boss11_idle>()->destroy();
  // A handle, not a reference: the hovering form is freed once it stands again.
  const rt::Handle hovering = room().create<boss11_shot2>(395, 134).handle();
  player().x = 150;
  std::vector<int> bombs, slow_balls;
  std::vector<double> bomb_dx;
  int returned = -1, stood = -1;
  for (int frame = 1; frame < 1200 && stood < 0; ++frame) {
    const int balls_before = logged("sound sfx_boss6_fire");
    const int slow_before = room().count<boss11_ball0>();
    boss11_shot2* before = room().get<boss11_shot2>(hovering);
    if (!before) {  // gone, and the standing form not back yet
      step();
      if (find<boss11_idle>()) stood = frame;
      continue;
    }
    const double hx = before->x, hy = before->y;
    const auto set_before = before->set_a;
    step();
    boss11_shot2* now = room().get<boss11_shot2>(hovering);
    if (!now) {
      if (find<boss11_idle>()) stood = frame;
      continue;
    }
    boss11_shot2& hover = *now;
    if (frame == rt::F * 2 - 1) {
      // Gliding, it closes a sixtieth of the distance to the top each frame.
      EXPECT_EQ(hover.set_a, Flight::to_top);
      EXPECT_NEAR(hover.x, 245 + 150 * std::pow(59.0 / 60, frame), 1e-6);
      EXPECT_NEAR(hover.y, 66 + 68 * std::pow(59.0 / 60, frame), 1e-6);
    }
    if (logged("sound sfx_boss6_fire") > balls_before) {
      bombs.push_back(frame);
      boss11_ball* b = nullptr;
      room().each<boss11_ball>([&](boss11_ball& e) {
        if (!b || e.id() > b->id()) b = &e;
      });
      bomb_dx.push_back(b->x - hx);
      EXPECT_NEAR(b->ystart, hy + 58, 1e-9);
    }
    if (room().count<boss11_ball0>() > slow_before) slow_balls.push_back(frame);
    if (set_before == Flight::over_player && hover.set_a == Flight::over_player) {
      EXPECT_NEAR(hover.x, hx + (player().x - hx) / 39, 1e-9);
    }
    if (set_before == Flight::over_player && hover.set_a == Flight::returning) returned = frame;
  }
  ASSERT_EQ(bombs.size(), 25u);
  ASSERT_EQ(slow_balls.size(), 5u);
  // The first bomb F x 1.5 after the glide; five 15 frames apart, the slow
  // ball 15 frames after the fifth, and 60 frames of rest.
  EXPECT_EQ(bombs[0], rt::F * 2 + rt::F * 3 / 2);
  for (std::size_t v = 0; v < 5; ++v) {
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(bombs[v * 5 + i] - bombs[v * 5 + i - 1], 15);
    EXPECT_EQ(slow_balls[v] - bombs[v * 5 + 4], 15);
    if (v > 0) {
      EXPECT_EQ(bombs[v * 5] - slow_balls[v - 1], 60);
    }
  }
  for (double dx : bomb_dx) EXPECT_NEAR(dx, 0, 4);  // dropped from under it
  EXPECT_EQ(returned, slow_balls[4] + 60);
  EXPECT_EQ(stood, returned + rt::F);
  const auto* idle = find<boss11_idle>();
  EXPECT_EQ(idle->x, 395);
  EXPECT_EQ(idle->y, 134);
}

TEST_F(Boss11, ABombSinksFiveDeepFlickersFasterAndBurstsIntoAFlameColumn) {
  start_fight();
  // A handle, not a reference: the burst bomb is freed with its frame.
  const rt::Handle bombing = room().create<boss11_ball>(60, 124).handle();
  EXPECT_EQ(logged("sound sfx_boss6_fire"), 1);
  int burst = -1, rested = 0;
  double rest_y = 0;
  for (int frame = 1; frame < 200 && burst < 0; ++frame) {
    const double speed = room().get<boss11_ball>(bombing)->anim_speed;
    step();
    boss11_ball* now = room().get<boss11_ball>(bombing);
    if (!now) {
      burst = frame;
      break;
    }
    boss11_ball& bomb = *now;
    EXPECT_LE(bomb.y - bomb.yprevious, 5);
    EXPECT_GE(bomb.anim_speed, speed);
    if (bomb.y == rest_y && rested++ == 0) {
      // At rest, shifting it 5 pixels up just touches the floor.
      EXPECT_NE(bomb.place_meeting<game::O_b>(bomb.x, bomb.y - 5), nullptr);
      EXPECT_EQ(bomb.place_meeting<game::O_b>(bomb.x, bomb.y - 6), nullptr);
    }
    rest_y = bomb.y;
  }
  EXPECT_GT(rested, 10);
  // About 29 flicker steps of 2 frames each.
  EXPECT_GE(burst, 56);
  EXPECT_LE(burst, 64);
  const auto* piece = find<boss11_green>();
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->x, 60);
  EXPECT_EQ(piece->y, rest_y);
  EXPECT_NE(find<game::expl_red>(), nullptr);
}

TEST_F(Boss11, AColumnGrowsUpToTheUpperBlocksAndBurnsOutPieceByPieceInItsOrder) {
  struct Case {
    const char* name;
    double cap_y;  // the underside of the O_bs row over the column; 0: the arena's own arch
    int pieces;
  };
  for (Case c : {Case{"the arena's arch", 0, 19}, Case{"a low block", 160, 6}}) {
    SCOPED_TRACE(c.name);
    start_fight();
    find<boss11_idle>()->destroy();
    if (c.cap_y > 0)
      for (double bx = 16; bx < 416; bx += 16) room().create<game::O_bs>(bx, c.cap_y - 16);
    auto& first = room().create<boss11_green>(216, 224);
    std::vector<std::pair<int, std::uint32_t>> born = {{0, first.id()}}, gone;
    std::vector<std::uint32_t> alive = {first.id()};
    for (int frame = 1; frame < rt::F * 7 + 200; ++frame) {
      step();
      std::vector<std::uint32_t> now;
      room().each<boss11_green>([&](boss11_green& p) { now.push_back(p.id()); });
      for (std::uint32_t id : now)
        if (std::find(alive.begin(), alive.end(), id) == alive.end()) born.push_back({frame, id});
      for (std::uint32_t id : alive)
        if (std::find(now.begin(), now.end(), id) == now.end()) gone.push_back({frame, id});
      alive = now;
    }
    ASSERT_EQ(static_cast<int>(born.size()), c.pieces);
    EXPECT_TRUE(alive.empty());
    ASSERT_EQ(gone.size(), born.size());
    for (std::size_t i = 0; i < born.size(); ++i) {
      if (i > 0) {
        EXPECT_EQ(born[i].first - born[i - 1].first, 5);
      }
      EXPECT_EQ(gone[i].second, born[i].second);  // in the order they grew
      EXPECT_EQ(gone[i].first - born[i].first, rt::F * 7);
    }
    game.reset();
  }
}

TEST_F(Boss11, BeatenItLeavesRemainsAndShardClearsRipplesAndBombsAndLetsFlamesBurnOut) {
  start_fight();
  auto& idle = *find<boss11_idle>();
  room().create<boss11_block>(200, 219);
  room().create<boss11_ball>(100, 200);
  room().create<boss11_ball0>(300, 100);
  auto& flame = room().create<boss11_green>(150, 224);
  g().b11hp = 1;
  shoot<game::O_w>(idle);
  step();
  EXPECT_LE(g().b11hp, 0);
  step();
  auto* remains = find<game::boss11_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->x, 395);
  EXPECT_EQ(remains->y, 141);
  auto* shard = find<game::stone_fi_boss>();
  ASSERT_NE(shard, nullptr);
  EXPECT_NEAR(shard->x, 395, 3);
  EXPECT_NEAR(shard->y, 141, 3);
  EXPECT_EQ(find<boss11_idle>(), nullptr);
  EXPECT_EQ(find<boss11_block>(), nullptr);
  EXPECT_EQ(find<boss11_ball0>(), nullptr);
  // The bomb is swept away, not burst: one column burns, the one already lit.
  EXPECT_EQ(find<boss11_ball>(), nullptr);
  EXPECT_TRUE(flame.alive());
  int columns_at_floor = 0;
  room().each<boss11_green>([&](boss11_green& p) { columns_at_floor += p.y == 224; });
  EXPECT_EQ(columns_at_floor, 1);
  EXPECT_EQ(room().count<game::boss11_ef1>(), 15);
  EXPECT_EQ(room().count<game::boss11_ef2>(), 15);
  EXPECT_EQ(s().i3esdi, 1);
  EXPECT_EQ(stored("i3esdi"), 1);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_TRUE(room().exists<game::text>());
  step(rt::F * 5);
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(logged("save i3esdi=1"), 1);
  EXPECT_EQ(logged("sound sfx_boss_clear"), 1);
  EXPECT_EQ(room().count<game::boss11_die>(), 1);
}

TEST_F(Boss11, TheLastCastsWoundInTheFrameItRisesEndsTheFightWithNothingLeftFlying) {
  start_fight();
  find<boss11_idle>()->destroy();
  auto& cast = room().create<boss11_shot>(395, 134);
  cast.pt_count = 1;  // this cycle's end lifts it into the air
  // Hit in the cycle's last frame: the wound and the rise come in one frame.
  while (cast.frame + cast.anim_speed < 8 - 1e-9) step();
  g().b11hp = 0.5;
  shoot<game::o_w3_mini>(cast);
  step();
  ASSERT_NE(find<boss11_shot2>(), nullptr);
  step();
  EXPECT_NE(find<game::boss11_die>(), nullptr);
  EXPECT_EQ(find<boss11_shot2>(), nullptr);
  step(rt::F * 20);
  EXPECT_EQ(find<boss11_idle>(), nullptr);
  EXPECT_EQ(find<boss11_shot>(), nullptr);
  EXPECT_EQ(find<boss11_ball>(), nullptr);
}

TEST_F(Boss11, ALaterVisitShowsOnlyTheFallenCaster) {
  write_save("i3esdi=1\n");
  start("room_boss11");
  step(40);
  auto* remains = find<game::boss11_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->x, 395);
  EXPECT_EQ(remains->y, 141);  // it stays where it is put
  EXPECT_EQ(find<game::o_boss11_sys>(), nullptr);
  EXPECT_EQ(find<boss11_idle>(), nullptr);
  EXPECT_EQ(find<game::stone_fi_boss>(), nullptr);
  EXPECT_EQ(find<game::boss11_clear_set>()->frame, 1);
  EXPECT_EQ(logged("sound sound_boss11"), 0);
}

}  // namespace
