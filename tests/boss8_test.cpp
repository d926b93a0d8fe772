// The sand leaper in its shipped arena: the leaps and what each landing rolls,
// the side blocks that keep it from leaping at all, the spinning form and its
// stones, the wounds by weapon, the fire emitters, the defeat and the beaten
// arena.
#include "bosses/boss8.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "bosses/boss7.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"
#include "core/terrain.hpp"

namespace {

using game::o_boss8_pa0;
using game::o_boss8_pa1;
using game::o_boss8_stones;
using game::o_boss8_stones_set;

struct Boss8 : arena_testing::ArenaWorld {
  o_boss8_pa0& leaper() { return *find<o_boss8_pa0>(); }

  void start_fight() { ArenaWorld::start_fight<o_boss8_pa0>("room_boss8"); }
  // Straight to the spinning form: the leaper's next firing is its twelfth.
  void curl_up() {
    leaper().jud = o_boss8_pa0::kLeapsBeforeSpin;
    leaper().timer[o_boss8_pa0::kLeapTimer] = 1;
    step();
    ASSERT_NE(find<o_boss8_pa1>(), nullptr);
  }
  // A projectile resting inside the leaper, hitting it next frame.
  template <class P>
  void shoot_leaper() {
    P& p = room().create<P>(leaper().x, leaper().y + 10);
    p.vel_x = p.vel_y = p.gravity = 0;
  }
};

TEST_F(Boss8, ItWaitsTwoSecondsThenLeapsAtThePlayerOnceASecondAndEachLandingRollsABall) {
  start_fight();
  EXPECT_EQ(leaper().x, 325);
  EXPECT_EQ(leaper().y, 181);
  EXPECT_EQ(g().b8hp, 110);
  EXPECT_EQ(g().b8hpm, 110);
  std::vector<int> leaps, landings;
  int balls = 0;
  for (int frame = 1; frame < 120 + 4 * 60; ++frame) {
    const int leaps_before = logged("sound sfx_boss8_s1");
    const int landings_before = logged("sound sfx_boss_jump");
    const rt::Point target{player().x, player().y};
    const rt::Point from{leaper().x, leaper().y};
    step();
    if (logged("sound sfx_boss8_s1") > leaps_before) {
      leaps.push_back(frame);
      // 5 toward the player and 8.5 up, less a frame of friction.
      const double toward = rt::point_direction(from.x, from.y, target.x, target.y);
      EXPECT_NEAR(leaper().vel_x, rt::lengthdir_x(5, toward), 0.1);
      EXPECT_NEAR(leaper().vel_y, rt::lengthdir_y(5, toward) - 8.5, 0.15);
    }
    if (logged("sound sfx_boss_jump") > landings_before) {
      landings.push_back(frame);
      EXPECT_EQ(g().shake, 1.5);
      EXPECT_EQ(leaper().st00, 1);
      EXPECT_NEAR(leaper().y, 181, 10);  // at the floor, settling in small hops
    }
    balls = std::max(balls, room().count<game::o_boss8_ball>());
  }
  ASSERT_EQ(leaps.size(), 4u);
  EXPECT_EQ(leaps[0], 120);
  for (std::size_t k = 1; k < leaps.size(); ++k) EXPECT_EQ(leaps[k] - leaps[k - 1], 60) << k;
  EXPECT_NEAR(leaper().y, 181, 0.5);  // settled on the floor
  ASSERT_EQ(landings.size(), 4u);     // each leap lands once, however it settles
  for (std::size_t k = 0; k < landings.size(); ++k) {
    EXPECT_GT(landings[k], leaps[k]) << k;
    EXPECT_LT(landings[k], leaps[k] + 60) << k;
  }
  EXPECT_EQ(logged("sound sfx_boss8_ball"), 4);
  EXPECT_GE(balls, 1);
  EXPECT_EQ(leaper().jud, 4);
}

TEST_F(Boss8, TheBallRollsAtThePlayerWithALoopWoundRoundItsCourse) {
  start_fight();
  player().x = 60;
  auto& ball = room().create<game::o_boss8_ball>(300, 181);
  EXPECT_NEAR(ball.direction(), rt::point_direction(300, 181, 60, 191), 1e-9);
  EXPECT_EQ(ball.speed(), 6);
  const int trails = room().count<game::o_boss8_ef>();
  EXPECT_EQ(trails, 1);
  std::set<long> ys;
  for (int i = 0; i < 36; ++i) {
    step();
    ys.insert(std::lround(ball.y));
  }
  // A full loop of 36 turns of 10 degrees: back on the straight course.
  EXPECT_NEAR(ball.x, 300 + rt::lengthdir_x(6, ball.direction()) * 36, 1e-6);
  EXPECT_GT(ys.size(), 10u);  // it bobbed on the way
  EXPECT_EQ(ball.angle, 36 * 15);
  EXPECT_GT(room().count<game::o_boss8_ef>(), 10);  // one trail a frame, each fading
  const rt::Handle rolling = ball.handle();  // the ball is freed once it has gone
  for (int i = 0; i < 100 && room().get(rolling); ++i) step();
  EXPECT_EQ(room().get(rolling), nullptr);  // gone once out of the room
}

// The ball's loop rises from its course and comes back down every 36 frames:
// one from a landing 216 pixels off arrives low, hits a standing player and
// is cleared by a jump a little before it arrives.
TEST_F(Boss8, ABallArrivingLowIsClearedByAJump) {
  for (bool jumps : {false, true}) {
    SCOPED_TRACE(jumps ? "jumps" : "stands");
    start_fight();
    leaper().timer[o_boss8_pa0::kLeapTimer] = -1;  // the leaper keeps to itself
    step(10);
    room().create<game::o_boss8_ball>(player().x + 216, 181);
    if (jumps) {
      step(24);
      game->input.handle({rt::InputEvent::Type::key_down, rt::Key::z});
    }
    step(60);
    EXPECT_EQ(logged("sound sfx_player_hurt"), jumps ? 0 : 1);
    game.reset();
    log.clear();
  }
}

TEST_F(Boss8, ALeaperBoxedInByArenaBlocksOnBothSidesJumpsStraightUp) {
  struct Case {
    const char* name;
    bool left, right;
    bool straight_up;
  };
  for (Case c : {Case{"both sides", true, true, true}, Case{"left only", true, false, false},
                 Case{"right only", false, true, false}}) {
    SCOPED_TRACE(c.name);
    start_fight();
    player().x = 60;
    o_boss8_pa0& l = leaper();
    l.x = 240;
    // Blocks just clear of it that it touches 10 pixels to either side.
    if (c.left) room().create<game::O_bs>(l.x - 40, l.y - 10);
    if (c.right) room().create<game::O_bs>(l.x + 24, l.y - 10);
    l.timer[o_boss8_pa0::kLeapTimer] = 1;
    step();
    if (c.straight_up) {
      EXPECT_EQ(l.vel_x, 0);
    } else {
      EXPECT_LT(l.vel_x, -4);
    }
    EXPECT_LT(l.vel_y, -7);
    EXPECT_EQ(logged("sound sfx_boss8_s1"), 1);
    game.reset();
    log.clear();
  }
}

TEST_F(Boss8, ALeapAtAPlayerByTheWallStopsAtTheArenaSide) {
  start_fight();
  player().x = 30;
  leaper().x = 80;
  leaper().timer[o_boss8_pa0::kLeapTimer] = 1;
  step(55);
  // Its mask starts 24 pixels left of it: against the wall, not in or past it.
  EXPECT_GE(leaper().x - 24, 16);
  EXPECT_LT(leaper().x - 24, 16 + 6);
}

TEST_F(Boss8, AfterElevenLeapsItSpinsFiresStonesThatSplitAndReturnsAsALeaper) {
  start_fight();
  leaper().x = 300;
  curl_up();
  o_boss8_pa1& form = *find<o_boss8_pa1>();
  EXPECT_EQ(form.y, 193);
  EXPECT_EQ(find<o_boss8_pa0>(), nullptr);
  EXPECT_EQ(logged("sound sfx_boss8_s2"), 1);
  EXPECT_EQ(logged("sound sfx_boss8_s1"), 1);  // the twelfth firing still sounds

  std::vector<int> volleys;
  int split_frame = -1, first_split_count = 0, returned = -1;
  std::set<long> courses;
  for (int frame = 1; frame <= 600 && returned < 0; ++frame) {
    const int swings = logged("sound sfx_boss4_swing");
    const int stones_before = room().count<o_boss8_stones>();
    const int splits_before = room().count<o_boss8_stones_set>();
    step();
    if (logged("sound sfx_boss4_swing") > swings) {
      volleys.push_back(frame);
      EXPECT_EQ(room().count<o_boss8_stones>() - stones_before, 10);
      EXPECT_EQ(g().shake, 4 * 7.0 / 8);  // the camera has taken its first eighth off
      if (volleys.size() == 1)
        room().each<o_boss8_stones>([&](o_boss8_stones& s) {
          EXPECT_NEAR(s.speed(), 1.5, 1e-9);
          EXPECT_NEAR(s.y, 208 + s.vel_y, 1e-9);
          courses.insert(std::lround(s.direction()));
        });
    }
    if (split_frame < 0 && room().count<o_boss8_stones_set>() > splits_before) {
      split_frame = frame;
      first_split_count = room().count<o_boss8_stones_set>() - splits_before;
    }
    if (room().exists<o_boss8_pa0>()) {
      returned = frame;
      // The returning leaper sweeps every stone away in its first frame.
      EXPECT_EQ(room().count<o_boss8_stones>(), 0);
      EXPECT_EQ(room().count<o_boss8_stones_set>(), 0);
      EXPECT_NEAR(leaper().y, 193 - 20, 1);
      EXPECT_NEAR(leaper().x, 240, 15);  // the form drifted to the middle
    }
  }
  // Volleys at 150 and then every two seconds while it spins.
  EXPECT_EQ(volleys, (std::vector<int>{150, 270, 390, 510}));
  // Five courses, the same random bend for all: two stones on each.
  EXPECT_EQ(courses.size(), 5u);
  EXPECT_EQ(split_frame, 150 + 50);
  EXPECT_EQ(first_split_count, 10);
  EXPECT_EQ(returned, 600);
  ASSERT_NE(find<o_boss8_pa0>(), nullptr);
  EXPECT_EQ(leaper().jud, 0);
}

TEST_F(Boss8, OnlyTheLeaperIsWoundedByWeaponsOneToThree) {
  struct Case {
    const char* name;
    int weapon;
    double loss;
  };
  for (Case c : {Case{"ME-1", 1, 1}, Case{"land mine", 2, 2}, Case{"X-ZERO", 3, 0.5},
                 Case{"MI-DX passes", 4, 0}}) {
    SCOPED_TRACE(c.name);
    start_fight();
    step(5);
    if (c.weapon == 1) shoot_leaper<game::O_w>();
    if (c.weapon == 2) shoot_leaper<game::o_w2>();
    if (c.weapon == 3) shoot_leaper<game::o_w3_mini>();
    if (c.weapon == 4) shoot_leaper<game::o_w4>();
    step();
    EXPECT_DOUBLE_EQ(g().b8hp, 110 - c.loss);
    EXPECT_EQ(leaper().tint, c.loss > 0 ? game::kHurtRed : rt::kWhite);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.loss > 0 ? 1 : 0);
    if (c.loss > 0) {
      EXPECT_EQ(g().shake, 3);
    }
    step();
    EXPECT_EQ(leaper().tint, rt::kWhite);
    game.reset();
    log.clear();
  }
  // The spinning form shrugs every shot off.
  start_fight();
  curl_up();
  o_boss8_pa1& form = *find<o_boss8_pa1>();
  auto& shot = room().create<game::O_w>(form.x, form.y);
  shot.vel_x = 0;
  step();
  EXPECT_EQ(g().b8hp, 110);
}

