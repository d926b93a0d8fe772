// The sea gun in its shipped arena: the firing cycle and its timing, the
// bombs and their crosses, the weak point's fixed wound and its six places,
// the seeds and their aimed shots, what hurts the player, the defeat, and the
// beaten arena.
#include "bosses/boss14.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "arena_world.hpp"
#include "core/O_p.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "player/player_shield.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::boss14;
using game::boss14_bomb;
using game::boss14_bull;
using game::boss14_bullet;
using game::boss14_bullet2;
using game::boss14_die;
using game::boss14_sys;
using game::h;
using game::h_s;

constexpr double kGunX = 264, kGunY = 202;

struct Barrel {
  double dx, dy, dir;
};
const std::vector<Barrel> kBarrels = {{-82, 45, 180}, {-78, -16, 150}, {-49, -61, 120},
                                      {0, -78, 90},   {49, -61, 60},   {79, -16, 30},
                                      {82, 46, 0}};
const std::vector<std::pair<double, double>> kPlaces = {{134, 235}, {123, 137}, {209, 109},
                                                        {320, 109}, {414, 137}, {393, 235}};

// The barrel a shot or bomb left from, by where it started; -1 for none.
int barrel_of(const rt::Entity& e) {
  for (std::size_t i = 0; i < kBarrels.size(); ++i)
    if (e.xstart == kGunX + kBarrels[i].dx && e.ystart == kGunY + kBarrels[i].dy)
      return static_cast<int>(i);
  return -1;
}

int place_of(const rt::Entity& e) {
  for (std::size_t i = 0; i < kPlaces.size(); ++i)
    if (e.x == kPlaces[i].first && e.y == kPlaces[i].second) return static_cast<int>(i) + 1;
  return 0;
}

struct Boss14 : arena_testing::ArenaWorld {
  void start_fight() { ArenaWorld::start_fight<boss14>("room_boss14"); }
  boss14_sys& controller() { return *find<boss14_sys>(); }
  boss14& gun() { return *find<boss14>(); }
  // The player out of every shot's way, high on the west ledge.
  void park_player() {
    player().x = 40;
    player().y = 134;
  }
};

// What the gun fired in one frame.
struct Volley {
  int frame;
  std::vector<int> shots;  // barrels, in the order they fired
  int bombs = 0;
};

