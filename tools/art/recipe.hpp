#pragma once
// Drawing recipes: C++ generator functions for sprites that are too large or
// have too many frames to draw by hand. A source line names the recipe and
// tunes it with key=value settings; colours are palette keys.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "font.hpp"
#include "image.hpp"
#include "palette.hpp"
#include "params.hpp"

namespace art {

struct RecipeContext {
  const Palette& palette;
  PaletteSet& palettes;
  std::function<const PixelFont&(const std::string&)> font;

  Rgba colour(char key) const { return palette.colour(key); }
  // The colours named by a string of palette keys, e.g. colors=wyoOrk.
  std::vector<Rgba> colours(const Params& p, const std::string& key,
                            const std::string& fallback) const;
};

using Recipe = std::function<std::vector<Image>(const Params&, const RecipeContext&)>;

// Throws for an unknown recipe name.
const Recipe& find_recipe(const std::string& name);
std::vector<std::string> recipe_names();

// Registration, one line beside each recipe's definition.
struct RecipeRegistration {
  RecipeRegistration(const char* name, Recipe recipe);
};

// Deterministic noise so that a sprite looks the same on every build.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t next();
  double real(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53;
  }
  int whole(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }

 private:
  std::uint64_t state_;
};

// A hash of a lattice point, for textures that must tile.
double hash01(int x, int y, int seed);

}  // namespace art