TEST_F(Boss8, EveryNewLeaperHoldsTheFireBackFor200Frames) {
  start_fight();
  auto emitter_timers = [&] {
    std::vector<int> t;
    room().each<game::o_se_fier_2>(
        [&](game::o_se_fier_2& f) { t.push_back(f.timer[game::o_se_fier_2::kFlameTimer]); });
    return t;
  };
  auto flames = [&] { return room().count<game::boss7_fire>(); };
  EXPECT_EQ(emitter_timers(), (std::vector<int>{200, 200}));
  step(195);
  EXPECT_EQ(flames(), 0);  // what the emitters lit before the leaper came has burnt out
  step(10);
  EXPECT_EQ(emitter_timers().size(), 2u);
  for (int t : emitter_timers()) EXPECT_LE(t, 2);  // burning, every other frame
  EXPECT_GT(flames(), 0);
  // The leaper back from its spin holds them again.
  curl_up();
  find<o_boss8_pa1>()->timer[o_boss8_pa1::kUncurlTimer] = 1;
  step();
  ASSERT_NE(find<o_boss8_pa0>(), nullptr);
  EXPECT_EQ(emitter_timers(), (std::vector<int>{200, 200}));
}

TEST_F(Boss8, BeatenItAnnouncesOnceLeavesTheRemainsAndTheShardAndPutsTheFireOut) {
  start_fight();
  step(5);
  leaper().x = 200;
  g().b8hp = 1;
  room().create<game::o_boss8_ball>(200, 181);
  const rt::Sound* desert = frontend_testing::shipped_assets().sound("sound_desert");
  const rt::Sound* boss = frontend_testing::shipped_assets().sound("sound_boss8");
  const rt::Point at{leaper().x, leaper().y};
  shoot_leaper<game::O_w>();
  step(2);
  auto remains = [&] {
    std::vector<game::O_boss8_die*> r;
    room().each<game::O_boss8_die>([&](game::O_boss8_die& d) { r.push_back(&d); });
    return r;
  };
  ASSERT_EQ(remains().size(), 2u);
  EXPECT_EQ(remains()[0]->x, at.x);
  EXPECT_EQ(remains()[1]->x, 328);
  auto* shard = find<game::stone_fi_boss>();
  ASSERT_NE(shard, nullptr);
  EXPECT_EQ(shard->xstart, at.x);
  EXPECT_EQ(shard->ystart, at.y);
  for (auto* gone : {room().first_kind(rt::kind_of<o_boss8_pa0>()),
                     room().first_kind(rt::kind_of<game::o_boss8_ball>()),
                     room().first_kind(rt::kind_of<game::o_se_fier_2>())})
    EXPECT_EQ(gone, nullptr);
  EXPECT_EQ(s().d4esdi, 1);
  EXPECT_EQ(stored("d4esdi"), 1);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_TRUE(room().exists<game::text>());
  EXPECT_EQ(game->audio.gain(desert), 0);
  EXPECT_FALSE(game->audio.is_playing(boss));
  // The remains settle on the floor.
  step(rt::F * 5);
  EXPECT_EQ(remains()[0]->y, 187);
  EXPECT_EQ(remains()[1]->y, 339);  // buried under the arena, out of sight
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(logged("save d4esdi=1"), 1);
  EXPECT_EQ(logged("sound sfx_boss_clear"), 1);
  EXPECT_EQ(remains().size(), 2u);
  EXPECT_EQ(find<game::o_boss8_sys>()->point, 0);
}

