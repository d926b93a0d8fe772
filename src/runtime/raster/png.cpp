#include "runtime/raster/png.hpp"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

// stb_image also decodes the window's icon from memory (backend/sdl/window.cpp).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#ifndef __EMSCRIPTEN__
#include <png.h>
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace rt::raster {

namespace {

[[noreturn]] void unreadable(const std::filesystem::path& file, const std::string& why) {
  const bool missing = !std::filesystem::exists(file);
  throw std::runtime_error(file.string() + ": " +
                           (missing ? "file not found" : "not a readable PNG (" + why + ")"));
}

}  // namespace

#ifndef __EMSCRIPTEN__

// Row by row straight into the image. A decoder that inflates the whole file
// first holds it and the picture at once, twice a sprite sheet's size at the
// moment the sheet loads, and that moment was most of the game's peak memory.
Image read_png(const std::filesystem::path& file) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.string().c_str())) unreadable(file, png.message);
  png.format = PNG_FORMAT_RGBA;
  Image img;
  img.w = static_cast<int>(png.width);
  img.h = static_cast<int>(png.height);
  img.pixels.resize(std::size_t(img.w) * img.h);
  const bool read = png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr);
  const std::string why = png.message;
  png_image_free(&png);
  if (!read) unreadable(file, why);
  return img;
}

#else

// The browser's build has no libpng; its content loads once, at start.
Image read_png(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> data(
      stbi_load(file.string().c_str(), &w, &h, &channels, 4), stbi_image_free);
  if (!data) unreadable(file, stbi_failure_reason());
  Image img;
  img.w = w;
  img.h = h;
  img.pixels.resize(std::size_t(w) * h);
  std::memcpy(img.pixels.data(), data.get(), img.pixels.size() * 4);
  return img;
}

#endif

bool write_png(const std::filesystem::path& file, int w, int h, const std::uint32_t* pixels) {
  return stbi_write_png(file.string().c_str(), w, h, 4, pixels, w * 4) != 0;
}

}  // namespace rt::raster
