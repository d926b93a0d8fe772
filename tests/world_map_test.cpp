// The island as a player can cross it: from a new game in the tutorial lab,
// following every way out of a room that the maps hold, every room of the
// first regions is reached, and after them the desert, the night sky, the ice
// and their arenas. A door's target is what the door itself does when
// pressed in the real game; the ways that are not doors (the teleporter, the
// ships, the first shield's notice) are named here by the kind the map places.
// A way with a lock counts only once the room that holds its key is reached.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "frontend_world.hpp"
#include "room_walk.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"

namespace {

// Ways out that are not doors: placing `kind` in `room` takes the player to
// `target`.
struct Way {
  const char* room;
  const char* kind;
  const char* target;
};
const std::vector<Way> kSceneWays = {
    {"room_tele_lab", "tele", "start_room"},    // the teleporter, with the card
    {"room_sky", "ship_place", "room_jungle"},  // the first oil's flight and the creature
    {"room_jungle", "ship_home", "room_sky"},   // the home ship, with the second can
    {"room_sky", "shil0", "room_jungle"},       // the first shield's notice
    {"room_jungle", "ship2", "room_samak"},     // the jungle left, its four bosses beaten
    {"room_samak", "ship_big", "room_night_sky"},       // the great ship, the desert's beaten
    {"room_night_sky", "boss_mid1_sys", "room_ice"},   // mid-boss 1's defeat flies on
    {"room_ice", "ice_next", "room_sea"},  // the ice left, its bosses and mini-boss beaten
    {"room_ice", "redden_gate", "room_boss_redden"},     // the spinning gate
    {"room_boss_redden", "redden_creater", "room_ice"},  // the redden's shield and its notice
};

// A lock on the ways of a kind and the kind whose presence in a reached room
// opens it: the item lying there, the boss that drops it, the screen.
struct Lock {
  const char* way_kind;
  const char* key_room;
  const char* key_kind;
};
const std::vector<Lock> kLocks = {
    {"tele", "room_tuto", "sys"},                 // the teleport card is made by the tutorial's sys
    {"ship_place", "room_bridge", "o_boss0_st"},  // the guardian leaves the oil
    {"goto_lab", "room_jungle", "idcard"},
    {"ship_home", "room_jungle", "oil02"},
    {"shil0", "room_jungle", "oil02"},  // in the hangar the home ship lands in
    {"goto_boss1", "room_lab", "screan"},
    {"goto_boss2", "room_lab", "screan"},
    {"goto_boss3", "room_lab", "screan"},
    {"goto_boss4", "room_lab", "screan"},
    // A way with several locks opens once every one of them is open.
    {"ship2", "room_boss1", "boss1_sys_creater"},
    {"ship2", "room_boss2", "boss2_sys_creater"},
    {"ship2", "room_boss3", "boss3_creater"},
    {"ship2", "room_boss4", "boss4_creater"},
    {"ship_big", "room_boss5", "boss5_creater"},
    {"ship_big", "room_boss6", "o_boss6_sys"},
    {"ship_big", "room_boss7", "boss7_creater"},
    {"ship_big", "room_boss8", "boss8_creater"},
    // The sea: the ice's three bosses and its mini-boss, then the three sea bosses.
    {"ice_next", "room_boss9", "o_boss9_creater"},
    {"ice_next", "room_boss10", "boss10_creater"},
    {"ice_next", "room_boss11", "boss11_creater"},
    {"ice_next", "room_mini_boss2", "m2_creater"},
    {"goto_bosslast", "room_boss13", "boss13_create"},
    {"goto_bosslast", "room_boss14", "boss14_creater"},
    {"goto_bosslast", "room_boss15", "boss15_creater"},
    // The stone charger's door wants the ME-1 bullet, which lies in the same
    // chamber; the red key it gives opens the way to the redden's gate.
    {"goto_mini1", "stone_room", "ballet1"},
    {"redden_gate", "room_mini_boss1", "m1_creater"},
};

const std::vector<std::string> kFirstRegions = {
    "room_tuto",   "room_tele_lab", "start_room", "stone_room", "room_bridge", "room_sky",
    "room_jungle", "room_lab",      "room_boss1", "room_boss2", "room_boss3",  "room_boss4"};

struct WorldMap : frontend_testing::FrontWorld {
  struct Exit {
    std::string kind;
    std::string target;
  };

