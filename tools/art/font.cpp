/*
 * Reads fonts drawn as rows of text into one picture per character, then either packs them onto a
 * PNG page with a BMFont description or draws text straight into an image. Both uses share the
 * advance stored at loading, which for a drawn glyph is its width plus a one pixel gap. The loader
 * and the glyph reader take lines from the same stream, so settings that fix the height of a glyph
 * block must stand above it.
 */
#include "font.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "png.hpp"

namespace art {

namespace {

// White on the packed page; render_text uses the ink only as a mask and puts its own colour in.
constexpr Rgba kInk{255, 255, 255, 255};

std::vector<std::string> split_cells(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row);
  for (std::string cell; in >> cell;) cells.push_back(cell);
  return cells;
}

// Glyphs stand side by side: cell i of each row belongs to chars[i]. With the characters AB, a row
// "##. #" gives A three pixels and B one. Only '#' makes ink; any other mark just holds its place.
void read_glyph_row(PixelFont& font, const std::string& chars, std::istream& in, int rows,
                    const std::string& where) {
  std::vector<Image> inks(chars.size());
  for (int y = 0; y < rows; ++y) {
    std::string row;
    if (!std::getline(in, row)) throw std::runtime_error(where + ": glyph rows end early");
    auto cells = split_cells(row);
    if (cells.size() != chars.size())
      throw std::runtime_error(where + ": row " + std::to_string(y + 1) + " has " +
                               std::to_string(cells.size()) + " cells for " +
                               std::to_string(chars.size()) + " glyphs '" + chars + "'");
    for (size_t i = 0; i < chars.size(); ++i) {
      Image& ink = inks[i];
      int w = static_cast<int>(cells[i].size());
      // The first row sets the glyph's width, and the later rows are held to it.
      if (y == 0) ink = Image(w, rows);
      if (w != ink.w)
        throw std::runtime_error(where + ": glyph '" + std::string(1, chars[i]) +
                                 "' changes width");
      for (int x = 0; x < w; ++x)
        if (cells[i][static_cast<size_t>(x)] == '#') ink.set(x, y, kInk);
    }
  }
  for (size_t i = 0; i < chars.size(); ++i) {
    // Glyphs are stored one by one, so this also catches a character named twice on the same
    // glyphs line.
    if (font.glyphs.count(chars[i]))
      throw std::runtime_error(where + ": glyph '" + std::string(1, chars[i]) + "' drawn twice");
    font.glyphs[chars[i]] = {inks[i], inks[i].w + 1};
  }
}

}  // namespace

// Null means the font doesn't draw the character; text_width turns that into an error.
const FontGlyph* PixelFont::glyph(char c) const {
  auto it = glyphs.find(c);
  return it == glyphs.end() ? nullptr : &it->second;
}

PixelFont load_font(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read font " + file.string());
  PixelFont font;
  font.name = file.stem().string();
  // While this is 0 a glyph block is line_height rows tall; a rows setting lets the drawing be
  // shorter than the line.
  int rows = 0;
  std::string text;
  for (int line_no = 1; std::getline(in, text); ++line_no) {
    std::string where = file.string() + ":" + std::to_string(line_no);
    std::istringstream line(text);
    std::string word;
    if (!(line >> word) || word[0] == '#') continue;
    if (word == "glyphs") {
      // Skips the word and one separator, then drops the spaces, so "A B C" and "ABC" mean the
      // same. A space can't be drawn this way, which is why it has its own setting below.
      std::string chars = text.substr(text.find("glyphs") + 7);
      chars.erase(std::remove(chars.begin(), chars.end(), ' '), chars.end());
      read_glyph_row(font, chars, in, rows ? rows : font.line_height, where);
      // The block's rows were taken from the stream by read_glyph_row, so the count is moved on to
      // keep later error messages on the right line.
      line_no += rows ? rows : font.line_height;
    } else if (word == "space") {
      int advance = 0;
      line >> advance;
      font.glyphs[' '] = {Image(0, 0), advance};
    } else {
      int value = 0;
      if (!(line >> value)) throw std::runtime_error(where + ": " + word + " needs a number");
      if (word == "size")
        font.size = value;
      else if (word == "line_height")
        font.line_height = value;
      else if (word == "base")
        font.base = value;
      else if (word == "rows")
        rows = value;
      else
        throw std::runtime_error(where + ": unknown setting " + word);
    }
  }
  if (!font.glyph(' ')) throw std::runtime_error(file.string() + ": no space width");
  return font;
}

