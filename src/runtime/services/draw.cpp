#include "runtime/services/draw.hpp"

namespace rt {

void Canvas::clear(Color c) {
  const std::uint32_t v =
      0xFF000000u | (std::uint32_t(c.b) << 16) | (std::uint32_t(c.g) << 8) | c.r;
  std::fill(px_.begin(), px_.end(), v);
}
bool Canvas::write_png(const std::filesystem::path&) const { return false; }

void Draw::begin_room(const View& v, Color background) {
  gui_ = false;
  view_ = v;
  if (enabled_) canvas_.clear(background);
}
void Draw::begin_gui() { gui_ = true; }
void Draw::sprite(const Sprite*, double, double, double, double, double, double, Color, double) {}
void Draw::sprite_part(const Sprite*, double, int, int, int, int, double, double, double, double,
                       Color, double) {}
void Draw::rect(double, double, double, double, bool) {}
void Draw::rect_color(double, double, double, double, Color, double, bool) {}
void Draw::line(double, double, double, double) {}
void Draw::text(double, double, std::string_view, double, double) {}
void Draw::text_scaled(double, double, std::string_view, double, double, double, double) {}
double Draw::text_width(std::string_view, double, double) const { return 0; }
double Draw::text_height(std::string_view, double, double) const { return 0; }
void Draw::tiles(const TileLayer&, const Sprite*) {}

}  // namespace rt
