// The player's damage and death: shields and the grace time after a hit, the
// crush check, the death sequence and the continue, and the level-up effect.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "combat_world.hpp"
#include "player/player_death.hpp"
#include "player/player_level_up.hpp"
#include "player/player_shield.hpp"
#include "runtime/services/audio.hpp"

namespace {

using testing_world::test_enemy;

struct Damage : testing_world::CombatWorld {
  // One frame of contact with something harmful.
  void touch_enemy() {
    test_enemy& e = room().create<test_enemy>(player().x, player().y);
    tick();
    e.destroy();
  }
  // A room the player continues in, for a save whose continue stage is 1.
  static rt::RoomMap continue_room() {
    return gameplay_room("start_room", {object("O_b", 0, 200, 30, 1), object("O_p", 254, 178)});
  }
};

TEST_F(Damage, ThePlayerSurvivesOneHitMoreThanItHasShields) {
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    write_save("player_hp=" + std::to_string(level) + "\n");
    start_on_floor();
    ASSERT_EQ(state().pl_hp, level);
    for (int hit = 1; hit <= level + 1; ++hit) {
      SCOPED_TRACE(hit);
      touch_enemy();
      EXPECT_EQ(state().pl_hp, level - hit);
      EXPECT_EQ(player().pldie_p, 0);
      // Every hit but the last shows the shield breaking.
      EXPECT_EQ(room().exists<game::shil_gr>(), hit <= level);
      tick(rt::F + 50);
    }
    touch_enemy();
    EXPECT_EQ(player().pldie_p, 1);
  }
}

TEST_F(Damage, AHitGivesFPlus42FramesOfGraceInContinuousContact) {
  write_save("player_hp=2\n");
  start_on_floor();
  room().create<test_enemy>(player().x, player().y);
  tick();
  ASSERT_EQ(state().pl_hp, 1);
  ASSERT_TRUE(room().exists<game::shil_gr>());
  EXPECT_EQ(sounds_named("sfx_player_hurt"), 1);
  EXPECT_EQ(sounds_named("sfx_player_hurt0"), 1);
  EXPECT_EQ(room().count<game::shil_ef>(), 15);
  EXPECT_EQ(globals().shake, 4);

  // Steady for F frames, then blinking every 2 frames.
  std::vector<double> alphas;
  for (int f = 1; f < rt::F + 42; ++f) {
    tick();
    alphas.push_back(room().first<game::shil_gr>()->alpha);
  }
  EXPECT_EQ(state().pl_hp, 1);
  EXPECT_EQ(alphas[rt::F], 1);      // frame F + 1
  EXPECT_EQ(alphas[rt::F + 1], 0);  // frame F + 2: the first blink
  EXPECT_EQ(alphas[rt::F + 3], 1);
  const std::uint32_t ring = room().first<game::shil_gr>()->id();
  tick();  // frame F + 42: the ring is gone, and the contact costs the last shield
  EXPECT_EQ(state().pl_hp, 0);
  ASSERT_TRUE(room().exists<game::shil_gr>());
  EXPECT_NE(room().first<game::shil_gr>()->id(), ring);  // a new ring for the shield just lost
}

TEST_F(Damage, InContactWithNoShieldLeftThePlayerDiesInTheNextFrame) {
  write_save("player_hp=0\n");
  start_on_floor();
  room().create<test_enemy>(player().x, player().y);
  tick();
  EXPECT_EQ(state().pl_hp, -1);
  EXPECT_FALSE(room().exists<game::shil_gr>());
  EXPECT_EQ(player().pldie_p, 0);
  tick();
  EXPECT_EQ(player().pldie_p, 1);
}

