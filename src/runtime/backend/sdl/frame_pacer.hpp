#pragma once
// Fixed-step pacing: the game steps exactly `fps` times a second whatever the
// display's refresh rate. Deadlines are counted from an origin rather than
// added up, so a tick rate that does not divide evenly never drifts. A run
// that falls far behind (a stall, a debugger) starts over instead of racing
// through the missed frames.
#include <cstdint>

namespace rt::sdl {

class FramePacer {
 public:
  FramePacer(std::uint64_t ticks_per_second, int fps, int max_late_frames = 3);

  // Called once a frame has been shown, with the clock's reading now; returns
  // the reading at which the next frame is due. It may already have passed
  // while the run catches up a frame or two.
  std::uint64_t next_deadline(std::uint64_t now);

  // The player's game speed, 50 to 100 percent (out of range is brought into
  // it): each frame lasts 100 / percent times as long; the next deadline
  // counts from the moment it changed.
  void set_speed_percent(int percent);
  int speed_percent() const { return static_cast<int>(percent_); }
  // The length of a frame now, in clock ticks.
  double period_ticks() const;

 private:
  std::uint64_t deadline(std::uint64_t frame) const;

  std::uint64_t ticks_per_second_;
  std::uint64_t fps_;
  std::uint64_t percent_ = 100;
  std::uint64_t max_late_ticks_;
  std::uint64_t origin_ = 0;
  std::uint64_t frame_ = 0;
  bool started_ = false;
};

// Whether waiting for the display's refresh can still let the game show 60
// frames a second. A slower display (50 Hz, 30 Hz) would hold every frame
// back, so there the pacer alone keeps time. 0 means the rate is unknown.
bool vsync_keeps_pace(int refresh_hz, int fps);

// How long to sleep, in microseconds, while waiting from `now` for `due`
// (clock readings at `ticks_per_second`): up to `spin_us` before the
// deadline, which is then spun, since a sleep may overshoot by a fraction of
// a millisecond. 0 means spin.
std::uint64_t sleep_micros(std::uint64_t now, std::uint64_t due, std::uint64_t ticks_per_second,
                           std::uint64_t spin_us = 1000);

}  // namespace rt::sdl
