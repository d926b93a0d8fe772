// The journey of a new game past the bridge, in the real binary with one save
// folder kept throughout: the guardian beaten and its oil taken, back home and
// up to the sky landing, the flight and the creature, the jungle with its ID
// card, the lab and its control screen, and then each of the four arena doors
// opening onto its arena. The player comes back from the first arena by dying
// there (the continue stage is the jungle) and from the others by leaving the
// game and pressing Start on the title again; last, the second can takes the
// home ship home, and the first shield in its hangar sends the player back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "journey_play.hpp"

namespace {

namespace fs = std::filesystem;
using journey::between;
using journey::find;
using journey::Log;

std::map<std::string, double> saved(const fs::path& save_dir) {
  std::map<std::string, double> keys;
  std::ifstream in(save_dir / "data.ini");
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) keys[line.substr(0, eq)] = std::stod(line.substr(eq + 1));
  }
  return keys;
}

// Asserts the log's rooms are `expected` and returns where each was entered.
std::vector<long> entered(const Log& log, const std::vector<std::string>& expected) {
  EXPECT_EQ(journey::rooms(log), expected);
  std::vector<long> at;
  for (const std::string& room : expected)
    at.push_back(find(log, "room " + room, at.empty() ? 0 : at.back() + 1));
  return at;
}

const std::vector<std::string> kTitle = {"room_start_set", "room_title", "room_title_main"};

std::vector<std::string> after_title(std::vector<std::string> rooms) {
  rooms.insert(rooms.begin(), kTitle.begin(), kTitle.end());
  return rooms;
}

struct JourneyJungle : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / "coreshard-journey-jungle";
  fs::path save = dir / "save";
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(save);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(JourneyJungle, ANewGameRunsPastTheBridgeHomeToTheShipTheJungleLabAndTheFourArenas) {
  const Log log =
      journey::play(save, {"journey_new_game.txt", "journey_bridge_to_jungle.txt"}, 6470);
  const std::vector<long> at = entered(
      log, after_title({"room_tuto", "room_tele_lab", "start_room", "stone_room", "room_bridge",
                        "stone_room", "start_room", "room_sky", "room_jungle", "room_lab",
                        "room_jungle", "room_boss1", "room_jungle"}));
  ASSERT_EQ(at.size(), 16u);
  const long bridge = at[7], stone = at[8], home = at[9], sky = at[10], jungle = at[11],
             lab = at[12], back = at[13], arena = at[14], continued = at[15];

  // The guardian is beaten without a hit, and only then do the oil and the
  // bridge's door come; the door from the bridge records no arrival point.
  const long beaten = find(log, "save boss0=1", bridge);
  ASSERT_GE(beaten, 0);
  EXPECT_GT(find(log, "save oil=1", beaten), beaten);
  EXPECT_LT(find(log, "save oil=1", beaten), stone);
  EXPECT_TRUE(between(log, bridge, stone, "sound sfx_player_hurt").empty());
  EXPECT_TRUE(between(log, bridge, stone, "save rm_").empty());

  // Home by the chamber's door, then the sky door records the way back.
  EXPECT_EQ(between(log, stone, home, "save rm_stone_x"),
            std::vector<std::string>{"save rm_stone_x=122"});
  EXPECT_EQ(between(log, home, sky, "save rm_start_"),
            (std::vector<std::string>{"save rm_start_x=153", "save rm_start_y=194"}));

  // Boarding with the oil is continue stage 2; the creature ends the flight.
  EXPECT_EQ(between(log, sky, jungle, "save vvv_map"), std::vector<std::string>{"save vvv_map=2"});
  EXPECT_EQ(between(log, 0, static_cast<long>(log.size()), "save vvv_map"),
            (std::vector<std::string>{"save vvv_map=1", "save vvv_map=2"}));
  const long creature = find(log, "sound sfx_en_fi", sky);
  ASSERT_GE(creature, 0);
  EXPECT_LT(creature, jungle);

  // In the jungle the arena refuses before the lab, and the card opens the lab.
  const long refused = find(log, "text \"locked.\"", jungle);
  const long card = find(log, "save idcard=1", jungle);
  ASSERT_GE(refused, 0);
  ASSERT_GE(card, 0);
  EXPECT_LT(refused, card);
  EXPECT_LT(card, lab);

  // The lab clears the save points as it is entered; its screen opens the arenas.
  EXPECT_EQ(between(log, lab, lab + 8, "delete point"),
            (std::vector<std::string>{"delete point1", "delete point2", "delete point3",
                                      "delete point4"}));
  const long unlocked = find(log, "save jubodo=1", lab);
  ASSERT_GE(unlocked, 0);
  EXPECT_LT(unlocked, back);
  const long told = find(log, "text \"All doors unlocked..\"", lab);
  ASSERT_GE(told, 0);
  EXPECT_EQ(log[told].frame, log[unlocked].frame);

  // Back in the jungle the first arena's door opens; beaten there, the player
  // continues in the jungle.
  EXPECT_TRUE(between(log, back, arena, "text \"locked.\"").empty());
  EXPECT_EQ(between(log, 0, arena, "sound sfx_player_die").size(), 0u);
  EXPECT_EQ(between(log, arena, continued, "sound sfx_player_die").size(), 1u);

  std::map<std::string, double> keys = saved(save);
  for (const char* key : {"boss0", "oil", "idcard", "jubodo", "stoneset", "wepp1", "telecard"})
    EXPECT_EQ(keys[key], 1) << key;
  EXPECT_EQ(keys["vvv_map"], 2);
  EXPECT_FALSE(keys.count("point1"));

  // The other three arenas, each from a new start of the game, which resumes
  // in the jungle; none of them changes the continue stage.
  // Each run ends a few frames into the arena, before its boss has a say.
  struct Trip {
    const char* replay;
    const char* room;
    int frames;
  };
  for (const Trip& t : {Trip{"journey_to_arena2.txt", "room_boss2", 410},
                        Trip{"journey_to_arena3.txt", "room_boss3", 580},
                        Trip{"journey_to_arena4.txt", "room_boss4", 690}}) {
    SCOPED_TRACE(t.room);
    const Log trip = journey::play(save, {"journey_continue.txt", t.replay}, t.frames);
    entered(trip, after_title({"room_jungle", t.room}));
    const long end = static_cast<long>(trip.size());
    EXPECT_TRUE(between(trip, 0, end, "text \"locked.\"").empty());
    EXPECT_TRUE(between(trip, 0, end, "save vvv_map").empty());
  }

  // Last, the way home and back: the second can, the home ship, the hangar's
  // shield, and the jungle again beside the ship that stays behind.
  const Log trip = journey::play(save, {"journey_continue.txt", "journey_home_ship.txt"}, 1560);
  const std::vector<long> leg =
      entered(trip, after_title({"room_jungle", "room_sky", "room_jungle"}));
  ASSERT_EQ(leg.size(), 6u);
  const long can = find(trip, "save oil02=1", leg[3]);
  ASSERT_GE(can, 0);
  EXPECT_LT(can, leg[4]);
  const long shield = find(trip, "save shil0=1", leg[4]);
  ASSERT_GE(shield, 0);
  const long flag = find(trip, "save ev01=1", shield);
  EXPECT_GT(flag, shield);
  EXPECT_LT(flag, leg[5]);
  EXPECT_GT(find(trip, "save ev02=1", leg[5]), leg[5]);
  keys = saved(save);
  EXPECT_EQ(keys["vvv_map"], 2);
  EXPECT_EQ(keys["player_hp"], 2);
}

}  // namespace
