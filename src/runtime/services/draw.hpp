#pragma once
// Drawing into the 480 x 270 canvas. Everything is rasterized by the runtime
// itself (nearest-neighbour, no filtering), so a headless screenshot is the
// very frame a window shows: the backends only present the finished canvas.
//
// During Draw, coordinates are room pixels and the view rectangle is mapped
// onto the canvas (a smaller view zooms in); during Draw GUI they are canvas
// pixels, 1:1. A pixel is covered when its centre lies inside what is drawn,
// so a sprite at a fractional position lands on the nearest pixel, and all
// of it is integer arithmetic: the same calls give the same pixels everywhere.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "runtime/assets.hpp"
#include "runtime/raster/raster.hpp"
#include "runtime/types.hpp"

namespace rt {

inline constexpr int kCanvasW = 480;
inline constexpr int kCanvasH = 270;

struct TileLayer;

class Canvas {
 public:
  Canvas(int w = kCanvasW, int h = kCanvasH) : w_(w), h_(h), px_(std::size_t(w) * h, 0xFF000000u) {}
  int width() const { return w_; }
  int height() const { return h_; }
  void clear(Color c);
  std::uint32_t* pixels() { return px_.data(); }
  const std::uint32_t* pixels() const { return px_.data(); }
  // Writes the canvas as a PNG; returns false (with errno set by the OS) on failure.
  bool write_png(const std::filesystem::path& file) const;

 private:
  int w_, h_;
  std::vector<std::uint32_t> px_;  // RGBA8, memory order r, g, b, a
};

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

class Draw {
 public:
  explicit Draw(const AssetBank& bank);
  Draw(const Draw&) = delete;  // the rasterizer points into the canvas
  Draw& operator=(const Draw&) = delete;
  // When off, every drawing call returns at once (headless frames nobody looks at);
  // the handlers still run.
  void set_enabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  Canvas& canvas() { return canvas_; }
  const Canvas& canvas() const { return canvas_; }

  void begin_room(const View& v, Color background);  // clears; room coordinates
  void begin_gui();                                  // canvas pixels, 1:1
  const View& view() const { return view_; }
  bool in_gui() const { return gui_; }

  // Draw state, as the drawing routines of the game set it.
  void set_color(Color c) { color_ = c; }
  Color color() const { return color_; }
  void set_alpha(double a) { alpha_ = a; }
  double alpha() const { return alpha_; }
  void set_font(const Font* f) { font_ = f; }
  const Font* font() const { return font_; }
  void set_halign(HAlign h) { halign_ = h; }
  void set_valign(VAlign v) { valign_ = v; }

  // A sprite frame with its origin at (x, y); the frame is floored and wraps
  // around the frame count; negative scale mirrors; angle in degrees
  // counterclockwise about the origin; tint multiplies the colours. Sprites
  // take their opacity from `alpha`, not from set_alpha().
  void sprite(const Sprite* s, double frame, double x, double y, double scale_x = 1,
              double scale_y = 1, double angle = 0, Color tint = kWhite, double alpha = 1);
  // The part (left, top, w, h) of a frame, its top-left at (x, y), whatever the
  // origin; the part is cut to the frame.
  void sprite_part(const Sprite* s, double frame, int left, int top, int w, int h, double x,
                   double y, double scale_x = 1, double scale_y = 1, Color tint = kWhite,
                   double alpha = 1);
  // A filled (or outlined) rectangle, corners inclusive, in the current colour and alpha.
  void rect(double x1, double y1, double x2, double y2, bool outline = false);
  void rect_color(double x1, double y1, double x2, double y2, Color c, double alpha,
                  bool outline = false);
  // One canvas pixel wide, both ends included, in the current colour and alpha.
  void line(double x1, double y1, double x2, double y2);
  // Text in the current font, colour, alpha and alignment; no font, no text.
  // `line_height` < 0 uses the font's; `wrap_width` < 0 never wraps, otherwise
  // lines break at spaces to stay within it (a longer word breaks where it
  // must). "\n" breaks a line; characters the font lacks are skipped, in the
  // measuring as well. Alignment is per line horizontally and for the
  // whole block vertically. With a scale, the wrap width and line height are
  // in unscaled pixels and scale with the glyphs.
  void text(double x, double y, std::string_view s, double line_height = -1,
            double wrap_width = -1);
  void text_scaled(double x, double y, std::string_view s, double scale_x, double scale_y,
                   double line_height = -1, double wrap_width = -1);
  // The size text() gives the same text, unscaled: the widest line, and the
  // number of lines times the line height.
  double text_width(std::string_view s, double line_height = -1, double wrap_width = -1) const;
  double text_height(std::string_view s, double line_height = -1, double wrap_width = -1) const;
  // The tiles of the layer that fall inside the view, each tile n showing
  // frame n - 1 of `tileset` with its top-left on the grid.
  void tiles(const TileLayer& layer, const Sprite* tileset);

 private:
  raster::Q16 canvas_x(double x) const { return raster::to_q16((x - map_x_) * zoom_x_); }
  raster::Q16 canvas_y(double y) const { return raster::to_q16((y - map_y_) * zoom_y_); }
  const Image* sheet(int index) const;
  // The sheet rectangle of the sprite's frame; no image when there is nothing to draw.
  raster::SourceRect frame_source(const Sprite* s, double frame) const;
  double line_spacing(double line_height) const;

  const AssetBank* bank_;
  Canvas canvas_;
  raster::Raster raster_;
  // Room point shown at the canvas' top-left, and canvas pixels per room pixel.
  double map_x_ = 0, map_y_ = 0, zoom_x_ = 1, zoom_y_ = 1;
  bool enabled_ = true;
  bool gui_ = false;
  View view_;
  Color color_ = kWhite;
  double alpha_ = 1;
  const Font* font_ = nullptr;
  HAlign halign_ = HAlign::left;
  VAlign valign_ = VAlign::top;
};

}  // namespace rt
