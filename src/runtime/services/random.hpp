#pragma once
// The one seeded random source. Its sequence depends only on the seed, on every
// platform and standard library (no std:: distributions, whose output varies).
#include <cstdint>

namespace rt {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }
  // Uniform real in [0, n).
  double real(double n);
  // Uniform real in [lo, hi).
  double range(double lo, double hi);
  // Uniform whole number in [lo, hi], both ends included.
  long long whole(long long lo, long long hi);
  template <class T, class... R>
  T choose(T first, R... rest) {
    T items[] = {first, static_cast<T>(rest)...};
    return items[whole(0, static_cast<long long>(sizeof...(R)))];
  }

 private:
  std::uint64_t next();
  std::uint64_t seed_ = 1;
  std::uint64_t s_[4] = {};
};

}  // namespace rt
