// The shipped rooms as a player meets them: every listed map loads and places
// only kinds the game knows, every door leads to a room that exists, every
// arrival point has a floor under it, and a scripted run through each laid-out
// room gets from its start to its far side or its way out with the player's
// real run and jump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend_world.hpp"
#include "room_walk.hpp"
#include "run_binary.hpp"
#include "runtime/kind.hpp"
#include "runtime/raster/png.hpp"
#include "runtime/room.hpp"
#include "runtime/tiled.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kRooms = fs::path(CORESHARD_SOURCE_DIR) / "content/rooms";

std::set<std::string> listed_rooms() {
  std::set<std::string> names;
  for (const rt::RoomMap& m : rt::load_rooms(kRooms)) names.insert(m.name);
  return names;
}

TEST(ShippedRooms, EveryListedRoomLoadsWithOneSysAndOnlyRegisteredKinds) {
  const std::vector<rt::RoomMap> rooms = rt::load_rooms(kRooms);
  ASSERT_FALSE(rooms.empty());
  for (const rt::RoomMap& room : rooms) {
    SCOPED_TRACE(room.name);
    int sys_count = 0;
    for (const rt::MapObject& o : room.objects) {
      EXPECT_NE(rt::KindRegistry::global().find(o.kind), nullptr)
          << "unregistered kind " << o.kind << " at " << o.x << "," << o.y;
      sys_count += o.kind == "sys";
    }
    EXPECT_EQ(sys_count, 1);
  }
}

// Wherever a player can be, Escape pauses and a phone shows the touch pad. The
// tutorial's player is placed by sys, every other by the map.
TEST(ShippedRooms, EveryRoomWithAPlayerHoldsThePauseAndTheTouchPad) {
  int with_player = 0;
  for (const rt::RoomMap& room : rt::load_rooms(kRooms)) {
    std::multiset<std::string> kinds;
    for (const rt::MapObject& o : room.objects) kinds.insert(o.kind);
    if (kinds.count("O_p") == 0 && room.name != "room_tuto") continue;
    ++with_player;
    EXPECT_EQ(kinds.count("pause"), 1u) << room.name;
    // The ending holds the controls from its first frame to its last: it can
    // be paused, but a phone has no buttons to show there.
    if (room.name != "room_ending") {
      EXPECT_EQ(kinds.count("pad_creater"), 1u) << room.name;
    }
  }
  EXPECT_GT(with_player, 20);  // the scan does find the rooms
}

// The tutorial's camera follows the player past the map's west edge and, on
// the exit ledge, past its top: the lab's wall goes on there, never a black void.
TEST(ShippedRooms, TheTutorialsViewBeyondItsMapShowsWallNotVoid) {
  const fs::path dir = fs::temp_directory_path() / ("coreshard-edge-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  struct Case {
    const char* save;
    int x0, x1, y0, y1;  // a strip of the view that lies outside the map
  };
  for (Case c : {Case{"", 0, 100, 0, 270}, Case{"tuto=1\n", 0, 480, 0, 20}}) {
    SCOPED_TRACE(c.save);
    std::ofstream(dir / "save/data.ini") << "[s]\n" << c.save;
    const fs::path shot = dir / "shot.png";
    ASSERT_EQ(
        run_binary::run({"--headless", "--room", "room_tuto", "--save-dir", (dir / "save").string(),
                         "--frames", "30", "--screenshot", shot.string(), "--at", "20"},
                        dir / "out.txt", dir / "err.txt"),
        0);
    const rt::Image img = rt::raster::read_png(shot);
    // Beyond the map only the room's background colour (#0f1318) would show.
    auto is_void = [](std::uint32_t p) {
      return (p & 0xFF) == 0x0f && ((p >> 8) & 0xFF) == 0x13 && ((p >> 16) & 0xFF) == 0x18;
    };
    int empty = 0, all = 0;
    for (int y = c.y0; y < c.y1; ++y)
      for (int x = c.x0; x < c.x1; ++x, ++all)
        if (is_void(img.pixels[static_cast<std::size_t>(y * img.w + x)])) ++empty;
    EXPECT_LT(empty, all / 20) << empty << " of " << all << " pixels are void";
  }
  fs::remove_all(dir);
}

// Each door of each room, pressed with every lock open, must take the player
// to a room of the room order (an unknown room throws from the room change).
struct ShippedDoors : frontend_testing::FrontWorld {};

