// The twin fists in their shipped arena: each fist's warning, punch, return
// and circling; the body's armour in the leap pattern; the crash once per
// punch; the switch to six leaps and back; the defeat; and the beaten scene.
#include "bosses/boss4.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "bosses/warning.hpp"
#include "core/O_p.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::O_boss4_body;
using game::O_boss4_leg2;
using game::O_boss4_leg22;
using game::O_boss4_sys;

struct Boss4 : arena_testing::ArenaWorld {
  O_boss4_sys& controller() { return *find<O_boss4_sys>(); }
  O_boss4_body& body() { return *find<O_boss4_body>(); }

  void start_fight() { ArenaWorld::start_fight<O_boss4_body>("room_boss4"); }
  // A projectile resting inside the body's lower half, hitting it next frame.
  template <class P>
  void shoot_body() {
    P& p = room().create<P>(body().x, body().y + 40);
    p.vel_x = p.vel_y = p.gravity = 0;
  }
};

// What one fist did, frame by frame from the first frame of the fight.
struct FistLog {
  int warned = -1, punched = -1, returning = -1, circling = -1, warned_again = -1;
  rt::Point marker{}, from{};  // the warning string, and the fist when it went up
  double speed = 0, direction = 0, toward_player = 0;
};

TEST_F(Boss4, EachFistWarnsThenPunchesAtThePlayerWithItsOwnTimings) {
  start_fight();
  FistLog log[2];
  rt::Point before[2];
  int strings_before = 0;
  for (int frame = 1; frame < 700; ++frame) {
    const game::boss4_fist* fists[2] = {find<O_boss4_leg2>(), find<O_boss4_leg22>()};
    double lon_before[2];
    for (int i = 0; i < 2; ++i) {
      before[i] = {fists[i]->x, fists[i]->y};
      lon_before[i] = fists[i]->lon;
    }
    const rt::Point target{player().x, player().y};
    step();
    const int strings = room().count<game::string>();
    for (int i = 0; i < 2; ++i) {
      FistLog& l = log[i];
      const game::boss4_fist& f = *fists[i];
      if (strings > strings_before) {
        // The new string hangs over the fist whose warning it is.
        room().each<game::string>([&](game::string& s) {
          const rt::Point off = i == 0 ? rt::Point{0, -25} : rt::Point{-16, -20};
          if (s.x == before[i].x + off.x && s.y == before[i].y + off.y) {
            if (l.warned < 0) {
              l.warned = frame;
              l.marker = {s.x, s.y};
              l.from = before[i];
            } else if (l.circling >= 0 && l.warned_again < 0) {
              l.warned_again = frame;
            }
          }
        });
      }
      if (lon_before[i] == 0 && f.lon == 1 && l.punched < 0) {
        l.punched = frame;
        l.speed = f.speed();
        l.direction = f.direction();
        l.toward_player = rt::point_direction(before[i].x, before[i].y, target.x, target.y);
      }
      if (lon_before[i] == 1 && f.lon == 2 && l.returning < 0) l.returning = frame;
      if (lon_before[i] == 2 && f.lon == 0 && l.circling < 0) l.circling = frame;
    }
    strings_before = strings;
  }
  struct Row {
    int first_warning, punch_speed, back_after, next_warning;
  };
  const Row rows[2] = {{rt::F * 3 / 2, 12, rt::F * 2, rt::F * 3 / 2},
                       {rt::F * 2, 11, rt::F * 5 / 2, rt::F}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "fist 1" : "fist 2");
    const FistLog& l = log[i];
    EXPECT_EQ(l.warned, rows[i].first_warning);
    EXPECT_EQ(l.punched, l.warned + 40);
    // Friction has already taken its first 0.2 off in the punch's frame.
    EXPECT_NEAR(l.speed, rows[i].punch_speed - 0.2, 1e-9);
    EXPECT_NEAR(l.direction, l.toward_player, 1e-6);
    EXPECT_EQ(l.returning, l.punched + rt::F * 2);
    EXPECT_EQ(l.circling, l.returning + rows[i].back_after);
    EXPECT_EQ(l.warned_again, l.circling + rows[i].next_warning);
  }
  EXPECT_EQ(g().fun, 4);  // two punches each
}

