/*
 * One pass cuts each row into maximal runs of one opacity kind, keeping clear stretches only as
 * gaps.
 */
#include "runtime/raster/runs.hpp"

namespace rt::raster {

// A width or height of 0 or less zeroes both, so `pixels` is never read.
OpacityRuns::OpacityRuns(const std::uint32_t* pixels, int w, int h)
    : w_(w > 0 && h > 0 ? w : 0), h_(w > 0 && h > 0 ? h : 0), row_start_(std::size_t(h_) + 1, 0) {
  // 0 clear, 1 translucent, 2 opaque.
  auto kind = [](std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    return a == 0 ? 0 : a == 255 ? 2 : 1;
  };
  for (int y = 0; y < h_; ++y) {
    const std::uint32_t* row = pixels + std::size_t(y) * std::size_t(w_);
    for (int x = 0; x < w_;) {
      const int k = kind(row[x]);
      int end = x + 1;
      while (end < w_ && kind(row[end]) == k) ++end;
      if (k != 0) runs_.push_back({x, end, k == 2});
      x = end;
    }
    // Written even when the row added no runs: equal neighbouring entries make row(y) an empty
    // span.
    row_start_[std::size_t(y) + 1] = static_cast<std::uint32_t>(runs_.size());
  }
  runs_.shrink_to_fit();
}

}  // namespace rt::raster
