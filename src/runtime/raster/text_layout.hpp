#pragma once
// How a text breaks into lines in a font: at "\n", and, given a wrap width, at
// the last space that keeps a line within it; a word wider than the width
// breaks between characters. Drawing and measuring both go through here, so a
// box sized by measuring always holds exactly what is drawn in it.
#include <cstdint>
#include <string_view>

#include "runtime/assets.hpp"
#include "runtime/function_ref.hpp"

namespace rt::raster {

// The code point starting at s[i] (UTF-8), advancing i past it. Malformed
// bytes read as U+FFFD one byte at a time.
std::uint32_t next_code_point(std::string_view s, std::size_t& i);

// Width of a run of text: the sum of the glyphs' advances; characters the font
// lacks take no room (and are not drawn).
int advance_width(const Font& font, std::string_view s);

struct TextLine {
  std::string_view text;
  int width = 0;
};

// Calls `line` for each line in order and returns how many there were (at least
// one: an empty text is one empty line). `wrap_width` < 0 never wraps.
int layout_text(const Font& font, std::string_view s, double wrap_width,
                FunctionRef<void(const TextLine&)> line);

}  // namespace rt::raster
