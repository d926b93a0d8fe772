/*
 * Draws review pictures, each built as a fresh Image that is filled with the ground colour, drawn
 * on and returned, so nothing carries over between calls. The palette sheet measures the widest
 * palette before it sizes its canvas. The contact sheet places all its cells first and draws them
 * in a second pass, adding a joined patch for large enough tilesets. The scene follows a text
 * script line by line, so later sprites cover earlier ones.
 */
#include "sheets.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace art {

namespace {

constexpr Rgba kGround{58, 62, 74, 255};
constexpr Rgba kLabel{230, 232, 240, 255};
constexpr Rgba kFrameBack{92, 98, 114, 255};

}  // namespace

// The longest palette sets the width: with at most 5 swatches it is 64 + 5 * 16 + 4 = 148 pixels.
// Shorter rows leave bare ground at their right.
Image palette_sheet(PaletteSet& palettes, const PixelFont& font) {
  constexpr int kSwatch = 14, kLabelW = 64, kRow = kSwatch + 4;
  auto names = palettes.names();
  size_t most = 0;
  for (const auto& n : names) most = std::max(most, palettes.get(n).swatches.size());
  Image img(kLabelW + static_cast<int>(most) * (kSwatch + 2) + 4,
            static_cast<int>(names.size()) * kRow + 4);
  fill_rect(img, 0, 0, img.w, img.h, kGround);
  for (size_t row = 0; row < names.size(); ++row) {
    int y = 4 + static_cast<int>(row) * kRow;
    blit(img, render_text(font, names[row], kLabel), 4, y + 3);
    const Palette& p = palettes.get(names[row]);
    for (size_t i = 0; i < p.swatches.size(); ++i)
      fill_rect(img, kLabelW + static_cast<int>(i) * (kSwatch + 2), y, kSwatch, kSwatch,
                p.swatches[i].colour);
  }
  return img;
}

// A small patch of ground built from a tileset, to judge how its tiles join.
Image tile_patch(const SpriteDef& s) {
  // tile indices by cell: a 6x3 ground block, a platform, a hard block, back wall
  const int layout[4][10] = {{15, 15, 15, 15, 15, 15, 15, 10, 11, 12},
                             {0, 1, 1, 1, 1, 2, 15, 15, 14, 15},
                             {3, 4, 13, 4, 4, 5, 15, 9, 14, 14},
                             {6, 7, 7, 7, 7, 8, 15, 15, 15, 15}};
  Image img(10 * s.w(), 4 * s.h());
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 10; ++c) {
      size_t f = static_cast<size_t>(layout[r][c]);
      // An index beyond the tileset's frames leaves its cell undrawn instead of reading past the
      // end.
      if (f < s.frames.size()) blit(img, s.frames[f], c * s.w(), r * s.h());
    }
  return img;
}

Image contact_sheet(const std::vector<SpriteDef>& sprites, const PixelFont& font, int scale,
                    int width) {
  struct Cell {
    const SpriteDef* s;
    int x, y;
  };
  // This list must be complete before pointers into it are taken below, because growing it would
  // move its elements. The layout uses indices up to 15, hence the minimum of 16 frames.
  std::vector<SpriteDef> patches;
  for (const SpriteDef& s : sprites)
    if (s.name.rfind("spr_tiles_", 0) == 0 && s.frames.size() >= 16)
      patches.push_back({s.name + " patch", {tile_patch(s)}, 0, 0, {}});
  std::vector<const SpriteDef*> all;
  for (const SpriteDef& s : sprites) all.push_back(&s);
  for (const SpriteDef& s : patches) all.push_back(&s);
  std::vector<Cell> cells;
  int x = 4, y = 4, row_h = 0;
  // Wide sprites are not enlarged: at scale 3 a 100-pixel frame is drawn 300 wide, but a 101-pixel
  // one would need 303 and stays at 1.
  auto scale_of = [&](const SpriteDef& s) { return s.w() * scale > 300 ? 1 : scale; };
  for (const SpriteDef* sp : all) {
    const SpriteDef& s = *sp;
    int k = scale_of(s);
    int w =
        std::max(static_cast<int>(s.frames.size()) * (s.w() * k + 2), text_width(font, s.name)) + 6;
    int h = s.h() * k + font.line_height + 4;
    // Wrapping happens before the cell is stored, and the finished row's tallest cell decides how
    // far y moves down.
    if (x + w > width && x > 4) {
      x = 4;
      y += row_h;
      row_h = 0;
    }
    cells.push_back({&s, x, y});
    x += w;
    row_h = std::max(row_h, h);
  }
  Image img(width, y + row_h + 4);
  fill_rect(img, 0, 0, img.w, img.h, kGround);
  for (const Cell& c : cells) {
    blit(img, render_text(font, c.s->name, kLabel), c.x, c.y);
    // This has to be the same scale the layout pass used, or frames would overrun their cells.
    int k = scale_of(*c.s);
    for (size_t i = 0; i < c.s->frames.size(); ++i) {
      int fx = c.x + static_cast<int>(i) * (c.s->w() * k + 2);
      int fy = c.y + font.line_height + 2;
      fill_rect(img, fx, fy, c.s->w() * k, c.s->h() * k, kFrameBack);
      blit(img, scaled(c.s->frames[i], k), fx, fy);
    }
  }
  return img;
}

Image scene(const std::string& script, const std::vector<SpriteDef>& sprites) {
  std::ifstream in(script);
  if (!in) throw std::runtime_error("cannot read " + script);
  Image img(480, 270);
  fill_rect(img, 0, 0, img.w, img.h, kGround);
  for (std::string text; std::getline(in, text);) {
    std::istringstream line(text);
    std::string name;
    if (!(line >> name) || name[0] == '#') continue;
    if (name == "size") {
      int w = 0, h = 0;
      line >> w >> h;
      // A size line replaces the canvas and drops whatever was drawn so far, so it belongs ahead
      // of the sprites.
      img = Image(w, h);
      fill_rect(img, 0, 0, w, h, kGround);
      continue;
    }
    size_t frame = 0;
    int x = 0, y = 0;
    line >> frame >> x >> y;
    auto it = std::find_if(sprites.begin(), sprites.end(),
                           [&](const SpriteDef& s) { return s.name == name; });
    if (it == sprites.end()) throw std::runtime_error("scene names unknown sprite " + name);
    // Frame numbers wrap around, so frame 5 of a 4-frame sprite shows frame 1.
    blit(img, it->frames.at(frame % it->frames.size()), x - it->origin_x, y - it->origin_y);
  }
  return img;
}

}  // namespace art
