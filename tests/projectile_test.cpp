// The projectiles: how far each flies, the launcher's fourteen bullets, the
// land mine's rest, explosion, caps and sound, and what a contact with each
// target group does.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "combat_world.hpp"
#include "runtime/services/audio.hpp"
#include "weapons/land_mine.hpp"
#include "weapons/projectiles.hpp"
#include "weapons/shot_effects.hpp"
#include "weapons/targets.hpp"

namespace {

using game::TargetGroup;

// Creates things inside its Step, as the player does when it fires.
struct shot_test_creator : rt::Entity {
  std::function<void(rt::Room&)> make;
  void on_step() override {
    if (make) std::exchange(make, nullptr)(room());
  }
};
const rt::Register<shot_test_creator> reg_creator{"shot_test_creator"};

// A target of one group that counts what reaches it.
struct shot_test_target : game::weapon_target {
  std::vector<int> weapons;  // of the projectiles that reached it, in order
  double damage = 0;
  bool armour = false;
  void on_create() override { sprite = ctx().assets.sprite("spr_test_enemy"); }
  void on_shot(const game::Shot& s) override {
    weapons.push_back(s.weapon);
    damage += s.damage;
  }
  bool armour_up() const override { return armour; }
};
template <TargetGroup G>
struct target_of : shot_test_target {};

#define TEST_TARGET(group)                                                      \
  const rt::Register<target_of<TargetGroup::group>> reg_##group{                \
      "target_" #group, [](rt::KindBuilder<target_of<TargetGroup::group>>& k) { \
        game::join_group(k, TargetGroup::group);                                \
      }};
TEST_TARGET(all_weapons)
TEST_TARGET(weapons_1_to_3)
TEST_TARGET(weapons_1_and_2)
TEST_TARGET(weapon_1)
TEST_TARGET(all_weapons_w4_absorbed)
TEST_TARGET(sturdy)
TEST_TARGET(sturdy_weapons_1_and_3)
TEST_TARGET(bonus)
TEST_TARGET(soft)
TEST_TARGET(soft_w4_absorbed)
TEST_TARGET(dust)
TEST_TARGET(general_deflector)
TEST_TARGET(deflectors)
TEST_TARGET(weapon_1_deflectors)
TEST_TARGET(worm_body)
TEST_TARGET(absorbers)
TEST_TARGET(absorbers_1_to_3)
TEST_TARGET(exp_absorber)
TEST_TARGET(boss4_body)
#undef TEST_TARGET

// A harmful body in a group of its own: its group, not the harmful kind's, answers.
struct harmful_target : game::par_enemy {
  int shots = 0;
  void on_create() override { sprite = ctx().assets.sprite("spr_test_enemy"); }
  void on_shot(const game::Shot&) override { ++shots; }
};
const rt::Register<harmful_target, game::par_enemy> reg_harmful_target{
    "harmful_target",
    [](rt::KindBuilder<harmful_target>& k) { game::join_group(k, TargetGroup::all_weapons); }};

struct Projectiles : testing_world::CombatWorld {
  // A room of `width` x `height` with only the creator (and `more`).
  void start_empty(std::vector<rt::MapObject> more = {}, int width = 480, int height = 270) {
    more.push_back(object("shot_test_creator", 0, 0));
    start({gameplay_room("room_test", std::move(more), width, height)});
    tick();
  }
  // Runs `make` inside the creator's next Step, in the frame this ticks.
  void make_now(std::function<void(rt::Room&)> make) {
    room().first<shot_test_creator>()->make = std::move(make);
    tick();
  }
  template <class T>
  T* make_one(double x, double y) {
    T* made = nullptr;
    make_now([&](rt::Room& r) { made = &r.create<T>(x, y); });
    return made;
  }
};

