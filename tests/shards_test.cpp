// Core shards, the stone event, the flashes of light and the bridge statues.
#include "world/shards.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/globals.hpp"
#include "player_world.hpp"
#include "presentation/effects.hpp"
#include "presentation/music.hpp"
#include "presentation/sky.hpp"
#include "presentation/weather.hpp"
#include "runtime/room.hpp"
#include "world/statues.hpp"
#include "world/stone_event.hpp"

namespace {

// Something that touches statues in place of the bridge boss.
struct shards_test_boss : rt::Entity {};
// The kind is registered so that the statue test below can name it through rt::kind_of and create
// it in a room.
const rt::Register<shards_test_boss> reg_test_boss{"shards_test_boss"};

// Each test starts its own room after SetUp has put the sprites and sounds into the assets. The
// sizes and origins given there decide what touches what in the statue test, so changing them can
// move a collision.
struct Shards : testing_world::PlayWorld {
  void SetUp() override {
    PlayWorld::SetUp();
    for (const char* s : {"spr_tring", "spr_expl", "spr_expl1"}) w.sprite(s, 8, 8, 20, 4, 4);
    w.sprite("spr_tring_ty2", 7, 7, 6, 3, 3);
    w.sprite("spr_stone_pe1", 9, 9, 3, 4, 4);
    w.sprite("spr_stone_fi_boss", 10, 16, 4, 5, 8);
    w.sprite("spr_light_stone", 32, 32, 1, 16, 16);
    w.sprite("spr_end_light", 32, 32, 1, 16, 16);
    w.sprite("spr_desk_view", 24, 16, 2, 12, 16);
    w.sprite("spr_stone_ty1", 40, 72, 1, 20, 36);
    w.sprite("spr_stone_ty2", 40, 72, 1, 20, 36);
    w.sprite("spr_par_statue", 14, 30, 1, 7, 30);
    w.sprite("spr_par_statue_big", 24, 48, 1, 12, 48);
    w.sprite("spr_statue_ef", 4, 4, 5, 2, 2);
    boss_look = w.sprite("spr_shards_test_boss", 40, 40, 1, 20, 20);
    for (const char* s : {"sfx_boss0_die0", "sound_stone"}) sound(s, 600);
  }
  const rt::Sprite* boss_look = nullptr;

