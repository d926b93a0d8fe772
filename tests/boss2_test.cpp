// The water diver in its shipped arena: which weapons wound it, the bodies
// that wait outside during the egg phase, the eggs a rising body clears, the
// second body after the first egg phase, the block waves and their
// platforms, the gauge's sounds, the faces, and the defeat the remains finish.
#include "bosses/boss2.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "arena_world.hpp"
#include "core/text_box.hpp"
#include "core/O_p.hpp"
#include "player/camera.hpp"
#include "presentation/effects.hpp"
#include "room_walk.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::O_boss2_body_d;
using game::O_boss2_body_up;
using game::O_boss2_sys;

constexpr double kControllerY = 384;  // where the arena's creator stands

struct Boss2 : arena_testing::ArenaWorld {
  O_boss2_sys& controller() { return *find<O_boss2_sys>(); }
  int bodies() { return room().count<O_boss2_body_up>() + room().count<O_boss2_body_d>(); }
  template <class Fn>
  void each_body(Fn fn) {
    room().each<O_boss2_body_up>(fn);
    room().each<O_boss2_body_d>(fn);
  }

  // A projectile resting on `target`, hitting it in the next frame.
  template <class P>
  void shoot(const rt::Entity& target) {
    P& p = room().create<P>(target.x, target.y);
    p.vel_x = p.vel_y = 0;
  }
  // The beaten arena, its entry panel gone: the gauge stands idle and nothing
  // else moves.
  void start_quiet_arena() {
    write_save("j2esdi=1\n");
    start("room_boss2");
    step(70);
  }
};

TEST_F(Boss2, OnlyWeaponsOneAndTwoWoundItAndABodyStaysOrangeOnceHit) {
  struct Case {
    int weapon;
    double hp_after;
  };
  for (Case c : {Case{1, 79}, Case{2, 78}, Case{3, 80}, Case{4, 80}}) {
    SCOPED_TRACE(c.weapon);
    start("room_boss2");
    auto* body = wait_for<O_boss2_body_up>();
    ASSERT_NE(body, nullptr);
    if (c.weapon == 1) shoot<game::O_w>(*body);
    if (c.weapon == 2) shoot<game::o_w2>(*body);
    if (c.weapon == 3) shoot<game::o_w3_mini>(*body);
    if (c.weapon == 4) shoot<game::o_w4>(*body);
    step();
    EXPECT_DOUBLE_EQ(controller().boss2hp, c.hp_after);
    step(10);
    EXPECT_EQ(body->tint, c.hp_after < 80 ? game::kHurtOrange : rt::kWhite);
    game.reset();
  }
}

TEST_F(Boss2, ABodyLeavingInTheEggPhaseWaitsOutsideThenComesBackAtThePlayer) {
  start("room_boss2");
  auto* up = wait_for<O_boss2_body_up>();
  ASSERT_NE(up, nullptr);
  controller().boss2_sta = 1;
  up->y = -200;  // gone through the top
  const double counted = controller().boss2_di;
  step(30);
  EXPECT_EQ(find<O_boss2_body_up>(), up);
  EXPECT_EQ(find<O_boss2_body_d>(), nullptr);

  controller().boss2_sta = 0;
  player().x = 300;
  step();
  EXPECT_EQ(find<O_boss2_body_up>(), nullptr);
  auto* down = find<O_boss2_body_d>();
  ASSERT_NE(down, nullptr);
  EXPECT_DOUBLE_EQ(down->x, 300);
  EXPECT_DOUBLE_EQ(controller().boss2_di, counted + 1);
}