TEST_F(Projectiles, BulletsThatTouchNothingEndAtTheirRange) {
  struct Case {
    const char* kind;
    int frames;
    double range;
  };
  for (Case c : {Case{"O_w", 15, 150}, Case{"o_w3_mini", 13, 130}}) {
    SCOPED_TRACE(c.kind);
    start_empty({}, 1000);
    const rt::KindId kind = rt::KindRegistry::global().find(c.kind)->id;
    make_now([&](rt::Room& r) {
      rt::Entity& e = r.create_kind(kind, 100, 100);
      if (auto* bullet = dynamic_cast<game::o_w3_mini*>(&e)) bullet->fly(0);
    });
    int frames = 0;
    double last_x = 0;
    while (rt::Entity* e = room().first_kind(kind)) {
      last_x = e->x;
      ++frames;
      tick();
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_DOUBLE_EQ(last_x - 100, c.range);
  }
}

TEST_F(Projectiles, AMiDxBulletFliesUntilItLeavesTheRoom) {
  start_empty({}, 480);
  make_one<game::o_w4>(100, 100);
  tick(36);  // at x 470, still inside
  ASSERT_TRUE(room().exists<game::o_w4>());
  EXPECT_FALSE(room().exists<game::w4_ef0>());
  tick(3);  // at 500: its box has left the room
  EXPECT_FALSE(room().exists<game::o_w4>());
  EXPECT_TRUE(room().exists<game::w4_ef0>());
}

TEST_F(Projectiles, TheLauncherFiresFourteenBulletsAroundAFullTurnAndOneStepMore) {
  start_empty({}, 1000, 1000);
  make_one<game::o_w3>(500, 500);
  std::set<std::uint32_t> seen;
  std::vector<std::pair<int, double>> bullets;  // frame after launch, direction
  std::vector<std::pair<double, double>> velocity;
  int gone_at = -1;
  for (int frame = 1; frame <= 80 && gone_at < 0; ++frame) {
    tick();
    room().each<game::o_w3_mini>([&](game::o_w3_mini& b) {
      if (!seen.insert(b.id()).second) return;
      bullets.emplace_back(frame, b.angle);
      velocity.emplace_back(b.vel_x, b.vel_y);
    });
    if (!room().exists<game::o_w3>()) gone_at = frame;
  }
  ASSERT_EQ(bullets.size(), 14u);
  for (std::size_t i = 0; i < bullets.size(); ++i) {
    EXPECT_EQ(bullets[i].first, 1 + 5 * static_cast<int>(i));
    EXPECT_NEAR(std::remainder(bullets[i].second - 30.0 * static_cast<double>(i), 360), 0, 1e-9);
  }
  EXPECT_EQ(gone_at, 71);
  // The 13th flies like the 1st (0 and 360 degrees), the 14th like the 2nd (30 and 390).
  for (auto [later, first] : {std::pair{12, 0}, std::pair{13, 1}}) {
    EXPECT_NEAR(velocity[later].first, velocity[first].first, 1e-9);
    EXPECT_NEAR(velocity[later].second, velocity[first].second, 1e-9);
  }
  EXPECT_NEAR(velocity[0].first, 10, 1e-9);
  EXPECT_NEAR(velocity[1].first, 10 * std::cos(rt::deg_to_rad(30)), 1e-9);
  EXPECT_NEAR(velocity[1].second, -5, 1e-9);  // up the screen
}

TEST_F(Projectiles, AMineRestsArmedOnTheGroundUntilItsTimeIsUpAndFallsThroughAPit) {
  start_empty({object("O_b", 200, 200, 4, 1)});
  make_one<game::o_w2>(216, 190);
  tick(60);  // up off the feet and down again
  game::o_w2* mine = room().first<game::o_w2>();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->place_set, 1);
  EXPECT_EQ(mine->frame, 1);
  const double rest_y = mine->y;
  EXPECT_NEAR(rest_y, 200, 3);
  tick(300 - 61);  // its last frame
  ASSERT_TRUE(room().exists<game::o_w2>());
  EXPECT_EQ(room().first<game::o_w2>()->y, rest_y);
  EXPECT_FALSE(room().exists<game::expl_mine>());
  tick();
  EXPECT_FALSE(room().exists<game::o_w2>());
  EXPECT_EQ(room().count<game::expl_red>(), 10);
  EXPECT_EQ(room().count<game::expl_mine>(), 2);
  EXPECT_EQ(room().count<game::expl_mine0_set>(), 3);
  EXPECT_EQ(globals().shake, 3);

  // Over a pit: it falls out of the room and explodes there, long before its time.
  start_empty();
  make_one<game::o_w2>(100, 190);
  int frames = 0;
  while (room().exists<game::o_w2>() && frames < 300) {
    tick();
    ++frames;
  }
  EXPECT_LT(frames, 60);
  EXPECT_EQ(room().count<game::expl_mine>(), 2);
}