TEST_F(Boss14, TheGunRunsItsFourPhasesOnTheirTimersAndStartsOver) {
  start_fight();
  park_player();
  std::vector<Volley> volleys;
  std::set<std::uint32_t> seen;
  std::vector<int> idle_frames;  // frames in which the gun turned to idle
  std::vector<std::pair<int, double>> shakes;
  const rt::Sprite* look = gun().sprite;
  for (int frame = 1; frame <= 1300; ++frame) {
    const int s3 = logged("sound sfx_boss14_s3"), s2 = logged("sound sfx_boss14_s2");
    const double shake = g().shake;
    step();
    Volley v{frame, {}};
    room().each<boss14_bullet>([&](boss14_bullet& b) {
      if (!seen.insert(b.id()).second) return;
      v.shots.push_back(barrel_of(b));
      // Launched at 7 a frame along its barrel, then falling.
      const double dir = kBarrels[static_cast<std::size_t>(barrel_of(b))].dir * M_PI / 180;
      EXPECT_NEAR(b.vel_x, 7 * std::cos(dir), 1e-9);
      EXPECT_NEAR(b.vel_y, -7 * std::sin(dir) + 0.2, 1e-9);
    });
    room().each<boss14_bomb>([&](boss14_bomb& b) {
      if (seen.insert(b.id()).second) ++v.bombs;
    });
    if (!v.shots.empty() || v.bombs > 0) {
      volleys.push_back(v);
      EXPECT_EQ(gun().sprite->name, "spr_boss14_stop");
      EXPECT_EQ(logged("sound sfx_boss14_s3") - s3, v.shots.empty() ? 0 : 1);
      EXPECT_EQ(logged("sound sfx_boss14_s2") - s2, v.bombs > 0 ? 1 : 0);
    }
    if (g().shake > shake + 0.5) shakes.push_back({frame, g().shake});
    if (gun().sprite != look && gun().sprite->name == "spr_boss14_idle")
      idle_frames.push_back(frame);
    look = gun().sprite;
  }
  // Phase A: 13 shots 10 frames apart, out along the barrels and back.
  ASSERT_GE(volleys.size(), 13u + 2 + 7 + 2 + 1);
  const int a0 = volleys[0].frame;
  EXPECT_EQ(a0, rt::F * 2);  // two seconds after the gun is made
  const std::vector<int> sweep = {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0};
  for (std::size_t i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(volleys[i].frame, a0 + 10 * static_cast<int>(i));
    EXPECT_EQ(volleys[i].shots, std::vector<int>{sweep[i]});
  }
  const int last_sweep = volleys[12].frame;
  // Phase B: the ended sweep's extra firing delays the two fans by 11 frames.
  const int b0 = volleys[13].frame;
  EXPECT_EQ(b0, last_sweep + rt::F * 2 + 11);
  EXPECT_EQ(volleys[14].frame, b0 + 20);
  for (std::size_t i = 13; i < 15; ++i)
    EXPECT_EQ(volleys[i].shots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // Phase C: seven singles from barrels drawn at random.
  const int c0 = volleys[15].frame;
  EXPECT_EQ(c0, b0 + 40 + 1 + rt::F * 2);
  for (std::size_t i = 15; i < 22; ++i) {
    EXPECT_EQ(volleys[i].frame, c0 + 10 * static_cast<int>(i - 15));
    ASSERT_EQ(volleys[i].shots.size(), 1u);
    EXPECT_GE(volleys[i].shots[0], 0);
  }
  // Phase D: two fans of seven bombs, three seconds apart.
  const int d0 = volleys[22].frame;
  EXPECT_EQ(d0, c0 + 70 + 1 + rt::F * 2);
  EXPECT_EQ(volleys[22].bombs, 7);
  EXPECT_EQ(volleys[23].frame, d0 + rt::F * 3);
  EXPECT_EQ(volleys[23].bombs, 7);
  // And over again: the sweep's first shot two seconds after the third firing.
  ASSERT_GT(volleys.size(), 24u);
  EXPECT_EQ(volleys[24].frame, d0 + rt::F * 6 + 1 + rt::F * 2);
  EXPECT_EQ(volleys[24].shots, std::vector<int>{0});
  // The sweep's extra firing shakes without a shot; it and each rest turn the
  // gun to idle.
  bool extra_shake = false;
  for (const auto& [frame, amount] : shakes)
    if (frame == last_sweep + 10) extra_shake = amount > 1.5;
  EXPECT_TRUE(extra_shake);
  for (int f : {last_sweep + 1, b0 + 41, c0 + 71, d0 + rt::F * 6 + 1})
    EXPECT_NE(std::find(idle_frames.begin(), idle_frames.end(), f), idle_frames.end()) << f;
}

TEST_F(Boss14, ABombCoastsToAStopAndBurstsIntoACrossAlsoAfterTheGunFalls) {
  start_fight();
  park_player();
  for (bool fallen : {false, true}) {
    SCOPED_TRACE(fallen);
    auto& bomb = room().create<boss14_bomb>(200, 200);
    bomb.set_motion(5, 150);
    const rt::Handle held = bomb.handle();
    if (fallen) controller().bhp14 = 0;
    int burst = -1;
    double bx = 0, by = 0;
    for (int frame = 1; frame < 100 && burst < 0; ++frame) {
      boss14_bomb* b = room().get<boss14_bomb>(held);
      bx = b->x;
      by = b->y;
      step();
      if (!room().get<boss14_bomb>(held)) burst = frame;
    }
    if (fallen) {
      EXPECT_EQ(find<boss14>(), nullptr);
      EXPECT_NE(find<boss14_die>(), nullptr);
    }
    // Friction takes 0.1 a frame off 5: it rests after some 50 frames,
    // about 127 pixels on.
    EXPECT_NEAR(burst, 50, 2);
    EXPECT_NEAR(std::hypot(bx - 200, by - 200), 127.5, 6);
    std::vector<std::pair<double, double>> arms;
    room().each<boss14_bullet2>([&](boss14_bullet2& c) {
      arms.push_back({std::round(c.vel_x * 1e6) / 1e6, std::round(c.vel_y * 1e6) / 1e6});
    });
    std::sort(arms.begin(), arms.end());
    EXPECT_EQ(arms, (std::vector<std::pair<double, double>>{{-3, 0}, {0, -3}, {0, 3}, {3, 0}}));
    EXPECT_GT(g().shake, 1.5);
    // The arms fly straight on and leave the arena.
    step(200);
    EXPECT_EQ(count<boss14_bullet2>(), 0);
  }
}

TEST_F(Boss14, EveryWeaponCostsTheGunTwentyAndMovesTheWeakPointLeavingASeed) {
  for (int weapon = 1; weapon <= 4; ++weapon) {
    SCOPED_TRACE(weapon);
    log.clear();
    start_fight();
    park_player();
    const rt::Handle first = find<h>()->handle();
    auto& weak = *find<h>();
    EXPECT_EQ(place_of(weak), 1);  // the room's own
    const double wx = weak.x, wy = weak.y;
    step();
    const int puffs = count<game::boss14_ef>();
    shoot_with(weapon, weak);
    step();
    EXPECT_EQ(controller().bhp14, 350 - 20);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), 1);
    EXPECT_EQ(gun().tint, game::kHurtRed);
    EXPECT_EQ(room().get<h>(first), nullptr);
    ASSERT_EQ(count<h>(), 1);
    EXPECT_GT(place_of(*find<h>()), 0);
    ASSERT_EQ(count<h_s>(), 1);
    EXPECT_EQ(find<h_s>()->x, wx);
    EXPECT_EQ(find<h_s>()->y, wy);
    EXPECT_EQ(logged("sound sfx_boss14_s4"), 1);
    // Puffs where it was hit and where it comes back.
    EXPECT_GE(count<game::boss14_ef>(), puffs + 20 - 2);
    step();
    EXPECT_EQ(gun().tint, rt::kWhite);
    game.reset();
  }
}

