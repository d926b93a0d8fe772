#pragma once
// Pixel fonts drawn as glyph grids in a text source (content/fonts/*.font),
// written as BMFont text files with one page PNG.
#include <filesystem>
#include <map>
#include <string>

#include "image.hpp"

namespace art {

struct FontGlyph {
  Image ink;  // white where the glyph is drawn
  int advance = 0;
};

struct PixelFont {
  std::string name;
  int size = 8;         // the point size the game scales line spacing by
  int line_height = 8;  // distance between lines, pixels
  int base = 7;         // rows from the top of a line to the baseline
  std::map<char, FontGlyph> glyphs;

  const FontGlyph* glyph(char c) const;
};

PixelFont load_font(const std::filesystem::path& file);

// Writes <dir>/<name>.fnt and <dir>/<name>_0.png.
void write_bmfont(const PixelFont& font, const std::filesystem::path& dir);

int text_width(const PixelFont& font, const std::string& line);
// Left-aligned lines in one colour, tight to the text's extent.
Image render_text(const PixelFont& font, const std::string& text, Rgba colour);

}  // namespace art
