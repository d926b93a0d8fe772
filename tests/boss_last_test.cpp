// The last boss in its shipped arena: the opening once per save, the first
// form's drift, volleys and storms, the hand-over to the second form, the
// second form's cycle and its speed-ups, and the defeat that ends in the end
// light and the ending.
#include "bosses/boss_last.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "bosses/boss_last2.hpp"
#include "core/globals.hpp"
#include "player/camera.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "weapons/projectiles.hpp"
#include "world/stone_event.hpp"

namespace {

using namespace game;

constexpr const char* kArena = "room_boss_last";

struct BossLast : arena_testing::ArenaWorld {
  bool playing(const char* name) {
    return game->audio.is_playing(frontend_testing::shipped_assets().sound(name));
  }
  const std::string& look(const rt::Entity& e) { return e.sprite->name; }
  // Straight into the first form, the opening already seen.
  void first_form(const std::string& more = "") {
    write_save("ev03=1\n" + more);
    start(kArena);
    step();
    ASSERT_NE(find<bossla_body1>(), nullptr);
  }
  // The first form beaten and the second form down, its cycle about to start.
  void second_form(const std::string& more = "") {
    first_form(more);
    g().blhp = 0;
    for (int i = 0; i < 2000 && !find<bossla_body2>(); ++i) step();
    ASSERT_NE(find<bossla_body2>(), nullptr);
  }
  bossla_body2& body() { return *find<bossla_body2>(); }
  // The player parked far from everything, so the cycle runs undisturbed.
  void park_player() {
    player().x = 24;
    player().y = 70;  // the perch in the upper west corner
  }
};

TEST_F(BossLast, TheOpeningPlaysOnceUnderTheLockAndStoresItsFlagWhenTheFightBegins) {
  write_save("key_set=1\nkey_set_fr=1\n");
  start(kArena);
  step();
  auto* creature = find<bossla_ani1_body>();
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(creature->x, 290);
  EXPECT_EQ(creature->y, 193);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_EQ(find<O_view>()->view_mode, 1);
  EXPECT_EQ(find<bossla_body1>(), nullptr);

  step(rt::F * 3 / 2);
  auto* star = find<bossla_ani1_star>();
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->x, 290);
  EXPECT_EQ(logged("sound sfx_stones_light"), 1);
  const double star_y = star->y;
  step(10);
  EXPECT_NEAR(find<bossla_ani1_star>()->y, star_y - 8, 1e-9);

  step(rt::F * 4 - rt::F * 3 / 2 - 10);
  EXPECT_EQ(look(*creature), "spr_cutulu_fly");
  EXPECT_EQ(logged("sound sfx_stone_expl"), 1);
  EXPECT_EQ(stored("ev03"), -12345);
  EXPECT_EQ(s().key_set, 4);

  step(rt::F * 2);
  EXPECT_EQ(find<bossla_ani1_body>(), nullptr);
  ASSERT_NE(find<bossla_body1>(), nullptr);
  ASSERT_NE(find<bosslast_sys>(), nullptr);
  EXPECT_EQ(s().key_set, 1);
  EXPECT_EQ(find<O_view>()->view_mode, 0);
  EXPECT_EQ(stored("ev03"), 1);
  EXPECT_EQ(g().blhp, 80);

  // The next visit goes straight into the fight.
  start(kArena);
  step();
  EXPECT_EQ(find<bossla_ani1_body>(), nullptr);
  ASSERT_NE(find<bossla_body1>(), nullptr);
  EXPECT_NEAR(find<bossla_body1>()->x, 290, 3);  // it has made its first drift
  EXPECT_EQ(find<bossla_body1>()->y, 193);
  EXPECT_EQ(s().key_set, 1);
}

TEST_F(BossLast, TheFirstFormDriftsAfterThePlayerAndRisesOrSinksOnlyInShortBursts) {
  first_form();
  auto& b = *find<bossla_body1>();
  player().x = 100;
  const double y0 = b.y;
  step(rt::F * 3 - 1);
  EXPECT_LT(b.x, 290);  // it drifts after the player
  EXPECT_EQ(b.y, y0);   // but keeps its height
  EXPECT_EQ(b.ii, 0);
  step();
  EXPECT_EQ(b.ii, 1);
  step(40);
  EXPECT_EQ(b.ii, 0);
  EXPECT_GT(b.y, y0);  // the player stands below it
}

