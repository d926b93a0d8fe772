#pragma once
// Window and system operations a backend provides.
#include <string>

namespace rt {

class SystemWindow {
 public:
  virtual ~SystemWindow() = default;
  virtual void set_fullscreen(bool on) = 0;
  virtual bool fullscreen() const = 0;
  virtual void center_window() = 0;
  // Opens a web page in the system browser (never through a shell).
  virtual void open_url(const std::string& url) = 0;
};

// Headless: remembers the requests, changes nothing.
class NullSystemWindow final : public SystemWindow {
 public:
  void set_fullscreen(bool on) override { fullscreen_ = on; }
  bool fullscreen() const override { return fullscreen_; }
  void center_window() override {}
  void open_url(const std::string& url) override { last_url = url; }
  std::string last_url;

 private:
  bool fullscreen_ = false;
};

}  // namespace rt
