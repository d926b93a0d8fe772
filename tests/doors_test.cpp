// Doors and gates: the door table's conditions, targets and writes, the
// refusals and their timers, the arena exits that wait for the jingle, the
// teleporter's one press, the control screen and the red-key gate.
#include "world/doors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "player_world.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "world/gates.hpp"

namespace {

using rt::Key;

constexpr double kPx = 100, kPy = 100;  // the player stands here, on a floor at y 110

// Fixture for the door tests. A test starts a room with start_in(), lets arrive() run the first
// frame, then uses press() and looks at the room name, the stored save values and the texts shown.
struct Doors : testing_world::PlayWorld {
  // Filled by the sink set in start_in() and not emptied in SetUp(), so a count covers every world
  // started within one test.
  std::vector<std::string> texts;

  void SetUp() override {
    PlayWorld::SetUp();
    for (const char* s : {"spr_door", "spr_door_locked", "spr_door_la0", "spr_door_la1"})
      w.sprite(s, 24, 32, 1, 12, 32);
    w.sprite("spr_tele", 32, 40, 4, 16, 40);
    w.sprite("spr_text_point", 16, 24, 4, 8, 24);
    w.sprite("spr_expl", 16, 16, 8, 8, 8);
    for (const char* s :
         {"sfx_door", "sfx_text", "sfx_boss1_point", "sfx_ship_sr", "sound_tuto", "sound_sea"})
      sound(s);
    // The arena exit test waits 120 frames for this jingle to end, so change the length and that
    // wait together.
    sound("sfx_boss_clear", 120);
  }

  // `here` holds the player at (kPx, kPy) and `more`; every room a door of
  // these tests leads to exists.
  rt::Game& start_in(const std::string& here, std::vector<rt::MapObject> more) {
    std::vector<rt::MapObject> objects = {object("O_b", 0, 110, 30, 1), object("O_p", kPx, kPy)};
    for (auto& o : more) objects.push_back(o);
    // The room under test goes first in the list and is the one the game starts in.
    std::vector<rt::RoomMap> rooms = {gameplay_room(here, objects)};
    for (const char* r :
         {"stone_room", "start_room", "room_sky", "room_lab", "room_boss1", "room_jungle",
          "room_ice", "room_sea", "room_mini_boss1", "room_boss_last", "room_samak", "room_tuto"})
      if (r != here) rooms.push_back(gameplay_room(r, {}));
    // The sink is set after the start, so events logged while the game starts are not recorded.
    rt::Game& g = start(std::move(rooms));
    g.events.set_sink([this](const std::string& line) {
      const auto at = line.find(" text ");
      // The offset 6 is the length of " text ". What is kept still has its quotes: a line ending
      // in text "locked." gives "locked." with both quote marks, which is why count() adds them.
      // The 7 for sounds works the same way.
      if (at != std::string::npos) texts.push_back(line.substr(at + 6));
      const auto s = line.find(" sound ");
      if (s != std::string::npos) sounds.push_back(line.substr(s + 7));
    });
    return g;
  }
  // The first frame, then the player back in front of the doors (some rooms
  // place it elsewhere on arrival).
  void arrive() {
    // The tick must come before the move, or the room's own placement on arrival would undo it.
    tick();
    rt::Entity* p = room().first_kind(rt::KindRegistry::global().find("O_p")->id);
    p->x = kPx;
    p->y = kPy;
  }
  // One press of the interaction key, held for a frame.
  void press() {
    key(Key::x, true);
    tick();
    // The key goes up without another tick, so a room change caused by the press can be checked
    // straight away. Tick once before the next press, or the game runs no frame with the key up.
    key(Key::x, false);
  }
  int count(const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), "\"" + text + "\""));
  }
};