// The spinning form cannot be hurt, so this is the frame of a change of form:
// the fatal wound came just before the leaper curled up.
TEST_F(Boss8, BeatenWithoutALeaperTheRemainsFallWhereItWouldUncurlAndSplitStonesFlyOn) {
  start_fight();
  curl_up();
  step(150 + 50);  // the first volley has split
  const o_boss8_pa1& form = *find<o_boss8_pa1>();
  const double form_x = form.x;
  std::vector<rt::Handle> splits;
  room().each<o_boss8_stones_set>([&](o_boss8_stones_set& st) { splits.push_back(st.handle()); });
  ASSERT_EQ(splits.size(), 10u);
  g().b8hp = 0;
  step();
  auto* remains = find<game::O_boss8_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_NEAR(remains->x, form_x, 1);
  EXPECT_EQ(s().d4esdi, 1);
  EXPECT_EQ(find<o_boss8_pa1>(), nullptr);
  EXPECT_EQ(room().count<o_boss8_stones>(), 0);
  EXPECT_EQ(find<game::o_se_fier_2>(), nullptr);
  for (rt::Handle h : splits) EXPECT_NE(room().get(h), nullptr);
  step(300);
  EXPECT_EQ(remains->y, 187);
  for (rt::Handle h : splits) EXPECT_EQ(room().get(h), nullptr);  // each left the room
  EXPECT_EQ(find<game::o_se_fier_2>(), nullptr);
}

TEST_F(Boss8, ALaterVisitShowsTheRemainsOnTheFloorAndNoFightNoFire) {
  write_save("d4esdi=1\n");
  start("room_boss8");
  step(40);
  auto* remains = find<game::O_boss8_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->x, 273);
  EXPECT_EQ(remains->y, 187);
  EXPECT_EQ(room().count<game::O_boss8_die>(), 1);
  EXPECT_EQ(find<game::o_boss8_sys>(), nullptr);
  EXPECT_EQ(find<o_boss8_pa0>(), nullptr);
  EXPECT_EQ(find<game::o_se_fier_2>(), nullptr);
  EXPECT_EQ(find<game::stone_fi_boss>(), nullptr);
  EXPECT_EQ(find<game::boss8_clear_set>()->frame, 1);
  EXPECT_FALSE(game->audio.is_playing(frontend_testing::shipped_assets().sound("sound_boss8")));
}

}  // namespace
