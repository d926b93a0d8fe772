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

}  // namespace run_binary
