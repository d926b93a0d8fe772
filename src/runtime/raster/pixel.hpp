#pragma once
// Pixels are RGBA8 packed as 0xAABBGGRR (memory order r, g, b, a), the layout
// of Image and Canvas. All blending is integer arithmetic, so the same calls
// give the same pixels on every machine.
#include <cmath>
#include <cstdint>

#include "runtime/types.hpp"

namespace rt::raster {

// round(x / 255) for 0 <= x <= 255 * 255.
inline constexpr std::uint32_t div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

inline constexpr std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                    std::uint32_t a = 255) {
  return (a << 24) | (b << 16) | (g << 8) | r;
}
inline constexpr std::uint32_t pack(Color c, std::uint32_t a = 255) {
  return pack(c.r, c.g, c.b, a);
}

// An opacity from 0..1 as 0..255; anything not a number draws nothing.
inline int alpha_byte(double alpha) {
  if (!(alpha > 0)) return 0;
  if (alpha >= 1) return 255;
  return static_cast<int>(std::lround(alpha * 255.0));
}

// How source pixels are put down: multiplied by `tint`, their alpha scaled by `alpha`.
struct Paint {
  Color tint = kWhite;
  int alpha = 255;
  bool plain() const { return alpha == 255 && tint == kWhite; }
};

// div255 on two channels at once, held in bits 0-15 and 16-31.
inline constexpr std::uint32_t div255_pair(std::uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// `colour` (its alpha ignored) over the opaque `dst` at opacity a (1..254).
inline std::uint32_t mix(std::uint32_t dst, std::uint32_t colour, std::uint32_t a) {
  const std::uint32_t keep = 255 - a;
  const std::uint32_t red_blue =
      div255_pair((colour & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * keep);
  const std::uint32_t green = div255_pair(((colour >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * keep);
  return 0xFF000000u | red_blue | (green << 8);
}

// Puts `src` over the opaque `dst`. The canvas stays opaque, so alpha only
// decides the mix. Out of line on purpose: inlined into every drawing loop it
// slows down the plain copies that make up most of a frame.
void blend(std::uint32_t& dst, std::uint32_t src, const Paint& paint);

// The common case of untinted, fully opaque drawing. Pixel art is nearly all
// fully opaque or fully clear texels; those take a select rather than a
// branch, which the edges of sprites would keep mispredicting.
inline void put_plain(std::uint32_t& dst, std::uint32_t src) {
  const std::uint32_t a = src >> 24;
  if (a == 0 || a == 255) [[likely]]
    dst = a ? src : dst;
  else
    blend(dst, src, Paint{});
}

}  // namespace rt::raster
