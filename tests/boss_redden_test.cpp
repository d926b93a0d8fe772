// The redden in its shipped arena: the stand-charge-spray cycle and the one
// form at a time that carries it, which forms take wounds, the charge's
// bounce off the side walls, the sprays of creatures and balls, the sky, the
// defeat with its remains, text, shield and flash, the beaten arena, and the
// spinning gate on the ice field.
#include "bosses/boss_redden.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "arena_world.hpp"
#include "bosses/boss_mid1.hpp"
#include "core/O_p.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "presentation/sky.hpp"
#include "presentation/weather.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/pickups.hpp"
#include "world/shards.hpp"
#include "world/stone_event.hpp"

namespace {

using game::redden_baby;
using game::redden_ball;
using game::redden_die;
using game::redden_ef;
using game::redden_idle;
using game::redden_run;
using game::redden_shot;
using game::redden_sky;
using game::redden_sys;

constexpr const char* kArena = "room_boss_redden";
constexpr double kStandX = 231, kStandY = 148;

struct Redden : arena_testing::ArenaWorld {
  Redden() { shot_below = 30; }
  void start_fight() { ArenaWorld::start_fight<redden_idle>(kArena); }
  redden_sys& sys_() { return *find<redden_sys>(); }
  // Which form the redden is in: "idle", "run", "shot", or "" if none; "many"
  // if more than one exists.
  std::string form() {
    const int n = count<redden_idle>() + count<redden_run>() + count<redden_shot>();
    if (n > 1) return "many";
    if (find<redden_idle>()) return "idle";
    if (find<redden_run>()) return "run";
    if (find<redden_shot>()) return "shot";
    return "";
  }
  // The standing form replaced by `T` where it stood.
  template <class T>
  T& replace_idle_with(double x, double y) {
    find<redden_idle>()->destroy();
    return room().create<T>(x, y);
  }
  // The player out of the way, on the floor at the west wall.
  void park_player() {
    player().x = 30;
    player().y = 198;
  }
};

TEST_F(Redden, ItStandsThreeSecondsChargesThreeTimesEachWayInTurnThenSpraysAndStartsOver) {
  start_fight();
  park_player();
  const auto& idle = *find<redden_idle>();
  EXPECT_EQ(idle.x, kStandX);
  EXPECT_EQ(idle.y, kStandY);
  EXPECT_EQ(g().b12hp, 130);
  EXPECT_EQ(sys_().b12hpm, 130);
  EXPECT_EQ(g().redden_lr, 0);

  struct Change {
    int frame;
    std::string form;
    double x, vel_x, path;
  };
  std::vector<Change> changes = {{0, "idle", kStandX, 0, 0}};
  double last_x = kStandX;
  for (int frame = 1; frame < 1800 && changes.size() < 12; ++frame) {
    step();
    const std::string now = form();
    ASSERT_NE(now, "many") << frame;
    ASSERT_NE(now, "") << frame;
    const rt::Entity* e = find<redden_idle>();
    if (!e) e = find<redden_run>();
    if (!e) e = find<redden_shot>();
    if (now != changes.back().form) {
      // Each form takes over where the last one stopped.
      EXPECT_NEAR(e->xstart, last_x, 1e-9) << frame;
      changes.push_back({frame, now, e->xstart, e->vel_x, sys_().path});
    }
    last_x = e->x;
    EXPECT_EQ(e->y, kStandY);
  }
  const std::vector<std::string> order = {"idle", "run",  "idle", "run", "idle", "run",
                                          "idle", "shot", "idle", "run", "idle", "run"};
  ASSERT_EQ(changes.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(changes[i].form, order[i]) << i;
  // Three seconds (and the frame it takes to settle) at the start of a cycle,
  // 30 frames between charges.
  EXPECT_EQ(changes[1].frame - changes[0].frame, rt::F * 3 + 1);
  EXPECT_EQ(changes[3].frame - changes[2].frame, 31);
  EXPECT_EQ(changes[5].frame - changes[4].frame, 31);
  EXPECT_EQ(changes[7].frame - changes[6].frame, 31);
  EXPECT_EQ(changes[9].frame - changes[8].frame, rt::F * 3 + 1);
  // Charges alternate, so the second cycle starts the other way (seen after
  // the first frame's friction).
  for (const auto& [i, sense] : {std::pair{1, -1}, {3, 1}, {5, -1}, {9, 1}, {11, -1}})
    EXPECT_NEAR(changes[static_cast<std::size_t>(i)].vel_x, sense * (7 - 0.06), 1e-9) << i;
  EXPECT_EQ(changes[1].path, 1);
  EXPECT_EQ(changes[3].path, 2);
  EXPECT_EQ(changes[5].path, 3);
  EXPECT_EQ(changes[8].path, 0);  // the spray's close starts a new cycle
  EXPECT_EQ(changes[9].path, 1);
  EXPECT_EQ(logged("sound sfx_redden_s1"), 5);
  EXPECT_EQ(logged("sound sfx_redden_s2"), 1);
}

TEST_F(Redden, OnlyTheStandingReddenIsWoundedAndEveryWeaponWoundsIt) {
  struct Case {
    const char* form;
    int weapon;
    double damage;
  };
  const std::vector<Case> cases = {
      {"idle", 1, 1}, {"idle", 2, 2}, {"idle", 3, 0.5}, {"idle", 4, 0.9}, {"run", 1, 0},
      {"run", 2, 0},  {"run", 4, 0},  {"shot", 1, 0},   {"shot", 3, 0},   {"shot", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + std::to_string(c.weapon));
    log.clear();
    start_fight();
    park_player();
    rt::Entity* target = find<redden_idle>();
    if (std::string(c.form) == "run") {
      auto& run = replace_idle_with<redden_run>(kStandX, kStandY);
      // Kept rolling, barely, in the middle of the floor: at a standstill it
      // would stand up again.
      run.vel_x = 1e-6;
      run.friction = 0;
      target = &run;
    } else if (std::string(c.form) == "shot") {
      target = &replace_idle_with<redden_shot>(kStandX, kStandY);
    }
    step();
    g().shake = 0;
    shoot_with(c.weapon, *target);
    step();
    ASSERT_EQ(form(), c.form);  // still the same entity, still in that form
    EXPECT_DOUBLE_EQ(g().b12hp, 130 - c.damage);
    EXPECT_EQ(target->tint, c.damage > 0 ? game::kHurtRed : rt::kWhite);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), c.damage > 0 ? 1 : 0);
    if (c.damage > 0) {
      EXPECT_GT(g().shake, 1.5);  // set to 2, then decaying
      step();
      EXPECT_EQ(target->tint, rt::kWhite);
    }
    game.reset();
  }
}

