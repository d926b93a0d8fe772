#include "synth/dsp.hpp"

#include <algorithm>
#include <cmath>

namespace audio {
namespace {

// Polynomial band-limited step: rounds the corners of square and saw waves so
// high notes do not fold back as whistles.
double blep(double t, double dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// A sine from a table: the music plays hundreds of sine voices per track, and
// libm's sin() would be most of the render time.
float table_sine(double phase) {
  constexpr std::size_t kSize = 4096;
  static const std::array<float, kSize + 1> table = [] {
    std::array<float, kSize + 1> t{};
    for (std::size_t i = 0; i <= kSize; ++i)
      t[i] = static_cast<float>(std::sin(2 * kPi * static_cast<double>(i) / kSize));
    return t;
  }();
  const double x = phase * kSize;
  const auto i = static_cast<std::size_t>(x);
  const auto frac = static_cast<float>(x - static_cast<double>(i));
  return table[i] + frac * (table[i + 1] - table[i]);
}

}  // namespace

std::optional<Wave> wave_from_name(std::string_view name) {
  if (name == "square") return Wave::kSquare;
  if (name == "saw") return Wave::kSaw;
  if (name == "sine") return Wave::kSine;
  if (name == "triangle") return Wave::kTriangle;
  if (name == "noise") return Wave::kNoise;
  return std::nullopt;
}

float Random::next_signed() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / static_cast<float>(1 << 23) - 1.0f;
}

// Saw and triangle start half-way up their ramp, where they cross zero, so a
// note without an attack does not open with a click.
double start_phase(Wave wave) {
  if (wave == Wave::kSaw) return 0.5;
  if (wave == Wave::kTriangle) return 0.25;
  return 0;
}

Oscillator::Oscillator(Wave wave, std::uint32_t seed)
    : wave_(wave), phase_(start_phase(wave)), random_(seed) {
  refill_noise();
}

void Oscillator::reset_phase() { phase_ = start_phase(wave_); }

void Oscillator::refill_noise() {
  for (float& v : noise_) v = random_.next_signed();
}

float Oscillator::next(double freq, double duty) {
  const double dt = std::clamp(freq / kSampleRate, 0.0, 0.5);
  double out = 0;
  switch (wave_) {
    case Wave::kSquare: {
      duty = std::clamp(duty, 0.02, 0.98);
      out = phase_ < duty ? 1.0 : -1.0;
      out += blep(phase_, dt);
      out -= blep(std::fmod(phase_ + 1.0 - duty, 1.0), dt);
      break;
    }
    case Wave::kSaw:
      out = 2 * phase_ - 1 - blep(phase_, dt);
      break;
    case Wave::kSine:
      out = table_sine(phase_);
      break;
    case Wave::kTriangle:
      out = 4 * std::abs(phase_ - 0.5) - 1;
      break;
    case Wave::kNoise:
      out = noise_[static_cast<std::size_t>(phase_ * 32) % 32];
      break;
  }
  phase_ += freq / kSampleRate;
  if (phase_ >= 1) {
    phase_ -= std::floor(phase_);
    if (wave_ == Wave::kNoise) refill_noise();
  }
  return static_cast<float>(out);
}

void Filter::set(double cutoff_hz, double resonance) {
  const double fc = std::clamp(cutoff_hz, 10.0, 0.45 * kSampleRate);
  const double g = std::tan(kPi * fc / kSampleRate);
  k_ = 2 - 2 * std::clamp(resonance, 0.0, 0.97);
  a1_ = 1 / (1 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

void Filter::tick(float x) {
  const double v3 = x - ic2_;
  band_ = a1_ * ic1_ + a2_ * v3;
  low_ = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * band_ - ic1_;
  ic2_ = 2 * low_ - ic2_;
}

float Filter::lowpass(float x) {
  tick(x);
  return static_cast<float>(low_);
}

float Filter::highpass(float x) {
  tick(x);
  return static_cast<float>(x - k_ * band_ - low_);
}

}  // namespace audio
