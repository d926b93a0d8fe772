#pragma once
// Canvas positions in 1/65536 pixel. Room coordinates are turned into these
// once, by multiplications only (nothing a compiler may fuse differently on
// another machine); from there on every decision about which pixel is covered
// is integer arithmetic.
#include <cmath>
#include <cstdint>

namespace rt::raster {

using Q16 = std::int64_t;
inline constexpr Q16 kQ16One = 1 << 16;
// Farther than this from the canvas nothing can be seen; clamping keeps the
// integer arithmetic downstream far from overflow.
inline constexpr double kFarPixels = double(1 << 20);

inline Q16 to_q16(double pixels) {
  if (!(pixels > -kFarPixels)) pixels = -kFarPixels;  // also catches NaN
  if (pixels > kFarPixels) pixels = kFarPixels;
  return std::llround(pixels * 65536.0);
}

inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
inline std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

// The first pixel whose centre lies at or right of `edge`: a shape spanning
// [a, b) covers the pixels first_pixel(a) .. first_pixel(b) - 1.
inline int first_pixel(Q16 edge) { return static_cast<int>(ceil_div(edge - kQ16One / 2, kQ16One)); }

}  // namespace rt::raster
