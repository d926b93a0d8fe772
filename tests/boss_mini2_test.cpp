// The ice creature in its shipped arena: how long it stands, which forms take
// wounds, one whole leap with its marks and volleys, the pillars of its last
// hit points, the defeat, the ring it leaves and the beaten arena.
#include "bosses/boss_mini2.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/terrain.hpp"
#include "core/text_box.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::m2_sys;
using game::mini2_ball;
using game::mini2_block;
using game::mini2_die;
using game::mini2_idle;
using game::mini2_jump;
using game::mini2_point;
using game::mini2_point1;
using game::mini2_point2;
using game::mini2_ring;

struct Mini2 : arena_testing::ArenaWorld {
  void start_fight() { ArenaWorld::start_fight<mini2_idle>("room_mini_boss2"); }
  // A projectile resting on `target`, hitting it next frame.
  void shoot_with(int weapon, const rt::Entity& target, double dy = 10) {
    game::projectile* p = nullptr;
    if (weapon == 1) p = &room().create<game::O_w>(target.x, target.y + dy);
    if (weapon == 2) p = &room().create<game::o_w2>(target.x, target.y + dy);
    if (weapon == 3) p = &room().create<game::o_w3_mini>(target.x, target.y + dy);
    if (weapon == 4) p = &room().create<game::o_w4>(target.x, target.y + dy);
    p->vel_x = p->vel_y = p->gravity = p->friction = 0;
  }
  int shots_left() {
    return count<game::O_w>() + count<game::o_w2>() + count<game::o_w3_mini>() +
           count<game::o_w4>();
  }
  // A leap already on its way down, about to land at x.
  mini2_jump& falling_at(double x) {
    room().destroy_all<mini2_idle>();
    room().destroy_all<mini2_jump>();
    auto& j = room().create<mini2_jump>(x, 150);
    j.vel_y = 4;
    j.point_x = x;
    j.ar = j.ar0 = 1;  // its marks and volleys are over
    j.ball_cc = 3;
    return j;
  }
};

TEST_F(Mini2, ItStandsOneSecondAndHalfThatFrom75HitPointsDown) {
  struct Case {
    double hp;
    int stands_for;
  };
  for (const Case c :
       {Case{150, rt::F}, Case{76, rt::F}, Case{75, rt::F / 2}, Case{10, rt::F / 2}}) {
    SCOPED_TRACE(c.hp);
    start_fight();
    const auto& idle = *find<mini2_idle>();
    EXPECT_EQ(idle.x, 360);
    EXPECT_EQ(idle.y, 173);
    g().bm2hp = c.hp;
    step();  // the controller sees the hit points
    find<mini2_idle>()->destroy();
    room().create<mini2_idle>(200, 173);
    EXPECT_EQ(step_until<mini2_jump>(rt::F * 2), c.stands_for);
    EXPECT_EQ(find<mini2_idle>(), nullptr);
    const auto& leap = *find<mini2_jump>();
    EXPECT_EQ(leap.xstart, 200);
    EXPECT_EQ(leap.ystart, 171);
    game.reset();
  }
}

TEST_F(Mini2, EveryWeaponWoundsTheStandingFormAndNoneTheLeapingOne) {
  struct Case {
    bool leaping;
    int weapon;
    double damage;
  };
  const std::vector<Case> cases = {{false, 1, 1}, {false, 2, 2}, {false, 3, 0.5}, {false, 4, 0.9},
                                   {true, 1, 0},  {true, 2, 0},  {true, 3, 0},    {true, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.leaping ? "leaping " : "standing ") + std::to_string(c.weapon));
    log.clear();
    start_fight();
    rt::Entity* form = find<mini2_idle>();
    if (c.leaping) {
      form->destroy();
      form = &room().create<mini2_jump>(360, 120);
      form->vel_y = form->gravity = 0;
    }
    step();
    shoot_with(c.weapon, *form);
    step();
    EXPECT_DOUBLE_EQ(g().bm2hp, 150 - c.damage);
    EXPECT_EQ(form->tint, c.damage > 0 ? game::kHurtRed : rt::kWhite);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.damage > 0 ? 1 : 0);
    EXPECT_EQ(shots_left(), 0);  // struck either way, not passed through
    step();
    EXPECT_EQ(form->tint, rt::kWhite);
    game.reset();
  }
}