// Glyphs are laid left to right on shelves, each as tall as its tallest glyph, with a free pixel
// around each one. Positions are settled first because the page height depends on them.
void write_bmfont(const PixelFont& font, const std::filesystem::path& dir) {
  constexpr int kPageW = 256;
  struct Placed {
    char c;
    int x, y;
  };
  std::vector<Placed> placed;
  int x = 1, y = 1, shelf = 0;
  for (const auto& [c, g] : font.glyphs) {
    // At x 250 a glyph 5 wide just fits, as 250 + 5 + 1 is 256; one 6 wide starts a new shelf.
    if (x + g.ink.w + 1 > kPageW) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    placed.push_back({c, x, y});
    x += g.ink.w + 1;
    shelf = std::max(shelf, g.ink.h);
  }
  // The height doubles from 8 until the last shelf and its margin fit: y 1 with a shelf of 9 needs
  // 11 and gets 16.
  int page_h = 8;
  while (page_h < y + shelf + 1) page_h *= 2;
  Image page(kPageW, page_h);
  for (const Placed& p : placed) blit(page, font.glyphs.at(p.c).ink, p.x, p.y);

  std::string page_file = font.name + "_0.png";
  write_png(dir / page_file, page);
  std::ofstream out(dir / (font.name + ".fnt"));
  out << "info face=\"" << font.name << "\" size=" << font.size
      << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 "
         "spacing=1,1 outline=0\n";
  out << "common lineHeight=" << font.line_height << " base=" << font.base << " scaleW=" << kPageW
      << " scaleH=" << page_h << " pages=1 packed=0\n";
  out << "page id=0 file=\"" << page_file << "\"\n";
  out << "chars count=" << placed.size() << "\n";
  for (const Placed& p : placed) {
    const FontGlyph& g = font.glyphs.at(p.c);
    // The step through unsigned char keeps ids from going negative for characters above 127 where
    // char is signed.
    out << "char id=" << static_cast<int>(static_cast<unsigned char>(p.c)) << " x=" << p.x
        << " y=" << p.y << " width=" << g.ink.w << " height=" << g.ink.h
        << " xoffset=0 yoffset=0 xadvance=" << g.advance << " page=0 chnl=15\n";
  }
  if (!out) throw std::runtime_error("cannot write font " + font.name);
}

int text_width(const PixelFont& font, const std::string& line) {
  int w = 0;
  for (char c : line) {
    const FontGlyph* g = font.glyph(c);
    if (!g) throw std::runtime_error("font " + font.name + " has no '" + std::string(1, c) + "'");
    w += g->advance;
  }
  // The gap after the last glyph isn't counted: two advances of 4 make 7. The max keeps an empty
  // line at 0 instead of -1.
  return std::max(0, w - 1);
}

Image render_text(const PixelFont& font, const std::string& text, Rgba colour) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  int w = 0;
  // Measuring also proves that every character has a glyph, which the unchecked dereference below
  // relies on.
  for (const auto& l : lines) w = std::max(w, text_width(font, l));
  // Each line gets the full line height. Empty text has no lines and gives a 0 by 0 image, and a
  // newline at the very end adds no line.
  Image out(w, static_cast<int>(lines.size()) * font.line_height);
  for (size_t i = 0; i < lines.size(); ++i) {
    int x = 0;
    for (char c : lines[i]) {
      const FontGlyph& g = *font.glyph(c);
      for (int gy = 0; gy < g.ink.h; ++gy)
        for (int gx = 0; gx < g.ink.w; ++gx)
          if (g.ink.opaque(gx, gy))
            out.set(x + gx, static_cast<int>(i) * font.line_height + gy, colour);
      x += g.advance;
    }
  }
  return out;
}

}  // namespace art
