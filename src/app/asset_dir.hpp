#pragma once
// Where the game's content is: beside the build while developing, under the
// install prefix once installed, or beside the binary in an unpacked archive.
#include <filesystem>
#include <optional>
#include <vector>

namespace app {

// The folders tried, in order, for a binary in `exe_dir`.
std::vector<std::filesystem::path> asset_dir_candidates(const std::filesystem::path& exe_dir);

// The first candidate that is a folder, if any.
std::optional<std::filesystem::path> find_asset_dir(
    const std::vector<std::filesystem::path>& candidates);

// The folder of the running binary; `argv0` is the fallback where the system
// cannot say.
std::filesystem::path executable_dir(const char* argv0);

}  // namespace app
