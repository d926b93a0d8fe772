#pragma once
// Window and system operations a backend provides.
#include <functional>
#include <string>
#include <utility>

namespace rt {

class SystemWindow {
 public:
  virtual ~SystemWindow() = default;
  virtual void set_fullscreen(bool on) = 0;
  virtual bool fullscreen() const = 0;
  virtual void center_window() = 0;
  // The canvas shown at a whole-number scale, 0 for the largest that fits the
  // desktop; a larger one than fits is taken as the largest. Full screen
  // keeps it for the window it leaves to.
  virtual void set_scale(int scale) = 0;
  virtual int scale() const = 0;  // as asked for
  virtual int largest_scale() const = 0;
  // Waiting for the display's refresh, where that still keeps the game's pace.
  virtual void set_vsync(bool on) = 0;
  virtual bool vsync() const = 0;
  // Opens a web page in the system browser (never through a shell).
  virtual void open_url(const std::string& url) = 0;

  // The window's own full-screen keys (F11, Alt+Enter on the desktop) switch it
  // here, and then tell the game what they asked for: the game keeps that as
  // the player's setting.
  void switch_fullscreen_by_player() {
    const bool on = !fullscreen();
    set_fullscreen(on);
    if (on_player_switch_) on_player_switch_(on);
  }
  void on_player_fullscreen_switch(std::function<void(bool on)> f) {
    on_player_switch_ = std::move(f);
  }

 private:
  std::function<void(bool on)> on_player_switch_;
};

// Headless: remembers the requests, changes nothing.
class NullSystemWindow final : public SystemWindow {
 public:
  void set_fullscreen(bool on) override { fullscreen_ = on; }
  bool fullscreen() const override { return fullscreen_; }
  void center_window() override {}
  void set_scale(int scale) override { scale_ = scale; }
  int scale() const override { return scale_; }
  // A 1920 x 1080 desktop.
  int largest_scale() const override { return 4; }
  void set_vsync(bool on) override { vsync_ = on; }
  bool vsync() const override { return vsync_; }
  void open_url(const std::string& url) override { last_url = url; }
  std::string last_url;

 private:
  bool fullscreen_ = false;
  int scale_ = 0;
  bool vsync_ = false;
};

}  // namespace rt