TEST_F(Boss14, TwoShotsInOneFrameCostTwentyOnceAndLeaveOneWeakPoint) {
  start_fight();
  park_player();
  auto& weak = *find<h>();
  shoot<game::O_w>(weak);
  shoot<game::o_w4>(weak);
  step();
  EXPECT_EQ(controller().bhp14, 330);
  EXPECT_EQ(count<h>(), 1);
  EXPECT_EQ(count<h_s>(), 1);
}

TEST_F(Boss14, TheWeakPointVisitsAllSixPlacesAndMayComeBackToTheOneItLeft) {
  start_fight();
  park_player();
  controller().bhp14 = 1e9;
  std::set<int> visited;
  int repeats = 0;
  for (int hit = 0; hit < 120; ++hit) {
    auto& weak = *find<h>();
    const int from = place_of(weak);
    shoot<game::O_w>(weak);
    step();
    const int to = place_of(*find<h>());
    ASSERT_GT(to, 0);
    visited.insert(to);
    repeats += to == from;
    room().destroy_all<h_s>();
  }
  EXPECT_EQ(visited.size(), 6u);
  EXPECT_GT(repeats, 0);
}

TEST_F(Boss14, TheWeakPointPulsesInHeightWithinItsBounds) {
  start_fight();
  park_player();
  auto& weak = *find<h>();
  double lo = 1, hi = 1, last = weak.iy;
  for (int i = 0; i < 3000; ++i) {
    step();
    EXPECT_LE(std::abs(weak.iy - last), 0.01 + 1e-9);
    last = weak.iy;
    lo = std::min(lo, weak.iy);
    hi = std::max(hi, weak.iy);
    EXPECT_EQ(weak.scale_y, weak.iy);
  }
  EXPECT_GE(lo, 0.7 - 1e-9);
  EXPECT_LE(hi, 1.3 + 1e-9);
}

