// Items: the held test on the first frame, the markers, the interaction input
// on keyboard and pad, what is written and when, the notices and where they
// lead, the cloud box and the shield it drops.
#include "world/pickups.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "player_world.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/notices.hpp"

namespace {

using rt::Key;

constexpr double kPx = 100, kPy = 100;  // the player stands here, on a floor at y 110

struct Pickups : testing_world::PlayWorld {
  std::vector<std::string> saves;  // "KEY=VALUE" and "text ...", in order
  std::vector<std::string> log;

  void SetUp() override {
    PlayWorld::SetUp();
    for (const char* s : {"spr_oil", "spr_shil", "spr_key_tele", "spr_idcard", "spr_ballet1",
                          "spr_ballet2", "spr_ballet3", "spr_ballet4", "spr_gas"})
      w.sprite(s, 16, 16, 1, 8, 8);
    w.sprite("spr_item_bos_ef", 9, 12, 8, 4, 24);
    w.sprite("spr_item_box", 32, 32, 1, 16, 16);
    w.sprite("spr_sc_box_cloud", 40, 32, 4, 20, 16);
    w.sprite("spr_sc_box_blank", 16, 16, 1, 8, 16);
    w.sprite("spr_expl", 16, 16, 8, 8, 8);
    w.sprite("spr_o_w2", 8, 8, 2, 4, 4);
    for (const char* s : {"sfx_upg", "sfx_text", "sfx_player_hurt"}) sound(s);
  }

