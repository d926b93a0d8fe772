// A new game from the very first frame, as a player starts it: the title
// skipped and Start pressed, the tutorial and its card, the teleporter, home,
// the stone chamber's first visit and its event, the first weapon, and the
// door onto the bridge. The real binary, no starting room, an empty save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "journey_play.hpp"

namespace {

namespace fs = std::filesystem;
using journey::between;
using journey::find;
using journey::Log;

// A new game: an empty save folder, the given replay from the first frame.
Log new_game(const std::string& replay, int frames) {
  const fs::path dir = fs::temp_directory_path() / "coreshard-journey-new-game";
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  Log log = journey::play(dir / "save", {replay}, frames);
  fs::remove_all(dir);
  return log;
}

TEST(Journey, ANewGameRunsFromTheTitleThroughTheTutorialAndHomeOntoTheBridge) {
  const Log log = new_game("journey_new_game.txt", 1900);

  const std::vector<std::string> rooms = journey::rooms(log);
  const std::vector<std::string> expected = {"room_start_set", "room_title",    "room_title_main",
                                             "room_tuto",      "room_tele_lab", "start_room",
                                             "stone_room",     "room_bridge"};
  ASSERT_EQ(rooms, expected);

  const long tuto = find(log, "room room_tuto");
  const long lab = find(log, "room room_tele_lab");
  const long home = find(log, "room start_room");
  const long stone = find(log, "room stone_room");
  const long bridge = find(log, "room room_bridge");
  const long end = static_cast<long>(log.size());

  // Nothing of a run is written on the title.
  EXPECT_TRUE(between(log, 0, tuto, "save telecard").empty());
  EXPECT_TRUE(between(log, 0, tuto, "save vvv_map").empty());

  // The card is taken and the tutorial marked done on the way out of it.
  const long card = find(log, "save telecard=1", tuto);
  ASSERT_GE(card, 0);
  EXPECT_LT(card, lab);
  const long done = find(log, "save tuto=1", card);
  ASSERT_GE(done, 0);
  EXPECT_LT(done, lab);

  // The teleporter takes the card: continue stage 1, and home.
  const long stage = find(log, "save vvv_map=1", lab);
  ASSERT_GE(stage, 0);
  EXPECT_LT(stage, home);

  // The stone door remembers where home is to be re-entered.
  EXPECT_EQ(between(log, home, stone, "save rm_start_x"),
            std::vector<std::string>{"save rm_start_x=374"});

  // In the chamber: the event is stored once, before the weapon is reached,
  // and the bridge door stores where the chamber is to be re-entered.
  const long event = find(log, "save stoneset=1", stone);
  ASSERT_GE(event, 0);
  EXPECT_LT(event, bridge);
  const long weapon = find(log, "save wepp1=1", event);
  ASSERT_GE(weapon, 0);
  EXPECT_LT(weapon, bridge);
  EXPECT_EQ(between(log, stone, bridge, "save rm_stone_x"),
            std::vector<std::string>{"save rm_stone_x=340"});

  // Each of these is written exactly once on the whole run.
  for (const char* key :
       {"save telecard=", "save tuto=", "save vvv_map=", "save stoneset=", "save wepp1="})
    EXPECT_EQ(between(log, 0, end, key).size(), 1u) << key;
}

}  // namespace
