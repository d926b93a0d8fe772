#pragma once
// One run of the game as the command line asked for it: content, save area,
// backend, the loop, and what is written at exit.
#include <filesystem>

#include "app/options.hpp"

namespace app {

// Returns the exit code; throws Failure for anything that stops the run.
int run_session(const Options& options, const std::filesystem::path& exe_dir);

}  // namespace app
