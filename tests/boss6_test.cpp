// The sand worm in its shipped arena: the chain that keeps its spacing, what
// wounds the tail and what clinks off the armour, the harm of the body, the
// fire columns of the last 50 hit points, the break-up at the defeat with its
// announcement in the scrolled view, and the still worm of a later visit.
#include "bosses/boss6.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "frontend_world.hpp"
#include "core/O_p.hpp"
#include "player/player_shield.hpp"
#include "presentation/effects.hpp"
#include "runtime/path_follow.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::O_boss6_head;
using game::o_boss6_sys;
using game::o_boss6_tail;

struct Boss6 : arena_testing::ArenaWorld {
  o_boss6_sys& controller() { return *find<o_boss6_sys>(); }
  O_boss6_head& head() { return *find<O_boss6_head>(); }
  o_boss6_tail& tail() { return *find<o_boss6_tail>(); }

  // The fifteen pieces that are left, head first.
  std::vector<rt::Entity*> pieces() {
    std::vector<rt::Entity*> all;
    auto add = [&](rt::Entity* e) {
      if (e) all.push_back(e);
    };
    add(find<O_boss6_head>());
    add(find<game::o_boss6_b0>());
    add(find<game::o_boss6_b1>());
    add(find<game::o_boss6_b2>());
    add(find<game::o_boss6_b3>());
    add(find<game::o_boss6_b4>());
    add(find<game::o_boss6_b5>());
    add(find<game::o_boss6_b6>());
    add(find<game::o_boss6_b7>());
    add(find<game::o_boss6_b8>());
    add(find<game::o_boss6_b9>());
    add(find<game::o_boss6_b10>());
    add(find<game::o_boss6_b11>());
    add(find<game::o_boss6_b12>());
    add(find<o_boss6_tail>());
    return all;
  }

  // The fight with the head held still at (x, y) until the chain has closed up
  // behind it, so that shots can be laid on pieces that stand.
  void stop_the_worm_at(double x, double y) {
    start("room_boss6");
    step();
    rt::end_path(head());
    head().x = x;
    head().y = y;
    step(120);
  }
  // A projectile lying on `target`, touching it in the next frame.
  template <class P>
  P& shoot(const rt::Entity& target) {
    P& p = room().create<P>(target.x, target.y);
    p.vel_x = p.vel_y = p.gravity = 0;
    return p;
  }
};

TEST_F(Boss6, EachSegmentKeepsUpWithItsLeaderOnlyWhileFurtherThanTheSpacing) {
  stop_the_worm_at(300, 120);
  EXPECT_EQ(g().dis, 42);
  // Closed up: every piece stands within the spacing, and no piece moves.
  const std::vector<rt::Entity*> chain = pieces();
  ASSERT_EQ(chain.size(), 15u);
  std::vector<rt::Point> before;
  for (rt::Entity* e : chain) before.push_back({e->x, e->y});
  step(30);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    SCOPED_TRACE(chain[i]->kind_info().name);
    EXPECT_EQ(chain[i]->x, before[i].x);
    EXPECT_EQ(chain[i]->y, before[i].y);
    if (i > 0) {
      EXPECT_LE(rt::point_distance(chain[i]->x, chain[i]->y, chain[i - 1]->x, chain[i - 1]->y), 42);
    }
  }
  // Pulled just past the spacing, a segment moves 10 pixels toward its leader.
  rt::Entity& b0 = *find<game::o_boss6_b0>();
  b0.x = head().x - 42;
  b0.y = head().y;
  step();
  EXPECT_EQ(b0.x, head().x - 42);
  b0.x = head().x - 43;
  step();
  EXPECT_NEAR(b0.x, head().x - 33, 1e-9);
  EXPECT_NEAR(b0.y, head().y, 1e-9);
}

