#pragma once
// Font descriptors in the BMFont text format: "info", "common", "page" and
// "char" lines of key=value pairs. Kerning lines are read past: the game's
// fonts are pixel fonts without kerning.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/assets.hpp"

namespace rt::raster {

struct FontDescriptor {
  int size = 0;  // point size, from "info size" (negative sizes count as positive)
  int line_height = 0, base = 0;
  std::string page_file;  // the only page, relative to the descriptor
  std::unordered_map<std::uint32_t, Glyph> glyphs;
};

// `source` names the file in error messages. Throws std::runtime_error on a
// missing required field, a malformed line, or a font of more than one page.
FontDescriptor parse_bmfont(std::string_view text, const std::string& source);

}  // namespace rt::raster