TEST_F(Mini2, ALeapMarksTheFloorAndEveryVolleyOfItLandsOnItsMarks) {
  start_fight();
  player().x = 120;
  ASSERT_GT(step_until<mini2_jump>(rt::F + 1), 0);
  const rt::Handle leaping = find<mini2_jump>()->handle();
  EXPECT_EQ(logged("sound sfx_boss_jump"), 1);
  EXPECT_GT(g().shake, 2);  // set to 3, then decaying

  struct Throw {
    int frame;
    double from_x, from_y, direction;
  };
  std::vector<Throw> throws;
  int marked = -1, top = -1, landed = -1;
  double mark_x[3] = {0, 0, 0};
  std::vector<std::uint32_t> seen;
  for (int frame = 1; frame < 200 && landed < 0; ++frame) {
    const mini2_jump* before = room().get<mini2_jump>(leaping);
    const double jx = before ? before->x : 0;
    const double vy = before ? before->vel_y : 0;
    const double drift_to = before ? before->point_x : 0;
    step();
    if (find<mini2_idle>()) {
      landed = frame;
      break;
    }
    const mini2_jump* now = room().get<mini2_jump>(leaping);
    ASSERT_NE(now, nullptr);
    if (top < 0 && vy > 0) top = frame;
    // It drifts an eightieth of the way to its spot each frame.
    EXPECT_NEAR(now->x, jx + (drift_to - jx) / 80, 1e-9);
    if (marked < 0 && find<mini2_point>()) {
      marked = frame;
      EXPECT_EQ(logged("sound sfx_boss1_point"), 1);
      mark_x[0] = find<mini2_point>()->x;
      mark_x[1] = find<mini2_point1>()->x;
      mark_x[2] = find<mini2_point2>()->x;
      for (const rt::Entity* m : {static_cast<rt::Entity*>(find<mini2_point>()),
                                  static_cast<rt::Entity*>(find<mini2_point1>()),
                                  static_cast<rt::Entity*>(find<mini2_point2>())}) {
        EXPECT_EQ(m->y, 208);
        EXPECT_GE(m->x, 8);
        EXPECT_LE(m->x, 472);
        EXPECT_EQ(m->x, std::floor(m->x));
      }
    }
    room().each<mini2_ball>([&](mini2_ball& b) {
      for (std::uint32_t id : seen)
        if (id == b.id()) return;
      seen.push_back(b.id());
      throws.push_back({frame, b.xstart, b.ystart, b.direction()});
    });
  }
  ASSERT_GT(landed, 0);
  EXPECT_EQ(mark_x[0], 120);  // the first mark under the player
  EXPECT_EQ(marked, 10);
  ASSERT_EQ(throws.size(), 9u);
  EXPECT_EQ(logged("sound sfx_boss4_swing"), 3);
  for (std::size_t v = 0; v < 3; ++v) {
    SCOPED_TRACE(v);
    for (std::size_t i = 0; i < 3; ++i) {
      const Throw& t = throws[v * 3 + i];
      EXPECT_EQ(t.frame, throws[0].frame + 10 * static_cast<int>(v));
      // Each volley's bearings are taken anew, from where the creature is then.
      EXPECT_NEAR(t.direction, rt::point_direction(t.from_x, t.from_y, mark_x[i], 208), 1e-6);
    }
  }
  EXPECT_EQ(throws[0].frame, top + 1);
  // Thrown from above the room, the first volleys still come down: all nine
  // burst, on the floor.
  EXPECT_LT(throws[0].from_y, 0);
  EXPECT_EQ(logged("sound sfx_m2_boss_expl"), 9);
  EXPECT_EQ(count<mini2_ball>(), 0);
  // Landed: standing again on the floor, the marks gone.
  const auto& idle = *find<mini2_idle>();
  EXPECT_EQ(idle.y, 173);
  EXPECT_EQ(count<mini2_point>() + count<mini2_point1>() + count<mini2_point2>(), 0);
  EXPECT_EQ(logged("sound sfx_boss_jump"), 2);
  EXPECT_EQ(count<mini2_block>(), 0);  // no pillar at full strength
}

TEST_F(Mini2, ABallBurstsOnTheFloorOrTheWallsAndNotOnItsWayInFromAboveTheRoom) {
  start_fight();
  // Handles, not references: a burst ball is freed with its frame.
  auto& high_ball = room().create<mini2_ball>(200, -40);
  high_ball.set_motion(13, 270);
  const rt::Handle high = high_ball.handle();
  auto& side_ball = room().create<mini2_ball>(400, 150);
  side_ball.set_motion(13, 0);
  const rt::Handle side = side_ball.handle();
  int high_burst = -1, side_burst = -1;
  for (int frame = 1; frame < 40; ++frame) {
    step();
    if (high_burst < 0 && !room().get<mini2_ball>(high)) high_burst = frame;
    if (side_burst < 0 && !room().get<mini2_ball>(side)) side_burst = frame;
  }
  // 13 a frame from y -40 to the floor at 208, from x 400 to the wall at 464.
  EXPECT_EQ(high_burst, 19);
  EXPECT_EQ(side_burst, 5);
  EXPECT_EQ(logged("sound sfx_m2_boss_expl"), 2);
  EXPECT_GT(g().shake, 0);
}

