// The boss lifecycle every fight shares, on the jungle jumper in its shipped
// arena (the worked example) and on a small boss built on the framework here:
// the beaten scene, the health bar, fractional wounds, the announcement's
// input lock and restore, and the once-per-save writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bosses/boss0.hpp"
#include "bosses/boss1.hpp"
#include "bosses/framework.hpp"
#include "core/text_box.hpp"
#include "frontend_world.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "weapons/projectiles.hpp"
#include "world/pickups.hpp"
#include "world/shards.hpp"

namespace {

using game::O_p;

// A boss on the framework that every weapon wounds: what boss 5 onwards do.
const rt::SoundAsset sound_boss5{"sound_boss5"};
const game::BossRecord kTestBoss{
    &game::sys::mid1, "mid1", &sound_boss5, game::MusicEnd::stop, 124, 90, 88, 111, 0};

struct fw_test_sys : game::boss_controller {
  double test_hp = 1, test_max = 1, die = 0;
  double& hit_points() override { return test_hp; }
  double hit_points_max() const override { return test_max; }
  const game::BossRecord& record() const override { return kTestBoss; }

 protected:
  double& remains_latch() override { return die; }
};

struct fw_test_part : game::boss_part {
  void on_create() override { sprite = ctx().assets.sprite("spr_o_boss1_body0"); }

 protected:
  double* boss_hit_points() override {
    fw_test_sys* c = room().first<fw_test_sys>();
    return c ? &c->test_hp : nullptr;
  }
  bool hurt_by(int) const override { return true; }
};

const rt::Register<fw_test_sys> reg_fw_test_sys{"fw_test_sys"};
const rt::Register<fw_test_part, game::par_enemy> reg_fw_test_part{
    "fw_test_part",
    [](rt::KindBuilder<fw_test_part>& k) { game::join_group(k, game::TargetGroup::all_weapons); }};

rt::MapObject object(const std::string& kind, double x, double y, double scale_x = 1) {
  rt::MapObject o;
  o.kind = kind;
  o.x = x;
  o.y = y;
  if (scale_x != 1) o.props.set("scale_x", scale_x);
  return o;
}

struct BossWorld : frontend_testing::FrontWorld {
  template <class T>
  T* find() {
    return room().first<T>();
  }
  O_p& player() { return *find<O_p>(); }

  // A projectile resting on `target`'s box, hitting it in the next frame.
  template <class P>
  void shoot(const rt::Entity& target, double above = 20) {
    P& p = room().create<P>(target.x, target.y - above);
    p.vel_x = p.vel_y = 0;
  }

  // Runs one frame with drawing on and tells whether anything was drawn
  // where the boss bar goes (nothing else reaches that strip of the view).
  bool bar_drawn() {
    game->draw.set_enabled(true);
    tick();
    game->draw.set_enabled(false);
    const rt::Canvas& c = game->draw.canvas();
    const std::uint32_t sky = c.pixels()[5 * c.width() + 420];
    for (int y = 10; y < 18; ++y)
      for (int x = 90; x < 390; ++x)
        if (c.pixels()[y * c.width() + x] != sky) return true;
    return false;
  }

  // Ticks until the jungle jumper's first ambush body is out of the ground.
  game::O_boss1_body0& first_ambush() {
    for (int i = 0; i < 600 && !find<game::O_boss1_body0>(); ++i) tick();
    return *find<game::O_boss1_body0>();
  }

