// The frost caster's arena through the real binary: a scripted fight that
// beats the boss without a scratch, and the beaten arena whose door leads back
// onto the ice field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "room_walk.hpp"

namespace {

namespace fs = std::filesystem;

struct FightRun {
  std::vector<std::string> log;  // --log-events, one line per event
  nlohmann::json state;          // --dump-state at the last frame
};

// The fight as a player sees it: the arena from `save` with the replay
// tests/fixtures/replays/fight_boss11.txt, for `frames` frames.
FightRun fight(const std::string& save, int frames) {
  const fs::path dir = fs::temp_directory_path() / "coreshard-play-boss11";
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::ofstream(dir / "save/data.ini") << "[s]\n" << save;
  std::ostringstream cmd;
  cmd << "'" << CORESHARD_BINARY << "' --headless --seed 1 --room room_boss11 --save-dir '"
      << (dir / "save").string() << "' --frames " << frames << " --replay '" << CORESHARD_SOURCE_DIR
      << "/tests/fixtures/replays/fight_boss11.txt' --log-events"
      << " --dump-state '" << (dir / "state.json").string() << "' >'" << (dir / "log.txt").string()
      << "' 2>'" << (dir / "err.txt").string() << "'";
  const int status = std::system(cmd.str().c_str());
  FightRun run;
  std::ifstream log(dir / "log.txt"), state(dir / "state.json"), err(dir / "err.txt");
  for (std::string line; std::getline(log, line);) run.log.push_back(line);
  std::stringstream err_text;
  err_text << err.rdbuf();
  EXPECT_EQ(status, 0) << err_text.str();
  if (status == 0) run.state = nlohmann::json::parse(state);
  fs::remove_all(dir);
  return run;
}

// The frames of the log lines ending with `what`.
std::vector<long> frames_of(const std::vector<std::string>& log, const std::string& what) {
  std::vector<long> frames;
  for (const std::string& line : log)
    if (line.ends_with(" " + what)) frames.push_back(std::stol(line));
  return frames;
}

int count_kind(const nlohmann::json& state, const std::string& kind) {
  const auto& es = state["entities"];
  return static_cast<int>(std::count_if(
      es.begin(), es.end(), [&](const nlohmann::json& e) { return e["kind"] == kind; }));
}

bool playing(const nlohmann::json& state, const std::string& sound) {
  for (const nlohmann::json& s : state["sounds"])
    if (s["name"] == sound) return true;
  return false;
}

TEST(PlayBoss11, TheFrostCasterIsBeatenWithoutAHitByAScriptedFightInItsArena) {
  // ME-1 at its own damage: the first standing and casting forms take 105 of
  // the 150 hit points, a whole hovering phase is sat out under the ledge,
  // and the second casting form falls some 35 seconds in.
  const FightRun run = fight("wepp1=1\nplayer_hp=30\n", 2420);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save i3esdi=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 150u);
  // It did rise, bomb and cast again; none of it touched the player.
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss6_fire").size(), 25u);
  EXPECT_LT(frames_of(run.log, "sound sfx_boss6_fire").back(), beaten[0]);
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());
  EXPECT_EQ(run.state["room"], "room_boss11");
  EXPECT_EQ(run.state["save"]["i3esdi"], 1);
  EXPECT_EQ(count_kind(run.state, "boss11_die"), 1);
  for (const char* kind : {"boss11_idle", "boss11_shot", "boss11_shot2", "boss11_block"})
    EXPECT_EQ(count_kind(run.state, kind), 0) << kind;
  EXPECT_FALSE(playing(run.state, "sound_boss11"));
  // The announcement is over: the controls are the player's again.
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBoss11, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss11", "", 104, 214}, {"room_boss11", "i3esdi=1\n", 104, 214}});
}

TEST(PlayBoss11, TheBeatenArenaShowsTheFallenCasterAndItsDoorLeadsBackToTheIce) {
  const char* save = "i3esdi=1\n";
  // Before the door: the remains where the caster stood, and no boss.
  const nlohmann::json arena = room_walk::run_replay("room_boss11", save, 40);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss11");
  EXPECT_EQ(count_kind(arena, "boss11_die"), 1);
  EXPECT_EQ(count_kind(arena, "o_boss11_sys"), 0);
  EXPECT_EQ(count_kind(arena, "boss11_idle"), 0);
  EXPECT_EQ(count_kind(arena, "stone_fi_boss"), 0);
  EXPECT_FALSE(playing(arena, "sound_boss11"));
  // Walked to the door and pressed: the ice field (where on it is the field's
  // own arrival point, not this arena's).
  const nlohmann::json out = room_walk::run_replay("room_boss11", save, 90);
  ASSERT_FALSE(out.is_null());
  EXPECT_EQ(out["room"], "room_ice");
}

}  // namespace
