#pragma once
// Sine and cosine for rotating sprites, computed in integers rather than by the
// C library, whose last bits differ between platforms: a rotated sprite must
// cover the same pixels everywhere. Angles resolve to 1/1024 degree, and
// multiples of 90 degrees are exact.
#include <cstdint>

namespace rt::raster {

inline constexpr std::int64_t kQ30One = std::int64_t(1) << 30;

struct SinCos {
  std::int64_t sin = 0, cos = kQ30One;  // Q30
};

// Degrees counterclockwise; a non-finite angle counts as 0.
SinCos sin_cos_degrees(double degrees);

}  // namespace rt::raster
