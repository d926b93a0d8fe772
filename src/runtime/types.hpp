#pragma once
// Small value types shared by the whole runtime.
#include <cmath>
#include <cstdint>
#include <numbers>

namespace rt {

// Frames per second of every room. Game logic counts frames, never seconds.
inline constexpr int F = 60;

// Directions are in degrees, counterclockwise from the right; y grows downward
// on screen, so gravity that pulls things down points at 270.
inline constexpr double kDown = 270;

struct Color {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(Color, Color) = default;
};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};

inline constexpr Color rgb(int r, int g, int b) {
  return Color{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
               static_cast<std::uint8_t>(b)};
}

// Axis-aligned rectangle, edges inclusive of left/top and exclusive of right/bottom.
struct Rect {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  bool contains(double px, double py) const {
    return px >= left && px < right && py >= top && py < bottom;
  }
  bool overlaps(const Rect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct View {
  double x = 0, y = 0, w = 480, h = 270;
  // How much of x and y is screen shake, as the camera last jittered them. The
  // game reads x and y whole; drawing takes off the share the player's shake
  // setting calms (Room::drawn_view).
  double shake_x = 0, shake_y = 0;
  Rect rect() const { return {x, y, x + w, y + h}; }
};

inline double deg_to_rad(double d) { return d * std::numbers::pi / 180.0; }
inline double rad_to_deg(double r) { return r * 180.0 / std::numbers::pi; }

// Offsets of a vector of length `len` pointing at `dir` degrees (counterclockwise,
// 0 = right, 90 = up; y grows downward on screen).
inline double lengthdir_x(double len, double dir) { return len * std::cos(deg_to_rad(dir)); }
inline double lengthdir_y(double len, double dir) { return -len * std::sin(deg_to_rad(dir)); }

// Direction in degrees [0, 360) from (x1, y1) to (x2, y2).
inline double point_direction(double x1, double y1, double x2, double y2) {
  double d = rad_to_deg(std::atan2(-(y2 - y1), x2 - x1));
  return d < 0 ? d + 360.0 : d;
}
inline double point_distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

// Operating-system codes as the game tests them.
enum class Os : int { windows = 0, macos = 1, ios = 3, android = 4, linux = 6 };
inline bool is_desktop(Os os) { return os == Os::windows || os == Os::macos || os == Os::linux; }

}  // namespace rt