  // A room with the player standing at (kPx, kPy) and `more`, plus the rooms
  // the notices lead to.
  rt::Game& start_with(std::vector<rt::MapObject> more, const std::string& name = "room_a") {
    std::vector<rt::MapObject> objects = {object("O_b", 0, 110, 30, 1), object("O_p", kPx, kPy)};
    for (auto& o : more) objects.push_back(o);
    std::vector<rt::RoomMap> rooms = {gameplay_room(name, objects, 800, 600)};
    for (const char* r : {"room_jungle", "room_ice", "room_sea"})
      rooms.push_back(gameplay_room(r, {}));
    rt::Game& g = start(std::move(rooms));
    g.events.set_sink([this](const std::string& line) {
      log.push_back(line);
      const auto sound_at = line.find(" sound ");
      if (sound_at != std::string::npos) sounds.push_back(line.substr(sound_at + 7));
      const auto at = line.find(' ');
      const std::string rest = line.substr(at + 1);
      if (rest.rfind("save ", 0) == 0) saves.push_back(rest.substr(5));
      if (rest.rfind("text ", 0) == 0) saves.push_back(rest);
    });
    return g;
  }
  int markers() { return room().count<game::item_bos_ef>(); }
  bool reported(const std::string& id) {
    const auto& r = w.game->achievements.reported();
    return std::find(r.begin(), r.end(), id) != r.end();
  }
};

TEST_F(Pickups, AHeldItemIsGoneOnItsFirstFrameAndNeverMarked) {
  struct Case {
    const char* kind;
    const char* save;
  };
  const Case cases[] = {{"oil", "oil=1"},           {"oil02", "oil02=1"},
                        {"shil0", "shil0=1"},       {"shil3", "shil3=1"},
                        {"telecard", "telecard=1"}, {"idcard", "idcard=1"},
                        {"ballet4", "wepp4=1"},     {"jump_gas", "player_jump=3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    write_save(c.save);
    start_with({object(c.kind, 300, 100)});
    tick();
    EXPECT_EQ(room().first_kind(rt::KindRegistry::global().find(c.kind)->id), nullptr);
    tick(3);
    EXPECT_EQ(markers(), 0);
    TearDown();
    SetUp();
  }
}

TEST_F(Pickups, AWaitingItemIsMarkedExceptTheSecondOilAndTheCarriedShield) {
  start_with({object("oil", 300, 100), object("oil02", 400, 100), object("shil1", 500, 100),
              object("shil2", 600, 100)});
  EXPECT_EQ(markers(), 1);  // the redden shield is marked from the start
  tick();
  EXPECT_EQ(markers(), 2);
  // The redden shield has no held test: its creator decides on revisits.
  EXPECT_TRUE(room().exists<game::shil2>());
}

TEST_F(Pickups, TakingAnItemRecordsItLocksInputAndClearsEveryMarker) {
  start_with({object("oil", kPx, kPy), object("idcard", 300, 100)});
  tick();
  EXPECT_EQ(markers(), 2);
  key(Key::x, true);
  tick();
  EXPECT_EQ(markers(), 0);  // the far item's went with the oil's
  tick();                   // the held item locks the input from its next Step
  auto* item = room().first<game::oil>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->aa, 1);
  EXPECT_EQ(item->alpha, 0);
  EXPECT_EQ(state().item_oil, 1);
  EXPECT_EQ(stored("oil"), 1);
  EXPECT_EQ(state().key_set, 4);
  EXPECT_TRUE(room().exists<game::item_oil_set>());
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx_upg"), sounds.end());

  // The notice gives the controls back and removes the item and the text.
  key(Key::x, false);
  tick(rt::F * 2);
  EXPECT_FALSE(room().exists<game::oil>());
  EXPECT_FALSE(room().exists<game::item_oil_set>());
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_EQ(state().key_set, state().key_set_fr);
}

TEST_F(Pickups, TheCarriedShieldLeavesOtherMarksAndTheFirstShieldBringsItsOwnBackOnce) {
  start_with({object("shil1", kPx, kPy), object("idcard", 300, 100)});
  key(Key::x, true);
  tick(2);
  EXPECT_EQ(state().shil[1], 1);
  EXPECT_EQ(state().player_hp, 2);
  EXPECT_EQ(markers(), 1);
  TearDown();
  SetUp();

  start_with({object("oil", kPx, kPy), object("shil0", 300, 100), object("idcard", 400, 100)});
  key(Key::x, true);
  tick(3);
  ASSERT_EQ(markers(), 1);
  EXPECT_EQ(room().first<game::item_bos_ef>()->x, 300);
  // Cleared again, it stays away.
  room().destroy_all<game::item_bos_ef>();
  tick(2);
  EXPECT_EQ(markers(), 0);
}

TEST_F(Pickups, TheKeyMayBeHeldOnArrivalButThePadButtonMustBePressedThere) {
  // Keyboard: X held down before the item comes into reach still takes it.
  start_with({object("ballet2", 300, kPy)});
  key(Key::x, true);
  tick(3);
  room().first<game::ballet2>()->x = kPx;
  tick();
  EXPECT_EQ(state().wepp2, 1);
  TearDown();
  SetUp();

  // Pad: the fire button (right trigger in layout 0) held from before does not.
  start_with({object("ballet2", 300, kPy)});
  connect_pad();
  tick();  // the pad's buttons come with the first drawn frame
  pad(rt::PadButton::trigger_r, true);
  tick(3);
  room().first<game::ballet2>()->x = kPx;
  tick(3);
  EXPECT_EQ(state().wepp2, 0);
  pad(rt::PadButton::trigger_r, false);
  tick();
  pad(rt::PadButton::trigger_r, true);
  tick();
  EXPECT_EQ(state().wepp2, 1);
}

TEST_F(Pickups, TheKeysAreWrittenInTableOrderBeforeTheNoticeOpens) {
  start_with({object("shil0", kPx, kPy)});
  key(Key::x, true);
  tick(2);
  const std::vector<std::string> expected = {"shil0=1", "player_hp=2", "s_ach3=1",
                                             "text \"You got the shield.\""};
  ASSERT_GE(saves.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(saves.end() - 4, saves.end()), expected);
  EXPECT_TRUE(reported("NEW_ACHIEVEMENT_1_3"));
}

TEST_F(Pickups, TheFirstWeaponReportsButNeverWritesItsGuard) {
  start_with({object("ballet1", kPx, kPy)});
  key(Key::x, true);
  tick(2);
  EXPECT_TRUE(reported("NEW_ACHIEVEMENT_1_0"));
  EXPECT_EQ(state().s_ach0, 1);
  EXPECT_EQ(stored("wepp1"), 1);
  EXPECT_EQ(stored("s_ach0"), -12345);  // absent: 0 again after a restart
}

TEST_F(Pickups, AGuardAlreadySetKeepsTheAchievementFromBeingReportedAgain) {
  write_save("s_ach8=1\n");
  start_with({object("ballet3", kPx, kPy)});
  key(Key::x, true);
  tick(2);
  EXPECT_EQ(state().wepp3, 1);
  EXPECT_FALSE(reported("NEW_ACHIEVEMENT_1_8"));
}

TEST_F(Pickups, TheFourthShieldOpensOneShortNoticeWhileOthersOpenOneEachTime) {
  struct Case {
    const char* kind;
    int notices;
  };
  for (const Case c : {Case{"shil3", 1}, Case{"oil", 2}}) {
    SCOPED_TRACE(c.kind);
    start_with({object(c.kind, kPx, kPy)});
    key(Key::x, true);
    tick(2);
    // Brought back onto the player while the key is still held.
    rt::Entity* item = room().first_kind(rt::KindRegistry::global().find(c.kind)->id);
    ASSERT_NE(item, nullptr);
    item->x = kPx;
    item->y = kPy;
    tick();
    EXPECT_EQ(room().count<game::shil3_set>() + room().count<game::item_oil_set>(), c.notices);
    TearDown();
    SetUp();
  }
  start_with({object("shil3", kPx, kPy)});
  key(Key::x, true);
  tick();  // taken in the first frame
  tick(rt::F - 1);
  EXPECT_TRUE(room().exists<game::shil3_set>());
  tick();
  EXPECT_FALSE(room().exists<game::shil3_set>());
  EXPECT_FALSE(room().exists<game::shil3>());
}

TEST_F(Pickups, ThreeNoticesLeadOnWhenTheyEnd) {
  struct Case {
    const char* kind;
    const char* room;
    const char* key;
    double value;
  };
  const Case cases[] = {{"shil0", "room_jungle", "ev01", 1},
                        {"shil2", "room_ice", "vvv_map", 5},
                        {"jump_gas", "room_sea", "player_jump", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    start_with({object(c.kind, kPx, kPy)});
    key(Key::x, true);
    tick();  // taken in the first frame
    key(Key::x, false);
    tick(rt::F * 2 - 1);
    // Leaving the game during the notice keeps the item, not what its end writes.
    if (std::string(c.key) != "player_jump") {
      EXPECT_EQ(stored(c.key), -12345);
    }
    EXPECT_EQ(room().name(), "room_a");
    tick();
    EXPECT_EQ(room().name(), c.room);
    EXPECT_EQ(stored(c.key), c.value);
    TearDown();
    SetUp();
  }
}

TEST_F(Pickups, TheBulletHintLocksInputForOneSecond) {
  start_with({});
  tick();
  room().create<game::ballneed_set>(kPx, kPy);
  EXPECT_EQ(state().key_set, 4);
  ASSERT_TRUE(room().exists<game::text>());
  EXPECT_EQ(room().first<game::text>()->y, kPy - 64);
  tick(rt::F);
  EXPECT_FALSE(room().exists<game::text>());
  EXPECT_FALSE(room().exists<game::ballneed_set>());
  EXPECT_EQ(state().key_set, 0);
}

TEST_F(Pickups, TheCloudBoxRecordsItsAchievementHoweverItGoes) {
  write_save("shil1=1\n");
  start_with({object("sc_box_cloud", 300, 60)});
  tick();
  EXPECT_FALSE(room().exists<game::sc_box_cloud>());
  EXPECT_TRUE(reported("NEW_ACHIEVEMENT_1_4"));
  EXPECT_EQ(stored("s_ach4"), 1);
  TearDown();
  SetUp();

  // Already reported: written again, not reported again.
  write_save("shil1=1\ns_ach4=1\n");
  start_with({object("sc_box_cloud", 300, 60)});
  tick();
  EXPECT_FALSE(reported("NEW_ACHIEVEMENT_1_4"));
  EXPECT_NE(std::find(saves.begin(), saves.end(), "s_ach4=1"), saves.end());
}

TEST_F(Pickups, AMineBreaksTheCloudAndItsCarrierAlwaysDropsTheShieldAtTheLedge) {
  start_with({object("sc_box_cloud", 500, 40), object("O_b", 400, 300, 10, 1)});
  tick();
  room().create<game::o_w2>(500, 40);
  tick();
  EXPECT_FALSE(room().exists<game::sc_box_cloud>());
  EXPECT_EQ(room().count<game::expl>(), 10);
  auto* carrier = room().first<game::sc_box_blank>();
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->x, 500);
  const double before = carrier->y;
  tick();
  EXPECT_EQ(carrier->y, before + 5);
  tick(60);
  EXPECT_FALSE(room().exists<game::sc_box_blank>());
  ASSERT_EQ(room().count<game::shil1>(), 1);
  EXPECT_EQ(room().first<game::shil1>()->x, 255);
  EXPECT_EQ(room().first<game::shil1>()->y, 408);
}

}  // namespace