TEST_F(Damage, ADeathStopsEverySoundAndContinuesWithTheProgressLastWritten) {
  write_save("vvv_map=1\nexp=5\nwepp1=1\n");
  start_on_floor({}, 240, 190, "room_test", 480, 270, {continue_room()});
  w.game->audio.play(w.assets.sound("sound_test_music"), 10, true);
  state().pl_expl = 37;  // gathered since the last write
  state().wepp2 = 1;     // changed in memory only
  state().pl_hp = 0;
  sounds.clear();
  player().pldie_p = 1;
  tick();

  // Hidden and still; only the death sound plays.
  EXPECT_EQ(player().alpha, 0);
  EXPECT_EQ(player().movespeed, 0);
  EXPECT_EQ(globals().pldie, 1);
  EXPECT_EQ(room().count<game::o_p_die>(), 1);
  EXPECT_EQ(room().count<game::player_die_ef>(), 1);
  EXPECT_EQ(room().count<game::player_die_ef_mini>(), 15);
  EXPECT_EQ(globals().shake, 7);
  ASSERT_EQ(w.game->audio.voices().size(), 1u);
  EXPECT_EQ(w.game->audio.voices()[0].sound->name, "sfx_player_die");
  EXPECT_EQ(stored("exp"), 37);  // the figure writes the experience

  // The figure flies up and falls; the sequence starts once.
  const double figure_y = room().first<game::o_p_die>()->y;
  tick(30);
  EXPECT_LT(room().first<game::o_p_die>()->y, figure_y);
  EXPECT_EQ(room().count<game::o_p_die>(), 1);
  EXPECT_EQ(sounds_named("sfx_player_die"), 1);

  tick(69);  // 100 frames after the death began
  EXPECT_EQ(room().name(), "room_test");
  tick();
  EXPECT_EQ(room().name(), "start_room");
  EXPECT_EQ(state().pl_expl, 37);
  EXPECT_EQ(state().wepp2, 0);
  EXPECT_EQ(state().pl_hp, 1);  // the shields refill
  tick(2);
  EXPECT_EQ(room().first<game::O_p>()->pldie_p, 0);
  EXPECT_EQ(globals().pldie, 0);
}

TEST_F(Damage, TheCrushCheckKillsAPlayerPushedIntoAWallButNotOneStandingOnIt) {
  // Standing on a wall-block floor and beside a wall.
  start_on_floor(
      {object("O_wall", 0, 200, 30, 1), object("O_wall", 244, 150, 1, 3), object("ch_ob", 0, 0)});
  tick(10);
  EXPECT_EQ(player().pldie_p, 0);
  // The wall closes over the player.
  game::O_wall* wall = nullptr;
  room().each<game::O_wall>([&](game::O_wall& b) {
    if (b.y == 150) wall = &b;
  });
  wall->x = player().x - 4;
  tick(2);
  EXPECT_EQ(player().pldie_p, 1);
}

TEST_F(Damage, ALevelUpRaisesASignOverThePlayerInAShowerOfSparks) {
  start_on_floor();
  state().pl_expl = 200;
  tick();
  game::lv_up* sign = room().first<game::lv_up>();
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->x, player().x);
  EXPECT_EQ(room().count<game::ef_lvup>(), 40);
  std::vector<double> frames;
  room().each<game::ef_lvup>([&](game::ef_lvup& s) {
    frames.push_back(s.frame);
    EXPECT_EQ(s.anim_speed, 0);
    EXPECT_LE(s.vel_y, 0.07 + 1e-9);  // thrown upward, less one frame of gravity
  });
  for (double f : frames) {
    EXPECT_GE(f, 0);
    EXPECT_LE(f, 5);
  }
  const double y = sign->y;
  tick(10);
  EXPECT_NEAR(sign->y, y - 3, 1e-9);
  tick(rt::F * 2 - 11);
  EXPECT_EQ(room().count<game::ef_lvup>(), 40);
  tick();
  EXPECT_EQ(room().count<game::ef_lvup>(), 0);
  tick(rt::F / 2 - 1);
  EXPECT_TRUE(room().exists<game::lv_up>());
  tick();
  EXPECT_FALSE(room().exists<game::lv_up>());
}

}  // namespace
