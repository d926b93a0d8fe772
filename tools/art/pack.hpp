#pragma once
// Shelf packing of every sprite's frames into PNG sheets and the manifest the
// game loads (sprites.json).
#include <filesystem>
#include <vector>

#include "sprite_def.hpp"

namespace art {

struct FramePlace {
  int x = 0, y = 0;
};

struct PackedSprite {
  const SpriteDef* sprite = nullptr;
  int sheet = 0;
  std::vector<FramePlace> frames;
};

struct Packing {
  std::vector<Image> sheets;
  std::vector<PackedSprite> sprites;  // by name
};

constexpr int kSheetSize = 2048;

// Deterministic: the same sprites give the same sheets whatever their input order.
Packing pack(const std::vector<SpriteDef>& sprites, int sheet_size = kSheetSize);

// Writes <asset_dir>/sprites/sheetN.png and <asset_dir>/sprites.json.
void write_packing(const Packing& packing, const std::filesystem::path& asset_dir);

// Every tileset (spr_tiles_*) again as <asset_dir>/tiles/<name>.png, four tiles
// a row without gaps, so that a map editor can show tile n as frame n.
void write_tile_previews(const std::vector<SpriteDef>& sprites,
                         const std::filesystem::path& asset_dir);

}  // namespace art
