#pragma once
// The building blocks shared by effects and music: band-limited oscillators,
// pitched noise and a state-variable filter. Everything is seeded, so a source
// file always renders to the same samples.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace audio {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

enum class Wave { kSquare, kSaw, kSine, kTriangle, kNoise };
std::optional<Wave> wave_from_name(std::string_view name);

// xorshift32: tiny, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float next_signed();  // uniform in [-1, 1)
 private:
  std::uint32_t state_;
};

class Oscillator {
 public:
  Oscillator(Wave wave, std::uint32_t seed);
  // One sample at `freq` Hz; `duty` is the high part of a square's period.
  // Noise is pitched: it draws 32 fresh values per period, so a falling pitch
  // turns a hiss into a rumble.
  float next(double freq, double duty);
  void reset_phase();

 private:
  void refill_noise();
  Wave wave_;
  double phase_ = 0;
  Random random_;
  std::array<float, 32> noise_{};
};

// Zero-delay-feedback state-variable filter: stable at any cutoff, so sweeps
// can run from a rumble to the top of the band without blowing up.
class Filter {
 public:
  void set(double cutoff_hz, double resonance);
  float lowpass(float x);
  float highpass(float x);

 private:
  void tick(float x);
  double k_ = 2, a1_ = 1, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0, low_ = 0, band_ = 0;
};

}  // namespace audio
