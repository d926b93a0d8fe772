#pragma once
// One sprite as the generators hand it to the packer: equal-sized frames, the
// origin the game positions it by and the collision box in frame pixels.
#include <filesystem>
#include <string>
#include <vector>

#include "image.hpp"

namespace art {

struct SpriteDef {
  std::string name;
  std::vector<Image> frames;
  int origin_x = 0, origin_y = 0;
  Box bbox;
  int w() const { return frames.empty() ? 0 : frames[0].w; }
  int h() const { return frames.empty() ? 0 : frames[0].h; }
};

// The opaque pixels' bounds over every frame.
Box union_bounds(const std::vector<Image>& frames);

// The packer's input: one file per source family, so that editing one family
// regenerates one file.
void write_frame_cache(const std::filesystem::path& file, const std::vector<SpriteDef>& sprites);
std::vector<SpriteDef> read_frame_cache(const std::filesystem::path& file);

}  // namespace art
