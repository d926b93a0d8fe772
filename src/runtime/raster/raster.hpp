#pragma once
// The rasterizer under Draw: puts image rectangles, fills, lines and tile grids
// into an RGBA8 pixel buffer. It knows canvas pixels only; Draw maps room and
// view coordinates onto them.
//
// Coverage rule, shared by everything here: a pixel belongs to a shape when its
// centre falls inside it (left and top edges inclusive). Images are sampled by
// inverse mapping at pixel centres, nearest texel, so scaled and rotated
// sprites stay crisp and a shape never leaves gaps or overlaps against its
// neighbours.
#include <cstdint>
#include <vector>

#include "runtime/assets.hpp"
#include "runtime/raster/fixed.hpp"
#include "runtime/raster/pixel.hpp"
#include "runtime/raster/runs.hpp"

namespace rt::raster {

// A rectangle of an image, in its pixels; the parts outside the image are transparent.
// `runs`, when given, must be the image's own: plain draws at 1:1 then copy
// whole runs instead of testing every texel.
struct SourceRect {
  const Image* image = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  const OpacityRuns* runs = nullptr;
};

// Where a source rectangle lands. Its point (origin_x, origin_y), in texels of
// the rectangle, sits at the canvas point (anchor_x, anchor_y); around it the
// texels are scaled (negative mirrors), rotated counterclockwise on screen,
// and then stretched by the view's zoom.
struct Placement {
  Q16 anchor_x = 0, anchor_y = 0;
  double origin_x = 0, origin_y = 0;
  double scale_x = 1, scale_y = 1;
  double angle = 0;
  double zoom_x = 1, zoom_y = 1;
};

// A grid of tiles laid from room point (0, 0); tile n draws frame n - 1 of the
// sheet, 0 and numbers past the last frame draw nothing.
struct TileGrid {
  const int* tiles = nullptr;
  int cols = 0, rows = 0;
  int tile_w = 16, tile_h = 16;
};
struct TileSheet {
  const Image* image = nullptr;
  const FrameRect* frames = nullptr;
  int frame_count = 0;
  int w = 0, h = 0;                   // size of one frame
  const OpacityRuns* runs = nullptr;  // the image's, as for SourceRect
};
// Which room point each canvas pixel shows: room = origin + (pixel + 0.5) / zoom.
struct ViewMapping {
  Q16 origin_x = 0, origin_y = 0;
  double zoom_x = 1, zoom_y = 1;
};

class Raster {
 public:
  Raster(std::uint32_t* pixels, int w, int h);

  // Half-open canvas rectangle [x0, x1) x [y0, y1), clipped.
  void fill(int x0, int y0, int x1, int y1, Color c, int alpha);
  // Every pixel from (x0, y0) to (x1, y1), both ends included, one pixel wide.
  void line(int x0, int y0, int x1, int y1, Color c, int alpha);
  void blit(SourceRect src, const Placement& at, const Paint& paint);
  void tiles(const TileGrid& grid, const TileSheet& sheet, const ViewMapping& view);

 private:
  std::uint32_t* px_;
  int w_, h_;
  // Scratch tables reused by every call, so drawing never allocates.
  struct TileRun {
    int begin, end, col;  // canvas columns [begin, end) show tile column `col`
  };
  std::vector<int> col_texel_, row_texel_, col_tile_, row_tile_;
  std::vector<TileRun> tile_runs_;
  // How each row of each frame of a tile sheet draws at 1:1, worked out from
  // its opacity runs the first time the sheet is drawn: whole tile rows are
  // then copied or skipped without searching the sheet's runs. Kept with the
  // frames it was made for, and made again if they differ.
  enum class TileRow : std::uint8_t { clear, opaque, mixed };
  struct TileRows {
    const Image* image = nullptr;
    const OpacityRuns* runs = nullptr;
    int w = 0, h = 0;
    std::vector<FrameRect> frames;
    std::vector<TileRow> rows;  // frame-major, h per frame
  };
  const TileRow* tile_rows(const TileSheet& sheet);
  std::vector<TileRows> tile_rows_;
};

}  // namespace rt::raster