  static const rt::Sound* sound(const char* name) {
    return frontend_testing::shipped_assets().sound(name);
  }
  bool playing(const char* name) { return game->audio.is_playing(sound(name)); }
};

using BossFramework = BossWorld;

TEST_F(BossFramework, ABeatenArenaShowsItsRemainsAndMarkerWithNoFightAndAnOpenExit) {
  struct Case {
    const char* save;
    bool beaten, mine_waits;
  };
  for (Case c : {Case{"j1esdi=0\n", false, false}, Case{"j1esdi=1\nwepp2=0\n", true, true},
                 Case{"j1esdi=1\nwepp2=1\n", true, false}}) {
    SCOPED_TRACE(c.save);
    write_save(c.save);
    start("room_boss1");
    tick();
    EXPECT_EQ(find<game::boss1_clear_set>()->frame, c.beaten ? 1 : 0);
    tick();
    EXPECT_EQ(find<game::O_boss1_sys>() == nullptr, c.beaten);
    EXPECT_EQ(find<game::O_boss1_body>() == nullptr, c.beaten);
    EXPECT_EQ(playing("sound_boss1"), !c.beaten);
    if (c.beaten) {
      const auto* remains = find<game::O_boss1_die>();
      ASSERT_NE(remains, nullptr);
      EXPECT_DOUBLE_EQ(remains->x, 224);
      EXPECT_GE(remains->y, 179);
    }
    tick(60);  // the land mine checks on its first frame whether it was taken
    const auto* mine = find<game::ballet2>();
    EXPECT_EQ(mine != nullptr, c.mine_waits);
    if (mine) {
      EXPECT_EQ(std::pair(mine->x, mine->y), std::pair(238.0, 201.0));
    }
    EXPECT_EQ(bar_drawn(), !c.beaten);

    // The way back to the jungle opens once the boss is beaten.
    player().x = 40;
    tick();
    game->input.handle({rt::InputEvent::Type::key_down, rt::Key::x});
    tick();
    EXPECT_EQ(room().name(), c.beaten ? "room_jungle" : "room_boss1");
    game.reset();
  }
}

TEST_F(BossFramework, TheBarGoesInTheFrameTheBossFallsOrThePlayerStartsDying) {
  struct Case {
    const char* room;
    bool by_player_death;
  };
  for (Case c : {Case{"room_boss1", false}, Case{"room_boss1", true}, Case{"room_bridge", false},
                 Case{"room_bridge", true}}) {
    SCOPED_TRACE(std::string(c.room) + (c.by_player_death ? ", player dies" : ", boss falls"));
    write_save("anime0=1\n");
    start(c.room);
    tick(100);  // past the entry panel
    rt::Entity* part = find<game::o_boss0_re>();
    if (!part) part = &first_ambush();
    ASSERT_TRUE(bar_drawn());
    if (c.by_player_death) {
      player().pldie_p = 1;
    } else {
      if (auto* boss1 = find<game::O_boss1_sys>()) boss1->boss1_hp = 1;
      if (auto* boss0 = find<game::o_boss0_re>()) boss0->boss0_hp = 1;
      shoot<game::O_w>(*part);
    }
    EXPECT_FALSE(bar_drawn());
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(bar_drawn());
    game.reset();
  }
}

TEST_F(BossFramework, AWoundLeavingAFractionKeepsTheFightGoingUntilTheNextHit) {
  rt::RoomMap arena;
  arena.name = "room_fw_test";
  arena.objects = {object("sys", 0, 0), object("O_b", 0, 200, 30), object("O_p", 60, 190),
                   object("fw_test_sys", 0, 0), object("fw_test_part", 300, 200)};
  extra_rooms = {arena};
  start("room_fw_test");
  tick(2);
  auto& boss = *find<fw_test_sys>();
  boss.test_hp = 0.9;
  shoot<game::o_w3_mini>(*find<fw_test_part>());
  tick(5);
  EXPECT_NEAR(boss.test_hp, 0.4, 1e-12);
  EXPECT_EQ(s().mid1, 0);
  EXPECT_EQ(find<game::text>(), nullptr);

  shoot<game::o_w3_mini>(*find<fw_test_part>());
  tick();  // the wound
  EXPECT_EQ(s().mid1, 0);
  tick();  // the controller sees it
  EXPECT_EQ(s().mid1, 1);
  EXPECT_NE(find<game::text>(), nullptr);
}

TEST_F(BossFramework, TheAnnouncementHoldsTheControlsFiveSecondsThenGivesTheLayoutBack) {
  write_save("key_set=1\nkey_set_fr=1\n");
  start("room_boss1");
  auto& body = first_ambush();
  const double body_x = body.x;
  find<game::O_boss1_sys>()->boss1_hp = 1;
  shoot<game::O_w>(body);
  tick(2);
  ASSERT_EQ(s().j1esdi, 1);
  EXPECT_EQ(find<game::O_boss1_sys>()->point, 1);
  EXPECT_EQ(find<game::O_boss1_body0>(), nullptr);
  ASSERT_NE(find<game::O_boss1_die>(), nullptr);
  EXPECT_DOUBLE_EQ(find<game::O_boss1_die>()->x, body_x);
  // The shard sets off from above the remains.
  ASSERT_NE(find<game::stone_fi_boss>(), nullptr);
  EXPECT_NEAR(find<game::stone_fi_boss>()->x, body_x, 2);
  EXPECT_NEAR(find<game::stone_fi_boss>()->y, 180, 2);
  EXPECT_TRUE(playing("sound_boss1"));
  EXPECT_EQ(game->audio.gain(sound("sound_boss1")), 0);

  game->input.handle({rt::InputEvent::Type::key_down, rt::Key::d});
  const double x0 = player().x;
  for (int i = 0; i < rt::F * 5 - 1; ++i) {
    tick();
    ASSERT_EQ(s().key_set, 4) << "frame " << i;
  }
  EXPECT_EQ(player().x, x0);
  tick();
  EXPECT_EQ(s().key_set, 1);
  EXPECT_EQ(find<game::text>(), nullptr);
  EXPECT_EQ(find<game::O_boss1_sys>()->point, 0);
  EXPECT_NE(find<game::ballet2>(), nullptr);
  tick(5);
  EXPECT_GT(player().x, x0);
}

TEST_F(BossFramework, TheVictoryIsWrittenAndAnnouncedOncePerSave) {
  start("room_boss1");
  auto& body = first_ambush();
  find<game::O_boss1_sys>()->boss1_hp = 0.5;
  shoot<game::O_w>(body);
  tick(2);
  // Lower still: the controller keeps seeing 0 or less in every frame.
  find<game::O_boss1_sys>()->boss1_hp = -3;
  tick(rt::F * 6);
  EXPECT_EQ(logged("save j1esdi=1"), 1);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
  EXPECT_EQ(logged("sound sfx_boss_clear"), 1);
  EXPECT_EQ(room().count<game::O_boss1_die>(), 1);
  EXPECT_EQ(stored("j1esdi"), 1);
  // The experience is written in the same frame as the flag.
  std::string flag_frame;
  for (const std::string& l : log)
    if (l.ends_with(" save j1esdi=1")) flag_frame = l.substr(0, l.find(' '));
  EXPECT_NE(
      std::find_if(log.begin(), log.end(),
                   [&](const std::string& l) { return l.starts_with(flag_frame + " save exp="); }),
      log.end());

  log.clear();
  start("room_boss1");
  tick(rt::F * 6);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 0);
  EXPECT_EQ(logged("save j1esdi=1"), 0);
}

}  // namespace
