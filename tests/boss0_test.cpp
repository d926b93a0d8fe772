// The bridge guardian on the shipped bridge: the opening scene and its
// frames, the fight restarting on a new visit, the bounce, the shell break,
// and the defeat with its oil, achievement, flash and the visits after it.
#include "bosses/boss0.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "arena_world.hpp"
#include "core/save.hpp"
#include "core/O_p.hpp"
#include "player/camera.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/audio.hpp"
#include "weapons/projectiles.hpp"
#include "world/pickups.hpp"
#include "world/statues.hpp"
#include "world/stone_event.hpp"

namespace {

using game::o_boss0_re;

struct Boss0 : arena_testing::ArenaWorld {
  o_boss0_re& boss() { return *find<o_boss0_re>(); }
  bool playing(const char* name) {
    return game->audio.is_playing(frontend_testing::shipped_assets().sound(name));
  }
  int reported(const std::string& id) {
    const auto& r = game->achievements.reported();
    return static_cast<int>(std::count(r.begin(), r.end(), id));
  }
  // Enters the bridge with the opening already seen, and lets the boss wake.
  void enter_after_opening(const std::string& more = "") {
    write_save("anime0=1\n" + more);
    start("room_bridge");
    tick(2);
  }
};

TEST_F(Boss0, TheOpeningWakesTheGuardianInFrame170AndGivesTheControlsBackIn200OncePerSave) {
  write_save("key_set=1\nkey_set_fr=1\n");
  start("room_bridge");
  int woke = -1, back = -1;
  for (int frame = 0; frame <= 210; ++frame) {
    tick();
    if (woke < 0 && find<o_boss0_re>()) woke = frame;
    if (back < 0 && s().key_set != 4) back = frame;
  }
  EXPECT_EQ(woke, 170);
  EXPECT_EQ(back, 200);
  EXPECT_EQ(s().key_set, 1);
  EXPECT_EQ(stored("anime0"), 1);
  EXPECT_EQ(stored("key_set"), 1);

  // The next visit wakes the boss at once, with the controls free.
  start("room_bridge");
  for (int frame = 0; frame < 3; ++frame) {
    tick();
    EXPECT_EQ(s().key_set, 1);
  }
  EXPECT_NE(find<o_boss0_re>(), nullptr);
  EXPECT_EQ(find<game::O_view>()->view_mode, 0);
}

TEST_F(Boss0, ANewVisitRestartsTheFightAtFullHitPoints) {
  enter_after_opening();
  boss().boss0_hp = 30;  // past the shell break
  tick();
  ASSERT_EQ(boss().ty2, 1);

  start("room_bridge");
  tick(2);
  EXPECT_EQ(boss().boss0_hp, 70);
  EXPECT_EQ(boss().ty2, 0);
  EXPECT_EQ(boss().sped, 110);
  EXPECT_TRUE(playing("sound_boss0"));
}

TEST_F(Boss0, TheBounceNeverGoesUpFasterThanSix) {
  enter_after_opening();
  double fastest = 0;
  for (int i = 0; i < 300; ++i) {
    tick();
    fastest = std::min(fastest, boss().vel_y);
  }
  EXPECT_DOUBLE_EQ(fastest, -6);

  // Held down in the floor, it keeps pushing off at the same speed.
  for (int i = 0; i < 10; ++i) {
    boss().y = 250;
    tick();
    EXPECT_GE(boss().vel_y, -6);
  }
}

TEST_F(Boss0, HalfItsHitPointsBreakTheShellOnce) {
  enter_after_opening();
  // A weapon-1 hit in each of two frames: 36 -> 35 breaks the shell.
  boss().boss0_hp = 36;
  room().create<game::O_w>(boss().x, boss().y - 20).vel_x = 0;
  tick();
  EXPECT_EQ(boss().boss0_hp, 35);
  EXPECT_EQ(boss().ty2, 0);
  tick();
  EXPECT_EQ(boss().ty2, 1);
  EXPECT_EQ(boss().sped, 80);
  EXPECT_STREQ(boss().sprite->name.c_str(), "Boss0_angle_ty2");
  tick(5);
  EXPECT_EQ(room().count<game::boss0_pt20>(), 1);
  EXPECT_EQ(room().count<game::boss0_pt21>(), 1);

  // Only weapon 1 wounds it.
  const double hp = boss().boss0_hp;
  room().create<game::o_w3_mini>(boss().x, boss().y - 20);
  tick(2);
  EXPECT_EQ(boss().boss0_hp, hp);
}

TEST_F(Boss0, TheDefeatLeavesTheOilAndTheAchievementOnceAndTheFlashEndsTheLock) {
  enter_after_opening("key_set=1\nkey_set_fr=1\n");
  game->audio.play(frontend_testing::shipped_assets().sound("sound_bridge"), 0, true);
  s().pl_expl = 12;
  boss().boss0_hp = 0;
  tick();
  const auto* remains = find<game::o_boss0_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(find<o_boss0_re>(), nullptr);
  EXPECT_EQ(stored("boss0"), 1);
  EXPECT_EQ(stored("s_ach1"), 1);
  EXPECT_EQ(stored("exp"), 12);
  EXPECT_EQ(reported("NEW_ACHIEVEMENT_1_1"), 1);
  EXPECT_FALSE(playing("sound_boss0"));
  EXPECT_EQ(game->audio.gain(frontend_testing::shipped_assets().sound("sound_bridge")), 0.5);
  const auto* oil = find<game::oil>();
  ASSERT_NE(oil, nullptr);
  EXPECT_EQ(oil->y, 232);
  tick();  // the camera turns to the remains
  EXPECT_EQ(find<game::O_view>()->view_mode, 1);

  // F x 3 frames, then eight big explosions 30 frames apart, then the flash.
  int flash = -1;
  for (int frame = 2; frame < 700 && s().key_set == 4; ++frame) {
    tick();
    if (flash < 0 && find<game::light_stone>()) flash = frame;
  }
  EXPECT_EQ(flash, 3 * rt::F + 8 * 30 + 1);
  EXPECT_EQ(find<game::o_boss0_die>(), nullptr);
  EXPECT_EQ(s().key_set, 1);
  EXPECT_EQ(reported("NEW_ACHIEVEMENT_1_1"), 1);

  // Every later visit: no boss, no statues, the oil until it is taken, the
  // bridge's own music.
  for (double oil_taken : {0.0, 1.0}) {
    SCOPED_TRACE(oil_taken);
    s().item_oil = oil_taken;
    game::write_keys(s(), {"oil"});
    start("room_bridge");
    tick(3);
    EXPECT_EQ(find<o_boss0_re>(), nullptr);
    EXPECT_EQ(find<game::o_boss0_st>(), nullptr);
    EXPECT_EQ(find<game::par_statue>(), nullptr);
    EXPECT_EQ(find<game::oil>() != nullptr, oil_taken == 0);
    EXPECT_TRUE(playing("sound_bridge"));
    EXPECT_FALSE(playing("sound_boss0"));
  }
}

}  // namespace
