/*
 * Produces a repeatable stream of random numbers. Seeding expands one 64-bit seed into four state
 * words, which next() then steps for real() and whole() to scale into a range.
 */
#include "runtime/services/random.hpp"

#include <cstdint>
#include <utility>

namespace rt {
namespace {
std::uint64_t splitmix(std::uint64_t& s) {
  std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t s = seed;
  // splitmix moves s on by reference, so the four words differ; at most one is zero, which rules
  // out the all-zero state next() could never leave.
  for (auto& w : s_) w = splitmix(s);
}

// xoshiro256**
std::uint64_t Random::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

double Random::real(double n) {
  // 53 random bits make a double in [0, 1).
  return static_cast<double>(next() >> 11) * 0x1.0p-53 * n;
}

double Random::range(double lo, double hi) { return lo + real(hi - lo); }

long long Random::whole(long long lo, long long hi) {
  if (hi < lo) std::swap(lo, hi);
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
  if (span == 0) return static_cast<long long>(next());
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t v;
  // For a span of 10 the limit is UINT64_MAX - 5, a multiple of 10, so just the top six raw values
  // are redrawn.
  do v = next();
  while (v >= limit);
  return lo + static_cast<long long>(v % span);
}

}  // namespace rt
