// Tile layers are drawn through one mapping for the whole layer rather than
// tile by tile, so neighbouring tiles can never open a seam or overlap, at
// any view position or zoom; and only the tiles under the canvas are visited.
#include <cmath>
#include <cstring>

#include "runtime/raster/raster.hpp"

namespace rt::raster {
namespace {

constexpr int kTypicalTile = 16;

// For each canvas pixel along one axis: the tile index it shows (-1 outside
// the grid) and the texel inside that tile.
void map_axis(int pixels, Q16 origin, double zoom, int tile, int count, int* tile_of,
              int* texel_of) {
  const Q16 tile_size = Q16(tile) << 16;
  // At 1:1 the pixel centres are exact in Q16: no rounding to do.
  const bool whole = zoom == 1;
  for (int p = 0; p < pixels; ++p) {
    const Q16 room = whole ? origin + (Q16(p) << 16) + (Q16(1) << 15)
                           : origin + std::llround((p + 0.5) / zoom * 65536.0);
    const std::int64_t t = floor_div(room, tile_size);
    if (t < 0 || t >= count) {
      tile_of[p] = -1;
      continue;
    }
    tile_of[p] = static_cast<int>(t);
    texel_of[p] = static_cast<int>((room - t * tile_size) >> 16);
  }
}

bool frame_inside(const FrameRect& f, const TileSheet& sheet) {
  return f.x >= 0 && f.y >= 0 && f.x + sheet.w <= sheet.image->w && f.y + sheet.h <= sheet.image->h;
}

bool same_frames(const std::vector<FrameRect>& kept, const FrameRect* frames, int count) {
  if (kept.size() != std::size_t(count)) return false;
  for (int i = 0; i < count; ++i)
    if (kept[std::size_t(i)].x != frames[i].x || kept[std::size_t(i)].y != frames[i].y)
      return false;
  return true;
}

}  // namespace

const Raster::TileRow* Raster::tile_rows(const TileSheet& sheet) {
  for (const TileRows& t : tile_rows_)
    if (t.image == sheet.image && t.runs == sheet.runs && t.w == sheet.w && t.h == sheet.h &&
        same_frames(t.frames, sheet.frames, sheet.frame_count))
      return t.rows.data();
  TileRows t{sheet.image,
             sheet.runs,
             sheet.w,
             sheet.h,
             std::vector<FrameRect>(sheet.frames, sheet.frames + sheet.frame_count),
             {}};
  t.rows.assign(std::size_t(sheet.frame_count) * std::size_t(sheet.h), TileRow::clear);
  for (int i = 0; i < sheet.frame_count; ++i) {
    const FrameRect& f = sheet.frames[i];
    if (!frame_inside(f, sheet)) continue;  // draws nothing
    const int x0 = f.x, x1 = f.x + sheet.w;
    for (int v = 0; v < sheet.h; ++v) {
      int covering = 0;
      bool whole_opaque = false;
      for (const TexelRun& r : sheet.runs->row(f.y + v)) {
        if (r.end <= x0 || r.begin >= x1) continue;
        ++covering;
        whole_opaque = r.opaque && r.begin <= x0 && r.end >= x1;
      }
      t.rows[std::size_t(i) * std::size_t(sheet.h) + std::size_t(v)] =
          covering == 0                   ? TileRow::clear
          : covering == 1 && whole_opaque ? TileRow::opaque
                                          : TileRow::mixed;
    }
  }
  tile_rows_.push_back(std::move(t));
  return tile_rows_.back().rows.data();
}

void Raster::tiles(const TileGrid& grid, const TileSheet& sheet, const ViewMapping& view) {
  if (!grid.tiles || !sheet.image || !sheet.frames || sheet.frame_count <= 0) return;
  if (grid.cols <= 0 || grid.rows <= 0 || grid.tile_w <= 0 || grid.tile_h <= 0) return;
  if (!(view.zoom_x > 0) || !(view.zoom_y > 0)) return;
  map_axis(w_, view.origin_x, view.zoom_x, grid.tile_w, grid.cols, col_tile_.data(),
           col_texel_.data());
  map_axis(h_, view.origin_y, view.zoom_y, grid.tile_h, grid.rows, row_tile_.data(),
           row_texel_.data());
  // Every row crosses the same columns of tiles: find the runs once.
  tile_runs_.clear();
  for (int x = 0; x < w_;) {
    int end = x + 1;
    while (end < w_ && col_tile_[end] == col_tile_[x]) ++end;
    if (col_tile_[x] >= 0) tile_runs_.push_back({x, end, col_tile_[x]});
    x = end;
  }
  // At 1:1 a run reads consecutive texels, and none past the frame when the
  // frames are as wide as the grid's tiles.
  const bool consecutive = view.zoom_x == 1 && grid.tile_w <= sheet.w;
  const Image& img = *sheet.image;
  const OpacityRuns* runs =
      consecutive && sheet.runs && sheet.runs->width() == img.w && sheet.runs->height() == img.h
          ? sheet.runs
          : nullptr;
  const TileRow* rows = runs ? tile_rows(sheet) : nullptr;
  for (int y = 0; y < h_; ++y) {
    const int tile_row = row_tile_[y], v = row_texel_[y];
    if (tile_row < 0 || v >= sheet.h) continue;
    const int* tiles = grid.tiles + std::size_t(tile_row) * grid.cols;
    std::uint32_t* row = px_ + std::size_t(y) * w_;
    for (const TileRun& run : tile_runs_) {
      const int t = tiles[run.col];
      if (t < 1 || t > sheet.frame_count) continue;
      if (rows) {
        const TileRow how = rows[std::size_t(t - 1) * std::size_t(sheet.h) + std::size_t(v)];
        if (how == TileRow::clear) continue;
        if (how == TileRow::opaque) {
          const FrameRect& f = sheet.frames[t - 1];
          const std::uint32_t* from =
              img.pixels.data() + std::size_t(f.y + v) * img.w + f.x + col_texel_[run.begin];
          const int n = run.end - run.begin;
          // Most runs are one whole tile: a copy of a known size is a few moves.
          if (n == kTypicalTile)
            std::memcpy(row + run.begin, from, kTypicalTile * sizeof(std::uint32_t));
          else
            std::memcpy(row + run.begin, from, std::size_t(n) * sizeof(std::uint32_t));
          continue;
        }
      }
      if (!frame_inside(sheet.frames[t - 1], sheet)) continue;
      const FrameRect& f = sheet.frames[t - 1];
      const std::uint32_t* texels = img.pixels.data() + std::size_t(f.y + v) * img.w + f.x;
      if (runs) {
        put_plain_runs(row + run.begin, img.pixels.data() + std::size_t(f.y + v) * img.w,
                       runs->row(f.y + v), f.x + col_texel_[run.begin], run.end - run.begin);
      } else if (consecutive) {
        const std::uint32_t* from = texels + col_texel_[run.begin] - run.begin;
        for (int k = run.begin; k < run.end; ++k) put_plain(row[k], from[k]);
      } else {
        for (int k = run.begin; k < run.end; ++k)
          if (col_texel_[k] < sheet.w) put_plain(row[k], texels[col_texel_[k]]);
      }
    }
  }
}

}  // namespace rt::raster