// Six appearances, four waves of eggs, then the waiting body comes back in
// the very frame the fourth wave is laid, and 300 frames later a second one
// joins it.
TEST_F(Boss2, TheEggPhaseEndsWithARisingBodyThatClearsTheWaveLaidInItsFrame) {
  start("room_boss2");
  ASSERT_NE(wait_for<O_boss2_sys>(), nullptr);
  bool hatched = false;
  for (int i = 0; i < 2000 && controller().boss2_sta1 < 3; ++i) {
    step();
    hatched = hatched || find<game::O_boss2_baby_up>();
  }
  ASSERT_EQ(controller().boss2_sta1, 3);
  EXPECT_TRUE(hatched);
  // A wave was laid in this frame (its wait has just begun) and is gone.
  EXPECT_EQ(controller().sccc, 1);
  EXPECT_EQ(controller().timer[O_boss2_sys::kEggWaveTimer], rt::F * 3);
  EXPECT_EQ(room().count<game::O_boss2_egg>(), 0);
  auto* up = find<O_boss2_body_up>();
  ASSERT_NE(up, nullptr);
  EXPECT_DOUBLE_EQ(up->y, kControllerY - 3.5);  // made this frame, moved once

  // The second body, and both count toward the next stage.
  for (int i = 0; i < 301 && bodies() < 2; ++i) step();
  ASSERT_EQ(bodies(), 2);
  controller().boss2_di = 0;
  const double stage = controller().stage;
  std::set<std::uint32_t> seen;
  each_body([&](game::boss2_body& b) { seen.insert(b.id()); });
  int handed_over = 0;
  for (int i = 0; i < 600 && controller().stage == stage; ++i) {
    step();
    each_body([&](game::boss2_body& b) {
      if (seen.insert(b.id()).second) ++handed_over;
    });
    EXPECT_EQ(bodies(), 2);
  }
  EXPECT_EQ(controller().stage, stage + 1);
  EXPECT_EQ(handed_over, 2);
}

TEST_F(Boss2, ARisingBlockClearsThePlatformsOnlyWhileItPassesBetween186And200) {
  struct Case {
    double from_y;
    int cleared_in_frame;  // 0: never
  };
  for (Case c : {Case{204, 3}, Case{200, 1}, Case{185, 0}}) {
    SCOPED_TRACE(c.from_y);
    start_quiet_arena();
    auto& old = room().create<game::broken_bl>(256, 160);
    const rt::Handle platform = old.handle();
    room().create<game::boss2_bl>(96, c.from_y);
    int cleared = 0;
    for (int frame = 1; frame <= 20 && cleared == 0; ++frame) {
      step();
      if (!room().get(platform)) cleared = frame;
    }
    EXPECT_EQ(cleared, c.cleared_in_frame);
    // Every block ends as a platform at y 160.
    step(30);
    EXPECT_EQ(room().count<game::boss2_bl>(), 0);
    room().each<game::broken_bl>([](game::broken_bl& b) { EXPECT_DOUBLE_EQ(b.y, 160); });
    game.reset();
  }
}

// A platform that appears around the player would hold it fast inside.
TEST_F(Boss2, APlatformAppearingAroundThePlayerLiftsItOnTop) {
  start_quiet_arena();
  player().x = 104;
  player().y = 165;  // its box reaches into 160..175
  room().create<game::boss2_bl>(96, 165);
  step();
  ASSERT_NE(find<game::broken_bl>(), nullptr);
  EXPECT_LE(player().y + 9, 159);
  step(3);
  EXPECT_TRUE(player().on_ground());
  const double x = player().x;
  game->input.handle({rt::InputEvent::Type::key_down, rt::Key::right});
  step(3);
  EXPECT_GT(player().x, x);
}

TEST_F(Boss2, TheGaugeSoundsSixSmallBlastsAndAThumpOnlyWithSoundEffectsOn) {
  struct Case {
    const char* save;
    int blasts, thumps;
  };
  for (Case c : {Case{"", 6, 1}, Case{"op_sfx=1\nsfx_set=1\n", 0, 0}}) {
    SCOPED_TRACE(c.save);
    write_save(c.save);
    start("room_boss2");
    auto* gauge = find<game::blr_creater>();
    ASSERT_NE(gauge, nullptr);
    step(rt::F * 9 + 100);
    EXPECT_EQ(logged("sound sfx_mini_expl"), c.blasts);
    EXPECT_EQ(logged("sound sfx_boss_jump"), c.thumps);
    EXPECT_EQ(gauge->mini_s, c.blasts);
    game.reset();
    log.clear();
  }
}

// With a second body in play, a face keeps to the body that showed it.
TEST_F(Boss2, AFaceFollowsItsOwnBodyForFortyFrames) {
  start_quiet_arena();
  room().create<O_boss2_body_up>(100, 300);
  auto& own = room().create<O_boss2_body_up>(300, 250);
  auto& face = room().create<game::boss2_kao>(300, 250);
  face.body = own.handle();
  const rt::Handle h = face.handle();
  for (int i = 0; i < 39; ++i) {
    step();
    ASSERT_NE(room().get(h), nullptr) << i;
    EXPECT_DOUBLE_EQ(face.y, own.y + 3.5);  // where the body stood in the face's Step
    EXPECT_DOUBLE_EQ(face.x, 300);
  }
  step();
  EXPECT_EQ(room().get(h), nullptr);
}

