/*
 * Saves an Image as a PNG with four bytes per pixel and no padding between rows.
 */
#include "png.hpp"

#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace art {

void write_png(const std::filesystem::path& path, const Image& img) {
  if (!stbi_write_png(path.string().c_str(), img.w, img.h, 4, img.px.data(), img.w * 4))
    throw std::runtime_error("cannot write " + path.string());
}

}  // namespace art
