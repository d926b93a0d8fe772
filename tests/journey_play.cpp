/*
 * Runs the game as a child process and turns its event output into a log that tests query by
 * position. The script and output files go in the parent of the save folder, so that parent must
 * exist and be writable. An index from one search can bound the next.
 */
#include "journey_play.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "run_binary.hpp"

namespace journey {

namespace fs = std::filesystem;

Log play(const fs::path& save_dir, const std::vector<std::string>& replays, int frames) {
  const fs::path dir = save_dir.parent_path();
  const fs::path script = dir / "replay.txt";
  {
    // The inner scope closes the script, flushing it to disk before the game reads it.
    std::ofstream out(script);
    for (const std::string& name : replays) {
      std::ifstream in(fs::path(CORESHARD_SOURCE_DIR) / "tests/fixtures/replays" / name);
      EXPECT_TRUE(in) << name;
      out << in.rdbuf() << '\n';
    }
  }
  const int status =
      run_binary::run({"--headless", "--seed", "1", "--save-dir", save_dir.string(), "--frames",
                       std::to_string(frames), "--log-events", "--replay", script.string()},
                      dir / "log.txt", dir / "err.txt");
  std::ifstream in(dir / "log.txt"), err(dir / "err.txt");
  std::stringstream err_text;
  err_text << err.rdbuf();
  EXPECT_EQ(status, 0) << err_text.str();
  Log log;
  for (std::string line; std::getline(in, line);) {
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    // "12 save oil=1" becomes frame 12 and "save oil=1"; a first word that is not a number makes
    // stol throw.
    log.push_back({std::stol(line.substr(0, space)), line.substr(space + 1)});
  }
  return log;
}

long find(const Log& log, const std::string& what, long from) {
  for (long i = from; i < static_cast<long>(log.size()); ++i)
    if (log[i].what == what) return i;
  return -1;
}

std::vector<std::string> between(const Log& log, long from, long to, const std::string& prefix) {
  std::vector<std::string> found;
  // The end is exclusive and unclamped, so pass at most log.size(); a -1 there yields nothing.
  for (long i = from; i < to; ++i)
    if (log[i].what.starts_with(prefix)) found.push_back(log[i].what);
  return found;
}

std::vector<std::string> rooms(const Log& log) {
  std::vector<std::string> names;
  for (const Entry& e : log)
    if (e.what.starts_with("room ")) names.push_back(e.what.substr(5));
  return names;
}

}  // namespace journey
