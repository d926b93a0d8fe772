#pragma once
// A boss fight (or any scripted run) as a player sees it, through the real
// binary: a room started headless from a save, input from a replay fixture,
// and what came of it — the event log and the state at the last frame. Shared
// by the scripted fights of every arena.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fight_run {

struct FightRun {
  std::vector<std::string> log;  // --log-events, one line per event
  nlohmann::json state;          // --dump-state at the last frame; null if the run failed
};

// Runs `room` from `save` (a data.ini body without its section line) with the
// replay tests/fixtures/replays/<replay> for `frames` frames. A failed run is
// reported as a test failure with the game's own message.
FightRun fight(const std::string& room, const std::string& replay, const std::string& save,
               int frames);

// The frames of the log lines ending with `what` ("save j1esdi=1", "sound sfx_x").
std::vector<long> frames_of(const std::vector<std::string>& log, const std::string& what);
// The first of them, or -1.
long first(const std::vector<std::string>& log, const std::string& what);
// How many there are.
long count(const std::vector<std::string>& log, const std::string& what);

// Live entities of `kind` in a dumped state.
int count_kind(const nlohmann::json& state, const std::string& kind);
// Whether the sound is running in a dumped state, and whether it is heard (gain above 0).
bool playing(const nlohmann::json& state, const std::string& sound);
bool audible(const nlohmann::json& state, const std::string& sound);

}  // namespace fight_run
