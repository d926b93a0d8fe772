#include "runtime/backend/sdl/frame_pacer.hpp"

namespace rt::sdl {

FramePacer::FramePacer(std::uint64_t ticks_per_second, int fps, int max_late_frames)
    : ticks_per_second_(ticks_per_second),
      fps_(fps > 0 ? std::uint64_t(fps) : 1),
      max_late_ticks_(ticks_per_second * std::uint64_t(max_late_frames > 0 ? max_late_frames : 1) /
                      fps_) {}

std::uint64_t FramePacer::deadline(std::uint64_t frame) const {
  // Split to keep frame * ticks_per_second from overflowing on long runs.
  return origin_ + frame / fps_ * ticks_per_second_ + frame % fps_ * ticks_per_second_ / fps_;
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
