// The flying machine of the night sky in its shipped room: the missiles'
// homing and the wounds that slow them, their burst wherever they end, the
// phases and the heavy hit that passes through both at once, the weapons that
// hurt the body, the bar that stays up at exactly 0, the defeat chain to the
// ice, and the beaten room that flies straight on.
#include "bosses/boss_mid1.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "core/globals.hpp"
#include "core/O_p.hpp"
#include "player/camera.hpp"
#include "presentation/decor.hpp"
#include "presentation/effects.hpp"
#include "presentation/title_sky.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/stone_event.hpp"

namespace {

using game::boss_mid1;
using game::boss_mid1_sys;
using game::boss_mid1_we1;

struct BossMid1 : arena_testing::ArenaWorld {
  boss_mid1_sys& controller() { return *find<boss_mid1_sys>(); }
  boss_mid1& body() { return *find<boss_mid1>(); }

  // The fight as the room starts it; the player cannot be worn down here.
  void start_fight(const std::string& save = "") {
    write_save("player_hp=50\n" + save);
    start("room_night_sky");
    tick(80);  // the player settles, the music starts and the entry panel is gone
    ASSERT_NE(find<boss_mid1>(), nullptr);
  }
  // A missile with the machine gone, so that nothing else launches or bursts.
  boss_mid1_we1& lone_missile(double x, double y) {
    room().destroy_all<boss_mid1>();
    return room().create<boss_mid1_we1>(x, y);
  }
  // A projectile resting on `target`, reaching it in the next frame.
  template <class P>
  void shoot(const rt::Entity& target) {
    P& p = room().create<P>(target.x, target.y);
    p.vel_x = p.vel_y = p.gravity = 0;
    p.friction = 0;
  }
  // One frame drawn, telling whether the boss bar's strip differs from the
  // plain night behind it (the sky and the motes are taken away first).
  bool bar_drawn() {
    game->draw.set_enabled(true);
    tick();
    game->draw.set_enabled(false);
    const rt::Canvas& c = game->draw.canvas();
    const std::uint32_t night = c.pixels()[5 * c.width() + 420];
    for (int y = 10; y < 18; ++y)
      for (int x = 90; x < 390; ++x)
        if (c.pixels()[y * c.width() + x] != night) return true;
    return false;
  }
};

TEST_F(BossMid1, AMissileStepsTwoDegreesByPlainComparisonAndMayTurnTheLongWay) {
  struct Case {
    double heading, bearing;
    int frames;
    double expected;
  };
  // 0 toward 359.5 goes nearly all the way round and then holds at 358; a
  // heading less than 2 below its bearing holds, one above it steps down.
  for (Case c : {Case{0, 359.5, 1, 2}, Case{0, 359.5, 179, 358}, Case{0, 359.5, 230, 358},
                 Case{0, 0.5, 50, 0}, Case{10, 5, 50, 4}, Case{90, 180, 45, 180}}) {
    SCOPED_TRACE(std::to_string(c.heading) + " toward " + std::to_string(c.bearing));
    start_fight();
    const double d = 200;
    boss_mid1_we1& m = lone_missile(player().x - rt::lengthdir_x(d, c.bearing),
                                    player().y - rt::lengthdir_y(d, c.bearing));
    m.f_direction = c.heading;
    m.sped = 0;  // held in place, so the bearing stays put
    for (int i = 0; i < c.frames; ++i) {
      tick();
      EXPECT_EQ(std::fmod(m.f_direction, 2.0), std::fmod(c.heading, 2.0));
      EXPECT_GE(m.f_direction, 0);
      EXPECT_LE(m.f_direction, 358 + std::fmod(c.heading, 2.0));
    }
    EXPECT_DOUBLE_EQ(m.f_direction, c.expected);
    EXPECT_EQ(m.turn, 0);
    game.reset();
  }
}

TEST_F(BossMid1, AfterFourSecondsAMissileFliesStraightOnItsHeading) {
  start_fight();
  boss_mid1_we1& m = lone_missile(player().x + 600, player().y - 150);
  tick(239);
  ASSERT_EQ(find<boss_mid1_we1>(), &m);
  EXPECT_EQ(m.turn, 0);
  tick();
  ASSERT_EQ(find<boss_mid1_we1>(), &m);
  EXPECT_EQ(m.turn, 1);
  const double heading = m.f_direction;
  player().x += 200;  // it no longer cares where the player is
  const double x0 = m.x, y0 = m.y;
  tick(10);
  EXPECT_DOUBLE_EQ(m.f_direction, heading);
  EXPECT_NEAR(m.x - x0, rt::lengthdir_x(20, heading), 1e-9);
  EXPECT_NEAR(m.y - y0, rt::lengthdir_y(20, heading), 1e-9);
  EXPECT_DOUBLE_EQ(m.angle, heading);
}

TEST_F(BossMid1, OnlyMe1BulletsSlowAMissileAndMiDxBulletsPassIt) {
  struct Case {
    const char* weapon;
    void (BossMid1::*shoot_with)(const rt::Entity&);
    double hp, sped;
  };
  for (Case c : {Case{"ME-1", &BossMid1::shoot<game::O_w>, 0, 1.8},
                 Case{"mine", &BossMid1::shoot<game::o_w2>, 0, 2},
                 Case{"X-ZERO", &BossMid1::shoot<game::o_w3_mini>, 0, 2},
                 Case{"MI-DX", &BossMid1::shoot<game::o_w4>, 2, 2}}) {
    SCOPED_TRACE(c.weapon);
    start_fight();
    boss_mid1_we1& m = lone_missile(player().x - 200, player().y - 150);
    m.turn = 1;
    (this->*c.shoot_with)(m);
    tick();
    EXPECT_DOUBLE_EQ(m.hp, c.hp);
    EXPECT_NEAR(m.sped, c.sped, 1e-12);
    game.reset();
  }
}

TEST_F(BossMid1, ManyMe1HitsInOneFrameDriveTheSpeedBelowZeroThenTheMissileBursts) {
  start_fight();
  boss_mid1_we1& m = lone_missile(player().x - 200, player().y - 150);
  m.turn = 1;
  for (int i = 0; i < 11; ++i) shoot<game::O_w>(m);
  tick();
  EXPECT_NEAR(m.sped, -0.2, 1e-12);
  EXPECT_DOUBLE_EQ(m.hp, -20);
  EXPECT_EQ(room().count<game::expl_red>(), 0);
  tick();  // its Step finds it spent
  EXPECT_EQ(find<boss_mid1_we1>(), nullptr);
  EXPECT_EQ(room().count<game::expl_red>(), 15);
}

TEST_F(BossMid1, ABackwardMissileFliesAgainstItsHeading) {
  start_fight();
  boss_mid1_we1& m = lone_missile(player().x - 200, player().y - 150);
  m.turn = 1;
  m.f_direction = 0;
  m.sped = -0.5;
  const double x0 = m.x;
  tick(4);
  EXPECT_DOUBLE_EQ(m.x, x0 - 2);
  EXPECT_EQ(m.f_direction, 0);
}

TEST_F(BossMid1, AMissileBurstsRedWithItsSoundWhereverItEnds) {
  struct Case {
    const char* how;
    bool sfx_on;
  };
  for (Case c : {Case{"leaves the room", true}, Case{"leaves the room", false},
                 Case{"meets the player", true}}) {
    SCOPED_TRACE(std::string(c.how) + (c.sfx_on ? "" : ", effects off"));
    start_fight(c.sfx_on ? "" : "sfx_set=1\nop_sfx=1\n");
    const bool out = std::string(c.how) == "leaves the room";
    boss_mid1_we1& m = out ? lone_missile(4, 200) : lone_missile(player().x, player().y);
    m.turn = 1;
    m.f_direction = 180;
    m.sped = 2;
    log.clear();
    tick(out ? 20 : 1);
    EXPECT_EQ(find<boss_mid1_we1>(), nullptr);
    EXPECT_EQ(room().count<game::expl_red>(), 15);
    EXPECT_EQ(logged("sound sfx_boss6_fire"), c.sfx_on ? 1 : 0);
    game.reset();
  }
}

TEST_F(BossMid1, ThePhasesChangeAtTheirThresholdsAndOneHeavyHitPassesThroughBoth) {
  struct Case {
    double hp;
    double ef_mode, difi;
    const char* look;
    int blasts, flashes;
    const char* puff;
    bool phase2_sound, phase3_sound;
  };
  for (Case c : {Case{101, 0, 75, "spr_boss_no1", 0, 0, "boss_no_ef", false, false},
                 Case{100, 1, 50, "spr_boss_no2", 20, 1, "boss_no_ef1", true, false},
                 Case{50, 2, 35, "spr_boss_no3", 40, 1, "boss_no_ef2", true, true}}) {
    SCOPED_TRACE(c.hp);
    start_fight();
    room().destroy_all<game::boss_no_ef>();
    log.clear();
    controller().boss_mid1_hp = c.hp;  // what one hit from 150 leaves
    tick();
    EXPECT_EQ(controller().ef_mode, c.ef_mode);
    EXPECT_EQ(controller().difi, c.difi);
    EXPECT_STREQ(body().sprite->name.c_str(), c.look);
    EXPECT_EQ(room().count<game::expl>(), c.blasts);
    EXPECT_EQ(room().count<game::boss_mid1_ef>(), c.flashes);
    EXPECT_EQ(logged("sound sfx_mid2_ef"), c.phase2_sound ? 1 : 0);
    EXPECT_EQ(logged("sound sfx_mid3_ef"), c.phase3_sound ? 1 : 0);
    EXPECT_EQ(game::globals(game->ctx()).shake, c.phase2_sound ? 6 : 0);
    // The belly's six nozzles puff the phase's own kind every 3 frames.
    room().destroy_all<game::boss_no_ef>();
    tick(3);
    EXPECT_EQ(room().count_kind(rt::KindRegistry::global().find(c.puff)->id), 6);
    EXPECT_EQ(room().count<game::boss_no_ef>(), 6);
    // Nothing more changes while the hit points stay.
    tick(5);
    EXPECT_EQ(room().count<game::boss_mid1_ef>(), c.flashes);
    EXPECT_EQ(logged("sound sfx_mid2_ef"), c.phase2_sound ? 1 : 0);
    game.reset();
  }
}

TEST_F(BossMid1, MissilesComeThreeSecondsInAndANewIntervalWaitsForTheNextLaunch) {
  start_fight();
  std::set<std::uint32_t> seen;
  std::vector<int> launches;  // frames since the room started
  for (int frame = 81; frame <= 420; ++frame) {
    if (frame == 200) controller().boss_mid1_hp = 100;  // phase 2 between launches
    tick();
    room().each<boss_mid1_we1>([&](boss_mid1_we1& m) {
      if (seen.insert(m.id()).second) launches.push_back(frame);
    });
  }
  // 75 frames armed before the change still run out; then every 50.
  EXPECT_EQ(launches, (std::vector<int>{180, 255, 305, 355, 405}));
}

TEST_F(BossMid1, WeaponsOneToThreeWoundTheBodyAndMiDxDoesNothing) {
  struct Case {
    const char* weapon;
    void (BossMid1::*shoot_with)(const rt::Entity&);
    double loss;
  };
  for (Case c :
       {Case{"ME-1", &BossMid1::shoot<game::O_w>, 1}, Case{"mine", &BossMid1::shoot<game::o_w2>, 2},
        Case{"X-ZERO", &BossMid1::shoot<game::o_w3_mini>, 0.5},
        Case{"MI-DX", &BossMid1::shoot<game::o_w4>, 0}}) {
    SCOPED_TRACE(c.weapon);
    start_fight();
    log.clear();
    (this->*c.shoot_with)(body());
    tick();
    EXPECT_DOUBLE_EQ(controller().boss_mid1_hp, 150 - c.loss);
    EXPECT_EQ(body().tint == game::kHurtRed, c.loss > 0);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.loss > 0 ? 1 : 0);
    tick();
    EXPECT_EQ(body().tint, rt::kWhite);
    game.reset();
  }
}