TEST_F(Redden, AChargeBouncesOffTheWallAtItsSpeedAndTheNextChargeStillRunsTheOtherWay) {
  start_fight();
  player().x = 400;
  g().redden_lr = 0;
  // A left charge close to the west wall: it meets the wall at full tilt,
  // comes back and stops rolling to the right.
  replace_idle_with<redden_run>(90, kStandY);
  double before = 7;
  int bounces = 0;
  for (int frame = 0; frame < 300 && find<redden_run>(); ++frame) {
    const double v = find<redden_run>()->vel_x;
    step();
    const redden_run* run = find<redden_run>();
    if (!run) break;
    if (v < 0 && run->vel_x > 0) {
      ++bounces;
      EXPECT_NEAR(run->vel_x, -v - 0.06, 1e-9);  // friction's step, then the other way
      EXPECT_GT(g().shake, 3);
      EXPECT_EQ(logged("sound sfx_boss_jump"), 1);
    }
    before = run->speed();
  }
  EXPECT_EQ(bounces, 1);
  EXPECT_LT(before, 0.06 + 1e-9);
  const auto* idle = find<redden_idle>();
  ASSERT_NE(idle, nullptr);
  EXPECT_GT(idle->x, 90);  // it ended up east of where it set off, rolling east
  EXPECT_EQ(g().redden_lr, 1);
  // The next charge runs right as well: the flip follows the charges, not the bounce.
  sys_().path = 1;
  step(32);
  ASSERT_NE(find<redden_run>(), nullptr);
  EXPECT_GT(find<redden_run>()->vel_x, 6.8);
  EXPECT_EQ(find<redden_run>()->sprite->name, "spr_redden_left_run");
}