TEST_F(Boss14, ASeedBurstsAfterTwoSecondsIntoAShotAtThePlayerAndWithoutOneIntoNothing) {
  for (bool with_player : {true, false}) {
    SCOPED_TRACE(with_player);
    log.clear();
    start_fight();
    find<boss14>()->destroy();
    room().destroy_all<h>();
    if (with_player) {
      player().x = 100;  // standing on the west rock
      player().y = 230;
    } else {
      player().destroy();
    }
    auto& seed = room().create<h_s>(134, 235);
    const rt::Handle held = seed.handle();
    int burst = -1;
    std::set<std::uint32_t> puffs;
    for (int frame = 1; frame <= rt::F * 3 && burst < 0; ++frame) {
      step();
      room().each<game::boss14_eff>([&](game::boss14_eff& e) { puffs.insert(e.id()); });
      if (!room().get<h_s>(held)) burst = frame;
    }
    EXPECT_EQ(burst, rt::F * 2);
    EXPECT_EQ(count<game::expl_red>(), 10);
    // A puff every 7 frames while it waited.
    EXPECT_EQ(puffs.size(), static_cast<std::size_t>(rt::F * 2 / 7));
    if (with_player) {
      ASSERT_EQ(count<boss14_bull>(), 1);
      const auto& shot = *find<boss14_bull>();
      EXPECT_NEAR(shot.speed(), 4.2, 1e-9);
      EXPECT_NEAR(shot.direction(), rt::point_direction(134, 235, 100, 230), 1e-6);
      EXPECT_NEAR(shot.angle, shot.direction(), 1e-6);
      EXPECT_EQ(logged("sound sfx_boss14_s1"), 1);
    } else {
      EXPECT_EQ(count<boss14_bull>(), 0);
      EXPECT_EQ(logged("sound sfx_boss14_s1"), 0);
    }
    game.reset();
  }
}