TEST_F(BossLast, OrbsFireTenShotVolleysTogetherAndStormsStrikeWhereThePlayerStood) {
  first_form();
  EXPECT_EQ(count<la_ball>(), 3);
  // The orbs circle the form 50 pixels out.
  step(3);
  const auto& body = *find<bossla_body1>();
  room().each<la_ball>([&](la_ball& o) {
    EXPECT_NEAR(std::hypot(o.x - body.x, o.y - body.y), 50, 2.5);  // the form moves after them
  });

  // The first storm warning comes 1.5 s into the fight, on the player, and
  // strikes 143 frames later.
  auto* warning = wait_for<storm_point>(rt::F * 3 / 2);
  ASSERT_NE(warning, nullptr);
  const double wx = warning->x, wy = warning->y;
  EXPECT_EQ(wx, player().x);
  player().x += 100;  // the player moves on; the strike does not follow
  int strike_after = 0;
  for (int i = 1; i <= 150 && strike_after == 0; ++i) {
    step();
    room().each<bossla_storm>([&](bossla_storm& s) {
      if (strike_after == 0 && s.x == wx) {
        strike_after = i;
        EXPECT_EQ(s.y, wy - 64);
      }
    });
  }
  EXPECT_EQ(strike_after + 1, 143);  // counting the frame the warning was made in

  // Three volleys of ten at 8 s, the shots aimed at the player at 4 pixels a frame.
  const int before = count<la_ball_shot>();
  for (int f = 0; f < rt::F * 8 && count<la_ball_shot>() == before; ++f) step();
  EXPECT_EQ(count<la_ball_shot>() - before, 3);  // one from each orb at once
  step(50);
  EXPECT_EQ(logged("sound sfx_boss15_fire"), 30);
  room().each<la_ball_shot>([](la_ball_shot& s) { EXPECT_NEAR(s.speed(), 4, 1e-9); });
}

TEST_F(BossLast, EveryWeaponWoundsTheFirstFormAndItsMusicStartsOnlyOnce) {
  first_form();
  EXPECT_TRUE(playing("sound_boss0"));
  EXPECT_EQ(logged("sound sound_boss0"), 1);
  auto& b = *find<bossla_body1>();
  const double wd[] = {1, 2, 0.5, 0.9};
  for (int w = 1; w <= 4; ++w) {
    const double hp = g().blhp;
    rt::Entity* p = nullptr;
    if (w == 1) p = &room().create<O_w>(b.x, b.y);
    if (w == 2) p = &room().create<o_w2>(b.x, b.y);
    if (w == 3) p = &room().create<o_w3_mini>(b.x, b.y);
    if (w == 4) p = &room().create<o_w4>(b.x, b.y);
    p->vel_x = p->vel_y = p->gravity = 0;
    step();
    EXPECT_NEAR(hp - g().blhp, wd[w - 1], 1e-9) << "weapon " << w;
  }
  // Back in the room with the track still running, it is not started again.
  game->ctx().game.goto_room(kArena);
  step(2);
  ASSERT_NE(find<bossla_body1>(), nullptr);
  EXPECT_TRUE(playing("sound_boss0"));
  EXPECT_EQ(logged("sound sound_boss0"), 1);
}

TEST_F(BossLast, TheBeatenFirstFormShrinksAwayAndTheSecondFormDescendsAfterAPause) {
  first_form();
  step(rt::F * 8 + 20);  // orbs' shots and storms in the air
  g().blhp = 0;
  step();
  EXPECT_EQ(find<bosslast_sys>(), nullptr);
  for (const bool gone : {find<bossla_body1>() == nullptr, find<la_ball>() == nullptr,
                          find<la_ball_shot>() == nullptr, find<bossla_ballre>() == nullptr,
                          find<storm_point>() == nullptr, find<bossla_storm>() == nullptr})
    EXPECT_TRUE(gone);
  EXPECT_FALSE(playing("sound_boss0"));
  auto* shrink = find<bossla_body_ch>();
  ASSERT_NE(shrink, nullptr);
  // No victory: nothing is stored and the player keeps the controls.
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 0);
  EXPECT_EQ(s().key_set, s().key_set_fr);

  step(rt::F * 3);
  EXPECT_EQ(shrink->aa, 1);
  EXPECT_EQ(logged("sound sfx_en_fi"), 1);
  int shrinking = 0;
  while (shrink->scale_y > 0 && shrinking < 100) {
    step();
    ++shrinking;
  }
  EXPECT_EQ(shrinking + 1, 50);  // the first step of it in the frame it begins
  int pause = 0;
  while (!find<body2_ch>() && pause < 1000) {
    step();
    ++pause;
  }
  EXPECT_EQ(pause, rt::F * 5 / 2);
  auto* descent = find<body2_ch>();
  ASSERT_NE(descent, nullptr);
  EXPECT_EQ(descent->x, 289);
  EXPECT_EQ(descent->y, -126 + 0.5);  // made before the Steps of its frame
  EXPECT_TRUE(playing("sound_last"));
  int frames = 1;
  while (find<body2_ch>() && frames < 1000) {
    step();
    ++frames;
    if (find<body2_ch>()) {
      EXPECT_GT(g().shake, 0);
    }
  }
  EXPECT_EQ(frames, 734);
  ASSERT_NE(find<bossla_body2>(), nullptr);
  ASSERT_NE(find<la_sys2>(), nullptr);
  EXPECT_EQ(body().x, 289);
  EXPECT_EQ(body().y, 241);
  EXPECT_EQ(g().bl2hp, 700);
  EXPECT_EQ(count<body2_eye>(), 8);
  EXPECT_EQ(stored("ev03"), 1);  // the only thing the arena ever stores
}