TEST_F(Redden, ASprayThrowsFortyCreaturesOrFortyBallsOfWhichAQuarterNeverLeave) {
  for (const auto kind : {game::SprayKind::creatures, game::SprayKind::balls}) {
    SCOPED_TRACE(kind == game::SprayKind::creatures ? "creatures" : "balls");
    log.clear();
    start_fight();
    park_player();
    sys_().path = 3;
    auto& shot = replace_idle_with<redden_shot>(kStandX, kStandY);
    shot.pt = kind;
    std::vector<std::uint32_t> seen;
    std::vector<int> throws;
    int closed = -1, stood = -1;
    for (int frame = 1; frame < 400 && stood < 0; ++frame) {
      const int swings = logged("sound sfx_boss7_swing");
      step();
      if (logged("sound sfx_boss7_swing") > swings) throws.push_back(frame);
      auto note = [&](const rt::Entity& e) {
        if (std::find(seen.begin(), seen.end(), e.id()) != seen.end()) return;
        seen.push_back(e.id());
        EXPECT_GE(e.xstart, kStandX - 30);
        EXPECT_LE(e.xstart, kStandX + 30);
        EXPECT_EQ(e.ystart, kStandY - 5);
      };
      room().each<redden_baby>(note);
      room().each<redden_ball>(note);
      if (const redden_shot* s = find<redden_shot>();
          s && closed < 0 && s->aa == game::SprayStage::closing) {
        closed = frame;
        EXPECT_EQ(s->sprite->name, "spr_redden_close");
      }
      if (find<redden_idle>()) stood = frame;
    }
    // The back opens over 45 frames and holds; then a throw every 2 frames.
    ASSERT_EQ(throws.size(), 40u);
    EXPECT_EQ(throws[0], 46);
    for (std::size_t i = 1; i < throws.size(); ++i) EXPECT_EQ(throws[i] - throws[i - 1], 2);
    EXPECT_EQ(closed, throws.back() + 2);
    EXPECT_EQ(stood, closed + 24);  // five frames at 0.2, the first in the switch's own frame
    EXPECT_EQ(sys_().path, 0);
    if (kind == game::SprayKind::creatures) {
      EXPECT_EQ(seen.size(), 40u);
    } else {
      EXPECT_LT(seen.size(), 40u);
      EXPECT_GT(seen.size(), 20u);
    }
    game.reset();
  }
  // Over many balls, one in four goes at once.
  start_fight();
  int kept = 0;
  for (int i = 0; i < 800; ++i) kept += room().create<redden_ball>(240, 100).alive();
  EXPECT_NEAR(kept, 600, 45);
}

TEST_F(Redden, ACreatureIsTossedUpTumblesFallsBackAndPuffsAtBirthAndEnd) {
  start_fight();
  park_player();
  for (int i = 0; i < 30; ++i) {
    const int puffs = count<redden_ef>();
    const auto& baby = room().create<redden_baby>(240, 100);
    EXPECT_EQ(count<redden_ef>(), puffs + 1);
    EXPECT_EQ(baby.gravity, 0.04);
    EXPECT_EQ(baby.gravity_dir, rt::kDown);
    EXPECT_GE(baby.direction(), 40);
    EXPECT_LE(baby.direction(), 140);
    EXPECT_GE(baby.speed(), 2);
    EXPECT_LE(baby.speed(), 5);
  }
  room().destroy_all<redden_baby>();
  const rt::Handle h = room().create<redden_baby>(240, 100).handle();
  const double a = room().get<redden_baby>(h)->angle;
  step();
  EXPECT_EQ(std::abs(room().get<redden_baby>(h)->angle - a), 7);
  // Gone out of the room: removed, with a puff where it left.
  room().get<redden_baby>(h)->y = 400;
  const int puffs = count<redden_ef>();
  step();
  EXPECT_EQ(room().get<redden_baby>(h), nullptr);
  EXPECT_GE(count<redden_ef>(), puffs + 1);
}

