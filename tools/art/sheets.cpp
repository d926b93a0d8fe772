#include "sheets.hpp"

#include <algorithm>

namespace art {

namespace {

constexpr Rgba kGround{58, 62, 74, 255};
constexpr Rgba kLabel{230, 232, 240, 255};
constexpr Rgba kFrameBack{92, 98, 114, 255};

}  // namespace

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

Image contact_sheet(const std::vector<SpriteDef>& sprites, const PixelFont& font, int scale,
                    int width) {
  struct Cell {
    const SpriteDef* s;
    int x, y;
  };
  std::vector<Cell> cells;
  int x = 4, y = 4, row_h = 0;
  for (const SpriteDef& s : sprites) {
    int w = std::max(static_cast<int>(s.frames.size()) * (s.w() * scale + 2),
                     text_width(font, s.name)) +
            6;
    int h = s.h() * scale + font.line_height + 4;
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
    for (size_t i = 0; i < c.s->frames.size(); ++i) {
      int fx = c.x + static_cast<int>(i) * (c.s->w() * scale + 2);
      int fy = c.y + font.line_height + 2;
      fill_rect(img, fx, fy, c.s->w() * scale, c.s->h() * scale, kFrameBack);
      blit(img, scaled(c.s->frames[i], scale), fx, fy);
    }
  }
  return img;
}

}  // namespace art