TEST_F(Boss4, TheBodyIsWoundedOnlyInThePunchPatternYetAlwaysSoundsHurt) {
  struct Case {
    const char* name;
    double pat;
    int weapon;
    double loss;
    bool hurt_sound, clink;
  };
  for (Case c :
       {Case{"ME-1, punching", 0, 1, 1, true, false}, Case{"mine, punching", 0, 2, 2, true, false},
        Case{"X-ZERO passes", 0, 3, 0, false, false}, Case{"ME-1, leaping", 1, 1, 0, true, true},
        Case{"mine, leaping", 1, 2, 0, true, false}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    start_fight();
    step(5);
    g().pat = c.pat;
    if (c.weapon == 1) shoot_body<game::O_w>();
    if (c.weapon == 2) shoot_body<game::o_w2>();
    if (c.weapon == 3) shoot_body<game::o_w3_mini>();
    step();
    EXPECT_DOUBLE_EQ(controller().boss4hp, 270 - c.loss);
    EXPECT_EQ(body().tint, c.loss > 0 ? game::kHurtOrange : rt::kWhite);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.hurt_sound ? 1 : 0);
    EXPECT_EQ(logged("sound sfx_wc"), c.clink ? 1 : 0);
    step();
    EXPECT_EQ(body().tint, rt::kWhite);
    game.reset();
  }
}

TEST_F(Boss4, AFistCrashesOncePerPunchAndCoastsOnThroughTheWall) {
  start_fight();
  auto& fist = *find<O_boss4_leg2>();
  // Circling beside the wall before any punch is no crash.
  fist.x = 8;
  step();
  EXPECT_EQ(logged("sound sfx_boss_jump"), 0);
  for (int i = 0; i < 200 && fist.lon != 1; ++i) step();
  ASSERT_EQ(fist.lon, 1);
  // Send it straight down into the floor.
  fist.x = 240;
  fist.y = 236;
  fist.vel_x = 0;
  fist.vel_y = 8;
  step();
  EXPECT_EQ(logged("sound sfx_boss_jump"), 1);
  EXPECT_EQ(g().shake, 6);
  EXPECT_EQ(fist.cr, 1);
  const double in_floor = fist.y;
  step(10);
  EXPECT_EQ(logged("sound sfx_boss_jump"), 1);
  EXPECT_GT(fist.y, in_floor + 30);
  // The next punch re-arms the crash.
  for (int i = 0; i < 600 && !(fist.lon == 1 && fist.cr == 0); ++i) step();
  EXPECT_EQ(fist.cr, 0);
}

TEST_F(Boss4, AfterElevenPunchesTheBodyLeapsSixTimesThenTheFistsPunchAgain) {
  start_fight();
  g().fun = 11;  // the next punch timer hands over to the body
  auto& fist1 = *find<O_boss4_leg2>();
  auto& fist2 = *find<O_boss4_leg22>();
  int switched = -1, last_leap = -1, punch1 = -1, punch2 = -1, landings = 0;
  std::vector<int> leaps;
  for (int frame = 1; frame < 1400 && punch2 < 0; ++frame) {
    const double pat_before = g().pat;
    const int jumps_before = logged("sound sfx_boss_jump");
    const int leaps_before = logged("sound sfx_boss4_ju");
    step();
    if (pat_before == 0 && g().pat == 1) {
      switched = frame;
      EXPECT_EQ(g().fun, 1);
      EXPECT_EQ(fist1.lon, 0);  // this fist does not punch
    }
    if (logged("sound sfx_boss4_ju") > leaps_before) {
      leaps.push_back(frame);
      last_leap = frame;
      EXPECT_LT(body().vel_y, 0);
    }
    // Only the fists' crashes sound the same, and they are idle until then.
    if (logged("sound sfx_boss_jump") > jumps_before && switched >= 0 && punch1 < 0) ++landings;
    if (punch1 < 0 && switched >= 0 && fist1.lon == 1) punch1 = frame;
    if (punch2 < 0 && switched >= 0 && fist2.lon == 1) punch2 = frame;
    if (switched >= 0 && punch1 < 0) {
      EXPECT_EQ(room().count<game::string>(), 0);
    }
  }
  ASSERT_GT(switched, 0);
  ASSERT_EQ(leaps.size(), 6u);
  EXPECT_EQ(leaps[0], switched + 30);
  for (std::size_t k = 1; k < leaps.size(); ++k) EXPECT_EQ(leaps[k] - leaps[k - 1], 150) << k;
  // The sixth leap's timer hands back: that leap lands without its effects.
  EXPECT_EQ(landings, 5);
  EXPECT_EQ(g().pat, 0);
  EXPECT_EQ(g().fun, 2);
  // The body's timer sets theirs; every timer has counted before any fires,
  // so theirs start counting in the next frame and run their whole length.
  EXPECT_EQ(punch1, last_leap + 130);
  EXPECT_EQ(punch2, last_leap + 170);
  EXPECT_NEAR(body().y, 157, 1);  // back on the floor
}