TEST_F(Projectiles, MinesGoingOffTogetherShareTheCapsOfTheirPieces) {
  for (int mines : {2, 3}) {
    SCOPED_TRACE(mines);
    start_empty({}, 480, 2000);
    make_now([&](rt::Room& r) {
      for (int i = 0; i < mines; ++i) r.create<game::o_w2>(100.0 + 40 * i, 100).timer[0] = 2;
    });
    tick(2);
    EXPECT_EQ(room().count<game::o_w2>(), 0);
    EXPECT_EQ(room().count<game::expl_mine>(), 4);
    EXPECT_EQ(room().count<game::expl_mine0_set>(), 6);
    EXPECT_EQ(room().count<game::expl_red>(), 10 * mines);
  }
}

TEST_F(Projectiles, TheSmokeOfAMineLeavesTwentyPuffsEachSmallerAndPaler) {
  start_empty({}, 480, 2000);
  make_one<game::expl_mine0_set>(240, 1000);
  std::vector<std::pair<double, int>> puffs;  // scale, grey
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 30; ++i) {
    tick();
    room().each<game::expl_mine0>([&](game::expl_mine0& p) {
      if (seen.insert(p.id()).second) puffs.emplace_back(p.scale_x, p.tint.r);
    });
  }
  EXPECT_FALSE(room().exists<game::expl_mine0_set>());
  ASSERT_EQ(puffs.size(), 20u);
  EXPECT_DOUBLE_EQ(puffs.front().first, 1);
  EXPECT_EQ(puffs.front().second, 62);
  EXPECT_NEAR(puffs.back().first, 0.05, 1e-9);
  EXPECT_EQ(puffs.back().second, 252);
}

TEST_F(Projectiles, TheMineIsHeardFainterFartherFromThePlayerAndOnlyOnceAtATime) {
  struct Case {
    double distance, gain;
  };
  for (Case c :
       {Case{0, 1}, Case{240, 1}, Case{241, 0.5}, Case{399, 0.5}, Case{400, 0.1}, Case{700, 0.1}}) {
    SCOPED_TRACE(c.distance);
    sounds.clear();
    start_empty({object("O_b", 0, 200, 100, 1), object("O_p", 100, 190)}, 1600);
    tick(2);
    // Tossed up 3 pixels in its first frame, it goes off level with the player.
    make_now([&](rt::Room& r) { r.create<game::o_w2>(100 + c.distance, 193).timer[0] = 1; });
    tick();
    EXPECT_EQ(sounds_named("sfx_stone_expl"), 1);
    EXPECT_DOUBLE_EQ(w.game->audio.gain(w.assets.sound("sfx_stone_expl")), c.gain);
  }
  // A second mine during the first one's sound leaves it be.
  make_now([&](rt::Room& r) { r.create<game::o_w2>(100, 190).timer[0] = 1; });
  tick();
  EXPECT_FALSE(room().exists<game::o_w2>());
  EXPECT_EQ(sounds_named("sfx_stone_expl"), 1);
  EXPECT_DOUBLE_EQ(w.game->audio.gain(w.assets.sound("sfx_stone_expl")), 0.1);
}

// What one contact did, read off the room: whether the projectile is gone, the
// experience, blood and dust thrown, and the clink.
struct Outcome {
  bool stopped = false;
  double exp = 0;
  int blood = 0, dust = 0;
  bool clink = false;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};
std::ostream& operator<<(std::ostream& o, const Outcome& r) {
  return o << (r.stopped ? "stopped" : "passed") << " exp " << r.exp << " blood " << r.blood
           << " dust " << r.dust << (r.clink ? " clink" : "");
}

