/*
 * Settles the final opacity before touching any colour, so a source pixel that ends at 0 leaves
 * dst alone and one that ends at 255 skips the mix.
 */
#include "runtime/raster/pixel.hpp"

namespace rt::raster {

void blend(std::uint32_t& dst, std::uint32_t src, const Paint& paint) {
  std::uint32_t a = src >> 24;
  if (paint.alpha != 255) a = div255(a * static_cast<std::uint32_t>(paint.alpha));
  if (a == 0) return;
  if (!(paint.tint == kWhite))
    src = pack(div255((src & 0xFF) * paint.tint.r), div255(((src >> 8) & 0xFF) * paint.tint.g),
               div255(((src >> 16) & 0xFF) * paint.tint.b));
  dst = a == 255 ? src | 0xFF000000u : mix(dst, src, a);
}

}  // namespace rt::raster
