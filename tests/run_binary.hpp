#pragma once
// Starts the game's binary for a test, without a shell: the arguments go to
// the program as they are, so a path with a quote or a space in it is just a
// path. Its stdout and stderr go to files.
#include <filesystem>
#include <string>
#include <vector>

namespace run_binary {

// Runs CORESHARD_BINARY with `args` and this process's environment, waits for
// it, and returns its exit code (-1 if it could not start or did not exit).
int run(const std::vector<std::string>& args, const std::filesystem::path& out,
        const std::filesystem::path& err);

// The same with the environment replaced by `env` ("NAME=value" entries).
int run_with_env(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const std::filesystem::path& out, const std::filesystem::path& err);

// The arguments of the usual headless run of a test: seed 1, `room`, the save
// folder, `frames` frames and the event log on stdout; with `replay` (a file
// of tests/fixtures/replays/) and `dump` (where --dump-state writes) when
// they are given.
std::vector<std::string> room_args(const std::string& room, const std::filesystem::path& save_dir,
                                   int frames, const std::string& replay = {},
                                   const std::filesystem::path& dump = {});

}  // namespace run_binary
