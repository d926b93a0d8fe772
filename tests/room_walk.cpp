/*
 * Checks rooms in two ways for the tests that pass in tables of cases. Start points are checked
 * inside the test process, by loading a save, starting the room and looking at where the player
 * stands after some ticks. Room runs go through the built program instead: run_replay starts it
 * with a save and an input script, and the state it dumps comes back as JSON to be compared.
 */
#include "room_walk.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend_world.hpp"
#include "run_binary.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"

namespace room_walk {

namespace fs = std::filesystem;

const char* const kAllOpen =
    "oil=1\noil02=1\nidcard=1\ntelecard=1\nitem_key1=1\nwepp1=1\njubodo=1\nboss0=1\nanime0=1\n"
    "stoneset=1\nsamak_ani=1\nj1esdi=1\nj2esdi=1\nj3esdi=1\nj4esdi=1\nd1esdi=1\nd2esdi=1\n"
    "d3esdi=1\nd4esdi=1\ni1esdi=1\ni2esdi=1\ni3esdi=1\nmini1=1\nmini2=1\nredden=1\nla1=1\n"
    "la2=1\nla3=1\nla_ani=1\n";

namespace {
// The empty TestBody lets the fixture be created as a plain local object, outside a TEST_F. gtest
// then does not drive it, so SetUp and TearDown have to be called by hand.
struct Arrivals : frontend_testing::FrontWorld {
  void TestBody() override {}
};
}  // namespace

void expect_start_points(const std::vector<StartPoint>& cases) {
  const rt::KindInfo* player_kind = rt::KindRegistry::global().find("O_p");
  const rt::KindInfo* block_kind = rt::KindRegistry::global().find("O_b");
  ASSERT_NE(player_kind, nullptr);
  ASSERT_NE(block_kind, nullptr);
  for (const StartPoint& c : cases) {
    SCOPED_TRACE(std::string(c.room) + " " + c.save);
    Arrivals w;
    w.SetUp();
    w.write_save(c.save);
    w.start(c.room);
    w.tick(40);
    const rt::Entity* p = w.room().first_kind(player_kind->id);
    // EXPECT and the if below, not ASSERT, which would return at once and skip both TearDown and
    // the remaining cases.
    EXPECT_NE(p, nullptr);
    if (p) {
      EXPECT_DOUBLE_EQ(p->x, c.x);
      EXPECT_DOUBLE_EQ(p->y, c.y);
      EXPECT_TRUE(p->place_meeting_kind(p->x, p->y + 1, block_kind->id)) << "not on a floor";
    }
    w.TearDown();
  }
}

nlohmann::json run_replay(const std::string& room, const std::string& save, int frames,
                          const std::string& replay) {
  const fs::path replays = fs::path(CORESHARD_SOURCE_DIR) / "tests/fixtures/replays";
  // An empty replay falls back to the script named after the room.
  const std::string script = "rooms_" + (replay.empty() ? room : replay) + ".txt";
  // The test runner starts several test processes at once; each run has its own folder.
  const fs::path dir = fs::temp_directory_path() / ("coreshard-rooms-" + room + "-" + script + "-" +
                                                    std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the program starts.
  if (!save.empty()) std::ofstream(dir / "save/data.ini") << "[s]\n" << save;
  const fs::path out = dir / "state.json";
  const int status =
      run_binary::run({"--headless", "--seed", "1", "--room", room, "--save-dir",
                       (dir / "save").string(), "--replay", (replays / script).string(), "--frames",
                       std::to_string(frames), "--dump-state", "-"},
                      out, dir / "stderr.txt");
  std::ifstream in(out), err_in(dir / "stderr.txt");
  std::stringstream text, err;
  text << in.rdbuf();
  err << err_in.rdbuf();
  // Both output files are already in memory, so the folder can go before the status is checked,
  // and a failed run leaves nothing behind.
  fs::remove_all(dir);
  EXPECT_EQ(status, 0) << err.str();
  // Gives a null JSON value, which expect_room_runs takes as already reported and skips.
  if (status != 0) return {};
  return nlohmann::json::parse(text.str());
}

void expect_room_runs(const std::vector<RoomRun>& runs) {
  for (const RoomRun& r : runs) {
    SCOPED_TRACE(std::string(r.room) + " " + r.replay);
    const nlohmann::json state = run_replay(r.room, r.save, r.frames, r.replay);
    if (state.is_null()) continue;
    EXPECT_EQ(state["room"], r.ends_in);
    int players = 0;
    for (const nlohmann::json& e : state["entities"]) {
      if (e["kind"] != "O_p") continue;
      ++players;
      EXPECT_NEAR(e["x"].get<double>(), r.x, 4);
      EXPECT_NEAR(e["y"].get<double>(), r.y, 1);
    }
    // Without this count, a state with no player would pass, since the position checks above would
    // never run.
    EXPECT_EQ(players, 1);
    for (const auto& [key, value] : r.saved) {
      EXPECT_TRUE(state["save"].contains(key)) << key;
      // state is const, so operator[] must not be given a key that is absent.
      if (state["save"].contains(key)) {
        EXPECT_EQ(state["save"][key].get<double>(), value) << key;
      }
    }
  }
}

}  // namespace room_walk
