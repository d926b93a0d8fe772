// The sea as a player meets it, through the real binary: the arrival scene of
// the first visit from continue stage 6, the swim across the basin, the jump
// gas at the foot of the wall that takes its third jump, the three arena
// doors, the last door that waits for the three sea bosses, the sunken shield,
// and the later visits that start the music at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "room_walk.hpp"
#include "run_binary.hpp"

namespace {

using nlohmann::json;

// The journey's save at the sea: the ice end, the ice bosses and the
// mini-boss beaten, continue stage 6, the arrival scene not yet seen.
#define SEA_SAVE                                                                          \
  "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=5\nexp=990\nexp_max=1012.5\nvvv_map=6\n" \
  "mini2=1\ni1esdi=1\ni2esdi=1\ni3esdi=1\nmid1=1\n"
constexpr const char* kFirstVisit = SEA_SAVE;
constexpr const char* kLaterVisit = SEA_SAVE "la_ani=1\n";
// Back at the island's save point with the jump gas, the scene long seen.
constexpr const char* kAtSavePoint = SEA_SAVE "la_ani=1\nplayer_jump=3\npoint1=1\n";
constexpr const char* kSeaBeaten =
    SEA_SAVE "la_ani=1\nplayer_jump=3\npoint1=1\nla1=1\nla2=1\nla3=1\n";
constexpr const char* kNoGas = SEA_SAVE "la_ani=1\npoint1=1\n";

const json* entity_of(const json& state, const std::string& kind) {
  for (const json& e : state["entities"])
    if (e["kind"] == kind) return &e;
  return nullptr;
}

bool sound_playing(const json& state, const std::string& name) {
  for (const json& s : state["sounds"])
    if (s["name"] == name) return true;
  return false;
}

// The run's state at its end and its event lines ("FRAME what ..."), for the
// texts the game shows.
struct SeaRun {
  json state;
  std::string events;
};
SeaRun run_with_events(const std::string& save, int frames, const std::string& replay) {
  namespace fs = std::filesystem;
  const fs::path script =
      fs::path(CORESHARD_SOURCE_DIR) / "tests/fixtures/replays" / ("rooms_" + replay + ".txt");
  const fs::path dir =
      fs::temp_directory_path() / ("coreshard-sea-" + replay + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::ofstream(dir / "save/data.ini") << "[s]\n" << save;
  const int status = run_binary::run(
      {"--headless", "--seed", "1", "--room", "room_sea", "--save-dir", (dir / "save").string(),
       "--replay", script.string(), "--frames", std::to_string(frames), "--log-events",
       "--dump-state", (dir / "state.json").string()},
      dir / "out.txt", dir / "err.txt");
  EXPECT_EQ(status, 0);
  SeaRun r;
  std::stringstream events, state;
  events << std::ifstream(dir / "out.txt").rdbuf();
  state << std::ifstream(dir / "state.json").rdbuf();
  r.events = events.str();
  if (status == 0) r.state = json::parse(state.str());
  fs::remove_all(dir);
  return r;
}

TEST(SeaStartPoints, EveryArrivalPointStandsOnAFloor) {
  room_walk::expect_start_points({
      // ice_next, continue stage 6, the arenas' doors back and the gas's notice
      {"room_sea", kFirstVisit, 256, 230},
      {"room_sea", kLaterVisit, 256, 230},
      {"room_sea", "point1=1\n", 1264, 262},           // the island's save point
      {"room_sea", "point3=1\npoint4=1\n", 256, 230},  // other areas' marks find no point here
  });
}

// The first visit: the scene plays out under the lock (the player stands
// still), gives everything back, and the sea's music comes; the way east
// crosses the water, takes the gas (the room starts again at the save point
// touched on the way, three jumps now), climbs the wall and opens the first
// arena's door.
TEST(SeaArrivalRun, TheSceneThenTheSwimTheGasTheWallAndTheFirstArena) {
  struct Stop {
    int frames;
    double key_set;    // the input lock while it lasts
    const char* kind;  // a kind that must be in the room then, or ""
  };
  for (const Stop& s : {Stop{300, 4, "cul_ani1_last"}, Stop{500, 4, "goto_dd"},
                        Stop{640, 4, "goto_dd"}, Stop{705, 0, ""}}) {
    SCOPED_TRACE(s.frames);
    const json state = room_walk::run_replay("room_sea", kFirstVisit, s.frames, "sea_arrival");
    if (state.is_null()) continue;
    EXPECT_EQ(state["sys"]["key_set"].get<double>(), s.key_set);
    EXPECT_EQ(state["save"]["la_ani"].get<double>(), 1);
    const json* player = entity_of(state, "O_p");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ((*player)["x"].get<double>(), 256) << "held still by the lock";
    if (*s.kind) {
      const json* e = entity_of(state, s.kind);
      ASSERT_NE(e, nullptr) << s.kind;
      // The camera is on the creature, then on the carrier going down.
      const json& v = state["view"];
      const double cx = v["x"].get<double>() + 240, cy = v["y"].get<double>() + 135;
      EXPECT_NEAR(cx, (*e)["x"].get<double>(), 8);
      EXPECT_NEAR(cy, (*e)["y"].get<double>(), 40);
    } else {
      EXPECT_EQ(entity_of(state, "goto_dd"), nullptr);
      EXPECT_EQ(entity_of(state, "cul_ani1_last"), nullptr);
    }
    EXPECT_FALSE(sound_playing(state, "sound_sea")) << "the music waits twelve seconds";
  }
  {
    const json state = room_walk::run_replay("room_sea", kFirstVisit, 740, "sea_arrival");
    if (!state.is_null()) {
      EXPECT_TRUE(sound_playing(state, "sound_sea"));
    }
  }
  room_walk::expect_room_runs({
      // Over the water onto the island and its save point, at the gas.
      {"room_sea", kFirstVisit, 1203, "room_sea", 1519, 326, {{"point1", 1}}, "sea_arrival"},
      // Taken: the room starts again at the save point, with three jumps.
      {"room_sea", kFirstVisit, 1345, "room_sea", 1264, 262, {{"player_jump", 3}}, "sea_arrival"},
  });
  const json state = room_walk::run_replay("room_sea", kFirstVisit, 1545, "sea_arrival");
  if (state.is_null()) return;
  EXPECT_EQ(state["room"], "room_boss13");
}

TEST(SeaDoors, EachArenaDoorLeadsToItsArena) {
  struct Case {
    const char* replay;
    int frames;
    const char* arena;
  };
  for (const Case& c :
       {Case{"sea_boss14", 295, "room_boss14"}, Case{"sea_boss15", 360, "room_boss15"}}) {
    SCOPED_TRACE(c.replay);
    const json state = room_walk::run_replay("room_sea", kAtSavePoint, c.frames, c.replay);
    if (state.is_null()) continue;
    EXPECT_EQ(state["room"], c.arena);
  }
}

// Without the gas the same three presses stop at the wall's foot: the third
// jump is what climbs it.
TEST(SeaDoors, WithoutTheJumpGasTheWallStopsThePlayer) {
  room_walk::expect_room_runs({{"room_sea", kNoGas, 295, "room_sea", 1596, 326, {}, "sea_boss14"}});
}

// The room's top is open sky: three jumps from its highest floor must not carry
// the player out of the room (which kills).
TEST(SeaRoomRuns, ThreeJumpsFromTheHighestFloorStayInTheRoom) {
  room_walk::expect_room_runs(
      {{"room_sea", kAtSavePoint, 330, "room_sea", 1731, 198, {}, "sea_top"}});
}

TEST(SeaDoors, TheLastDoorRefusesUntilTheThreeSeaBossesAreBeaten) {
  {
    const SeaRun r = run_with_events(kAtSavePoint, 420, "sea_last");
    ASSERT_FALSE(r.state.is_null());
    EXPECT_EQ(r.state["room"], "room_sea");
    EXPECT_NE(r.events.find("402 text \"You are not ready yet.\""), std::string::npos) << r.events;
    EXPECT_TRUE(sound_playing(r.state, "sound_sea"));
  }
  for (const char* beaten : {"la1=1\nla2=1\n", "la2=1\nla3=1\n", "la1=1\nla3=1\n"}) {
    SCOPED_TRACE(beaten);
    const SeaRun r = run_with_events(std::string(kAtSavePoint) + beaten, 420, "sea_last");
    if (r.state.is_null()) continue;
    EXPECT_EQ(r.state["room"], "room_sea");
    EXPECT_NE(r.events.find("You are not ready yet."), std::string::npos);
  }
  const SeaRun r = run_with_events(kSeaBeaten, 420, "sea_last");
  ASSERT_FALSE(r.state.is_null());
  EXPECT_EQ(r.state["room"], "room_boss_last");
  EXPECT_EQ(r.events.find("You are not ready yet."), std::string::npos);
  EXPECT_FALSE(sound_playing(r.state, "sound_sea")) << "the last door stops the sea's music";
}

TEST(SeaLaterVisit, NoSceneAndTheSeaMusicAtOnce) {
  const json state = room_walk::run_replay("room_sea", kLaterVisit, 5, "sea_shield");
  if (state.is_null()) return;
  EXPECT_TRUE(sound_playing(state, "sound_sea"));
  EXPECT_EQ(state["sys"]["key_set"].get<double>(), 0);
  EXPECT_EQ(entity_of(state, "cul_ani1_last"), nullptr);
  const json later = room_walk::run_replay("room_sea", kLaterVisit, 400, "sea_shield");
  if (later.is_null()) return;
  EXPECT_EQ(entity_of(later, "goto_dd"), nullptr);
  EXPECT_EQ(entity_of(later, "scul_efff"), nullptr);
}

// Swimming matters: the shield lies on the trench's floor, reached by diving
// and left by two jumps in the water; the shore is climbed again from the water.
TEST(SeaRoomRuns, TheSunkenShieldIsDivedForAndTheTrenchLeftBySwimming) {
  room_walk::expect_room_runs({
      {"room_sea",
       kLaterVisit,
       520,
       "room_sea",
       1068,
       422,
       {{"shil3", 1}, {"player_hp", 6}},
       "sea_shield"},
      // The shore stands 64 pixels over the water and is climbed from it.
      {"room_sea", kLaterVisit, 230, "room_sea", 246, 230, {}, "sea_shore"},
  });
}

}  // namespace
