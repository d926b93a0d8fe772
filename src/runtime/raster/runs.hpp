#pragma once
// An image's texels sorted, row by row, into runs by how they draw: fully
// opaque texels are copied, fully clear ones skipped, and only the few in
// between are blended. Pixel art is nearly all opaque or clear, so a plain
// sprite row becomes a handful of block copies. Built once for an image that
// no longer changes (the sheets of an AssetBank).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "runtime/raster/pixel.hpp"

namespace rt::raster {

struct TexelRun {
  std::int32_t begin = 0, end = 0;  // texels [begin, end) of the row
  bool opaque = false;              // all alpha 255; otherwise some are translucent
};

class OpacityRuns {
 public:
  OpacityRuns() = default;
  // `pixels` packed as Image's, w x h.
  OpacityRuns(const std::uint32_t* pixels, int w, int h);

  int width() const { return w_; }
  int height() const { return h_; }
  // The runs of row y that are not clear, left to right.
  std::span<const TexelRun> row(int y) const {
    return {runs_.data() + row_start_[std::size_t(y)],
            runs_.data() + row_start_[std::size_t(y) + 1]};
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint32_t> row_start_;  // h + 1 entries into runs_
  std::vector<TexelRun> runs_;
};

// What put_plain would do to dst[0, n) with texels [t0, t0 + n) of a row
// whose runs are `runs`: the opaque parts copied in blocks, the clear ones
// left alone, the rest blended.
inline void put_plain_runs(std::uint32_t* dst, const std::uint32_t* texels,
                           std::span<const TexelRun> runs, int t0, int n) {
  const int t1 = t0 + n;
  auto it = std::partition_point(runs.begin(), runs.end(),
                                 [t0](const TexelRun& r) { return r.end <= t0; });
  for (; it != runs.end() && it->begin < t1; ++it) {
    const int b = std::max(it->begin, t0), e = std::min(it->end, t1);
    std::uint32_t* d = dst + (b - t0);
    if (it->opaque)
      std::memcpy(d, texels + b, std::size_t(e - b) * sizeof(std::uint32_t));
    else
      for (int t = b; t < e; ++t) put_plain(*d++, texels[t]);
  }
}

// The same, mirrored: dst[k] shows texel t_right - k, for k in [0, n).
inline void put_plain_runs_mirrored(std::uint32_t* dst, const std::uint32_t* texels,
                                    std::span<const TexelRun> runs, int t_right, int n) {
  const int t0 = t_right - n + 1, t1 = t_right + 1;
  auto it = std::partition_point(runs.begin(), runs.end(),
                                 [t0](const TexelRun& r) { return r.end <= t0; });
  for (; it != runs.end() && it->begin < t1; ++it) {
    const int b = std::max(it->begin, t0), e = std::min(it->end, t1);
    std::uint32_t* d = dst + (t_right - b);
    if (it->opaque)
      for (int t = b; t < e; ++t) *d-- = texels[t];
    else
      for (int t = b; t < e; ++t) put_plain(*d--, texels[t]);
  }
}

}  // namespace rt::raster
