// The player's movement: jumps and the short hop, the jump count and the ledge
// grace time, walls and floors, falling and swimming, where each room places
// the player, and its reactions to the terrain kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/rooms.hpp"
#include "player_world.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "core/terrain.hpp"

namespace {

using rt::Key;

// Stand in for the save point and the teleporter of the world code, where that
// is not linked.
struct test_save_point : rt::Entity {};
void ensure_save_point_kind() {
  if (rt::KindRegistry::global().find("save_point1")) return;
  static const rt::Register<test_save_point> reg{"save_point1"};
}
struct test_teleporter : rt::Entity {};
void ensure_teleporter_kind() {
  if (rt::KindRegistry::global().find("tele")) return;
  static const rt::Register<test_teleporter> reg{"tele"};
}

struct Player : testing_world::PlayWorld {
  void SetUp() override {
    PlayWorld::SetUp();
    w.sprite("spr_op_jump_ef", 8, 8, 4, 4, 4);
    w.sprite("spr_water_ef", 4, 4, 4, 2, 2);
  }

  // A room with a floor from y 200 across its width (the player stands on it
  // at y 190) and the player at (px, py), plus `more`.
  void start_on_floor(double px = 240, double py = 190, std::vector<rt::MapObject> more = {},
                      const std::string& name = "room_test", int width = 480, int height = 270) {
    std::vector<rt::MapObject> objects = {object("O_b", 0, 200, width / 16.0, 1)};
    for (auto& o : more) objects.push_back(o);
    objects.push_back(object("O_p", px, py));
    start({gameplay_room(name, objects, width, height)});
    tick(2);  // placed, and the ground jumps counted
  }
  game::O_p& player() { return *room().first<game::O_p>(); }
  const rt::Sprite* sprite(const char* name) { return w.assets.sprite(name); }