TEST_F(Boss4, ALeapTowardAPlayerByTheWallStopsAtTheArenaSide) {
  start_fight();
  g().pat = 1;
  body().ar0 = 1;  // the test times the leap itself
  body().x = 120;
  body().timer[O_boss4_body::kLeapTimer] = 1;
  player().x = 30;
  player().y = 120;  // high in the air: the leap goes out flat
  step();
  ASSERT_LT(body().vel_x, -4);
  step(120);  // one leap, landed and settled before the next
  // Its box starts 42 pixels left of it: against the wall, not in or past it.
  EXPECT_GE(body().x - 42, 16);
  EXPECT_LT(body().x - 42, 16 + 5);
  EXPECT_NEAR(body().y, 157, 1);
}

TEST_F(Boss4, BeatenItAnnouncesOnceLeavesRemainsShardAndDebrisThenGivesTheControlsBack) {
  start_fight();
  step(5);
  controller().boss4hp = 1;
  const double bx = body().x;
  const rt::Point fist2{find<O_boss4_leg22>()->x, find<O_boss4_leg22>()->y};
  shoot_body<game::O_w>();
  step();
  step();
  auto* remains = find<game::O_boss4_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->x, bx);
  EXPECT_EQ(remains->y, 157);
  EXPECT_EQ(remains->scale_x, 1);  // the player stands to the left
  EXPECT_NE(find<game::stone_fi_boss>(), nullptr);
  EXPECT_NE(find<game::boss4_leg1_die>(), nullptr);
  auto* debris2 = find<game::boss4_leg2_die>();
  ASSERT_NE(debris2, nullptr);
  EXPECT_NEAR(debris2->x, fist2.x, 12);
  EXPECT_EQ(find<O_boss4_body>(), nullptr);
  EXPECT_EQ(find<O_boss4_leg2>(), nullptr);
  EXPECT_EQ(find<O_boss4_leg22>(), nullptr);
  EXPECT_EQ(room().count<game::string>(), 0);
  EXPECT_EQ(s().j4esdi, 1);
  EXPECT_EQ(stored("j4esdi"), 1);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_TRUE(room().exists<game::text>());
  step(rt::F * 5);
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(logged("save j4esdi=1"), 1);
  EXPECT_EQ(room().count<game::O_boss4_die>(), 1);
}

TEST_F(Boss4, ALaterVisitShowsTheRemainsFacingThePlayerAndNoShard) {
  for (double px : {104.0, 420.0}) {
    SCOPED_TRACE(px);
    write_save("j4esdi=1\n");
    start("room_boss4");
    player().x = px;  // before the creator decides, one frame in
    step(40);
    auto* remains = find<game::O_boss4_die>();
    ASSERT_NE(remains, nullptr);
    EXPECT_EQ(remains->x, 343);
    EXPECT_EQ(remains->y, 157);  // it stands on the floor and does not sink
    EXPECT_EQ(remains->scale_x, px < 343 ? 1 : -1);
    EXPECT_EQ(find<game::stone_fi_boss>(), nullptr);
    EXPECT_EQ(find<O_boss4_sys>(), nullptr);
    EXPECT_EQ(find<O_boss4_body>(), nullptr);
    game.reset();
  }
}

}  // namespace