TEST_F(Boss14, TheGunItsShotsAndTheWeakPointHurtThePlayerAndTheSeedDoesNot) {
  start_fight();
  keep_shields = false;
  s().pl_hp = 10;
  struct Case {
    const char* kind;
    double x, y;
    bool hurts;
  };
  // Each apart from the others, so that a bomb's cross cannot reach the next.
  const std::vector<Case> cases = {
      {"boss14", kGunX, kGunY + 30, true},
      {"boss14_bullet", 40, 40, true},
      {"boss14_bomb", 100, 40, true},
      {"boss14_bullet2", 160, 40, true},
      {"boss14_bull", 220, 40, true},
      {"h", 134, 235, true},
      {"h_s", 400, 40, false},
      {"boss14_die", kGunX, kGunY + 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    room().destroy_all<game::shil_gr>();
    rt::Entity* e = nullptr;
    for (rt::Entity* it : room().entities())
      if (it->alive() && it->kind_info().name == c.kind) e = it;
    if (!e) e = &room().create_named(c.kind, c.x, c.y);
    e->x = c.x;
    e->y = c.y;
    e->vel_x = e->vel_y = e->gravity = e->friction = 0;
    if (e->is<boss14_bomb>()) e->vel_x = 0.01;  // at rest it would burst at once
    player().x = c.x;
    player().y = c.y;
    const double shields = s().pl_hp;
    step();
    EXPECT_EQ(s().pl_hp, c.hurts ? shields - 1 : shields);
    player().x = 40;
    player().y = 134;
    if (std::string(c.kind) != "boss14" && std::string(c.kind) != "h") e->destroy();
  }
}

TEST_F(Boss14, TheDefeatRunsOnceHoldsTheControlsFiveSecondsAndLeavesTheWreck) {
  start_fight();
  park_player();
  auto& bomb = room().create<boss14_bomb>(100, 60);
  bomb.set_motion(5, 0);
  room().create<boss14_bull>(300, 60);
  room().create<boss14_bullet>(300, 100);
  room().create<boss14_bullet2>(300, 100);
  const double gun_depth = gun().depth;
  controller().bhp14 = 20;
  shoot<game::o_w3_mini>(*find<h>());
  step();
  EXPECT_EQ(controller().bhp14, 0);
  step();
  EXPECT_EQ(s().la2, 1);
  EXPECT_EQ(stored("la2"), 1);
  EXPECT_EQ(logged("save la2=1"), 1);
  EXPECT_EQ(s().key_set, 4);
  for (const char* sound : {"sfx_boss_clear", "sfx_tuto_portal", "sfx_stone_expl"})
    EXPECT_EQ(logged(std::string("sound ") + sound), 1) << sound;
  EXPECT_EQ(logged("sound sfx_boss0_die0"), 0);
  // The shard leaves from the gun; the wreck takes its place.
  const auto* shard = find<game::stone_fi_boss>();
  ASSERT_NE(shard, nullptr);
  EXPECT_NEAR(shard->x, kGunX, 3);
  EXPECT_NEAR(shard->y, kGunY, 3);
  const auto* wreck = find<boss14_die>();
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->x, kGunX);
  EXPECT_EQ(wreck->y, kGunY);
  EXPECT_EQ(wreck->depth, gun_depth);  // behind the arena's ground, as the gun was
  EXPECT_EQ(count<game::boss14_die_pic>(), 20);
  room().each<game::boss14_die_pic>([](game::boss14_die_pic& p) {
    EXPECT_EQ(p.sprite->frame_count(), 3);  // one of three pieces, held
    EXPECT_EQ(p.anim_speed, 0);
  });
  for (int n :
       {count<boss14>(), count<h>(), count<h_s>(), count<boss14_bullet>(), count<boss14_bullet2>()})
    EXPECT_EQ(n, 0);
  // Bombs and aimed shots in flight run their course.
  EXPECT_EQ(count<boss14_bomb>(), 1);
  EXPECT_EQ(count<boss14_bull>(), 1);
  // The text and the panel hang from the view (which the shots' shake jitters).
  ASSERT_TRUE(room().exists<game::text>());
  const auto& box = *find<game::text>();
  const rt::View& view = room().view;
  EXPECT_NEAR(box.x, view.x + 124, 3);
  EXPECT_NEAR(box.y, view.y + view.h / 2.5 - 5.5, 3);
  EXPECT_EQ(controller().point, 1);
  EXPECT_DOUBLE_EQ(controller().yy, box.y + 20.5);
  step(rt::F * 5 - 1);
  EXPECT_EQ(s().key_set, 4);
  step();
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_EQ(controller().point, 0);
  EXPECT_FALSE(room().exists<game::text>());
  step(rt::F * 5);
  EXPECT_EQ(logged("save la2=1"), 1);
  EXPECT_EQ(count<boss14_die>(), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
}

TEST_F(Boss14, ALaterVisitShowsOnlyTheWreck) {
  write_save("la2=1\n");
  start("room_boss14");
  step(40);
  const auto* wreck = find<boss14_die>();
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->x, kGunX);
  EXPECT_EQ(wreck->y, kGunY);
  for (int n : {count<boss14_sys>(), count<boss14>(), count<h>(), count<game::stone_fi_boss>()})
    EXPECT_EQ(n, 0);
  EXPECT_EQ(wreck->depth, room().layer_depth("boss"));
  EXPECT_EQ(logged("sound sound_boss14"), 0);
  EXPECT_EQ(logged("sound sfx_boss14_s3"), 0);
}

}  // namespace