  // Presses jump for one frame (released in the next); true if it took off.
  bool press_jump() {
    key(Key::z, true);
    tick();
    const bool took_off = std::abs(player().vsp + 4.5) < 1e-9;
    key(Key::z, false);
    tick();
    return took_off;
  }
};

TEST_F(Player, TheTakeOffIsTheSameTappedOrHeld) {
  struct Case {
    const char* how;
    bool pad, release_in_same_frame;
  };
  for (Case c : {Case{"Z held", false, false}, Case{"Z tapped within a frame", false, true},
                 Case{"pad button tapped", true, true}}) {
    SCOPED_TRACE(c.how);
    start_on_floor();
    if (c.pad) {
      connect_pad();
      tick();
      pad(rt::PadButton::face1, true);
      if (c.release_in_same_frame) pad(rt::PadButton::face1, false);
    } else {
      key(Key::z, true);
      if (c.release_in_same_frame) key(Key::z, false);
    }
    tick();
    EXPECT_DOUBLE_EQ(player().vsp, -4.5);
    EXPECT_DOUBLE_EQ(player().y, 190 - 4.5);
    EXPECT_EQ(player().jumps, 1);
  }
}

TEST_F(Player, AJumpRisesAbout53PixelsAndAReleaseHalvesTheRiseOnce) {
  start_on_floor();
  key(Key::z, true);
  double top = player().y;
  for (int i = 0; i < 40; ++i) {
    tick();
    top = std::min(top, player().y);
  }
  EXPECT_NEAR(190 - top, 52.9, 1e-6);

  start_on_floor();
  key(Key::z, true);
  tick(6);  // the take-off and five frames of rising
  EXPECT_NEAR(player().vsp, -3.5, 1e-9);
  key(Key::z, false);
  tick();
  EXPECT_NEAR(player().vsp, (-3.5 + 0.2) / 2, 1e-9);
  tick();
  EXPECT_NEAR(player().vsp, (-3.5 + 0.2) / 2 + 0.2, 1e-9);
}

TEST_F(Player, ReleasingZLOrPadButton1CutsTheRiseInAnyLayoutAndUnderTheLock) {
  struct Case {
    const char* what;
    double layout;
    bool lock;
    Key key;  // Key::count: the pad's face button 1
  };
  for (Case c : {Case{"Z in layout 1", 1, false, Key::z}, Case{"L in layout 0", 0, false, Key::l},
                 Case{"pad button 1", 3, false, Key::count},
                 Case{"Z under the input lock", 0, true, Key::z}}) {
    SCOPED_TRACE(c.what);
    write_save("key_set_fr=" + std::to_string(int(c.layout)) + "\n");
    start_on_floor();
    connect_pad();
    // Take off with the layout's own jump key, holding the key to be released.
    const Key own = c.layout == 1 || c.layout == 3 ? Key::l : Key::z;
    key(own, true);
    if (c.key == Key::count)
      pad(rt::PadButton::face1, true);
    else
      key(c.key, true);
    tick(3);
    ASSERT_LT(player().vsp, 0);
    if (c.lock) state().key_set = 4;
    const double before = player().vsp;
    if (c.key == Key::count)
      pad(rt::PadButton::face1, false);
    else
      key(c.key, false);
    tick();
    EXPECT_NEAR(player().vsp, (before + 0.2) / 2, 1e-9);
  }
}

TEST_F(Player, TheInputLockStopsWalkingAndJumping) {
  start_on_floor();
  state().key_set = 4;
  key(Key::right, true);
  key(Key::z, true);
  tick(5);
  EXPECT_EQ(player().x, 240);
  EXPECT_EQ(player().y, 190);
}

TEST_F(Player, JumpGasGivesThreeJumpsAndAWalkOffLosesTheGroundJumpAfterTheGraceTime) {
  struct Case {
    double player_jump;
    int fall_frames;  // -1: jump from the ground; else frames after leaving the ledge
    int jumps;
  };
  for (Case c : {Case{2, -1, 2}, Case{3, -1, 3}, Case{3, 5, 3}, Case{3, 11, 3}, Case{3, 13, 2},
                 Case{2, 13, 1}}) {
    SCOPED_TRACE(testing::Message() << c.player_jump << " jumps, " << c.fall_frames << " frames");
    write_save("player_jump=" + std::to_string(int(c.player_jump)) + "\n");
    start({gameplay_room("room_test", {object("O_b", 208, 200, 4, 1), object("O_p", 240, 190)}, 480,
                         2000)});
    tick(2);
    EXPECT_EQ(player().jumpsmax, c.player_jump);
    if (c.fall_frames >= 0) {
      room().destroy_all<game::O_b>();
      tick(c.fall_frames);
    }
    int jumps = 0;
    for (int i = 0; i < 5; ++i) jumps += press_jump();
    EXPECT_EQ(jumps, c.jumps);
  }
}

TEST_F(Player, WalkingIntoAWallStopsFlushFromAnyStartAndSpeed) {
  for (double speed : {3.0, 1.0})
    for (double start_x : {250.0, 251.0, 252.0, 253.5, 254.25}) {
      for (int dir : {1, -1}) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << speed << " from " << start_x << " dir " << dir);
        // A wall 16 pixels wide whose near face is 300 (going right) or 180 (going left).
        const double wall_x = dir > 0 ? 300 : 164;
        const double px = dir > 0 ? start_x : 480 - start_x - 6;
        start_on_floor(px, 190, {object("O_b", wall_x, 100, 1, 6)});
        player().movespeed = speed;
        key(dir > 0 ? Key::right : Key::left, true);
        tick(60);
        const double flush = dir > 0 ? 300 - 4 : 180 + 4;
        EXPECT_EQ(player().x, flush);
        EXPECT_EQ(player().y, 190);
        EXPECT_EQ(player().scale_x, dir);
        EXPECT_EQ(player().lr, dir > 0 ? 0 : 1);
      }
    }
}

TEST_F(Player, LandingStopsFlushOnTheFloorFromAnyFallingSpeed) {
  for (double drop : {0.5, 1.0, 3.0, 7.3, 20.0, 57.0, 130.0, 400.0, 777.7}) {
    SCOPED_TRACE(drop);
    start({gameplay_room(
        "room_test", {object("O_b", 0, 1000, 30, 1), object("O_p", 240, 990 - drop)}, 480, 1100)});
    tick(150);
    EXPECT_EQ(player().y, 990);
    EXPECT_EQ(player().vsp, 0);
    EXPECT_TRUE(player().on_ground());
    EXPECT_EQ(player().sprite, sprite("s_p_s"));
  }
}

TEST_F(Player, HeadingIntoACeilingStopsFlushUnderIt) {
  // A ceiling whose underside is 160: the player's head is 12 pixels above y.
  start_on_floor(240, 190, {object("O_b", 0, 144, 30, 1)});
  key(Key::z, true);
  double top = player().y;
  for (int i = 0; i < 30; ++i) {
    tick();
    top = std::min(top, player().y);
  }
  EXPECT_EQ(top, 172);
  EXPECT_EQ(player().y, 190);  // and back down on the floor
}

