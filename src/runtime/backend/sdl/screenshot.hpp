#pragma once
// Player screenshots: the canvas as PNG, named by the local time it was taken.
#include <ctime>
#include <filesystem>
#include <string>

#include "runtime/services/draw.hpp"

namespace rt::sdl {

// "coreshard-YYYYMMDD-HHMMSS.png", with "-2", "-3"... before the extension
// for later shots within the same second (`attempt` counts from 1).
std::string screenshot_name(const std::tm& local_time, int attempt = 1);

// Writes the canvas into `folder` (created if needed) under the first free
// name and prints one line on stderr naming the file or the failure.
void save_screenshot(const Canvas& canvas, const std::filesystem::path& folder);

}  // namespace rt::sdl
