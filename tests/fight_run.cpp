/*
 * Turns one scripted run of the game into data a test can check. A run writes its save into a
 * folder of its own, starts the game on it with a replay, reads the event log and the dumped state
 * back and then deletes the folder. The remaining functions search that log or that state and
 * touch no files. They rely on a run that succeeded, as the state stays null otherwise.
 */
#include "fight_run.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run_binary.hpp"

namespace fight_run {

namespace fs = std::filesystem;

namespace {
// Each run gets its own folder: the test runner starts several test processes
// at once, and two fights of one arena must not share a save.
fs::path fresh_dir(const std::string& room) {
  // The process id separates test processes and the counter separates runs within one process.
  static std::atomic<int> runs{0};
  return fs::temp_directory_path() / ("coreshard-fight-" + room + "-" + std::to_string(::getpid()) +
                                      "-" + std::to_string(runs++));
}
}  // namespace

FightRun fight(const std::string& room, const std::string& replay, const std::string& save,
               int frames) {
  const fs::path dir = fresh_dir(room);
  // Process ids come round again, so a folder left by an interrupted run could have the same name.
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  // The temporary stream is closed at the end of this statement, so the save is complete on disk
  // before the game starts.
  std::ofstream(dir / "save/data.ini") << "[s]\n" << save;
  const int status =
      run_binary::run(run_binary::room_args(room, dir / "save", frames, replay, dir / "state.json"),
                      dir / "log.txt", dir / "err.txt");
  FightRun run;
  std::ifstream log(dir / "log.txt"), state(dir / "state.json"), err(dir / "err.txt");
  for (std::string line; std::getline(log, line);) run.log.push_back(line);
  std::stringstream err_text;
  err_text << err.rdbuf();
  // EXPECT rather than ASSERT, because ASSERT cannot return from a function with a result, and the
  // folder must still be deleted below.
  EXPECT_EQ(status, 0) << err_text.str();
  // After a failure the dump may be missing or cut short, and parsing it would throw and hide the
  // message above.
  if (status == 0) run.state = nlohmann::json::parse(state);
  fs::remove_all(dir);
  return run;
}

// Lines begin with their frame number, where stol stops reading at the first space: "120 sound
// sfx_x" gives 120. The space put before the text keeps "x" from matching the end of "sfx_x".
std::vector<long> frames_of(const std::vector<std::string>& log, const std::string& what) {
  std::vector<long> frames;
  for (const std::string& line : log)
    if (line.ends_with(" " + what)) frames.push_back(std::stol(line));
  return frames;
}

// When comparing the order of two events, check for -1 first, as it sorts before any real frame.
long first(const std::vector<std::string>& log, const std::string& what) {
  const std::vector<long> all = frames_of(log, what);
  return all.empty() ? -1 : all.front();
}

long count(const std::vector<std::string>& log, const std::string& what) {
  return static_cast<long>(frames_of(log, what).size());
}

// The state has to be an object; on the null of a failed run the key lookup throws.
int count_kind(const nlohmann::json& state, const std::string& kind) {
  const auto& es = state["entities"];
  return static_cast<int>(std::count_if(
      es.begin(), es.end(), [&](const nlohmann::json& e) { return e["kind"] == kind; }));
}

bool playing(const nlohmann::json& state, const std::string& sound) {
  const auto& ss = state["sounds"];
  return std::any_of(ss.begin(), ss.end(),
                     [&](const nlohmann::json& s) { return s["name"] == sound; });
}

// Several entries can share a name, and one with gain above 0 is enough. A muted sound is playing
// but not audible.
bool audible(const nlohmann::json& state, const std::string& sound) {
  const auto& ss = state["sounds"];
  return std::any_of(ss.begin(), ss.end(), [&](const nlohmann::json& s) {
    return s["name"] == sound && s["gain"].get<double>() > 0;
  });
}

}  // namespace fight_run