TEST_F(Boss2, BeatenTheRemainsHoldTheCameraLayTheSafeFloorAndGiveTheControlsBack) {
  start("room_boss2");
  auto* body = wait_for<O_boss2_body_up>();
  ASSERT_NE(body, nullptr);
  step(20);
  controller().boss2hp = 1;
  shoot<game::O_w>(*body);
  step();
  const double body_x = body->x;
  step();  // the controller sees the fatal wound
  EXPECT_EQ(find<O_boss2_sys>(), nullptr);
  EXPECT_EQ(bodies(), 0);
  auto* remains = find<game::O_boss2_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_DOUBLE_EQ(remains->x, body_x);
  EXPECT_DOUBLE_EQ(remains->y, 318);
  const auto* box = find<game::text>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(std::pair(box->x, box->y), std::pair(124.0, 190.0));
  EXPECT_NE(find<game::draw_box>(), nullptr);
  EXPECT_NE(find<game::stone_fi_boss>(), nullptr);
  const auto* floor = find<game::safe_bl>();
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(std::pair(floor->x, floor->y), std::pair(0.0, 284.0));
  EXPECT_EQ(s().key_set, 4);
  EXPECT_EQ(stored("j2esdi"), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);

  // The camera aims at the remains, which rest for F x 2.5 frames, then sink.
  auto& view = *find<game::O_view>();
  step(rt::F * 5 / 2 - 2);
  EXPECT_EQ(view.view_mode, 1);
  EXPECT_DOUBLE_EQ(view.py, 318);
  EXPECT_DOUBLE_EQ(remains->y, 318);
  step(10);
  EXPECT_GT(remains->y, 318);

  // Five seconds after the defeat everything is given back, once.
  step(rt::F * 5 / 2 - 8);
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_EQ(find<game::draw_box>(), nullptr);
  EXPECT_EQ(find<game::text>(), nullptr);
  EXPECT_EQ(view.view_mode, 0);
  step(rt::F * 9);
  EXPECT_EQ(room().count<game::boss2_bl>(), 0);  // no more waves
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
}

TEST_F(Boss2, OnALaterVisitTheArenaIsQuiet) {
  start_quiet_arena();
  step(rt::F * 10);
  EXPECT_EQ(find<O_boss2_sys>(), nullptr);
  EXPECT_EQ(bodies(), 0);
  EXPECT_EQ(room().count<game::boss2_bl>(), 0);
  ASSERT_NE(find<game::boss2_clear_set>(), nullptr);
  EXPECT_EQ(find<game::boss2_clear_set>()->frame, 1);
}

TEST_F(Boss2, ThePlayerSwimsInThePoolAndIsHeavyAgainOnTheBank) {
  start_quiet_arena();
  auto press = [&](rt::Key k, bool down) {
    game->input.handle({down ? rt::InputEvent::Type::key_down : rt::InputEvent::Type::key_up, k});
  };
  press(rt::Key::right, true);
  step(10);
  press(rt::Key::right, false);
  bool splashed = false;
  for (int i = 0; i < 120 && !player().on_ground(); ++i) {
    step();
    splashed = splashed || find<game::water_ef>();
  }
  EXPECT_TRUE(splashed);
  EXPECT_NEAR(player().y, 262, 1);  // on the sunken walkway
  EXPECT_DOUBLE_EQ(player().grav, 0.05);

  // One jump out of the water, back onto the bank.
  press(rt::Key::left, true);
  press(rt::Key::z, true);
  step(30);
  press(rt::Key::z, false);
  for (int i = 0; i < 120 && !player().on_ground(); ++i) step();
  press(rt::Key::left, false);
  EXPECT_NEAR(player().y, 198, 1);
  EXPECT_DOUBLE_EQ(player().grav, 0.2);
}

TEST(Boss2Arena, ThePlayerArrivesOnTheBankByTheDoor) {
  room_walk::expect_start_points({{"room_boss2", "", 40, 198}});
}

TEST(Boss2Arena, BeatenItsDoorLeadsBackToTheJungle) {
  room_walk::expect_room_runs({{"room_boss2", "j2esdi=1\n", 120, "room_jungle", 288, 566, {}}});
}

}  // namespace