TEST_F(BossLast, TheSecondFormRunsItsThreeStagesAndStartsAgain) {
  second_form();
  park_player();
  auto& b = body();
  using Ring = bossla_body2::Ring;
  using Single = bossla_body2::Single;

  // Widening after 3 s, up to 290.
  step(rt::F * 3);
  EXPECT_EQ(b.pt1, Ring::widening);
  int volleys = 0, frame = 0;
  while (b.pt1 != Ring::narrowing && frame < 3000) {
    const int sounds = logged("sound sfx_boss15_fire");
    park_player();
    step();
    ++frame;
    if (logged("sound sfx_boss15_fire") > sounds) {
      ++volleys;
      EXPECT_EQ(b.dis, 290);
    }
  }
  EXPECT_EQ(volleys, 300);
  // A red ball keeps the bearing it took, straight at the body.
  room().each<red_ball>([&](red_ball& r) {
    const double to_body = rt::point_direction(r.x, r.y, b.x, b.y);
    EXPECT_NEAR(std::remainder(r.direction() - to_body, 360), 0, 0.5);
  });

  // Narrowing, then 2 s, then the single-eye attacks: ten with fire and an eleventh without.
  while (b.pt2 == Single::none && frame < 6000) {
    park_player();
    step();
    ++frame;
  }
  EXPECT_EQ(b.dis, 150);
  // The first attack started in the frame that ended the wait.
  int fired_attacks = 0, attacks = 1;
  bool fire_this_attack = false;
  int last_n = -1;
  double last_c = -1;
  while (b.pt3_c == 0 && frame < 20000) {
    const int swings = logged("sound sfx_boss4_swing");
    const int starts = logged("sound sfx_redden_s2");
    park_player();
    step();
    ++frame;
    if (logged("sound sfx_redden_s2") > starts) {
      if (attacks > 0 && fire_this_attack) ++fired_attacks;
      ++attacks;
      fire_this_attack = false;
      last_n = static_cast<int>(b.pt2_n);
      EXPECT_GE(last_n, 1);
      EXPECT_LE(last_n, 8);
    }
    if (logged("sound sfx_boss4_swing") > swings) fire_this_attack = true;
    last_c = b.pt2_c;
  }
  if (fire_this_attack) ++fired_attacks;
  EXPECT_EQ(attacks, 11);
  EXPECT_EQ(fired_attacks, 10);
  EXPECT_EQ(last_c, 11);
  const auto* eleventh = static_cast<body2_eye*>(b.eye(b.pt2_n));

  // The spiral: 50 shots, 20 frames apart, each jumping to 400 pixels after its 3 s drift.
  back_red* first = find<back_red>();
  ASSERT_NE(first, nullptr);
  const rt::Handle h = first->handle();
  step(rt::F * 3);
  frame += rt::F * 3;
  if (auto* shot = room().get<back_red>(h)) {
    EXPECT_EQ(shot->pti, 1);
    EXPECT_NEAR(std::hypot(shot->x - b.x, shot->y - b.y), 400 - 0.3, 1.5);
  }
  // The eleventh eye has drawn back and waits there while the spiral runs.
  EXPECT_EQ(b.pt2, Single::drawing_back);
  EXPECT_EQ(eleventh->diss, 150);
  while (b.pt3_c < 50 && frame < 30000) {
    park_player();
    step();
    ++frame;
  }
  EXPECT_EQ(logged("sound sfx_boss14_s2"), 50);
  // The reset, and the next widening 5 s later.
  step(21);
  EXPECT_EQ(b.pt3_c, 0);
  EXPECT_EQ(b.pt2, Single::none);
  EXPECT_EQ(b.pt1, Ring::still);
  step(rt::F * 5);
  EXPECT_EQ(b.pt1, Ring::widening);
}