TEST_F(Redden, ABallMovesInPulsesAlongTheDirectionItWasThrownIn) {
  start_fight();
  park_player();
  rt::Handle h;
  while (!room().get<redden_ball>(h)) h = room().create<redden_ball>(240, 200).handle();
  const double dir = room().get<redden_ball>(h)->direction();
  EXPECT_TRUE(dir <= 210 || dir >= 330) << dir;  // thrown in [-30, 210] degrees
  EXPECT_EQ(room().get<redden_ball>(h)->speed(), 5);
  // Friction stops it after 50 frames, as its animation ends; then it sets off again.
  std::vector<int> restarts;
  for (int frame = 1; frame <= 120 && room().get<redden_ball>(h); ++frame) {
    const double before = room().get<redden_ball>(h)->speed();
    room().get<redden_ball>(h)->x = 240;  // kept inside the room
    room().get<redden_ball>(h)->y = 130;
    step();
    const redden_ball& b = *room().get<redden_ball>(h);
    if (b.speed() > before) {
      restarts.push_back(frame);
      EXPECT_EQ(b.speed(), 5);
      EXPECT_NEAR(b.direction(), dir, 1e-9);
    }
    EXPECT_NEAR(b.angle, dir, 1e-9);
  }
  // Ten frames at 0.2 a pulse; the sums of 0.2 may take one frame more.
  ASSERT_EQ(restarts.size(), 2u);
  EXPECT_NEAR(restarts[0], 50, 1);
  EXPECT_NEAR(restarts[1] - restarts[0], 50, 1);
}

TEST_F(Redden, TheSkyScrollsItsLayersAtTheirSpeedsAndWaitsWhileThePlayerIsHidden) {
  start_fight();
  auto& sky = *find<redden_sky>();
  EXPECT_GT(sky.depth, 1000);  // behind every layer of the map
  sky.xx1 = sky.xx2 = sky.xx3 = sky.xx4 = 0;
  auto draw = [&](int n) {
    for (int i = 0; i < n; ++i) sky.on_draw(game->draw);
  };
  draw(10);
  EXPECT_NEAR(sky.xx1, 20, 1e-9);
  EXPECT_NEAR(sky.xx2, 17, 1e-9);
  EXPECT_NEAR(sky.xx3, 14, 1e-9);
  EXPECT_NEAR(sky.xx4, 11, 1e-9);
  player().alpha = 0.5;
  draw(10);
  EXPECT_NEAR(sky.xx1, 20, 1e-9);
  EXPECT_NEAR(sky.xx4, 11, 1e-9);
  player().alpha = 1;
  draw(1);
  EXPECT_NEAR(sky.xx1, 22, 1e-9);
  EXPECT_NEAR(sky.xx4, 12.1, 1e-9);
  // A layer that has moved a view's width starts over.
  sky.xx1 = 480;
  draw(1);
  EXPECT_EQ(sky.xx1, 0);
}

TEST_F(Redden, BeatenMidChargeItLeavesRemainsAndShieldAtItsStartAndTheSnowReturns) {
  start_fight();
  park_player();
  game::sys& st = s();
  st.pl_expl = 123;
  // Charging, far from where it stood, with a spray's leftovers in the air.
  auto& run = replace_idle_with<redden_run>(100, kStandY);
  run.vel_x = 1e-6;  // kept rolling, barely
  run.friction = 0;
  room().create<redden_baby>(200, 60);
  room().create<redden_ball>(300, 60);
  step();
  ASSERT_EQ(form(), "run");
  g().b12hp = -0.4;
  step();
  auto* remains = find<redden_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_EQ(remains->x, kStandX);
  EXPECT_EQ(remains->y, kStandY);
  auto* shield = find<game::shil2>();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->x, 240);
  EXPECT_EQ(shield->y, 200);
  EXPECT_EQ(form(), "");
  EXPECT_EQ(count<redden_baby>(), 0);
  EXPECT_EQ(count<redden_ball>(), 0);
  EXPECT_EQ(st.key_set, 4);
  EXPECT_EQ(st.redden, 1);
  EXPECT_EQ(stored("redden"), 1);
  EXPECT_EQ(stored("exp"), 123);
  EXPECT_EQ(stored("s_ach6"), 1);
  EXPECT_EQ(game->achievements.reported(), std::vector<std::string>{"NEW_ACHIEVEMENT_1_6"});
  const auto* box = find<game::text>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x, kStandX - 105);
  EXPECT_EQ(box->y, kStandY - 120);
  EXPECT_EQ(logged("text \"People who only see one side of things\\nengage in quarrels and "
                   "disputes.\""),
            1);
  // None of the shard's announcement.
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 0);
  EXPECT_EQ(logged("sound sfx_boss_clear"), 0);
  EXPECT_EQ(count<game::stone_fi_boss>(), 0);
  EXPECT_EQ(sys_().point, 0);  // no reward panel

  // The remains burn for 3.5 seconds, an explosion every 10 frames, then flash.
  const int blasts = logged("sound sfx_mini_expl");
  step(rt::F * 7 / 2 - 1);
  EXPECT_EQ(logged("sound sfx_mini_expl") - blasts, 20);
  EXPECT_NE(find<redden_die>(), nullptr);
  step();
  EXPECT_EQ(find<redden_die>(), nullptr);
  EXPECT_NE(find<game::light_stone>(), nullptr);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(st.key_set, 4);
  // 70 frames into the flash the red sky gives way to snow.
  step(69);
  EXPECT_NE(find<redden_sky>(), nullptr);
  step();
  EXPECT_EQ(find<redden_sky>(), nullptr);
  EXPECT_NE(find<game::ice_sky>(), nullptr);
  EXPECT_NE(find<game::snow_creater>(), nullptr);
  // Five seconds after the defeat the controls are back, and only then.
  step(rt::F * 5 - rt::F * 7 / 2 - 71);
  EXPECT_EQ(st.key_set, 4);
  step();
  EXPECT_EQ(st.key_set, st.key_set_fr);
  step(200);
  EXPECT_EQ(st.key_set, st.key_set_fr);
  // Once: the flag, the text, the shield.
  EXPECT_EQ(logged("save redden=1"), 1);
  EXPECT_EQ(count<game::shil2>(), 1);
  EXPECT_EQ(count<redden_die>(), 0);
}