// "-" passes; otherwise a letter (x absorb, b blood, d dust, c clink), the
// count of blood or dust, and "+n" experience: "b10+1", "c", "x+1".
Outcome expect(const std::string& code) {
  Outcome o;
  if (code == "-") return o;
  o.stopped = true;
  const auto plus = code.find('+');
  if (plus != std::string::npos) o.exp = std::stod(code.substr(plus + 1));
  const std::string count =
      code.substr(1, plus == std::string::npos ? std::string::npos : plus - 1);
  const int n = count.empty() ? 0 : std::stoi(count);
  if (code[0] == 'b') o.blood = n;
  if (code[0] == 'd') o.dust = n;
  if (code[0] == 'c') o.clink = true;
  return o;
}

TEST_F(Projectiles, EachTargetGroupTakesEachProjectileKindItsOwnWay) {
  struct Row {
    const char* kind;
    std::array<const char*, 4> by;  // O_w, o_w2, o_w3_mini, o_w4
  };
  const std::vector<Row> rows = {
      {"target_all_weapons", {"b10+1", "b0+1", "b0+1", "b3+1"}},
      {"target_weapons_1_to_3", {"b10+1", "b0+1", "b0+1", "-"}},
      {"target_weapons_1_and_2", {"b10+1", "b0+1", "-", "-"}},
      {"target_weapon_1", {"b10+1", "-", "-", "-"}},
      {"target_all_weapons_w4_absorbed", {"b10+1", "b0+1", "b0+1", "x+1"}},
      {"target_sturdy", {"b10+1", "b0+1", "b3+1", "b3+1"}},
      {"target_sturdy_weapons_1_and_3", {"b10+1", "-", "b3+1", "-"}},
      {"target_bonus", {"b10+10", "b0+10", "b0+10", "b3+10"}},
      {"target_soft", {"b10", "x", "x", "b3"}},
      {"target_soft_w4_absorbed", {"b10", "x", "x", "x"}},
      {"target_dust", {"d10+1", "-", "-", "-"}},
      {"target_general_deflector", {"c", "x", "c", "c"}},
      {"target_deflectors", {"c", "-", "c", "-"}},
      {"target_weapon_1_deflectors", {"c", "-", "-", "-"}},
      {"target_worm_body", {"c+1", "-", "c+1", "-"}},
      {"target_absorbers", {"x", "x", "x", "x"}},
      {"target_absorbers_1_to_3", {"x", "x", "x", "-"}},
      {"target_exp_absorber", {"x+1", "x+1", "x+1", "x+1"}},
      {"target_boss4_body", {"b10+1", "b0+1", "-", "-"}},
      // The room's own kinds, members through their parents.
      {"O_b", {"c", "-", "c", "-"}},
      {"O_wall", {"c", "-", "c", "-"}},
      {"O_floor", {"c", "-", "c", "-"}},
      {"O_freeze", {"x", "x", "x", "x"}},
      {"test_enemy", {"-", "-", "-", "x+1"}},
      // Harmful, but in a group of its own: MI-DX bleeds it instead of being absorbed.
      {"harmful_target", {"b10+1", "b0+1", "b0+1", "b3+1"}},
  };
  const std::array<const char*, 4> projectiles = {"O_w", "o_w2", "o_w3_mini", "o_w4"};
  const std::array<double, 4> damage = {1, 2, 0.5, 0.9};
  for (const Row& row : rows) {
    for (std::size_t w = 0; w < 4; ++w) {
      SCOPED_TRACE(std::string(row.kind) + " hit by " + projectiles[w]);
      // Far from the floor, so the mine stays in the air, touching only the target.
      start_empty({}, 480, 600);
      const rt::KindId target_kind = rt::KindRegistry::global().find(row.kind)->id;
      const bool terrain = row.kind[0] == 'O';
      rt::Entity& target = room().create_kind(target_kind, terrain ? 232 : 240, terrain ? 92 : 100);
      const double exp_before = state().pl_expl;
      sounds.clear();
      make_now([&](rt::Room& r) {
        r.create_kind(rt::KindRegistry::global().find(projectiles[w])->id, 240, 100);
      });
      Outcome got;
      got.stopped =
          room().first_kind(rt::KindRegistry::global().find(projectiles[w])->id) == nullptr;
      got.exp = state().pl_expl - exp_before;
      got.blood = room().count<game::boss_blood_ef>();
      got.dust = room().count<game::dust_boss>();
      got.clink = sounds_named("sfx_wc") > 0;
      EXPECT_EQ(got, expect(row.by[w]));
      if (auto* t = dynamic_cast<shot_test_target*>(&target)) {
        // The target's hurt response ran once, with the weapon's damage, exactly
        // when the projectile reacted to it.
        if (got.stopped) {
          EXPECT_EQ(t->weapons, std::vector<int>{static_cast<int>(w) + 1});
          EXPECT_DOUBLE_EQ(t->damage, damage[w]);
        } else {
          EXPECT_TRUE(t->weapons.empty());
        }
      }
    }
  }
}

