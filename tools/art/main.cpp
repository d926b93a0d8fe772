// The content generator: turns the text sources under content/ into the
// sprite sheets, fonts and icons the game loads. The build runs one command
// per source file, so that an edit regenerates only what it touches.
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "family.hpp"
#include "font.hpp"
#include "pack.hpp"
#include "png.hpp"
#include "sheets.hpp"

namespace fs = std::filesystem;
using namespace art;

namespace {

// Runs one generator command per process. main splits off the command name, matches it together
// with the argument count, and hands the remaining arguments to one handler, which reads its
// inputs, builds the result and writes it. Handlers index those arguments in the order of the
// usage text, command name excluded. Failures travel as exceptions up to main: exit code 1 means a
// command failed, 2 a usage error and 0 success.
constexpr const char* kUsage =
    "usage: coreshard_artgen family SOURCE.spr PALETTE_DIR FONT_DIR OUT.frames\n"
    "       coreshard_artgen pack ASSET_DIR FRAMES...\n"
    "       coreshard_artgen font SOURCE.font OUT_DIR\n"
    "       coreshard_artgen icon SOURCE.spr PALETTE_DIR FONT_DIR OUT_DIR\n"
    "       coreshard_artgen palettes PALETTE_DIR FONT.font OUT.png\n"
    "       coreshard_artgen contact FONT.font OUT.png FRAMES...\n"
    "       coreshard_artgen scene SCENE.txt OUT.png FRAMES...\n";

void family(const std::vector<std::string>& a) {
  PaletteSet palettes(a.at(1));
  FamilyInputs in{palettes, a.at(2)};
  // The family is loaded before the cache writer is called, so an error in the source leaves an
  // existing cache alone.
  write_frame_cache(a.at(3), load_family(a.at(0), in));
}

std::vector<SpriteDef> read_caches(const std::vector<std::string>& a, size_t first) {
  std::vector<SpriteDef> all;
  // Sprites keep the order of the files on the command line; first skips the leading arguments
  // that are not frame caches.
  for (size_t i = first; i < a.size(); ++i)
    for (SpriteDef& s : read_frame_cache(a[i])) all.push_back(std::move(s));
  return all;
}

void pack_all(const std::vector<std::string>& a) {
  // Held in a variable because the packing only points at these sprites and the previews need them
  // again.
  auto sprites = read_caches(a, 1);
  write_packing(pack(sprites), a.at(0));
  write_tile_previews(sprites, a.at(0));
}

void font(const std::vector<std::string>& a) {
  fs::create_directories(a.at(1));
  write_bmfont(load_font(a.at(0)), a.at(1));
}

// The icon family holds drawings named icon<N>; each size takes the largest
// drawing that divides it and scales it by a whole factor.
void icons(const std::vector<std::string>& a) {
  PaletteSet palettes(a.at(1));
  FamilyInputs in{palettes, a.at(2)};
  auto drawn = load_family(a.at(0), in);
  fs::create_directories(a.at(3));
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const SpriteDef* best = nullptr;
    // With square drawings of 16 and 24, size 48 takes the 24 doubled and size 64 takes the 16
    // times four. Drawings that are not square are passed over.
    for (const SpriteDef& s : drawn)
      if (s.w() == s.h() && size % s.w() == 0 && (!best || s.w() > best->w())) best = &s;
    if (!best) throw std::runtime_error("no icon drawing divides " + std::to_string(size));
    // Only the first frame of the chosen drawing becomes an icon.
    write_png(fs::path(a.at(3)) / ("coreshard-" + std::to_string(size) + ".png"),
              scaled(best->frames[0], size / best->w()));
  }
}

void palettes(const std::vector<std::string>& a) {
  PaletteSet set(a.at(0));
  write_png(a.at(2), palette_sheet(set, load_font(a.at(1))));
}

void contact(const std::vector<std::string>& a) {
  auto sprites = read_caches(a, 2);
  write_png(a.at(1), contact_sheet(sprites, load_font(a.at(0)), 2, 1600));
}

void mockup(const std::vector<std::string>& a) {
  auto sprites = read_caches(a, 2);
  write_png(a.at(1), scene(a.at(0), sprites));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::string cmd = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  try {
    // The counts are checked here so that the at() calls in the handlers stay in range.
    if (cmd == "family" && args.size() == 4)
      family(args);
    else if (cmd == "pack" && args.size() >= 1)
      pack_all(args);
    else if (cmd == "font" && args.size() == 2)
      font(args);
    else if (cmd == "icon" && args.size() == 4)
      icons(args);
    else if (cmd == "palettes" && args.size() == 3)
      palettes(args);
    else if (cmd == "contact" && args.size() >= 2)
      contact(args);
    else if (cmd == "scene" && args.size() >= 2)
      mockup(args);
    else {
      std::cerr << kUsage;
      return 2;
    }
  } catch (const std::exception& e) {
    std::cerr << "coreshard_artgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