TEST_F(Player, FallingSpeedStopsGrowingAtTen) {
  start({gameplay_room("room_test", {object("O_p", 240, 100)}, 480, 4000)});
  double fastest = 0;
  for (int i = 0; i < 90; ++i) {
    tick();
    fastest = std::max(fastest, player().vsp);
  }
  EXPECT_GE(fastest, 10);
  EXPECT_LE(fastest, 10.2 + 1e-9);
  EXPECT_EQ(player().vsp, fastest);
  EXPECT_EQ(player().sprite, sprite("s_p_jd"));
}

TEST_F(Player, WaterSplashesOnceAndSlowsTheFallAndTheZoneAboveRestoresIt) {
  // The zone above the water from y 100 to 148, the water from 150 down.
  start({gameplay_room("room_test",
                       {object("O_water_top", 0, 100, 30, 3), object("O_water", 0, 150, 30, 12),
                        object("O_p", 240, 80)},
                       480, 600)});
  int frames = 0;
  while (room().count<game::water_ef>() == 0 && frames++ < 100) tick();
  ASSERT_EQ(room().count<game::water_ef>(), 25);
  room().each<game::water_ef>([&](game::water_ef& drop) {
    EXPECT_EQ(drop.x, player().x);
    EXPECT_EQ(drop.y, player().y);  // from the air: at the player
  });
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_boss2_0"), 1);
  EXPECT_EQ(player().water_ar, 1);

  tick(19);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_boss2_0"), 1);
  EXPECT_EQ(player().grav, 0.05);
  const double vsp = player().vsp;
  // The next splash, 20 frames on, is raised 25 pixels: the player is under water.
  room().destroy_all<game::water_ef>();
  tick();
  EXPECT_NEAR(player().vsp, vsp + 0.05, 1e-9);
  ASSERT_EQ(room().count<game::water_ef>(), 25);
  EXPECT_EQ(room().first<game::water_ef>()->y, player().y - 25);

  player().y = 120;
  player().vsp = 0;
  tick();
  EXPECT_EQ(player().grav, 0.2);
}

TEST_F(Player, StartPlacementRulesRunInOrderAndTheLastThatAppliesWins) {
  ensure_save_point_kind();
  struct Case {
    const char* room;
    std::string save;
    bool save_point;  // a save_point1 stands at (100, 100)
    double x, y;
  };
  for (const Case& c : {
           Case{"start_room", "", false, 254, 178},
           Case{"start_room", "point1=1\n", true, 254, 178},
           Case{"start_room", "rm_start_x=374\nrm_start_y=178\npoint1=1\n", true, 374, 178},
           Case{"room_test", "point1=1\n", true, 100, 84},
           Case{"room_test", "point1=1\n", false, 50, 50},
           Case{"room_test", "", true, 50, 50},
           Case{"stone_room", "rm_stone_x=340\npoint1=1\n", true, 340, 210},
           Case{"stone_room", "", false, 153, 210},
           Case{"room_jungle", "ev01=1\n", false, 768, 740},
           Case{"room_jungle", "ev01=1\nev02=1\n", false, 50, 50},
           Case{"room_sky", "oil02=1\npoint1=1\n", true, 147, 246},
       }) {
    SCOPED_TRACE(testing::Message() << c.room << " with " << c.save);
    write_save(c.save);
    std::vector<rt::MapObject> objects;
    if (c.save_point) objects.push_back(object("save_point1", 100, 100));
    objects.push_back(object("O_p", 50, 50));
    start({gameplay_room(c.room, objects, 1600, 1000)});
    tick();  // placed, then one frame of falling
    EXPECT_EQ(player().x, c.x);
    EXPECT_NEAR(player().y, c.y + 0.2, 1e-9);
    if (std::string(c.room) == "room_jungle") {
      EXPECT_EQ(stored("ev02"), 1);
    }
    if (std::string(c.room) == "room_sky") {
      EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound_bridge"), sounds.end());
    }
  }
}