TEST_F(Mini2, FromTwentyFourHitPointsALandingRaisesAPillarUnderThePlayerOneAtATime) {
  start_fight();
  player().x = 120;
  g().bm2hp = 24;
  step();
  ASSERT_EQ(find<m2_sys>()->pat, 1);
  falling_at(300);
  ASSERT_GT(step_until<mini2_idle>(20), 0);
  const auto* pillar = find<mini2_block>();
  ASSERT_NE(pillar, nullptr);
  EXPECT_EQ(pillar->x, 120);
  EXPECT_EQ(pillar->y, 173);
  EXPECT_EQ(pillar->hp, 7);
  EXPECT_EQ(find<m2_sys>()->block, 1);
  EXPECT_EQ(logged("sound sfx_m2_boss_point"), 1);
  // A second landing while it stands raises none.
  falling_at(300);
  ASSERT_GT(step_until<mini2_idle>(20), 0);
  EXPECT_EQ(count<mini2_block>(), 1);
  // Left alone it melts 3.5 seconds after it rose; the next landing raises one.
  int melted = -1;
  const rt::Handle first = pillar->handle();
  for (int frame = 1; frame < rt::F * 4 && melted < 0; ++frame) {
    step();
    if (!room().get<mini2_block>(first)) melted = frame;
  }
  EXPECT_GT(melted, 0);
  EXPECT_EQ(find<m2_sys>()->block, 0);
  EXPECT_EQ(count<game::mini2_block_ef>(), 30);
  falling_at(300);
  ASSERT_GT(step_until<mini2_idle>(20), 0);
  EXPECT_EQ(count<mini2_block>(), 1);
  EXPECT_EQ(find<m2_sys>()->block, 1);
}

TEST_F(Mini2, ShootingAPillarBreaksItWithoutHurtingTheCreature) {
  start_fight();
  find<mini2_idle>()->destroy();
  auto& c = *find<m2_sys>();
  const rt::Handle pillar = room().create<mini2_block>(150, 173).handle();
  EXPECT_EQ(c.block, 1);
  // Land mines: 2 each, so the fourth breaks it (8 of its 7).
  int shots = 0;
  while (room().get<mini2_block>(pillar) && shots < 10) {
    shoot_with(2, *room().get<mini2_block>(pillar));
    ++shots;
    step(2);
  }
  EXPECT_EQ(shots, 4);
  EXPECT_EQ(g().bm2hp, 150);
  EXPECT_EQ(logged("sound sfx_boss_hurt"), 0);
  EXPECT_EQ(logged("sound sfx_boss9"), 4 + 1);  // each hit, and the break
  EXPECT_EQ(logged("sound sfx_m2_boss_expl"), 1);
  EXPECT_EQ(c.block, 0);
  EXPECT_EQ(count<game::mini2_block_ef>(), 30);
}

TEST_F(Mini2, APillarShardIsTossedUpDriftsOneWayAndShrinksAway) {
  start_fight();
  auto& shard = room().create<game::mini2_block_ef>(200, 100);
  const rt::Handle shrinking = shard.handle();  // freed once it has shrunk away
  const double scale = shard.scale_x, side = shard.side;
  EXPECT_GE(scale, 0.4);
  EXPECT_LE(scale, 1);
  EXPECT_EQ(shard.vel_y, -2);
  step();
  EXPECT_EQ(shard.x, 200 + side);
  EXPECT_LT(shard.y, 100);
  EXPECT_NEAR(shard.scale_x, scale - 0.01, 1e-9);
  const int lasts = static_cast<int>(std::ceil(scale / 0.01 - 1e-6));
  step(lasts - 2);
  EXPECT_NE(room().get<game::mini2_block_ef>(shrinking), nullptr);
  step(3);
  EXPECT_EQ(room().get<game::mini2_block_ef>(shrinking), nullptr);
}