TEST_F(Doors, TheTableSendsThePlayerOnAndRecordsWhereItArrives) {
  struct Case {
    const char* here;
    const char* door;
    const char* target;
    // Keys that must hold these values after the change. An empty list means nothing is checked,
    // not that nothing is written.
    std::vector<std::pair<const char*, double>> written;
  };
  const std::vector<Case> cases = {
      {"start_room", "goto_stone", "stone_room", {{"rm_start_x", 374}, {"rm_start_y", 178}}},
      {"stone_room", "goto_start", "start_room", {{"rm_stone_x", 122}}},
      {"start_room", "goto_sky", "room_sky", {{"rm_start_x", 153}, {"rm_start_y", 194}}},
      {"room_a", "goto_mini1", "room_mini_boss1", {{"vvv_map", 7}, {"s_ach2", 1}}},
      {"room_lab", "goto_jungle", "room_jungle", {}},
      {"room_lab_ice", "goto_ice", "room_ice", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    write_save("wepp1=1\n");  // the ME-1 bullet, which the mini-boss door asks for
    start_in(c.here, {object(c.door, kPx, kPy)});
    arrive();
    press();
    EXPECT_EQ(room().name(), c.target);
    for (const auto& [key_name, value] : c.written) EXPECT_EQ(stored(key_name), value);
    EXPECT_EQ(w.game->input.vibration()[0], 0);
    // Each case needs a fresh game and save. Finishing the loop on SetUp() also leaves a live
    // world for the TearDown() that the test framework calls itself.
    TearDown();
    SetUp();
  }
}

TEST_F(Doors, AStandingPlayerMustPressNotHold) {
  // The door starts 200 to the right of the player, out of reach, so the key can go down before
  // the two touch.
  start_in("room_a", {object("goto_tuto", 300, kPy)});
  arrive();
  key(Key::x, true);
  tick(2);
  room().first<game::par_door>()->x = kPx;  // held on arrival at the door
  tick(5);
  EXPECT_EQ(room().name(), "room_a");
  key(Key::x, false);
  // The game has to see one frame with the key up, so that the press below counts as a new one.
  tick();
  press();
  EXPECT_EQ(room().name(), "room_tuto");
}

TEST_F(Doors, TheBridgeDoorToTheStoneRoomWaitsForItsBossAndRecordsNothing) {
  start_in("room_bridge", {object("goto_stone", kPx, kPy)});
  arrive();
  press();
  // One more frame, so that a room change that came late would show as well.
  tick();
  EXPECT_EQ(room().name(), "room_bridge");
  TearDown();
  SetUp();

  write_save("boss0=1\n");
  start_in("room_bridge", {object("goto_stone", kPx, kPy)});
  arrive();
  press();
  EXPECT_EQ(room().name(), "stone_room");
  // From start_room the same door writes rm_start_x. The save here held only boss0, and -12345 is
  // what stored() gives for a key that is not there.
  EXPECT_EQ(stored("rm_start_x"), -12345);
}

TEST_F(Doors, ALockedArenaSaysSoOncePerVisitTheLabDoorEvery80Frames) {
  struct Case {
    const char* door;
    const char* refusal;
    int shown;
  };
  for (const Case c : {Case{"goto_boss1", "locked.", 1}, Case{"goto_lab", "You need IDcard.", 3}}) {
    SCOPED_TRACE(c.door);
    start_in("room_a", {object(c.door, kPx, kPy)});
    arrive();
    EXPECT_EQ(room().first<game::par_door>()->sprite->name, "spr_door_locked");
    // A press falls on every tenth frame, so one lands just as each wait of 80 ends. The last
    // comes at frame 190, before a fourth refusal would be due at 240. The arena door gets the
    // same 20 presses and answers one.
    for (int i = 0; i < 20; ++i) {
      press();
      tick(9);
    }  // 200 frames: refusals open at 0, 80 and 160 when they repeat
    EXPECT_EQ(count(c.refusal), c.shown);
    EXPECT_EQ(room().name(), "room_a");
    TearDown();
    SetUp();
  }
}

TEST_F(Doors, UnlockedDoorsLookOpenOnTheirFirstFrameAndLetThePlayerThrough) {
  write_save("idcard=1\njubodo=1\nla2=1\n");
  start_in("room_a", {object("goto_lab", kPx, kPy), object("goto_boss3", 300, 100),
                      object("goto_boss13", 350, 100), object("goto_boss14", 400, 100)});
  // The indices follow the order of the doors in the list above, so a door added before them
  // shifts the checks. The pointers must not be used after the press, which leaves the room.
  std::vector<game::par_door*> doors;
  room().each<game::par_door>([&](game::par_door& d) { doors.push_back(&d); });
  EXPECT_EQ(doors[2]->sprite->name, "spr_door_la0");  // in Create already
  EXPECT_EQ(doors[3]->sprite->name, "spr_door_la1");
  arrive();
  EXPECT_EQ(doors[0]->sprite->name, "spr_door");
  EXPECT_EQ(doors[1]->sprite->name, "spr_door");
  press();
  EXPECT_EQ(room().name(), "room_lab");
}

// Two conditions are tested apart: first the boss is not beaten and no jingle plays, then the boss
// is beaten but the jingle still sounds.
TEST_F(Doors, ArenaExitsWaitForTheirBossAndTheJingle) {
  struct Case {
    const char* here;
    const char* door;
    const char* save;  // what beats the arena's boss; empty where nothing is needed
    const char* target;
  };
  const Case cases[] = {{"room_boss1", "goto_jungle", "j1esdi=1", "room_jungle"},
                        {"room_boss6", "goto_samak", "d2esdi=1", "room_samak"},
                        {"room_boss10", "goto_ice", "i2esdi=1", "room_ice"},
                        {"room_mini_boss2", "goto_ice", "mini2=1", "room_ice"},
                        {"room_lab_ice", "goto_ice", "", "room_ice"},
                        {"room_boss15", "goto_sea", "la3=1", "room_sea"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.here);
    // A case with an empty save has no boss to wait for, so it goes straight to the jingle.
    if (!std::string(c.save).empty()) {
      // Not beaten: nothing, however long the player waits.
      start_in(c.here, {object(c.door, kPx, kPy)});
      arrive();
      press();
      tick();
      EXPECT_EQ(room().name(), c.here);
      TearDown();
      SetUp();
      write_save(std::string(c.save) + "\n");
    }
    start_in(c.here, {object(c.door, kPx, kPy)});
    // Started before the first frame, so the exit finds the jingle playing from the outset.
    w.game->audio.play(w.assets.sound("sfx_boss_clear"), 0, false);
    arrive();
    press();
    tick();
    EXPECT_EQ(room().name(), c.here);
    // With the frames of arrive(), press() and the tick above, 123 frames have passed since the
    // jingle began. The press refused meanwhile must not block the next one.
    tick(120);
    press();
    EXPECT_EQ(room().name(), c.target);
    TearDown();
    SetUp();
  }
}

TEST_F(Doors, ArenaExitsDoNothingOutsideTheirOwnRooms) {
  // In room_boss1 the flag j1esdi is enough for goto_jungle, so here it is the room that keeps
  // that door shut. The three doors overlap at the player, and one press tries them together.
  write_save("j1esdi=1\nmini1=1\nla1=1\n");
  start_in("room_a", {object("goto_jungle", kPx, kPy), object("goto_stone0", kPx, kPy),
                      object("goto_sea", kPx, kPy)});
  arrive();
  press();
  tick();
  EXPECT_EQ(room().name(), "room_a");
}

TEST_F(Doors, TheLastDoorHoldsThePlayerAndStacksItsRefusals) {
  write_save("la1=1\nla2=1\n");
  start_in("room_sea", {object("goto_bosslast", kPx, kPy)});
  tick(30);  // past the entry fade
  press();
  EXPECT_EQ(state().key_set, 4);
  tick(20);
  press();
  EXPECT_EQ(room().count<game::text>(), 2);
  // Counted from the first press this reaches 20 + 1 + 2F - 22 = 2F - 1 frames, the last one held.
  // The release is timed from the first press, and the second does not extend it.
  tick(rt::F * 2 - 22);
  EXPECT_EQ(state().key_set, 4);
  tick();
  EXPECT_EQ(state().key_set, 0);
  EXPECT_EQ(room().count<game::text>(), 0);
  EXPECT_EQ(count("You are not ready yet."), 2);
  TearDown();
  SetUp();

  write_save("la1=1\nla2=1\nla3=1\n");
  start_in("room_sea", {object("goto_bosslast", kPx, kPy)});
  // A looping sound would not end by itself, so its silence after the change shows that the door
  // stopped it.
  w.game->audio.play(w.assets.sound("sound_sea"), 0, true);
  arrive();
  press();
  EXPECT_EQ(room().name(), "room_boss_last");
  EXPECT_FALSE(w.game->audio.is_playing(w.assets.sound("sound_sea")));
}

TEST_F(Doors, ATeleporterPressWithoutTheCardUsesUpTheVisit) {
  start_in("room_tele_lab", {object("tele", kPx, kPy)});
  arrive();
  press();
  // Without the card the teleporter gives no text at all, unlike the locked doors.
  EXPECT_TRUE(texts.empty());
  state().item_telecard = 1;  // as if the card had been taken meanwhile
  tick(5);
  press();
  tick(200);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(room().name(), "room_tele_lab");
  // An accepted press writes vvv_map at once, as the next test shows, so a missing key proves that
  // neither press was taken.
  EXPECT_EQ(stored("vvv_map"), -12345);
}

TEST_F(Doors, TheTeleporterChecksTheCardAndSendsThePlayerOn) {
  write_save("telecard=1\n");
  start_in("room_tele_lab", {object("tele", kPx, kPy)});
  w.game->audio.play(w.assets.sound("sound_tuto"), 0, true);
  arrive();
  press();
  EXPECT_EQ(count("Checking ID card..."), 1);
  EXPECT_EQ(state().key_set, 4);
  EXPECT_EQ(stored("vvv_map"), 1);
  EXPECT_FALSE(w.game->audio.is_playing(w.assets.sound("sound_tuto")));
  // The product is formed before the division, so this is two and a half times F, less one frame.
  // The frame must change and the text must close on the very next tick.
  tick(rt::F * 5 / 2 - 1);
  EXPECT_EQ(room().first<game::tele>()->frame, 0);
  tick();
  EXPECT_EQ(room().first<game::tele>()->frame, 1);
  EXPECT_FALSE(room().exists<game::text>());
  // The room may change from 26 to 30 frames after the teleporter's frame does; the exact moment
  // is left open.
  tick(25);
  EXPECT_EQ(room().name(), "room_tele_lab");
  tick(5);
  EXPECT_EQ(room().name(), "start_room");
}

TEST_F(Doors, TheControlScreenUnlocksTheJungleDoorsOnce) {
  start_in("room_lab", {object("screan", kPx, kPy), object("lab_mu", 300, 50),
                        object("boss_lock1", 320, 50), object("boss_open", 340, 50)});
  arrive();
  EXPECT_EQ(room().first<game::lab_mu>()->frame, 0);
  EXPECT_EQ(room().first<game::boss_lock1>()->frame, 0);
  EXPECT_EQ(room().first<game::boss_open>()->frame, 1);
  press();
  EXPECT_EQ(stored("jubodo"), 1);
  EXPECT_EQ(room().first<game::lab_mu>()->frame, 1);
  EXPECT_EQ(count("All doors unlocked.."), 1);
  // The text must last at least 100 frames and be gone after 130. The second press then finds the
  // work done and must not announce it again.
  tick(100);
  EXPECT_TRUE(room().exists<game::text>());
  tick(30);
  EXPECT_FALSE(room().exists<game::text>());
  press();
  EXPECT_EQ(count("All doors unlocked.."), 1);
}

TEST_F(Doors, TheRedKeyGateWithoutTheKeyHoldsThePlayerThenLeavesTheBarrier) {
  start_in("room_a", {object("ev_set", kPx, kPy), object("ev_last", 140, 60, 1, 3)});
  arrive();  // touched in the first frame
  EXPECT_EQ(count("You need a red key."), 1);
  tick();
  EXPECT_EQ(state().key_set, 4);
  // With the tick above this makes 3F/2 - 1 frames since the touch, the last on which the player
  // is held.
  tick(rt::F * 3 / 2 - 2);
  EXPECT_EQ(state().key_set, 4);
  tick();
  EXPECT_EQ(state().key_set, 0);
  EXPECT_FALSE(room().exists<game::ev_set>());
  EXPECT_TRUE(room().exists<game::ev_last>());
  // The player stood in the gate throughout, so lasting contact must not repeat the message.
  EXPECT_EQ(count("You need a red key."), 1);
}

TEST_F(Doors, TheRedKeyOpensTheBarrierAndIsKept) {
  write_save("item_key1=1\n");
  start_in("room_a", {object("ev_set", kPx, kPy), object("ev_last", 140, 60, 1, 3)});
  arrive();
  EXPECT_EQ(count("You use the red key!"), 1);
  EXPECT_FALSE(room().exists<game::ev_last>());
  ASSERT_TRUE(room().exists<game::expl>());
  // The barrier stood at x 140, so the explosion belongs to it and not to the gate at the player's
  // place.
  EXPECT_EQ(room().first<game::expl>()->x, 140);
  EXPECT_EQ(room().first<game::ev_set>()->iidr, 1);
  tick(rt::F * 2);
  EXPECT_FALSE(room().exists<game::ev_set>());
  EXPECT_EQ(state().key_set, 0);
  EXPECT_EQ(state().item_key1, 1);
}

}  // namespace
