#pragma once
// A palette maps the single characters of pixel grids to colours. '.' is always
// transparent; every other character is declared in a .pal file as
//   <char> <rrggbb> <name of the shade>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "image.hpp"

namespace art {

struct Swatch {
  char key = '.';
  Rgba colour;
  std::string label;
};

struct Palette {
  std::string name;
  std::vector<Swatch> swatches;  // file order, for the palette sheet

  Rgba colour(char key) const;  // throws on an undeclared key
  bool has(char key) const;
};

Palette load_palette(const std::filesystem::path& file);

// Every palette in a folder, by file stem.
class PaletteSet {
 public:
  explicit PaletteSet(std::filesystem::path dir) : dir_(std::move(dir)) {}
  const Palette& get(const std::string& name);
  std::vector<std::string> names() const;

 private:
  std::filesystem::path dir_;
  std::map<std::string, Palette> loaded_;
};

}  // namespace art
