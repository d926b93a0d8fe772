/*
 * Runs the game without window, sound or pacing: presenting, vibrating and waiting do nothing, and
 * audio and window calls go to null devices. poll() never reports a quit, so ending the run is up
 * to the caller.
 */
#include <cstdlib>

#include "runtime/backend/backend.hpp"

namespace rt {
namespace {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const HeadlessOptions& o) : gamepad_(o.gamepad) {}
  AudioDevice& audio() override { return audio_; }
  SystemWindow& window() override { return window_; }
  void load_sounds(const AssetBank&) override {}
  bool poll(Input& input) override {
    // A pad given on the command line is there from the first frame.
    if (gamepad_) {
      // Cleared first, so the connection is reported once.
      gamepad_ = false;
      input.handle({InputEvent::Type::pad_connect});
    }
    return true;
  }
  void vibrate(double, double) override {}
  bool shows_frames() const override { return false; }
  void present(const Canvas&) override {}
  void wait_frame() override {}
  std::filesystem::path user_dir() override {
    // An unset or empty variable falls through to the next; with neither set, the path is empty.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      return std::filesystem::path(xdg) / "coreshard";
    if (const char* home = std::getenv("HOME"); home && *home)
      return std::filesystem::path(home) / ".local/share/coreshard";
    return {};
  }

 private:
  bool gamepad_;
  NullAudioDevice audio_;
  NullSystemWindow window_;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(const HeadlessOptions& options) {
  return std::make_unique<HeadlessBackend>(options);
}

}  // namespace rt
