#pragma once
#include <filesystem>

#include "image.hpp"

namespace art {

// Writes an RGBA PNG; throws std::runtime_error naming the file on failure.
void write_png(const std::filesystem::path& path, const Image& img);

}  // namespace art
