#pragma once
// Playing the game as a player does, from its very first frame: the real
// binary, headless, from the first room of the room order, with a save folder
// that the caller keeps between runs (leaving the game and starting it again)
// and input from replay fixtures laid end to end.
#include <filesystem>
#include <string>
#include <vector>

namespace journey {

struct Entry {
  long frame;
  std::string what;  // the rest of the line: "room NAME", "save KEY=VALUE", ...
};
using Log = std::vector<Entry>;

// Runs `frames` frames with the replays of tests/fixtures/replays/ joined in
// the order given (their frame numbers count from the run's start), and
// returns the event log.
Log play(const std::filesystem::path& save_dir, const std::vector<std::string>& replays,
         int frames);

// The position in the log of the first entry `what` at or after `from`, or -1.
long find(const Log& log, const std::string& what, long from = 0);

// Entries between two positions that start with `prefix`.
std::vector<std::string> between(const Log& log, long from, long to, const std::string& prefix);

// The rooms entered, in order.
std::vector<std::string> rooms(const Log& log);

}  // namespace journey
