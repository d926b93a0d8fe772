/*
 * Turns drawing calls into pixel work on one canvas. begin_room() or begin_gui() sets the origin
 * and zoom that the calls after it use, so one of them has to come before any drawing meant for
 * that space. Sprites, sprite parts and glyphs end in the same blit, while rectangles, lines and
 * tile layers have raster calls of their own. While drawing is disabled these calls return without
 * touching the canvas, but text can still be measured.
 */
#include "runtime/services/draw.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/raster/png.hpp"
#include "runtime/raster/text_layout.hpp"
#include "runtime/room_map.hpp"

namespace rt {
namespace {

int wrapped_frame(double frame, int count) {
  // Converting a NaN or an infinity to int is undefined, so these show frame 0.
  if (!std::isfinite(frame)) return 0;
  const double f = std::fmod(std::floor(frame), double(count));
  // fmod keeps the sign of its first argument: with 4 frames, -1 stays -1 and becomes 3, while 5.7
  // floors to 5 and becomes 1.
  return static_cast<int>(f < 0 ? f + count : f);
}

}  // namespace

void Canvas::clear(Color c) { std::fill(px_.begin(), px_.end(), raster::pack(c)); }

bool Canvas::write_png(const std::filesystem::path& file) const {
  return raster::write_png(file, w_, h_, px_.data());
}

Draw::Draw(const AssetBank& bank)
    : bank_(&bank), raster_(canvas_.pixels(), canvas_.width(), canvas_.height()) {}

void Draw::begin_room(const View& v, Color background) {
  gui_ = false;
  view_ = v;
  map_x_ = v.x;
  map_y_ = v.y;
  // A 480 pixel wide canvas showing a view 240 wide gives a zoom of 2; an empty view falls back to
  // 1 rather than dividing by zero.
  zoom_x_ = v.w > 0 ? canvas_.width() / v.w : 1;
  zoom_y_ = v.h > 0 ? canvas_.height() / v.h : 1;
  // The mapping above is set even while drawing is disabled; only the clear is skipped.
  if (enabled_) canvas_.clear(background);
}

// Does not clear, so what follows lands on top of the room, one unit to a canvas pixel.
void Draw::begin_gui() {
  gui_ = true;
  map_x_ = map_y_ = 0;
  zoom_x_ = zoom_y_ = 1;
}

const Image* Draw::sheet(int index) const {
  const auto& sheets = bank_->sheets();
  return index >= 0 && std::size_t(index) < sheets.size() ? &sheets[std::size_t(index)] : nullptr;
}

raster::SourceRect Draw::frame_source(const Sprite* s, double frame) const {
  // The empty result has a null image, which is what callers test. The frame check also keeps a
  // zero count away from wrapped_frame().
  if (!enabled_ || !s || s->frames.empty()) return {};
  const FrameRect& f = s->frames[std::size_t(wrapped_frame(frame, s->frame_count()))];
  return {sheet(s->sheet), f.x, f.y, s->w, s->h, bank_->sheet_runs(s->sheet)};
}

void Draw::sprite(const Sprite* s, double frame, double x, double y, double scale_x, double scale_y,
                  double angle, Color tint, double alpha) {
  const raster::SourceRect src = frame_source(s, frame);
  if (!src.image) return;
  raster_.blit(src,
               {canvas_x(x), canvas_y(y), double(s->origin_x), double(s->origin_y), scale_x,
                scale_y, angle, zoom_x_, zoom_y_},
               {tint, raster::alpha_byte(alpha)});
}

void Draw::sprite_part(const Sprite* s, double frame, int left, int top, int w, int h, double x,
                       double y, double scale_x, double scale_y, Color tint, double alpha) {
  raster::SourceRect src = frame_source(s, frame);
  if (!src.image) return;
  // Clips the part to the sprite's own frame, since pixels beyond it on the sheet belong to
  // something else.
  const int l = std::max(left, 0), t = std::max(top, 0);
  const int r = std::min(left + w, s->w), b = std::min(top + h, s->h);
  if (r <= l || b <= t) return;
  src = {src.image, src.x + l, src.y + t, r - l, b - t, src.runs};
  // Moves the anchor by what was clipped, so the rest stays in place: left = -2 with scale 3 and
  // zoom 1 starts 6 pixels further on.
  const raster::Q16 ax = canvas_x(x) + raster::to_q16((l - left) * scale_x * zoom_x_);
  const raster::Q16 ay = canvas_y(y) + raster::to_q16((t - top) * scale_y * zoom_y_);
  raster_.blit(src, {ax, ay, 0, 0, scale_x, scale_y, 0, zoom_x_, zoom_y_},
               {tint, raster::alpha_byte(alpha)});
}

void Draw::rect(double x1, double y1, double x2, double y2, bool outline) {
  rect_color(x1, y1, x2, y2, color_, alpha_, outline);
}

void Draw::rect_color(double x1, double y1, double x2, double y2, Color c, double alpha,
                      bool outline) {
  const int a = raster::alpha_byte(alpha);
  if (!enabled_ || a == 0) return;
  // Corners may come in any order; the edges below need the smaller one first.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // Column and row edges of the first and last room pixel the corners name.
  using raster::first_pixel;
  // Both corners are inclusive, hence the + 1: x1 = 2 and x2 = 4 cover three room pixels. cx0 to
  // cx1 spans the first column and cx2 to cx3 the last.
  const int cx0 = first_pixel(canvas_x(x1)), cx1 = first_pixel(canvas_x(x1 + 1));
  const int cx2 = first_pixel(canvas_x(x2)), cx3 = first_pixel(canvas_x(x2 + 1));
  const int cy0 = first_pixel(canvas_y(y1)), cy1 = first_pixel(canvas_y(y1 + 1));
  const int cy2 = first_pixel(canvas_y(y2)), cy3 = first_pixel(canvas_y(y2 + 1));
  if (!outline) return raster_.fill(cx0, cy0, cx3, cy3, c, a);
  // Four bands that never overlap, so a translucent frame is even all round.
  raster_.fill(cx0, cy0, cx3, cy1, c, a);
  // Starts no higher than the end of the top band. In a rectangle one room pixel high cy1 equals
  // cy3, so this band is empty and no row is painted twice.
  raster_.fill(cx0, std::max(cy1, cy2), cx3, cy3, c, a);
  raster_.fill(cx0, cy1, cx1, cy2, c, a);
  raster_.fill(std::max(cx1, cx2), cy1, cx3, cy2, c, a);
}

void Draw::line(double x1, double y1, double x2, double y2) {
  if (!enabled_) return;
  using raster::first_pixel;
  raster_.line(first_pixel(canvas_x(x1)), first_pixel(canvas_y(y1)), first_pixel(canvas_x(x2)),
               first_pixel(canvas_y(y2)), color_, raster::alpha_byte(alpha_));
}

double Draw::line_spacing(double line_height) const {
  // Any negative height selects the font's own. This reads font_ unchecked, so callers make sure a
  // font is set first.
  return line_height < 0 ? font_->line_height : line_height;
}

void Draw::text(double x, double y, std::string_view s, double line_height, double wrap_width) {
  text_scaled(x, y, s, 1, 1, line_height, wrap_width);
}

void Draw::text_scaled(double x, double y, std::string_view s, double scale_x, double scale_y,
                       double line_height, double wrap_width) {
  const int a = raster::alpha_byte(alpha_);
  // Without a font there is no sheet either, so the test below covers both before font_ is used.
  const Image* glyphs = font_ ? sheet(font_->sheet) : nullptr;
  if (!enabled_ || !glyphs || a == 0) return;
  const double sep = line_spacing(line_height);
  // Only a block hung from its middle or bottom needs its line count first.
  const int lines = valign_ == VAlign::top ? 0
                                           : raster::layout_text(*font_, s, wrap_width,
                                                                 [](const raster::TextLine&) {});
  const double block = lines * sep;
  const double lift = valign_ == VAlign::middle ? block / 2 : block;
  const raster::Q16 ox = canvas_x(x), oy = canvas_y(y);
  const raster::Paint paint{color_, a};
  int index = 0;
  raster::layout_text(*font_, s, wrap_width, [&](const raster::TextLine& line) {
    // Each line is shifted by its own width, so wrapped lines are centred or right-aligned one by
    // one.
    const double shift = halign_ == HAlign::center  ? line.width / 2.0
                         : halign_ == HAlign::right ? double(line.width)
                                                    : 0.0;
    const double top = index++ * sep - lift;
    // The pen stays in unscaled font pixels; scale and zoom are applied once per glyph position,
    // so rounding does not build up along the line.
    int pen = 0;
    for (std::size_t i = 0; i < line.text.size();) {
      // next_code_point() moves i on, which is why the loop header has no increment.
      const Glyph* g = font_->glyph(raster::next_code_point(line.text, i));
      // A character the font lacks takes no space.
      if (!g) continue;
      // A glyph without pixels, such as a space, skips the blit but still advances the pen.
      if (g->w > 0 && g->h > 0) {
        const raster::Q16 gx = ox + raster::to_q16((pen + g->xoffset - shift) * scale_x * zoom_x_);
        const raster::Q16 gy = oy + raster::to_q16((top + g->yoffset) * scale_y * zoom_y_);
        raster_.blit({glyphs, g->x, g->y, g->w, g->h, bank_->sheet_runs(font_->sheet)},
                     {gx, gy, 0, 0, scale_x, scale_y, 0, zoom_x_, zoom_y_}, paint);
      }
      pen += g->xadvance;
    }
  });
}

// The unnamed parameter is the line height, which has no bearing on width. The result is the
// widest line after wrapping, before any text scale.
double Draw::text_width(std::string_view s, double, double wrap_width) const {
  if (!font_) return 0;
  int widest = 0;
  raster::layout_text(*font_, s, wrap_width,
                      [&](const raster::TextLine& line) { widest = std::max(widest, line.width); });
  return widest;
}

double Draw::text_height(std::string_view s, double line_height, double wrap_width) const {
  if (!font_) return 0;
  // The layout returns its number of lines, so the callback has nothing to do.
  return raster::layout_text(*font_, s, wrap_width, [](const raster::TextLine&) {}) *
         line_spacing(line_height);
}

void Draw::tiles(const TileLayer& layer, const Sprite* tileset) {
  if (!enabled_ || !tileset || tileset->frames.empty()) return;
  const Image* image = sheet(tileset->sheet);
  // The rasterizer gets a bare pointer to the tiles, so the grid must hold at least cols * rows
  // entries. Both are widened before multiplying so that the product cannot overflow int.
  if (!image || layer.cols <= 0 || layer.rows <= 0 ||
      layer.tiles.size() < std::size_t(layer.cols) * std::size_t(layer.rows))
    return;
  raster_.tiles({layer.tiles.data(), layer.cols, layer.rows, layer.tile_w, layer.tile_h},
                {image, tileset->frames.data(), tileset->frame_count(), tileset->w, tileset->h,
                 bank_->sheet_runs(tileset->sheet)},
                {raster::to_q16(map_x_), raster::to_q16(map_y_), zoom_x_, zoom_y_});
}

}  // namespace rt