TEST_F(Mini2, BeatenItLeavesItsRingRemainsAndShardWhereItWasAndSweepsTheArena) {
  struct Case {
    const char* form;
    double x, y;
  };
  for (const Case c : {Case{"standing", 360, 173}, Case{"leaping", 250, 90}}) {
    SCOPED_TRACE(c.form);
    log.clear();
    write_save("");  // the first case's defeat is written
    start_fight();
    rt::Entity* form = find<mini2_idle>();
    if (std::string(c.form) == "leaping") {
      form->destroy();
      auto& leap = room().create<mini2_jump>(c.x, c.y);
      leap.vel_y = leap.gravity = 0;
      leap.point_x = c.x;  // hovering in place
      form = &leap;
      room().create<mini2_point>(100, 208);
      room().create<mini2_ball>(100, 60).set_motion(13, 270);
    } else {
      room().create<mini2_block>(120, 173);
    }
    step();
    g().bm2hp = 0.5;
    // The leaping form takes no wounds: end it as a hit on the standing form would.
    if (std::string(c.form) == "standing")
      shoot_with(1, *form);
    else
      g().bm2hp = 0;
    step(2);
    ASSERT_EQ(s().mini2, 1);
    EXPECT_EQ(stored("mini2"), 1);
    EXPECT_EQ(logged("save mini2=1"), 1);
    EXPECT_EQ(logged("save exp=" + std::to_string(static_cast<int>(s().pl_expl))), 1);
    for (const rt::Entity* e :
         {static_cast<rt::Entity*>(find<mini2_ring>()), static_cast<rt::Entity*>(find<mini2_die>()),
          static_cast<rt::Entity*>(find<game::stone_fi_boss>())}) {
      ASSERT_NE(e, nullptr);
      EXPECT_NEAR(e->xstart, c.x, 1e-9);
      EXPECT_NEAR(e->ystart, c.y, 1e-9);
    }
    EXPECT_EQ(count<mini2_idle>() + count<mini2_jump>() + count<mini2_ball>() +
                  count<mini2_point>() + count<mini2_block>(),
              0);
    // Only the clear jingle sounds; the fight's track is stopped.
    EXPECT_EQ(logged("sound sfx_boss_clear"), 1);
    EXPECT_EQ(logged("sound sfx_boss0_die0"), 0);
    EXPECT_FALSE(game->audio.is_playing(game::sound_redden));
    EXPECT_EQ(s().key_set, 4);
    EXPECT_EQ(find<m2_sys>()->point, 1);
    const auto* box = find<game::text>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->x, 124);
    EXPECT_EQ(box->y, 90);
    step(rt::F * 5);
    EXPECT_EQ(s().key_set, s().key_set_fr);
    EXPECT_EQ(find<m2_sys>()->point, 0);
    EXPECT_FALSE(room().exists<game::text>());
    EXPECT_EQ(logged("save mini2=1"), 1);
    EXPECT_EQ(count<mini2_ring>(), 1);
    game.reset();
  }
}

TEST_F(Mini2, TheRemainsRiseAndShrinkAwayAndTheRingSettlesOnTheFloorAndOnlyChimes) {
  start_fight();
  const rt::Handle remains = room().create<mini2_die>(200, 173).handle();
  auto& ring = room().create<mini2_ring>(300, 150);
  step();
  EXPECT_EQ(room().get<mini2_die>(remains)->y, 172);
  EXPECT_NEAR(room().get<mini2_die>(remains)->scale_x, 0.995, 1e-9);
  EXPECT_EQ(ring.y, 154);  // four pixels a frame at most
  step(40);
  // At rest one pixel above the floor's solid block.
  EXPECT_NE(ring.place_meeting<game::O_b>(ring.x, ring.y + 1), nullptr);
  EXPECT_EQ(ring.place_meeting<game::O_b>(ring.x, ring.y), nullptr);
  const double rest = ring.y;
  for (int weapon = 1; weapon <= 4; ++weapon) {
    SCOPED_TRACE(weapon);
    const int chimes = logged("sound sfx_m2_boss_ring");
    shoot_with(weapon, ring, 0);
    step();
    EXPECT_EQ(logged("sound sfx_m2_boss_ring"), chimes + 1);
    EXPECT_EQ(shots_left(), 0);
    EXPECT_TRUE(ring.alive());
    EXPECT_EQ(ring.y, rest);
  }
  EXPECT_EQ(g().bm2hp, 150);
  // 0.005 a frame: gone in its 200th.
  step(200 - 45 - 1);
  EXPECT_NE(room().get<mini2_die>(remains), nullptr);
  step();
  EXPECT_EQ(room().get<mini2_die>(remains), nullptr);
}

TEST_F(Mini2, ALaterVisitShowsOnlyTheRingAndTheMarkersShowTheBeatenBoss) {
  write_save("mini2=1\n");
  start("room_mini_boss2");
  step(40);
  const auto* ring = find<mini2_ring>();
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->xstart, 360);
  EXPECT_EQ(ring->ystart, 199);
  EXPECT_EQ(find<m2_sys>(), nullptr);
  EXPECT_EQ(find<mini2_idle>(), nullptr);
  EXPECT_EQ(find<game::stone_fi_boss>(), nullptr);
  EXPECT_EQ(find<game::redden_clear_set>()->frame, 1);
  EXPECT_EQ(logged("sound sound_redden"), 0);
  game.reset();
  // On the ice field the arena door's marker shows it too, and before the
  // fight it does not.
  for (const double beaten : {0.0, 1.0}) {
    write_save(beaten == 1 ? "mini2=1\n" : "mini2=0\n");
    start("room_ice");
    step(2);
    const auto* marker = find<game::redden_clear_set>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->x, 2048);
    EXPECT_EQ(marker->frame, beaten);
    game.reset();
  }
}

}  // namespace
