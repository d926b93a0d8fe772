#include "runtime/backend/sdl/window.hpp"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "runtime/backend/sdl/frame_pacer.hpp"
#include "runtime/backend/sdl/utf8_path.hpp"
#include "runtime/types.hpp"

namespace rt::sdl {
namespace {

constexpr Size kCanvas{kCanvasW, kCanvasH};

// Reads SDL's last error at the moment of the call.
std::runtime_error sdl_failure(const char* what) {
  return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// The largest whole multiple of the canvas that fits, frame included, the
// usable desktop (without panels and docks) of a display.
int largest_fitting_scale(int display) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
  return std::max(1, largest_scale(room_for_window({usable.w, usable.h}), kCanvas));
}

Size default_window_size() {
  const int scale = largest_fitting_scale(0);
  return {kCanvas.w * scale, kCanvas.h * scale};
}

// The desktop rate of the window's display in Hz, or 0 when it cannot be read. A failed display
// index is negative and falls back to display 0.
int refresh_rate(SDL_Window* window) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) != 0)
    return 0;
  return mode.refresh_rate;
}

// A missing or unreadable icon leaves the window manager's default; that is
// no reason to keep the player from the game.
void set_icon(SDL_Window* window, const std::filesystem::path& file) {
  if (file.empty()) return;
  std::size_t size = 0;
  void* png = SDL_LoadFile(utf8(file).c_str(), &size);
  if (!png) return;
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels yields RGBA whatever the file holds, which is what the 32 bits and the
  // pitch of w * 4 below rely on.
  stbi_uc* pixels = stbi_load_from_memory(static_cast<const stbi_uc*>(png), static_cast<int>(size),
                                          &w, &h, &channels, 4);
  SDL_free(png);
  if (!pixels) return;
  // The surface borrows the pixels without copying them, so they are freed only after the surface
  // is gone.
  if (SDL_Surface* s =
          SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
  }
  stbi_image_free(pixels);
}

}  // namespace

Window::Window(const std::string& title, bool fullscreen, const std::filesystem::path& icon_file) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The window's surface is memory we copy into, shown with the windowing
  // system's own blit; left to itself SDL would back it with a GL texture,
  // loading the very driver the surface is there to avoid.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Size size = default_window_size();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                             size.h, flags);
  if (!window_) throw sdl_failure("cannot open a window");
  SDL_SetWindowMinimumSize(window_, kCanvas.w, kCanvas.h);
  set_icon(window_, icon_file);
  // Keys are read as keys; an input method would only get in their way.
  SDL_StopTextInput();
}

Window::~Window() {
  close_renderer();
  SDL_DestroyWindow(window_);
}

Viewport Window::viewport() const {
  Viewport v;
  v.canvas = kCanvas;
  SDL_GetWindowSize(window_, &v.window.w, &v.window.h);
  // A window's surface may count points where a renderer counts pixels (on
  // some high-DPI desktops): the canvas sits where it was drawn.
  if (presenter_ == Presenter::surface && surface_in_points_)
    v.drawable = v.window;
  else if (!renderer_ || SDL_GetRendererOutputSize(renderer_, &v.drawable.w, &v.drawable.h) != 0)
    SDL_GetWindowSizeInPixels(window_, &v.drawable.w, &v.drawable.h);
  v.box = fit_canvas(v.drawable, kCanvas);
  return v;
}

// The surface costs no driver: under a software GL (a virtual screen, a
// machine without a GPU) the renderer's driver alone outweighs the game, and
// its scaling takes a good share of a core at large sizes, where our copy
// takes a few per cent. Vsync needs the renderer: only it waits for the
// display. CORESHARD_PRESENT=surface|renderer picks one regardless, to
// measure them against each other.
Window::Presenter Window::wanted_presenter() const {
  if (const char* forced = std::getenv("CORESHARD_PRESENT")) {
    if (std::strcmp(forced, "renderer") == 0) return Presenter::renderer;
    if (std::strcmp(forced, "surface") == 0) return Presenter::surface;
  }
  return vsync_ && vsync_keeps_pace(refresh_rate(window_), F) ? Presenter::renderer
                                                              : Presenter::surface;
}