TEST_F(Boss6, OnlyTheTailIsWoundedTheArmourClinksWithExperience) {
  struct Case {
    const char* name;
    int weapon;
    bool on_tail;
    double loss, exp;
    int hurt, clink;
  };
  for (Case c : {Case{"ME-1 on the tail", 1, true, 1, 1, 1, 0},
                 Case{"mine on the tail", 2, true, 2, 1, 1, 0},
                 Case{"X-ZERO on the tail", 3, true, 0.5, 1, 1, 0},
                 Case{"ME-1 on a segment", 1, false, 0, 1, 0, 1},
                 Case{"X-ZERO on a segment", 3, false, 0, 1, 0, 1}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    stop_the_worm_at(300, 120);
    const double exp_before = s().pl_expl;
    rt::Entity& target = c.on_tail ? static_cast<rt::Entity&>(tail())
                                   : static_cast<rt::Entity&>(*find<game::o_boss6_b6>());
    if (c.weapon == 1) shoot<game::O_w>(target);
    if (c.weapon == 2) shoot<game::o_w2>(target);
    if (c.weapon == 3) shoot<game::o_w3_mini>(target);
    g().shake = 0;
    step();
    EXPECT_DOUBLE_EQ(g().b6hp, 120 - c.loss);
    EXPECT_DOUBLE_EQ(s().pl_expl, exp_before + c.exp);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.hurt);
    EXPECT_EQ(logged("sound sfx_wc"), c.clink);
    if (c.on_tail) {
      EXPECT_EQ(tail().tint, game::kHurtRed);
      EXPECT_GT(g().shake, 1);  // 2, less the camera's first decay
      step();
      EXPECT_EQ(tail().tint, rt::kWhite);
    }
    game.reset();
  }
}

TEST_F(Boss6, ALandMineLiesUnderTheArmouredBodyUntilTheTailComes) {
  stop_the_worm_at(300, 120);
  game::o_w2& mine = shoot<game::o_w2>(*find<game::o_boss6_b3>());
  step();
  EXPECT_TRUE(mine.alive());
  EXPECT_EQ(g().b6hp, 120);
}

TEST_F(Boss6, TheWormBodyHurtsThePlayerUntilTheBossIsBeaten) {
  stop_the_worm_at(300, 180);
  keep_shields = false;
  s().pl_hp = 10;
  for (const char* kind : {"O_boss6_head", "o_boss6_b4", "o_boss6_tail"}) {
    SCOPED_TRACE(kind);
    room().destroy_all<game::shil_gr>();
    const double shields = s().pl_hp;
    rt::Entity* piece = nullptr;
    for (rt::Entity* e : pieces())
      if (e->kind_info().name == kind) piece = e;
    ASSERT_NE(piece, nullptr);
    player().x = piece->x;
    player().y = piece->y;
    step();
    EXPECT_EQ(s().pl_hp, shields - 1);
  }
  // Beaten, the scattering pieces cost nothing.
  room().destroy_all<game::shil_gr>();
  g().b6hp = 0;
  step();
  ASSERT_EQ(controller().sh_die, 1);
  const double shields = s().pl_hp;
  for (int i = 0; i < 30; ++i) {
    for (rt::Entity* e : pieces()) {
      player().x = e->x;
      player().y = e->y;
    }
    step();
  }
  EXPECT_EQ(s().pl_hp, shields);
}

TEST_F(Boss6, FireColumnsRiseOnlyFromTheHeadsCrossingsInTheLastFiftyHitPoints) {
  start("room_boss6");
  step();
  // With 51 hit points left a crossing throws up sand with its thud, but no fire.
  g().b6hp = 51;
  step(210);
  EXPECT_GT(logged("sound sfx_boss_jump"), 0);
  EXPECT_EQ(logged("sound sfx_boss6_fire"), 0);
  g().b6hp = 50;
  std::vector<int> columns;
  for (int frame = 0; frame < 300; ++frame) {  // three crossings, the last still burning
    const int before = room().count<game::boss6_fire_creater>();
    const int sounds = logged("sound sfx_boss6_fire");
    step();
    if (logged("sound sfx_boss6_fire") > sounds) {
      columns.push_back(frame);
      const rt::Entity* newest = nullptr;
      room().each<game::boss6_fire_creater>([&](rt::Entity& e) { newest = &e; });
      ASSERT_NE(newest, nullptr);
      EXPECT_EQ(room().count<game::boss6_fire_creater>(), before + 1);
      EXPECT_EQ(newest->y, 224);
      EXPECT_NEAR(newest->x, head().x, 10);  // where the head crossed, a frame ago
      EXPECT_GE(std::abs(newest->x - 88), 64);  // clear of the arrival point beside the door
    }
  }
  EXPECT_EQ(controller().level2, 1);
  ASSERT_GE(columns.size(), 2u);
  for (std::size_t i = 1; i < columns.size(); ++i) EXPECT_GE(columns[i] - columns[i - 1], 30);
  // A column sends up flames for two seconds; the flames rise and burn out.
  EXPECT_GT(room().count<game::boss6_fire>(), 0);
  room().each<game::boss6_fire>([](game::boss6_fire& f) { EXPECT_EQ(f.vel_y, -4); });
  // The defeat puts every column out.
  g().b6hp = 0;
  step();
  EXPECT_EQ(room().count<game::boss6_fire>(), 0);
  EXPECT_EQ(room().count<game::boss6_fire_creater>(), 0);
}