TEST_F(Player, TerrainContacts) {
  // The bounce pad throws the player up at take-off speed.
  start_on_floor(240, 190, {object("O_bounce", 232, 184)});
  EXPECT_EQ(player().vsp, -9);

  // The deadly kind and leaving the room kill.
  start_on_floor(240, 190, {object("O_deadly", 232, 184)});
  EXPECT_EQ(player().pldie_p, 1);
  start_on_floor(240, 190);
  EXPECT_EQ(player().pldie_p, 0);
  player().x = -20;
  tick();
  EXPECT_EQ(player().pldie_p, 1);

  // Freezing slows and tints for 60 frames after the last contact.
  start_on_floor(240, 190, {object("O_freeze", 232, 184)});
  EXPECT_EQ(player().movespeed, 1);
  EXPECT_EQ(player().tint, rt::rgb(0, 255, 255));
  room().destroy_all<game::O_freeze>();
  tick(59);
  EXPECT_EQ(player().movespeed, 1);
  tick();
  EXPECT_EQ(player().movespeed, 3);
  EXPECT_EQ(player().tint, rt::kWhite);

  // At a door the player turns its back, looking toward the room's first door.
  for (double door_x : {230.0, 250.0}) {
    start_on_floor(240, 190, {object("par_door", door_x, 184)});
    EXPECT_EQ(player().sprite, sprite(door_x < 240 ? "s_p_back_l" : "s_p_back_r"));
  }
}

TEST_F(Player, AtTheTeleporterThePlayerTurnsItsBackTowardIt) {
  ensure_teleporter_kind();
  const rt::Sprite* pad = w.sprite("test_tele", 32, 16, 1, 16, 8);
  for (double tele_x : {225.0, 255.0}) {
    SCOPED_TRACE(tele_x);
    start_on_floor();
    room().create_named("tele", tele_x, 190).sprite = pad;
    tick();
    EXPECT_EQ(player().sprite, sprite(tele_x < 240 ? "s_p_back_l" : "s_p_back_r"));
    room().first_kind(rt::KindRegistry::global().find("tele")->id)->x = 400;
    tick();
    EXPECT_EQ(player().sprite, sprite("s_p_s"));
  }
}

TEST_F(Player, TakeOffRaisesDustAndPlaysItsSoundOnlyWithEffectsOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    write_save(on ? "" : "sfx_set=1\nop_sfx=1\n");
    start_on_floor();
    sounds.clear();
    key(Key::z, true);
    tick();
    EXPECT_EQ(room().count<game::op_jump_ef>(), 5);
    room().each<game::op_jump_ef>([](game::op_jump_ef& d) {
      EXPECT_LE(std::abs(d.x - 240), 11);
      EXPECT_LE(std::abs(d.y - 190), 8);
    });
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sfx_player_jump0"), on ? 1 : 0);
  }
}

TEST_F(Player, EffectsAreSilencedWhileTheEntryPanelCoversTheRoom) {
  start_on_floor();
  auto& panel = room().create<game::fade_out>(0, 0);
  tick();
  EXPECT_EQ(state().sfx_set, 1);
  panel.destroy();
  tick();
  EXPECT_EQ(state().sfx_set, 0);

  write_save("op_sfx=1\nsfx_set=0\n");  // effects switched off in the options: left alone
  start_on_floor();
  room().create<game::fade_out>(0, 0);
  tick();
  EXPECT_EQ(state().sfx_set, 0);
}

TEST_F(Player, InTheLargeRoomsOnlyBlocksNearThePlayerTakePart) {
  for (const char* name : {"room_jungle", "room_test"}) {
    SCOPED_TRACE(name);
    start_on_floor(240, 190, {object("O_b", 1500, 300)}, name, 2000, 600);
    const bool culled = std::string(name) == "room_jungle";
    EXPECT_EQ(room().count<game::O_b>(), culled ? 1 : 2);
    // Walk over: the far block comes back once it is within half a screen.
    player().x = 1500 - 240 - 4;
    tick();
    EXPECT_EQ(room().count<game::O_b>(), culled ? 1 : 2);
    player().x = 1500 - 240 + 4;
    tick();
    EXPECT_EQ(room().count<game::O_b>(), 2);
  }
}

TEST_F(Player, TimersOfTheRoom) {
  start_on_floor();
  state().pl_expl = 42;
  EXPECT_EQ(player().sfx_door_set, 0);
  tick(rt::F * 3 / 2 - 2);
  EXPECT_EQ(player().sfx_door_set, 1);
  EXPECT_EQ(stored("exp"), -12345);
  tick(rt::F * 5 - rt::F * 3 / 2);
  EXPECT_EQ(stored("exp"), 42);
}

}  // namespace