  // The player stands on a floor, so that it stays where it is put.
  static std::vector<rt::MapObject> with_player(std::vector<rt::MapObject> objects,
                                                double px = 400) {
    // The floor is 30 units of 16 pixels, 480 in all, with its top at y 200. The player goes in 10
    // pixels above it.
    objects.push_back(object("O_b", 0, 200, 30, 1));
    objects.push_back(object("O_p", px, 190));
    return objects;
  }
  // The pointer is used unchecked, so this is for rooms built through with_player.
  game::O_p& player() { return *room().first<game::O_p>(); }
  // Ticks until `done` holds; the frames it took, or -1 after `limit`.
  int tick_until(const std::function<bool()>& done, int limit = 2000) {
    // A frame runs before the first check, so a condition that already holds still costs one frame
    // and gives 1. A timeout gives -1, which fails both the exact frame counts and the "greater
    // than 0" checks below.
    for (int frames = 1; frames <= limit; ++frames) {
      tick();
      if (done()) return frames;
    }
    return -1;
  }
};

// A shard moves 1 pixel a frame straight at its target, so 20 frames must shorten the distance by
// exactly 20. Any sideways drift would make it shorten by less.
TEST_F(Shards, AShardHeadsForItsRoomsTargetOrAfterThePlayer) {
  struct Case {
    const char* room_name;
    bool follows_player;
    double tx, ty;
  };
  // The nearest target is the one in room_boss2: from (240, 100) to (279, 133) is about 51 pixels.
  // The 40 frames of the test therefore end before the shard arrives.
  const Case cases[] = {{"room_boss2", false, 279, 133},
                        {"room_boss5", false, 0, 0},
                        {"room_boss13", true, 0, 0},
                        {"room_boss15", true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room_name);
    start({gameplay_room(c.room_name, with_player({}))});
    auto& shard = room().create<game::stone_fi_boss>(240, 100);
    // The target is worked out anew at each call, so distance() after the player has moved
    // measures to the new place.
    auto target = [&] {
      return c.follows_player ? std::pair{player().x, player().y} : std::pair{c.tx, c.ty};
    };
    auto distance = [&] {
      const auto [tx, ty] = target();
      return rt::point_distance(shard.x, shard.y, tx, ty);
    };
    const double before = distance();
    tick(20);
    EXPECT_NEAR(distance(), before - 20, 1e-6);

    // The player walks off: a following shard turns after it, the others
    // hold their course.
    player().x = 60;
    // Measured again after the jump, because for a following shard the target has just moved. For
    // a fixed target this is simply the distance left after the first 20 frames.
    const double turned = distance();
    tick(20);
    EXPECT_NEAR(distance(), turned - 20, 1e-6);
  }
}

TEST_F(Shards, AShardShrinksAwayIn200FramesWithItsNewestSpark) {
  start({gameplay_room("room_boss3", {})});
  auto& shard = room().create<game::stone_fi_boss>(240, 135);
  EXPECT_EQ(room().count<game::tring>(), 1);
  const rt::Handle first_spark = shard.latest_spark;
  tick();
  EXPECT_EQ(room().count<game::tring>(), 2);  // timer 0 after one frame, then every 5
  // One frame takes 1/200 off the scale, which is where the 200 frames of the title come from.
  EXPECT_NEAR(shard.scale_x, 0.995, 1e-12);
  EXPECT_EQ(shard.scale_y, shard.scale_x);
  EXPECT_EQ(room().get<game::tring>(first_spark)->scale_x, 1);  // only the newest shrinks
  auto* newest = room().get<game::tring>(shard.latest_spark);
  EXPECT_NEAR(newest->scale_x, 0.995, 1e-12);
  EXPECT_NEAR(newest->scale_y, 0.995, 1e-12);
  EXPECT_NEAR(newest->speed(), 1, 1e-12);
  // The second spark came in frame 1, so five more frames bring the third in frame 6.
  tick(5);
  EXPECT_EQ(room().count<game::tring>(), 3);

  // The shard is about to be destroyed, so it is watched through its handle, which gives null
  // afterwards, and not through the reference.
  const rt::Handle h = shard.handle();
  // 1 + 5 frames have passed already, and 6 + 194 = 200.
  EXPECT_EQ(tick_until([&] { return room().get(h) == nullptr; }), 194);  // 200 frames in all
}

TEST_F(Shards, TheFlashGrowsHoldsCollapsesAndGivesTheControlsBackButInTheReddenArena) {
  struct Case {
    const char* room_name;
    bool restores;
  };
  const Case cases[] = {{"room_boss0_plain", true},
                        {"room_bridge", true},
                        {"stone_room", true},
                        {"room_boss_redden", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room_name);
    const std::string name = c.room_name;
    // The bridge opening has run; layout 1 is the one chosen.
    write_save("key_set_fr=1\nkey_set=1\nanime0=1\n");
    // The sounds of the previous case would otherwise be counted in the check for exactly one
    // sfx_boss0_die0.
    sounds.clear();
    start({gameplay_room(name, {object("O_view", 0, 0)}, 480, 300)});
    // The stone event sets key_set to 4 while it runs. The save holds 1, so a later 1 can only
    // have come back through the flash, and a later 4 means that it was left alone.
    state().key_set = 4;
    auto& flash = room().create<game::light_stone>(240, 120);
    const rt::Handle h = flash.handle();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_boss0_die0"), 1);

    // The scale fits a growth of 1.5 a frame from 1: 1 + 25 x 1.5 = 38.5, and frame 26 reaches the
    // full 40.
    tick(25);
    EXPECT_EQ(flash.scale_x, 38.5);
    tick();
    EXPECT_EQ(flash.scale_x, 40);
    tick(44);  // frame 70: the collapse begins
    EXPECT_EQ(flash.aa, 1);
    EXPECT_EQ(flash.scale_x, 40);
    EXPECT_EQ(flash.y, 150);  // held at half the room's height
    EXPECT_NEAR(flash.scale_y, 36, 1e-9);
    EXPECT_EQ(flash.frame, 1);
    // The redden arena has its ice sky and snow by the time the collapse begins, while the screen
    // is still covered.
    if (name == "room_boss_redden") {
      EXPECT_TRUE(room().exists<game::ice_sky>());
      EXPECT_TRUE(room().exists<game::snow_creater>());
    } else {
      EXPECT_FALSE(room().exists<game::ice_sky>());
    }

    EXPECT_EQ(state().key_set, 4);
    // The flash lasts 70 + 79 = 149 frames, and the controls must stay at 4 until it is gone.
    EXPECT_EQ(tick_until([&] { return room().get(h) == nullptr; }), 79);
    if (c.restores) {
      EXPECT_EQ(state().key_set, 1);
      EXPECT_EQ(stored("key_set"), 1);
    } else {
      EXPECT_EQ(state().key_set, 4);
    }
    if (name == "room_bridge") {
      EXPECT_EQ(room().first<game::O_view>()->timer[2], 1);
      EXPECT_TRUE(w.game->audio.is_playing(w.assets.sound("sound_bridge")));
    }
    EXPECT_EQ(room().exists<game::bgm_stone>(), name == "stone_room");
  }
}

TEST_F(Shards, TheFinalFlashDeletesTheSaveAndGoesToTheEnding) {
  write_save("stoneset=1\nj1esdi=1\n");
  start({gameplay_room("room_boss_last", {}), gameplay_room("room_ending", {})});
  room().create<game::end_light>(240, 135);
  // The save must still be whole one frame before the end. Frame 70 deletes it and changes the
  // room together.
  tick(69);
  EXPECT_EQ(stored("j1esdi"), 1);
  tick();
  EXPECT_EQ(room().name(), "room_ending");
  // stored() gives -12345 for a key that the save does not hold. The same value below means "not
  // stored yet".
  EXPECT_EQ(stored("stoneset"), -12345);
  EXPECT_EQ(stored("j1esdi"), -12345);
  // The state in memory has to be cleared as well as the file, or the old progress would live on
  // in the running game.
  EXPECT_EQ(state().stoneset, 0);
  EXPECT_EQ(state().j1esdi, 0);
}

struct StoneEvent : Shards {
  // The stone room, as the player walks in.
  void enter() {
    start({gameplay_room(
        "stone_room",
        with_player({object("main_stone", 234, 130), object("desk_view", 100, 190)}, 300), 480,
        270)});
  }
  game::main_stone& stone() { return *room().first<game::main_stone>(); }
  // Read from the game's globals at each call, since enter() builds a new game and a kept
  // reference would point into the old one.
  double shake() { return game::globals(w.game->ctx()).shake; }
};

TEST_F(StoneEvent, RunsOnceFromTheRumbleToTheFlashAndIsStoredAfterIt) {
  enter();
  EXPECT_EQ(room().first<game::desk_view>()->frame, 0);
  tick();
  EXPECT_EQ(state().key_set, 4);
  EXPECT_EQ(stone().sprite, w.assets.sprite("spr_stone_ty1"));

  EXPECT_EQ(tick_until([&] { return stone().aa == 1; }), 30);
  // 100 + 50 = 150 frames of rumble, which is 2.5 x 60.
  tick(100);
  EXPECT_EQ(shake(), 1);                                       // a steady rumble
  EXPECT_EQ(tick_until([&] { return stone().aa == 0; }), 50);  // F x 2.5 in all
  EXPECT_EQ(stone().sprite, w.assets.sprite("spr_stone_ty2"));
  EXPECT_EQ(shake(), 8);
  EXPECT_EQ(room().first<game::desk_view>()->frame, 1);
  EXPECT_FALSE(room().exists<game::stone_reder>());

  // A frame later it bursts: ten fragments with their glints, the inner
  // stone, its four pieces and the first sparks.
  tick();
  EXPECT_EQ(room().count<game::stone_pe1>(), 10);
  EXPECT_EQ(room().count<game::stone_pe2>(), 10);
  room().each<game::stone_pe2>([](game::stone_pe2& p) {
    EXPECT_GE(p.x, 193);
    EXPECT_LE(p.x, 275);
    EXPECT_GE(p.y, 74);
    EXPECT_LE(p.y, 187);
    // The glints sit on whole pixels.
    EXPECT_EQ(p.x, std::floor(p.x));
  });
  game::stone_reder* inner_stone = room().first<game::stone_reder>();
  ASSERT_NE(inner_stone, nullptr);
  const game::stone_reder& inner = *inner_stone;
  EXPECT_EQ(inner.x, 222);
  EXPECT_EQ(room().count<game::stone_pece>(), 4);
  EXPECT_EQ(room().count<game::tring_ty2>(), 5);
  EXPECT_EQ(stone().last_count, 0);

  // The four pieces circle the inner stone 90 degrees apart, 20 pixels out.
  const double inner_y = inner.y;
  // inner_y was taken before these ten frames, so the rise can be measured as 10 x 0.1 = 1 pixel.
  tick(10);
  double dirs[4];
  int i = 0;
  room().each<game::stone_pece>([&](game::stone_pece& p) {
    EXPECT_NEAR(rt::point_distance(p.x, p.y, inner.x, inner.y), 20, 1e-9);
    dirs[i++] = p.dir;
  });
  for (int k = 1; k < 4; ++k) EXPECT_NEAR(dirs[k] - dirs[0], 90 * k, 1e-9);
  EXPECT_NEAR(inner.y, inner_y - 1.0, 1e-9);  // rising 0.1 a frame

  // Fifteen explosions 15 frames apart, then the flash at the inner stone.
  const int to_flash = tick_until([&] { return room().exists<game::light_stone>(); });
  EXPECT_EQ(stone().last_count, 15);
  // The ten frames spent on the circling pieces are taken off: 1 + 225 - 10 = 216.
  EXPECT_EQ(to_flash, 1 + 15 * 15 - 10);  // the first explosion a frame after the burst
  const auto& flash = *room().first<game::light_stone>();
  EXPECT_EQ(flash.x, inner.x);
  EXPECT_NEAR(flash.y, inner.y, 0.1 + 1e-9);  // the inner stone has risen once since
  EXPECT_EQ(stored("stoneset"), -12345);
  // The inner stone goes within these frames, so `inner` must not be read after this line.
  tick(30);
  EXPECT_EQ(stored("stoneset"), 1);
  EXPECT_FALSE(room().exists<game::stone_reder>());
  EXPECT_FALSE(room().exists<game::stone_pece>());
  EXPECT_FALSE(room().exists<game::tring_ty2>());
  EXPECT_EQ(state().key_set, 4);  // until the flash has gone

  EXPECT_GT(tick_until([&] { return !room().exists<game::light_stone>(); }), 0);
  // This test wrote no key_set to the save, so the controls come back as 0 and not as 1.
  EXPECT_EQ(state().key_set, 0);
  EXPECT_EQ(stone().aa0, 8);  // the slow explosions, 40 frames apart, are done by now
  EXPECT_TRUE(room().exists<game::bgm_stone>());
  tick(60);
  EXPECT_TRUE(w.game->audio.is_playing(w.assets.sound("sound_stone")));

  // A later visit finds the stone burst: music, and nothing more.
  enter();
  // The first visit burst in frame 1 + 30 + 150 + 1 = 182, so 400 frames would show a second
  // burst.
  tick(400);
  EXPECT_EQ(state().key_set, 0);
  EXPECT_FALSE(room().exists<game::stone_reder>());
  EXPECT_FALSE(room().exists<game::light_stone>());
  EXPECT_EQ(room().first<game::desk_view>()->frame, 1);
  EXPECT_EQ(room().count<game::bgm_stone>(), 1);
  EXPECT_TRUE(w.game->audio.is_playing(w.assets.sound("sound_stone")));
}

TEST_F(StoneEvent, RunsAgainIfTheGameEndedBetweenTheFlashAndItsStoring) {
  enter();
  ASSERT_GT(tick_until([&] { return room().exists<game::light_stone>(); }), 0);
  // Storing takes longer than this: the test above finds nothing stored when the flash appears and
  // the 1 only after 30 frames.
  tick(20);
  ASSERT_EQ(stored("stoneset"), -12345);

  // enter() replaces the game but keeps the save, so the event has to start from what was stored.
  enter();  // the game was quit and started again
  tick();
  EXPECT_EQ(state().key_set, 4);
  EXPECT_GT(tick_until([&] { return room().exists<game::stone_reder>(); }), 0);
  EXPECT_GT(tick_until([&] { return stored("stoneset") == 1; }), 0);
}

TEST_F(Shards, StatuesShatterOnTheBridgeBossAndAreGoneOnceItIsBeaten) {
  for (const bool big : {false, true}) {
    SCOPED_TRACE(big ? "par_statue_big" : "par_statue");
    start({gameplay_room("room_bridge", {object(big ? "par_statue_big" : "par_statue", 200, 200),
                                         object("par_statue", 400, 200)})});
    tick(5);
    // A par_statue_big is counted as a par_statue too, so both rounds expect 2.
    ASSERT_EQ(room().count<game::par_statue>(), 2);
    game::par_statue* statue = room().nearest<game::par_statue>(200, 200);
    auto& boss = room().create<shards_test_boss>(100, 180);
    // The sprite gives the boss its box. At x 100 it spans 80 to 119, short of the statue's left
    // edge at 193, or 188 for the big one. At x 200 it spans 180 to 219, which overlaps the statue
    // but not the second one at 400.
    boss.sprite = boss_look;
    statue->boss_kind = rt::kind_of<shards_test_boss>();
    tick();
    EXPECT_EQ(room().count<game::par_statue>(), 2);  // not yet within reach

    boss.x = 200;
    tick();
    EXPECT_EQ(room().count<game::par_statue>(), 1);
    EXPECT_EQ(game::globals(w.game->ctx()).shake, 4);
    const int stones = room().count<game::statue_ef>();
    // The number of stones varies from run to run, so only its bounds are checked.
    EXPECT_GE(stones, big ? 10 : 5);
    EXPECT_LE(stones, big ? 18 : 12);
    EXPECT_EQ(room().count<game::expl>(), big ? 4 : 1);
  }

  write_save("boss0=1\n");
  start({gameplay_room("room_bridge",
                       {object("par_statue", 200, 200), object("par_statue_big", 300, 200)})});
  EXPECT_EQ(room().count<game::par_statue>(), 2);
  // With the boss beaten the statues still exist when the room starts and go in its first frame,
  // without stones, so they are removed and not shattered.
  tick();
  EXPECT_EQ(room().count<game::par_statue>(), 0);
  EXPECT_EQ(room().count<game::statue_ef>(), 0);
}

}  // namespace