TEST_F(Boss6, BeatenTheWormFliesApartAndTheAnnouncementStaysInTheScrolledView) {
  start("room_boss6");
  step();
  // Far east, the view scrolled to the room's right end.
  player().x = 880;
  step(90);
  ASSERT_GT(room().view.x, 400);
  g().b6hp = 0.4;  // an X-ZERO bullet short of the end
  step();
  EXPECT_EQ(g().die6, 0);
  EXPECT_EQ(s().d2esdi, 0);
  shoot<game::o_w3_mini>(tail());
  const rt::Point tail_at{tail().x + tail().vel_x, tail().y + tail().vel_y};
  step();
  ASSERT_LE(g().b6hp, 0);
  step();  // the controller sees it in the next frame
  EXPECT_EQ(g().die6, 1);
  EXPECT_EQ(controller().sh_die, 1);
  EXPECT_EQ(s().d2esdi, 1);
  EXPECT_EQ(stored("d2esdi"), 1);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_EQ(controller().point, 1);
  EXPECT_EQ(logged("sound sfx_boss_clear"), 1);
  const auto* shard = find<game::stone_fi_boss>();
  ASSERT_NE(shard, nullptr);
  EXPECT_NEAR(shard->x, tail_at.x, 12);
  EXPECT_NEAR(shard->y, tail_at.y, 12);
  // The text and the panel keep to the view as it moves.
  for (int i = 0; i < 3; ++i) {
    player().x -= 60;
    step(5);
    const double vx = room().view.x;
    room().each<game::text>([&](game::text& t) { EXPECT_NEAR(t.x, vx + 124, 20); });
    EXPECT_NEAR(controller().record().panel_x, vx + 88, 20);
  }
  // Each piece flies off on its own heading at 5 pixels a frame, spinning.
  for (rt::Entity* e : pieces()) {
    EXPECT_NEAR(e->speed(), 5, 1e-9) << e->kind_info().name;
    EXPECT_FALSE(e->path.path);
  }
  const double spin = head().angle;
  step();
  EXPECT_NEAR(std::fmod(head().angle - spin + 360, 360), 15, 1e-9);
  // Announced once; the controls come back after five seconds.
  step(rt::F * 5);
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(controller().point, 0);
  EXPECT_EQ(logged("save d2esdi=1"), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
  // Ten seconds after the break-up, nothing is left of the worm.
  step(rt::F * 5);
  EXPECT_TRUE(pieces().empty());
}

TEST_F(Boss6, ALaterVisitFindsTheWormStillHarmlessAndWithoutItsBar) {
  write_save("d2esdi=1\n");
  keep_shields = false;
  start("room_boss6");
  step(60);
  EXPECT_EQ(head().x, 930);
  EXPECT_EQ(head().y, 400);
  EXPECT_FALSE(head().path.path);
  EXPECT_EQ(controller().sh_die, 1);
  for (const std::string& line : log) EXPECT_EQ(line.find("sound_boss6"), std::string::npos);
  // Resting under the sand, it crosses no ground: no sand, no thud, no shaking.
  EXPECT_EQ(logged("sound sfx_boss_jump"), 0);
  EXPECT_EQ(logged("sound sfx_boss6_s1"), 0);
  EXPECT_EQ(room().count<game::ssmak_ex>(), 0);
  const double shields = s().pl_hp;
  player().x = head().x;
  player().y = head().y;
  step(5);
  EXPECT_EQ(s().pl_hp, shields);
  EXPECT_EQ(find<game::stone_fi_boss>(), nullptr);
}

}  // namespace
