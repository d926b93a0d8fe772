#include "runtime/backend/sdl/frame_pacer.hpp"

#include <algorithm>

namespace rt::sdl {

FramePacer::FramePacer(std::uint64_t ticks_per_second, int fps, int max_late_frames)
    : ticks_per_second_(ticks_per_second),
      fps_(fps > 0 ? std::uint64_t(fps) : 1),
      max_late_ticks_(ticks_per_second * std::uint64_t(max_late_frames > 0 ? max_late_frames : 1) /
                      fps_) {}

std::uint64_t FramePacer::deadline(std::uint64_t frame) const {
  // Counted per hundred seconds, so that a slowed rate (42 frames a second at
  // 70 %) stays whole; split to keep the products from overflowing on long runs.
  const std::uint64_t frames = fps_ * percent_;
  const std::uint64_t ticks = ticks_per_second_ * 100;
  return origin_ + frame / frames * ticks + frame % frames * ticks / frames;
}

void FramePacer::set_speed_percent(int percent) {
  const std::uint64_t p = static_cast<std::uint64_t>(std::clamp(percent, 50, 100));
  if (p == percent_) return;
  percent_ = p;
  // The frames so far were paced at the old rate; the new one starts now.
  started_ = false;
}

double FramePacer::period_ticks() const {
  return static_cast<double>(ticks_per_second_) * 100 / static_cast<double>(fps_ * percent_);
}

std::uint64_t FramePacer::next_deadline(std::uint64_t now) {
  if (!started_ || now > deadline(frame_) + max_late_ticks_) {
    started_ = true;
    origin_ = now;
    frame_ = 0;
  }
  ++frame_;
  return deadline(frame_);
}

bool vsync_keeps_pace(int refresh_hz, int fps) {
  // Displays sold as 60 Hz often run at 59.94.
  return refresh_hz == 0 || refresh_hz >= fps - 1;
}

std::uint64_t sleep_micros(std::uint64_t now, std::uint64_t due, std::uint64_t ticks_per_second,
                           std::uint64_t spin_us) {
  if (due <= now || ticks_per_second == 0) return 0;
  // Split like deadline() so that long waits at fine clocks cannot overflow.
  const std::uint64_t left = due - now;
  const std::uint64_t left_us =
      left / ticks_per_second * 1'000'000 + left % ticks_per_second * 1'000'000 / ticks_per_second;
  return left_us > spin_us ? left_us - spin_us : 0;
}

}  // namespace rt::sdl
