#pragma once
// The game's window: the canvas shown integer-scaled and centred with black
// bars, never filtered; resizable; full screen on the desktop's own mode
// (never a mode change); high-DPI aware.
//
// Two ways to put the canvas on screen, picked when the first frame is shown:
// our own copy into the window's surface, which needs no graphics driver at
// all, and SDL's renderer, which scales on the GPU and is kept for vsync (the
// only way to wait for the display). Both show the very same pixels.
#include <SDL.h>

#include <filesystem>
#include <string>

#include "runtime/backend/sdl/letterbox.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/system.hpp"

namespace rt::sdl {

class Window final : public SystemWindow {
 public:
  // Throws std::runtime_error when no window or renderer can be made.
  Window(const std::string& title, bool fullscreen, const std::filesystem::path& icon_file);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void present(const Canvas& canvas);
  // Where the canvas is right now, for turning pointer positions into canvas pixels.
  Viewport viewport() const;

  void set_fullscreen(bool on) override;
  bool fullscreen() const override;
  void center_window() override;
  void set_scale(int scale) override;
  int scale() const override { return scale_; }
  int largest_scale() const override;
  void set_vsync(bool on) override;
  bool vsync() const override { return vsync_; }
  void open_url(const std::string& url) override;

 private:
  enum class Presenter { undecided, surface, renderer };

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Presenter presenter_ = Presenter::undecided;
  bool surface_in_points_ = false;  // the surface last drawn into counts points, not pixels
  int scale_ = 0;
  bool vsync_ = false;
  void apply_scale();
  Presenter wanted_presenter() const;
  void choose_presenter();
  bool open_renderer();
  void close_renderer();
  bool present_on_surface(const Canvas& canvas);
  void present_with_renderer(const Canvas& canvas);
};

}  // namespace rt::sdl