TEST_F(Projectiles, ArmouredBoss4BodyClinksOffWeapon1AndBleedsOtherwise) {
  for (bool armour : {false, true}) {
    SCOPED_TRACE(armour);
    start_empty();
    auto& body = room().create<target_of<TargetGroup::boss4_body>>(240, 100);
    body.armour = armour;
    sounds.clear();
    make_one<game::O_w>(240, 100);
    EXPECT_FALSE(room().exists<game::O_w>());
    EXPECT_EQ(state().pl_expl, 1);
    EXPECT_EQ(room().count<game::boss_blood_ef>(), armour ? 0 : 10);
    EXPECT_EQ(sounds_named("sfx_wc"), armour ? 1 : 0);
  }
}

TEST_F(Projectiles, AProjectileReachesOneTargetOnceWhicheverWasMadeFirst) {
  // Made after the bullet, in the same frame: its own turn still finds it.
  start_empty();
  shot_test_target* late = nullptr;
  make_now([&](rt::Room& r) {
    r.create<game::O_w>(230, 100);
    late = &r.create<target_of<TargetGroup::all_weapons>>(240, 100);
  });
  EXPECT_EQ(late->weapons, std::vector<int>{1});
  EXPECT_FALSE(room().exists<game::O_w>());

  // A harmful body in a group of its own, made after a MI-DX bullet: the bullet's
  // turn leaves it to the body's group, which bleeds it (the harmful kind alone
  // would have absorbed it without blood).
  start_empty();
  harmful_target* body = nullptr;
  make_now([&](rt::Room& r) {
    r.create<game::o_w4>(230, 100);
    body = &r.create<harmful_target>(240, 100);
  });
  EXPECT_EQ(body->shots, 1);
  EXPECT_EQ(room().count<game::boss_blood_ef>(), 3);
  EXPECT_EQ(state().pl_expl, 1);

  // Two targets under one bullet: the first made takes it, the other nothing.
  start_empty();
  auto& first = room().create<target_of<TargetGroup::all_weapons>>(240, 100);
  auto& second = room().create<target_of<TargetGroup::weapon_1>>(244, 100);
  make_one<game::O_w>(240, 100);
  EXPECT_EQ(first.weapons.size() + second.weapons.size(), 1u);
  EXPECT_EQ(first.weapons, std::vector<int>{1});
  EXPECT_EQ(state().pl_expl, 1);
  tick(30);
  EXPECT_EQ(first.weapons.size(), 1u);
}

TEST_F(Projectiles, TheDamageIsTheWeaponsFieldOfTheGameState) {
  write_save("wd1=4\nwd4=2.5\n");
  start_empty();
  auto& target = room().create<target_of<TargetGroup::all_weapons>>(240, 100);
  make_one<game::O_w>(240, 100);
  make_one<game::o_w4>(240, 100);
  EXPECT_EQ(target.weapons, (std::vector<int>{1, 4}));
  EXPECT_DOUBLE_EQ(target.damage, 4 + 2.5);
}

}  // namespace
