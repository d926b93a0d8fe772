#pragma once
// The browser calls the page once per display refresh (requestAnimationFrame),
// at whatever rate the display has; the game steps exactly `fps` times a
// second. This clock says how many steps each call owes. A late call catches
// up a few steps at once, but never more than `max_steps`, and a long gap (a
// hidden tab, a stall) is dropped rather than raced through, so a slow
// machine slows the game down instead of snowballing into ever longer frames.
#include <algorithm>
#include <cmath>

namespace rt::web {

class StepClock {
 public:
  explicit StepClock(int fps = 60, int max_steps = 4, double max_gap_ms = 250)
      : step_ms_(1000.0 / fps), max_steps_(max_steps), max_gap_ms_(max_gap_ms) {}

  // A slower game (the player's game speed) takes longer steps; the time
  // owed carries over.
  void set_fps(double fps) { step_ms_ = 1000.0 / fps; }

  // Called with the time now in milliseconds; returns the steps to run now.
  int steps_due(double now_ms) {
    if (!started_) {
      started_ = true;
      last_ms_ = now_ms;
      owed_ms_ = step_ms_;  // the first call shows a frame at once
    } else {
      double gap = now_ms - last_ms_;
      last_ms_ = now_ms;
      // A refresh within a tenth of a step of one step is one step: the
      // browser's timing jitters by a millisecond or so, and a display a
      // hair off 60 Hz would otherwise drift into refreshes of 0 and 2
      // steps by turns, which judders.
      if (std::fabs(gap - step_ms_) < 0.1 * step_ms_) gap = step_ms_;
      if (gap > 0) owed_ms_ += gap > max_gap_ms_ ? step_ms_ : gap;
    }
    // A step due within a tenth of a step counts as due.
    const int due = static_cast<int>(std::floor(owed_ms_ / step_ms_ + 0.1));
    const int steps = std::clamp(due, 0, max_steps_);
    owed_ms_ = steps == due ? owed_ms_ - steps * step_ms_ : 0;
    owed_ms_ = std::max(owed_ms_, -0.1 * step_ms_);
    return steps;
  }

 private:
  double step_ms_;
  int max_steps_;
  double max_gap_ms_;
  double last_ms_ = 0;
  double owed_ms_ = 0;
  bool started_ = false;
};

}  // namespace rt::web
