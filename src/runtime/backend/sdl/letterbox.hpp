#pragma once
// Where the canvas lands in the window: the largest whole-number scale that
// fits, centred, with black bars around it. Pixels stay square and crisp, so
// the picture never blurs however the window is sized.
#include <cstdint>
#include <optional>

namespace rt::sdl {

struct Size {
  int w = 0, h = 0;
};

struct Letterbox {
  int x = 0, y = 0, w = 0, h = 0;  // destination in output pixels
  int scale = 0;                   // 0 when the output is smaller than the canvas
};

// The canvas placed inside an output of `out` pixels. An output smaller than
// the canvas gets it shrunk to fit (scale 0), so something is always shown.
Letterbox fit_canvas(Size out, Size canvas);

// What a new window may take of the usable desktop: the window manager adds a
// title bar and borders of its own around it, which SDL cannot tell before the
// window exists, so room is kept for a generous frame.
Size room_for_window(Size usable);

// The largest whole-number multiple of the canvas that fits `area` (at least 1).
int largest_scale(Size area, Size canvas);

// Where the colour channels sit in a 32-bit output pixel, and the bits that
// make it opaque (0 when the output has no alpha).
struct PixelLayout {
  int r_shift = 0, g_shift = 8, b_shift = 16;
  std::uint32_t opaque = 0xFF000000u;
};

// The canvas (RGBA8, memory order r, g, b, a) drawn into a 32-bit output of
// `out_size` pixels, `out_pitch` pixels a row, at `box` with black bars around it:
// each canvas pixel becomes a scale x scale block, nearest-neighbour when the
// output is smaller than the canvas. The same picture a renderer makes of it.
void copy_letterboxed(const std::uint32_t* canvas, Size canvas_size, const Letterbox& box,
                      std::uint32_t* out, int out_pitch, Size out_size, PixelLayout layout);

// Maps the window onto its drawable: window coordinates (points) differ from
// output pixels on high-DPI screens.
struct Viewport {
  Size window;    // points
  Size drawable;  // pixels
  Letterbox box;
  Size canvas;
};

struct CanvasPoint {
  double x = 0, y = 0;
};

// A window position (points) in canvas pixels, unclamped: positions over the
// black bars fall outside [0, canvas).
CanvasPoint window_to_canvas(const Viewport& v, double wx, double wy);
// A touch position normalised to the window (0..1) in canvas pixels, unclamped.
CanvasPoint normalized_to_canvas(const Viewport& v, double nx, double ny);
bool inside_canvas(const Viewport& v, CanvasPoint p);

}  // namespace rt::sdl