TEST_F(BossMid1, TheBarStaysUpEmptyAtExactlyZeroAndGoesBelowIt) {
  struct Case {
    double hp;
    bool drawn;
  };
  for (Case c : {Case{150, true}, Case{0.4, true}, Case{0, true}, Case{-0.5, false}}) {
    SCOPED_TRACE(c.hp);
    start_fight();
    room().destroy_all<game::title_sky>();
    room().destroy_all<game::brid_creater>();
    room().destroy_all<game::brid>();
    room().destroy_all<boss_mid1>();
    player().x = 640;  // mid-deck, where the view shows neither mast
    tick(150);
    s().mid1 = 1;  // keeps the wreck and its blasts out of the strip
    controller().boss_mid1_hp = c.hp;
    EXPECT_EQ(bar_drawn(), c.drawn);
    EXPECT_EQ(bar_drawn(), c.drawn);
    player().pldie_p = 1;
    EXPECT_FALSE(bar_drawn());
    game.reset();
  }
}

TEST_F(BossMid1, TheDefeatSavesTheIceThenBlastsElevenTimesAndTheFlashLeadsThere) {
  start_fight("point2=1\nkey_set=1\nkey_set_fr=1\nexp=40\n");
  s().pl_expl = 57;
  const double bx = body().x, by = body().y;
  room().create<boss_mid1_we1>(bx - 100, by);
  log.clear();
  controller().boss_mid1_hp = -3;
  tick();
  // The moment of defeat.
  EXPECT_EQ(stored("mid1"), 1);
  EXPECT_EQ(stored("vvv_map"), 5);
  EXPECT_EQ(stored("point2"), -12345);
  EXPECT_EQ(stored("exp"), 57);
  EXPECT_EQ(find<boss_mid1>(), nullptr);
  EXPECT_EQ(find<boss_mid1_we1>(), nullptr);
  const auto* wreck = find<game::boss_mid_die>();
  ASSERT_NE(wreck, nullptr);
  EXPECT_NEAR(wreck->x, bx, 2.1);  // where the body flew to in that frame
  auto& camera = *find<game::O_view>();
  EXPECT_EQ(camera.view_mode, 1);
  EXPECT_DOUBLE_EQ(camera.px, wreck->x - 240);
  EXPECT_DOUBLE_EQ(camera.py, wreck->y - 135);
  EXPECT_EQ(logged("sound sfx_boss0_die0"), 1);
  EXPECT_FALSE(game->audio.is_playing(frontend_testing::shipped_assets().sound("sound_night_sky")));
  EXPECT_EQ(logged("save mid1=1"), 1);

  // The chain: the controls held and the screen shaking until the flash.
  int big_blasts = 0;
  for (int after = 1; after < 480; ++after) {
    tick();
    ASSERT_EQ(s().key_set, 4) << after;
    ASSERT_EQ(room().count<game::light_stone>(), 0) << after;
    if (after == 149 || after == 150) {
      EXPECT_STREQ(wreck->sprite->name.c_str(),
                   after == 149 ? "spr_boss_mid_die" : "spr_boss_no_die");
    }
    big_blasts = logged("sound sfx_stone_ship_ex");
  }
  EXPECT_EQ(big_blasts, 10);
  tick();  // 480 frames after the defeat: the eleventh blast
  EXPECT_EQ(logged("sound sfx_stone_ship_ex"), 11);
  EXPECT_EQ(room().count<game::light_stone>(), 1);
  EXPECT_EQ(room().count<game::goto_next_obj>(), 1);
  EXPECT_EQ(find<game::boss_mid_die>(), nullptr);
  EXPECT_EQ(find<boss_mid1_sys>(), nullptr);
  EXPECT_EQ(logged("save mid1=1"), 1);  // once, however long the hit points stay below 0

  // The flash gives the controls back, then the ship arrives in the ice.
  int restored = -1;
  for (int after = 1; after <= 210 && room().name() == "room_night_sky"; ++after) {
    tick();
    if (restored < 0 && s().key_set == 1) restored = after;
  }
  EXPECT_GT(restored, 0);
  EXPECT_LT(restored, 210);
  EXPECT_EQ(room().name(), "room_ice");
  EXPECT_EQ(logged("room room_ice"), 1);
  EXPECT_EQ(s().vvv_map, 5);
  EXPECT_EQ(s().mid1, 1);
}

TEST_F(BossMid1, ABeatenMachineIsGoneAndTheShipFliesOnToTheIce) {
  write_save("mid1=1\nvvv_map=4\nkey_set=1\nkey_set_fr=1\n");
  start("room_night_sky");
  tick();
  EXPECT_EQ(find<boss_mid1>(), nullptr);
  EXPECT_EQ(find<boss_mid1_sys>(), nullptr);
  EXPECT_EQ(room().count<game::goto_next_obj>(), 1);
  tick(200);
  EXPECT_EQ(room().name(), "room_night_sky");
  EXPECT_EQ(room().count<boss_mid1_we1>(), 0);
  EXPECT_EQ(s().key_set, 1);
  tick(10);
  EXPECT_EQ(room().name(), "room_ice");
  EXPECT_EQ(logged("room room_ice"), 1);
  EXPECT_EQ(s().key_set, 1);
}

}  // namespace