  const rt::RoomMap* map_of(const std::string& name) {
    for (const rt::RoomMap& m : frontend_testing::shipped_rooms())
      if (m.name == name) return &m;
    return nullptr;
  }

  bool places(const std::string& room, const std::string& kind) {
    const rt::RoomMap* m = map_of(room);
    if (!m) return false;
    for (const rt::MapObject& o : m->objects)
      if (o.kind == kind) return true;
    return false;
  }

  // Where a door sends the player: pressed with every lock open, standing on
  // its foot.
  std::string door_target(const std::string& room, const rt::MapObject& door) {
    rt::KindRegistry& kinds = rt::KindRegistry::global();
    write_save(room_walk::kAllOpen);
    start(room);
    tick(2);  // the player takes its start place in its second frame
    rt::Entity* player = this->room().first_kind(kinds.find("O_p")->id);
    if (!player) return "";
    player->x = door.x;
    player->y = door.y - 10;
    tap(rt::Key::x);
    std::string target = this->room().name();
    TearDown();
    SetUp();
    return target == room ? "" : target;
  }

  // Every way out of a room that its map holds.
  std::vector<Exit> exits(const std::string& room) {
    std::vector<Exit> found;
    const rt::RoomMap* m = map_of(room);
    if (!m) return found;
    rt::KindRegistry& kinds = rt::KindRegistry::global();
    const rt::KindId door = kinds.find("par_door")->id;
    for (const rt::MapObject& o : m->objects) {
      const rt::KindInfo* k = kinds.find(o.kind);
      if (!k || k->id == door || !kinds.is_a(k->id, door)) continue;
      const std::string target = door_target(room, o);
      EXPECT_FALSE(target.empty()) << o.kind << " in " << room << " opens onto nothing";
      if (!target.empty()) found.push_back({o.kind, target});
    }
    for (const Way& w : kSceneWays)
      if (room == w.room && places(room, w.kind)) found.push_back({w.kind, w.target});
    return found;
  }

  bool unlocked(const std::string& kind, const std::set<std::string>& reached) {
    for (const Lock& l : kLocks)
      if (kind == l.way_kind && !(reached.count(l.key_room) && places(l.key_room, l.key_kind)))
        return false;
    return true;
  }