TEST_F(BossLast, TheSecondFormBleedsBlueUnderEveryWeapon) {
  second_form();
  park_player();
  auto& b = body();
  const double wd[] = {1, 2, 0.5, 0.9};
  for (int w = 1; w <= 4; ++w) {
    const double hp = g().bl2hp;
    rt::Entity* p = nullptr;
    if (w == 1) p = &room().create<O_w>(b.x + 30, b.y + 20);
    if (w == 2) p = &room().create<o_w2>(b.x + 30, b.y + 20);
    if (w == 3) p = &room().create<o_w3_mini>(b.x + 30, b.y + 20);
    if (w == 4) p = &room().create<o_w4>(b.x + 30, b.y + 20);
    p->vel_x = p->vel_y = p->gravity = 0;
    step();
    EXPECT_NEAR(hp - g().bl2hp, wd[w - 1], 1e-9) << "weapon " << w;
    EXPECT_EQ(b.tint, kHurtBlue);
  }
}

TEST_F(BossLast, HalfAndAQuarterOfItsHpChangeItsLookSpeedItUpAndPlayTheirSoundOnce) {
  second_form("sfx_set=1\nop_sfx=1\n");
  park_player();
  la_sys2& c = *find<la_sys2>();
  g().bl2hp = 350;
  step();
  EXPECT_EQ(look(body()), "spr_last_boss20");
  EXPECT_EQ(c.pt_dif1, 0.15);
  EXPECT_EQ(c.ef0, 1);
  EXPECT_GT(count<bola_p1>() + count<bola_p2>(), 0);
  // Effects are off: the sound waits for them.
  EXPECT_EQ(c.ss0, 0);
  s().sfx_set = 0;
  step();
  EXPECT_EQ(c.ss0, 1);
  EXPECT_EQ(logged("sound sfx_boss9_s1"), 1);
  step(10);
  EXPECT_EQ(logged("sound sfx_boss9_s1"), 1);

  g().bl2hp = 175;
  step();
  EXPECT_EQ(look(body()), "spr_last_boss200");
  EXPECT_EQ(c.pt_dif1, 0.3);
  EXPECT_EQ(logged("sound sfx_boss9_s2"), 1);
  EXPECT_EQ(c.ef1, 1);
}

TEST_F(BossLast, TheDefeatRaisesTheBurningRemainsAndTheEndLightDeletesTheSaveAndEndsTheGame) {
  second_form("key_set=1\nkey_set_fr=1\n");
  park_player();
  step(rt::F * 3 + 500);  // the ring pours its balls
  ASSERT_GT(count<red_ball>(), 0);
  g().bl2hp = 0;
  step();
  EXPECT_FALSE(playing("sound_last"));
  auto* remains = find<bossla_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->x, 289);
  for (const bool gone :
       {find<bossla_body2>() == nullptr, find<body2_eye>() == nullptr, find<red_ball>() == nullptr,
        find<la_fire>() == nullptr, find<back_red>() == nullptr})
    EXPECT_TRUE(gone);
  const auto& reported = game->achievements.reported();
  EXPECT_EQ(std::count(reported.begin(), reported.end(), "NEW_ACHIEVEMENT_1_10"), 1);
  EXPECT_EQ(count<bossla_die>(), 1);

  const double y0 = remains->y;
  step(10);
  EXPECT_NEAR(remains->y, y0 - 3, 1e-9);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_EQ(find<O_view>()->view_mode, 1);
  EXPECT_EQ(logged("save ev03=1"), 0);

  // Nothing is stored before the light: the save is as it was.
  step(rt::F * 7 - 11);
  EXPECT_EQ(find<end_light>(), nullptr);
  EXPECT_EQ(stored("ev03"), 1);
  step();
  ASSERT_NE(find<end_light>(), nullptr);
  const int blasts = logged("sound sfx_mini_expl");
  step(69);
  EXPECT_EQ(logged("sound sfx_mini_expl"), blasts);  // the effects stop with the light
  EXPECT_EQ(room().name(), kArena);
  step();
  EXPECT_EQ(room().name(), "room_ending");
  // The save was deleted: the ending's own room start writes only defaults.
  for (const char* key : {"ev03", "la1", "key_set", "exp"}) EXPECT_EQ(stored(key), -12345) << key;
}

}  // namespace
