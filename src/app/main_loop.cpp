#include "app/main_loop.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/failure.hpp"
#include "app/input_recorder.hpp"

namespace app {
namespace {

void write_screenshot(const rt::Game& game, const std::filesystem::path& file) {
  // Cleared so that an error left by an earlier call is not reported as the reason.
  errno = 0;
  if (game.draw.canvas().write_png(file)) return;
  std::string why = errno ? std::strerror(errno) : "the image could not be encoded";
  throw Failure{kExitFailure, "cannot write the screenshot " + file.string() + ": " + why};
}

// Flushed frame by frame: a recording is most wanted when the run crashes.
void record_frame(const std::vector<rt::InputEvent>& events, std::uint64_t frame,
                  std::ostream& out) {
  if (events.empty()) return;
  for (const rt::InputEvent& e : events) out << format_script_line(frame, e) << '\n';
  out.flush();
}

}  // namespace

int game_speed_percent(const rt::Game& game, const ReplayPlayer* replay) {
  const int wanted = replay ? replay->speed_percent() : game.settings.game_speed_percent;
  return std::clamp(wanted, kMinSpeedPercent, kMaxSpeedPercent);
}

void run_loop(rt::Game& game, rt::Backend& backend, const LoopPlan& plan) {
  InputRecorder recorder;
  bool shot_taken = false;
  int speed = kMaxSpeedPercent;
  for (std::uint64_t n = 0; !plan.frames || n < *plan.frames; ++n) {
    if (game.ended() || !backend.poll(game.input)) break;
    const std::uint64_t frame = game.frame();
    if (plan.replay) plan.replay->feed(frame, game.input);
    // Read before the frame, so that a change the settings page makes takes
    // effect from the next frame on, and is recorded for that frame.
    if (const int now = game_speed_percent(game, plan.replay); now != speed) {
      speed = now;
      backend.set_game_speed(speed);
      if (plan.record) {
        *plan.record << format_speed_line(frame, speed) << '\n';
        plan.record->flush();
      }
    }

    const bool shot_due = plan.screenshot_at == frame;
    // Headless frames nobody looks at skip the drawing; the handlers still run.
    game.draw.set_enabled(backend.shows_frames() || shot_due);
    game.tick();

    if (plan.record) record_frame(recorder.capture(game.input), frame, *plan.record);
    if (game.input.vibration_changed()) {
      const auto [left, right] = game.input.vibration();
      backend.vibrate(left, right);
    }
    if (game.draw.enabled()) backend.present(game.draw.canvas());
    if (shot_due) {
      write_screenshot(game, plan.screenshot);
      shot_taken = true;
    }
    backend.wait_frame();
  }
  // A pad left rumbling after the game stops would rumble on.
  if (game.input.vibration() != std::array<double, 2>{0, 0}) backend.vibrate(0, 0);
  if (plan.screenshot_at && !shot_taken)
    throw Failure{kExitFailure, "the run stopped at frame " + std::to_string(game.frame()) +
                                    ", before the screenshot's frame " +
                                    std::to_string(*plan.screenshot_at)};
}

}  // namespace app
