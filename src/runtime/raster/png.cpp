/*
 * Moves pixels between PNG files and packed 32-bit arrays through stb, asking for four channels on
 * load whatever the file holds, so the bytes can be copied in one block.
 */
#include "runtime/raster/png.hpp"

#include <cstring>
#include <memory>
#include <stdexcept>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace rt::raster {

Image read_png(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // The deleter releases stb's buffer on every way out, including a throw from resize.
  std::unique_ptr<stbi_uc, void (*)(void*)> data(
      stbi_load(file.string().c_str(), &w, &h, &channels, 4), stbi_image_free);
  if (!data) {
    const bool missing = !std::filesystem::exists(file);
    throw std::runtime_error(
        file.string() + ": " +
        (missing ? "file not found"
                 : std::string("not a readable PNG (") + stbi_failure_reason() + ")"));
  }
  Image img;
  img.w = w;
  img.h = h;
  // Widening w first makes the product a size_t rather than an int.
  img.pixels.resize(std::size_t(w) * h);
  std::memcpy(img.pixels.data(), data.get(), img.pixels.size() * 4);
  return img;
}

bool write_png(const std::filesystem::path& file, int w, int h, const std::uint32_t* pixels) {
  return stbi_write_png(file.string().c_str(), w, h, 4, pixels, w * 4) != 0;
}

}  // namespace rt::raster
