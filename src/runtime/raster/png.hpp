#pragma once
// PNG files in and out, RGBA8.
#include <cstdint>
#include <filesystem>

#include "runtime/assets.hpp"

namespace rt::raster {

// Throws std::runtime_error naming the file and what is wrong with it.
Image read_png(const std::filesystem::path& file);

// `pixels` packed as Image's are; returns false when the file cannot be written.
bool write_png(const std::filesystem::path& file, int w, int h, const std::uint32_t* pixels);

}  // namespace rt::raster
