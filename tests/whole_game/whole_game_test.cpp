// The whole game in the real binary, played in one sitting from an empty save
// folder: the title, every region and every fight that the way on needs, the
// sea and the last boss, the ending, the credits, and the new game they end in.
// The script, tests/fixtures/replays/whole_game.txt, is laid together from the
// scripted rooms and fights by tools/compose-game
// (tests/fixtures/plans/whole_game.plan); the save between rooms is only what
// the game itself wrote, and every weapon does its own damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "journey_play.hpp"

namespace {

namespace fs = std::filesystem;
using journey::find;
using journey::Log;

// The game ends and starts again at about 104,000 frames (29 minutes of play).
constexpr int kFrames = 105000;

// The rooms as the player meets them, from the first room to the new game.
const std::vector<std::string> kRooms = {
    // The title, the tutorial, the teleporter, home and the stone chamber.
    "room_start_set", "room_title", "room_title_main", "room_tuto", "room_tele_lab", "start_room",
    "stone_room",
    // The bridge and its guardian, home again, the sky landing and the flight.
    "room_bridge", "stone_room", "start_room", "room_sky",
    // The jungle, its lab and its four arenas; the ship to the desert.
    "room_jungle", "room_lab", "room_jungle", "room_boss1", "room_jungle", "room_boss2",
    "room_jungle", "room_boss3", "room_jungle", "room_boss4", "room_jungle",
    // The desert's four arenas; the great ship to the night sky.
    "room_samak", "room_boss5", "room_samak", "room_boss6", "room_samak", "room_boss7",
    "room_samak", "room_boss8", "room_samak",
    // The night sky's fight on the deck, then the ice, its lab and its arenas.
    "room_night_sky", "room_ice", "room_boss9", "room_ice", "room_boss10", "room_ice",
    "room_lab_ice", "room_ice", "room_boss11", "room_ice", "room_mini_boss2", "room_ice",
    // The sea (the jump gas's notice starts it again at the save point) and its
    // three arenas, the last boss, the ending and the credits.
    "room_sea", "room_sea", "room_boss13", "room_sea", "room_boss14", "room_sea", "room_boss15",
    "room_sea", "room_boss_last", "room_ending", "room_endcc",
    // The game starts again, and Start on the title begins a new game.
    "room_start_set", "room_title", "room_title_main", "room_tuto"};

// Each boss's defeat flag and the arena it is written in, in the order of the
// island.
const std::vector<std::pair<std::string, std::string>> kDefeats = {
    {"boss0", "room_bridge"},   {"j1esdi", "room_boss1"},     {"j2esdi", "room_boss2"},
    {"j3esdi", "room_boss3"},   {"j4esdi", "room_boss4"},     {"d1esdi", "room_boss5"},
    {"d2esdi", "room_boss6"},   {"d3esdi", "room_boss7"},     {"d4esdi", "room_boss8"},
    {"mid1", "room_night_sky"}, {"i1esdi", "room_boss9"},     {"i2esdi", "room_boss10"},
    {"i3esdi", "room_boss11"},  {"mini2", "room_mini_boss2"}, {"la1", "room_boss13"},
    {"la2", "room_boss14"},     {"la3", "room_boss15"}};

// The continue stages and the room that writes each.
const std::vector<std::pair<std::string, std::string>> kStages = {
    {"vvv_map=1", "room_tele_lab"}, {"vvv_map=2", "room_sky"},       {"vvv_map=3", "room_jungle"},
    {"vvv_map=4", "room_samak"},    {"vvv_map=5", "room_night_sky"}, {"vvv_map=6", "room_ice"}};

const char* const kEndingLines[] = {
    "text \"So everything you said was true.\"", "text \"I'm sorry for not believing in you.\"",
    "text \"You're safe now.\"", "text \"Come on, we're going home.\""};

// The room the player is in at each entry of the log.
std::vector<std::string> room_of_each(const Log& log) {
  std::vector<std::string> rooms;
  std::string now;
  for (const journey::Entry& e : log) {
    if (e.what.starts_with("room ")) now = e.what.substr(5);
    rooms.push_back(now);
  }
  return rooms;
}

std::vector<long> all(const Log& log, const std::string& what) {
  std::vector<long> at;
  for (long i = find(log, what); i >= 0; i = find(log, what, i + 1)) at.push_back(i);
  return at;
}

std::map<std::string, std::string> saved(const fs::path& save_dir) {
  std::map<std::string, std::string> keys;
  std::ifstream in(save_dir / "data.ini");
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

TEST(WholeGame, ANewGameIsPlayedFromTheTitleThroughEveryRegionToTheCreditsAndStartsAgain) {
  const fs::path dir = fs::temp_directory_path() / "coreshard-whole-game";
  const fs::path save = dir / "save";
  fs::remove_all(dir);
  fs::create_directories(save);
  const Log log = journey::play(save, {"whole_game.txt"}, kFrames);
  const std::vector<std::string> in = room_of_each(log);

  EXPECT_EQ(journey::rooms(log), kRooms);
  EXPECT_TRUE(all(log, "sound sfx_player_die").empty()) << "the player never dies on the way";

  // Each boss falls once, in its own arena, in the order of the island.
  long before = 0;
  for (const auto& [flag, arena] : kDefeats) {
    SCOPED_TRACE(flag);
    const std::vector<long> beaten = all(log, "save " + flag + "=1");
    ASSERT_EQ(beaten.size(), 1u);
    EXPECT_EQ(in[beaten[0]], arena);
    EXPECT_GT(beaten[0], before);
    before = beaten[0];
  }

  // The continue stages one after the other, each in the room that moves the
  // story on.
  std::vector<std::string> stages;
  for (const journey::Entry& e : log)
    if (e.what.starts_with("save vvv_map=")) stages.push_back(e.what.substr(5));
  std::vector<std::string> expected;
  for (const auto& [stage, room] : kStages) expected.push_back(stage);
  EXPECT_EQ(stages, expected);
  for (const auto& [stage, room] : kStages) {
    const long at = find(log, "save " + stage);
    ASSERT_GE(at, 0) << stage;
    EXPECT_EQ(in[at], room) << stage;
  }

  // The last boss's defeat: the end light deletes the save file, once, and
  // the ending follows.
  const long last_fight = find(log, "room room_boss_last");
  const long defeat = find(log, "achievement NEW_ACHIEVEMENT_1_10", last_fight);
  const long light = find(log, "delete file data.ini");
  const long ending = find(log, "room room_ending");
  ASSERT_GE(defeat, 0);
  ASSERT_GE(light, 0);
  EXPECT_EQ(all(log, "delete file data.ini").size(), 1u);
  EXPECT_LT(defeat, light);
  EXPECT_LT(light, ending);
  EXPECT_EQ(in[light], "room_boss_last");

  // The ending's four lines in order, then the credits and the new start.
  long line_at = ending;
  for (const char* line : kEndingLines) {
    const long at = find(log, line, line_at);
    ASSERT_GE(at, 0) << line;
    EXPECT_EQ(in[at], "room_ending") << line;
    line_at = at;
  }
  const long credits = find(log, "room room_endcc");
  EXPECT_GT(credits, line_at);
  const long again = find(log, "room room_start_set", credits);
  ASSERT_GT(again, credits);

  // After the restart nothing of the old game is stored: the new game starts
  // in the tutorial at continue stage 0, with no item and no flag.
  for (long i = again; i < static_cast<long>(log.size()); ++i) {
    const std::string& what = log[i].what;
    if (what.starts_with("save ")) {
      EXPECT_TRUE(what.ends_with("=0")) << what;
    }
  }
  EXPECT_GE(find(log, "room room_tuto", again), 0);
  for (const auto& [key, value] : saved(save)) EXPECT_EQ(value, "0") << key;
  fs::remove_all(dir);
}

}  // namespace