void Window::choose_presenter() {
  const Presenter want = wanted_presenter();
  if (want == presenter_) return;
  if (want == Presenter::renderer && open_renderer()) {
    presenter_ = Presenter::renderer;
    return;
  }
  close_renderer();
  if (SDL_Surface* s = SDL_GetWindowSurface(window_); s && s->format->BytesPerPixel == 4) {
    presenter_ = Presenter::surface;
    return;
  }
  // A surface of an odd pixel size: the renderer converts it.
  if (!open_renderer()) throw sdl_failure("cannot draw into the window");
  presenter_ = Presenter::renderer;
}

bool Window::open_renderer() {
  if (renderer_) return true;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return false;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                               kCanvas.w, kCanvas.h);
  if (!texture_) {
    close_renderer();
    return false;
  }
  // The canvas is the whole picture: nothing beneath it to blend with.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  const bool wait = vsync_ && vsync_keeps_pace(refresh_rate(window_), F);
  if (SDL_RenderSetVSync(renderer_, wait ? 1 : 0) != 0)
    std::fprintf(stderr, "coreshard: cannot switch vsync: %s\n", SDL_GetError());
  return true;
}

void Window::close_renderer() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
}

void Window::present(const Canvas& canvas) {
  if (presenter_ == Presenter::undecided) choose_presenter();
  if (presenter_ == Presenter::surface && present_on_surface(canvas)) return;
  if (presenter_ == Presenter::surface) {  // the surface is gone for good: fall back
    if (!open_renderer()) return;
    presenter_ = Presenter::renderer;
  }
  present_with_renderer(canvas);
}

bool Window::present_on_surface(const Canvas& canvas) {
  // Remade by SDL after every resize, so asked for afresh each frame.
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || s->format->BytesPerPixel != 4) return false;
  Size points, pixels;
  SDL_GetWindowSize(window_, &points.w, &points.h);
  SDL_GetWindowSizeInPixels(window_, &pixels.w, &pixels.h);
  surface_in_points_ = s->w == points.w && s->w != pixels.w;
  if (canvas.width() == kCanvas.w && canvas.height() == kCanvas.h) {
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    const PixelLayout layout{s->format->Rshift, s->format->Gshift, s->format->Bshift,
                             s->format->Amask};
    copy_letterboxed(canvas.pixels(), kCanvas, fit_canvas({s->w, s->h}, kCanvas),
                     static_cast<std::uint32_t*>(s->pixels), s->pitch / 4, {s->w, s->h}, layout);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  }
  return SDL_UpdateWindowSurface(window_) == 0;
}

void Window::present_with_renderer(const Canvas& canvas) {
  if (canvas.width() == kCanvas.w && canvas.height() == kCanvas.h)
    SDL_UpdateTexture(texture_, nullptr, canvas.pixels(), kCanvas.w * 4);
  Letterbox box = viewport().box;
  SDL_Rect dst{box.x, box.y, box.w, box.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void Window::set_fullscreen(bool on) {
  if (on == fullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    std::fprintf(stderr, "coreshard: cannot switch full screen: %s\n", SDL_GetError());
  else if (!on && scale_ != 0)
    apply_scale();
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::center_window() {
  if (fullscreen()) return;
  int display = SDL_GetWindowDisplayIndex(window_);
  // An unknown display falls back to the first one.
  if (display < 0) display = 0;
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

int Window::largest_scale() const {
  return largest_fitting_scale(std::max(0, SDL_GetWindowDisplayIndex(window_)));
}

void Window::set_scale(int scale) {
  scale_ = std::max(0, scale);
  if (!fullscreen()) apply_scale();
}

void Window::apply_scale() {
  const int fits = largest_scale();
  const int n = scale_ == 0 ? fits : std::min(scale_, fits);
  SDL_SetWindowSize(window_, kCanvas.w * n, kCanvas.h * n);
  center_window();
}

void Window::set_vsync(bool on) {
  vsync_ = on;
  // Before the first frame the choice waits for it; after, the way of
  // presenting follows the setting, and a kept renderer follows it too. A
  // display slower than the game would hold every frame back.
  if (presenter_ != Presenter::undecided) choose_presenter();
  if (!renderer_) return;
  const bool wait = on && vsync_keeps_pace(refresh_rate(window_), F);
  if (SDL_RenderSetVSync(renderer_, wait ? 1 : 0) != 0)
    std::fprintf(stderr, "coreshard: cannot switch vsync: %s\n", SDL_GetError());
}

void Window::open_url(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0)
    std::fprintf(stderr, "coreshard: cannot open %s: %s\n", url.c_str(), SDL_GetError());
}

}  // namespace rt::sdl
