// Random input in every room through the real binary: no crash, no sanitizer
// report, exit 0. Short by default; CORESHARD_SOAK_FRAMES=N plays N frames a
// room (the long soak), CORESHARD_SOAK_SEED picks another sequence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.hpp"

namespace {

namespace fs = std::filesystem;

// Gives one name for each line that is neither blank nor a # comment, trimmed at both ends; "\r"
// is trimmed too, so Windows line ends do no harm. A missing file gives an empty list.
std::vector<std::string> room_names() {
  std::vector<std::string> rooms;
  std::ifstream in(CORESHARD_SOURCE_DIR "/content/rooms/order.txt");
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    rooms.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
  }
  return rooms;
}

// An unset or empty variable gives `def`, but text that is not a number gives 0.
std::uint64_t env_number(const char* name, std::uint64_t def) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : def;
}

// Keys and buttons held for a few frames to a second, as a restless player
// would: every input the game reads, menus included.
std::string random_script(std::uint64_t seed, std::uint64_t frames) {
  static const char* const kInputs[] = {
      "left",  "right", "up",       "down",      "z",         "x",        "c",
      "a",     "s",     "w",        "k",         "enter",     "escape",   "space",
      "pad:a", "pad:x", "pad:left", "pad:right", "pad:start", "stick:-1", "stick:1"};
  // The generator's sequence is fixed by the C++ standard, and plain remainders keep it so; the
  // library's distributions may differ between implementations.
  std::mt19937_64 rng(seed);
  std::ostringstream out;
  // Releases are capped at frames - 1, so the last press must come earlier: with 240 frames it is
  // at 238 at the latest, its release at 239. Writing f + 1 on the left also avoids wrapping below
  // zero when frames is 0.
  for (std::uint64_t f = 1; f + 1 < frames;) {
    const char* input = kInputs[rng() % std::size(kInputs)];
    const std::uint64_t hold = 1 + rng() % 60;
    out << f << " down " << input << '\n'
        << std::min(f + hold, frames - 1) << " up " << input << '\n';
    // The next press comes 1 to 12 frames later while a hold lasts up to 60, so holds overlap and
    // the script's lines are not sorted by frame.
    f += 1 + rng() % 12;
  }
  if (rng() % 4 == 0) out << frames / 2 << " down pad:connect\n";
  return out.str();
}

class Soak : public testing::TestWithParam<std::string> {};

TEST_P(Soak, RandomInputNeverCrashesTheRoom) {
  const std::string& room = GetParam();
  const std::uint64_t frames = env_number("CORESHARD_SOAK_FRAMES", 240);
  // The room's name is mixed in so that rooms get different scripts. std::hash differs between
  // standard libraries, so a seed repeats a run only with the same one.
  const std::uint64_t seed =
      env_number("CORESHARD_SOAK_SEED", 1) * 1000003u + std::hash<std::string>{}(room);
  const fs::path dir =
      fs::temp_directory_path() / ("coreshard-soak-" + room + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::ofstream(dir / "input.txt") << random_script(seed, frames);
  const int status =
      run_binary::run({"--headless", "--seed", std::to_string(seed), "--room", room, "--save-dir",
                       (dir / "save").string(), "--frames", std::to_string(frames), "--replay",
                       (dir / "input.txt").string()},
                      dir / "out.txt", dir / "err.txt");
  std::ifstream err(dir / "err.txt");
  std::stringstream text;
  text << err.rdbuf();
  EXPECT_EQ(status, 0) << "seed " << seed << "\n" << text.str();
  // The undefined behaviour sanitizer by default prints "runtime error" and carries on, so the
  // exit status alone would miss it.
  EXPECT_EQ(text.str().find("runtime error"), std::string::npos) << text.str();
  fs::remove_all(dir);
}

// The room's name becomes the test's name, so names in order.txt must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryRoom, Soak, testing::ValuesIn(room_names()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
