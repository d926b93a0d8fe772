#pragma once
// A sprite family source (content/sprites/*.spr): hand-drawn grids, recipe
// lines and mirrored copies, read into finished sprites.
#include <filesystem>
#include <vector>

#include "palette.hpp"
#include "sprite_def.hpp"

namespace art {

struct FamilyInputs {
  PaletteSet& palettes;
  std::filesystem::path font_dir;  // for recipes that letter text
};

std::vector<SpriteDef> load_family(const std::filesystem::path& file, FamilyInputs& in);

}  // namespace art