TEST_F(Redden, TheAchievementIsReportedOnceButItsFlagIsWrittenAtEveryDefeat) {
  for (const char* save : {"", "s_ach6=1\n"}) {
    SCOPED_TRACE(save);
    write_save(save);
    start_fight();
    g().b12hp = 0;
    step();
    EXPECT_EQ(game->achievements.reported().empty(), std::string(save) != "");
    EXPECT_EQ(stored("s_ach6"), 1);
    game.reset();
  }
}

TEST_F(Redden, ABeatenArenaIsASnowScene) {
  struct Case {
    const char* save;
    bool shield;
  };
  for (const Case& c :
       {Case{"redden=1\nvvv_map=8\n", true}, Case{"redden=1\nvvv_map=8\nshil2=1\n", false}}) {
    SCOPED_TRACE(c.save);
    log.clear();
    write_save(c.save);
    start(kArena);
    step(2);
    EXPECT_EQ(find<redden_sys>(), nullptr);
    EXPECT_EQ(form(), "");
    EXPECT_EQ(find<redden_sky>(), nullptr);
    EXPECT_NE(find<game::ice_sky>(), nullptr);
    EXPECT_NE(find<game::snow_creater>(), nullptr);
    EXPECT_EQ(logged("sound sound_redden00"), 0);
    const auto* shield = find<game::shil2>();
    EXPECT_EQ(shield != nullptr, c.shield);
    if (shield) {
      EXPECT_EQ(shield->x, 240);
      EXPECT_EQ(shield->y, 200);
      EXPECT_EQ(stored("vvv_map"), 8);
    } else {
      // Nothing is left here and no door leads out: the player is sent on
      // to the ice, which the continue then opens on too.
      EXPECT_EQ(stored("vvv_map"), 5);
      step(rt::F * 7 / 2);
      EXPECT_EQ(room().name(), "room_ice");
    }
    game.reset();
  }
}

TEST_F(Redden, TheGateSpinsTakesThePlayerToTheArenaAndIsGoneOnceTheReddenIsBeaten) {
  write_save("mid1=1\nvvv_map=5\n");
  start("room_ice");
  step(2);
  auto& gate = room().create<game::redden_gate>(player().x + 200, player().y);
  step(2);
  ASSERT_TRUE(gate.alive());
  const double a = gate.angle;
  step();
  EXPECT_EQ(gate.angle, a + 4);
  gate.x = player().x;
  gate.y = player().y;
  step();
  EXPECT_EQ(stored("vvv_map"), 8);
  EXPECT_EQ(room().name(), kArena);
  game.reset();

  write_save("mid1=1\nvvv_map=5\nredden=1\n");
  start("room_ice");
  step(2);
  const rt::Handle beaten = room().create<game::redden_gate>(100, 100).handle();
  step();
  EXPECT_EQ(room().get<game::redden_gate>(beaten), nullptr);
}

}  // namespace
