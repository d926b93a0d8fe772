#include "runtime/raster/trig.hpp"

#include <cmath>
#include <initializer_list>

namespace rt::raster {
namespace {

constexpr std::int64_t kUnitsPerDegree = 1024;
constexpr std::int64_t kQuarterTurn = 90 * kUnitsPerDegree;
constexpr std::int64_t kFullTurn = 4 * kQuarterTurn;
// One unit (1/1024 degree) in radians, Q48.
constexpr std::int64_t kRadiansPerUnitQ48 = 4797524517;

std::int64_t mul(std::int64_t a, std::int64_t b) { return (a * b) >> 30; }

// Taylor series in Horner form; for |x| <= pi/4 the first omitted terms are
// below 2e-9, under the Q30 resolution.
SinCos eighth_turn(std::int64_t x) {
  const std::int64_t x2 = mul(x, x);
  std::int64_t s = kQ30One;
  for (std::int64_t d : {110, 72, 42, 20, 6}) s = kQ30One - mul(x2, s) / d;
  std::int64_t c = kQ30One;
  for (std::int64_t d : {132, 90, 56, 30, 12, 2}) c = kQ30One - mul(x2, c) / d;
  return {mul(x, s), c};
}

}  // namespace

SinCos sin_cos_degrees(double degrees) {
  if (!std::isfinite(degrees)) return {};
  std::int64_t a = std::llround(std::fmod(degrees, 360.0) * double(kUnitsPerDegree)) % kFullTurn;
  if (a < 0) a += kFullTurn;
  const std::int64_t quadrant = a / kQuarterTurn;
  std::int64_t r = a % kQuarterTurn;
  const bool past_half = r > kQuarterTurn / 2;
  if (past_half) r = kQuarterTurn - r;
  SinCos q = eighth_turn((r * kRadiansPerUnitQ48) >> 18);
  if (past_half) q = {q.cos, q.sin};
  switch (quadrant) {
    case 1:
      return {q.cos, -q.sin};
    case 2:
      return {-q.sin, -q.cos};
    case 3:
      return {-q.cos, q.sin};
    default:
      return q;
  }
}

}  // namespace rt::raster