  // The rooms reached from a new game, and the way each was first entered by.
  std::map<std::string, std::string> reach() {
    rt::KindRegistry::global().finalize();
    std::map<std::string, std::vector<Exit>> ways;
    std::map<std::string, std::string> reached = {{"room_tuto", "a new game"}};
    for (bool grew = true; grew;) {
      grew = false;
      std::set<std::string> rooms;
      for (const auto& [name, how] : reached) rooms.insert(name);
      for (const std::string& room : rooms) {
        if (!ways.count(room)) ways[room] = exits(room);
        for (const Exit& e : ways[room]) {
          if (reached.count(e.target) || !unlocked(e.kind, rooms)) continue;
          reached[e.target] = e.kind + " in " + room;
          grew = true;
        }
      }
    }
    return reached;
  }
};

TEST_F(WorldMap, EveryRoomOfTheFirstRegionsIsReachedFromANewGame) {
  const std::map<std::string, std::string> reached = reach();
  for (const std::string& room : kFirstRegions)
    EXPECT_TRUE(reached.count(room)) << room << " cannot be reached";
  // The order of the way through: the lab's screen is what opens the arenas.
  ASSERT_TRUE(reached.count("room_boss1"));
  EXPECT_EQ(reached.at("room_boss1"), "goto_boss1 in room_jungle");
  EXPECT_EQ(reached.at("room_jungle"), "ship_place in room_sky");
  EXPECT_EQ(reached.at("start_room"), "tele in room_tele_lab");
}

TEST_F(WorldMap, TheDesertTheNightSkyAndTheIceFollowTheJungle) {
  const std::map<std::string, std::string> reached = reach();
  for (const char* room : {"room_samak", "room_boss5", "room_boss6", "room_boss7", "room_boss8",
                           "room_night_sky", "room_ice", "room_lab_ice", "room_boss9",
                           "room_boss10", "room_boss11", "room_mini_boss2"})
    EXPECT_TRUE(reached.count(room)) << room << " cannot be reached";
  ASSERT_TRUE(reached.count("room_ice"));
  EXPECT_EQ(reached.at("room_samak"), "ship2 in room_jungle");
  EXPECT_EQ(reached.at("room_night_sky"), "ship_big in room_samak");
  EXPECT_EQ(reached.at("room_ice"), "boss_mid1_sys in room_night_sky");
}

// --- The sea ---

TEST_F(WorldMap, TheSeaOpensOntoItsThreeArenasAndTheLastDoor) {
  rt::KindRegistry::global().finalize();
  std::map<std::string, std::string> targets;
  for (const Exit& e : exits("room_sea")) targets[e.kind] = e.target;
  EXPECT_EQ(targets, (std::map<std::string, std::string>{{"goto_boss13", "room_boss13"},
                                                         {"goto_boss14", "room_boss14"},
                                                         {"goto_boss15", "room_boss15"},
                                                         {"goto_bosslast", "room_boss_last"}}));
}

TEST_F(WorldMap, TheSeaFollowsTheIceAndTheLastArenaTheSeaBosses) {
  // The ways on wait for the arenas that hold their bosses.
  for (const Lock& l : kLocks)
    if (std::string(l.way_kind) == "ice_next" || std::string(l.way_kind) == "goto_bosslast")
      if (!places(l.key_room, l.key_kind))
        GTEST_SKIP() << l.key_room << " holds no " << l.key_kind << " yet";
  const std::map<std::string, std::string> reached = reach();
  ASSERT_TRUE(reached.count("room_sea"));
  EXPECT_EQ(reached.at("room_sea"), "ice_next in room_ice");
  for (const char* arena : {"room_boss13", "room_boss14", "room_boss15"})
    EXPECT_EQ(reached.count(arena), 1u) << arena;
  ASSERT_TRUE(reached.count("room_boss_last"));
  EXPECT_EQ(reached.at("room_boss_last"), "goto_bosslast in room_sea");
}

TEST_F(WorldMap, TheRedKeysArenaIsReachedFromTheStoneChamberAndLeadsBackToIt) {
  const std::map<std::string, std::string> reached = reach();
  ASSERT_TRUE(reached.count("room_mini_boss1"));
  EXPECT_EQ(reached.at("room_mini_boss1"), "goto_mini1 in stone_room");
  // Its exit is the stone door, back into the home area the key is taken from
  // before the first flight (or on the home ship's trip back).
  bool back = false;
  for (const Exit& e : exits("room_mini_boss1"))
    back |= e.kind == "goto_stone0" && e.target == "stone_room";
  EXPECT_TRUE(back);
  EXPECT_TRUE(places("room_mini_boss1", "m1_creater"));
}

// --- The redden ---

TEST_F(WorldMap, TheReddenIsASideFightOfTheIceBehindTheRedKey) {
  // The barrier and its gate stand on the ice field; the spinning gate leads
  // to the arena, and the shield's notice leads back.
  EXPECT_TRUE(places("room_ice", "ev_set"));
  EXPECT_TRUE(places("room_ice", "ev_last"));
  rt::KindRegistry::global().finalize();
  auto leads = [&](const std::string& from, const std::string& kind, const std::string& to) {
    for (const Exit& e : exits(from))
      if (e.kind == kind && e.target == to) return true;
    return false;
  };
  EXPECT_TRUE(leads("room_ice", "redden_gate", "room_boss_redden"));
  EXPECT_TRUE(leads("room_boss_redden", "redden_creater", "room_ice"));
  // The gate opens only with the stone charger's arena reached, which gives the key.
  EXPECT_FALSE(unlocked("redden_gate", {"room_ice"}));
  EXPECT_TRUE(unlocked("redden_gate", {"room_ice", "room_mini_boss1"}));
  const std::map<std::string, std::string> reached = reach();
  ASSERT_TRUE(reached.count("room_boss_redden"));
  EXPECT_EQ(reached.at("room_boss_redden"), "redden_gate in room_ice");
}

}  // namespace