TEST_F(ShippedDoors, EveryDoorOfEveryRoomLeadsToAListedRoom) {
  const std::set<std::string> listed = listed_rooms();
  rt::KindRegistry& kinds = rt::KindRegistry::global();
  kinds.finalize();  // parents are linked once, before the first game
  const rt::KindInfo* door_kind = kinds.find("par_door");
  const rt::KindInfo* player_kind = kinds.find("O_p");
  ASSERT_NE(door_kind, nullptr);
  ASSERT_NE(player_kind, nullptr);
  int doors_tried = 0;
  for (const rt::RoomMap& map : frontend_testing::shipped_rooms()) {
    for (std::size_t i = 0; i < map.objects.size(); ++i) {
      const rt::MapObject& o = map.objects[i];
      const rt::KindInfo* k = kinds.find(o.kind);
      if (!k || k->id == door_kind->id || !kinds.is_a(k->id, door_kind->id)) continue;
      SCOPED_TRACE(map.name + ": " + o.kind);
      write_save(room_walk::kAllOpen);
      start(map.name);
      tick(2);  // the player takes its start place in its second frame
      rt::Entity* player = room().first_kind(player_kind->id);
      ASSERT_NE(player, nullptr) << "a room with a door needs a player";
      player->x = o.x;
      player->y = o.y - 10;  // standing on the floor the door stands on
      tap(rt::Key::x);
      EXPECT_NE(room().name(), map.name) << "the door did not open";
      EXPECT_TRUE(listed.count(room().name())) << room().name();
      ++doors_tried;
      TearDown();
      SetUp();
    }
  }
  EXPECT_GT(doors_tried, 0);
}

// Every place the game puts the player on arrival has a floor under it: the
// player drops at most a few pixels onto it and stands there.
TEST(StartPoints, EveryArrivalPointStandsOnAFloor) {
  room_walk::expect_start_points({
      {"room_tuto", "", 87, 182},           // a new game
      {"room_tuto", "tuto=1\n", 701, 102},  // back from the teleport lab
      {"room_tele_lab", "", 72, 214},       // by the door from the tutorial
      {"start_room", "", 254, 182},         // from the teleporter
      {"start_room", "rm_start_x=374\nrm_start_y=178\n", 374, 182},  // back from the stones
      {"start_room", "rm_start_x=153\nrm_start_y=194\n", 153, 198},  // back from the sky
      {"stone_room", "stoneset=1\n", 153, 214},                      // nothing stored
      {"stone_room", "stoneset=1\nrm_stone_x=122\n", 122, 214},      // from home
      {"stone_room", "stoneset=1\nrm_stone_x=340\n", 340, 214},      // back from the bridge
      {"room_sky", "", 72, 246},                                     // by the door from home
      {"room_sky", "oil02=1\n", 147, 246},                           // landed with the home ship
      {"room_jungle", "", 288, 566},                                 // the landing
      {"room_jungle", "ev01=1\n", 768, 742},                         // after the first shield
      {"room_jungle", "point4=1\n", 1540, 614},                      // the save point by arena 4
      {"room_lab", "", 72, 214},                                     // by the door from the jungle
  });
}

// --- Scripted runs through the rooms ---------------------------------------

TEST(RoomRuns, EachRoomIsCrossedWithTheRealRunAndJump) {
  room_walk::expect_room_runs({
      // Box, second-jump wall, pit, steps, the card, the ledge and the door.
      {"room_tuto", "", 406, "room_tele_lab", 72, 214, {{"telecard", 1}, {"tuto", 1}}},
      {"room_tele_lab", "telecard=1\n", 305, "start_room", 254, 182, {{"vvv_map", 1}}},
      {"start_room", "", 76, "stone_room", 153, 214, {{"rm_start_x", 374}, {"rm_start_y", 178}}},
      {"stone_room",
       "stoneset=1\n",
       346,
       "start_room",
       254,
       182,
       {{"wepp1", 1}, {"rm_stone_x", 122}}},
      {"room_sky", "", 170, "room_sky", 476, 214, {}},
      {"room_lab", "", 175, "room_lab", 460, 214, {{"jubodo", 1}}},
      // The ID card on the ledge over the hollow opens the lab at the far end.
      {"room_jungle", "", 622, "room_lab", 72, 214, {{"idcard", 1}}},
  });
}

}  // namespace
