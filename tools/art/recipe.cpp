/*
 * Keeps the table of recipes by name and supplies their repeatable noise. RecipeRegistration
 * objects fill the table and find_recipe looks names up in it. hash01 seeds a new Rng for each
 * point, so its result depends on its arguments alone.
 */
#include "recipe.hpp"

#include <map>
#include <stdexcept>

namespace art {

namespace {

std::map<std::string, Recipe>& registry() {
  // Built on first use, so registrations that run during static initialisation in other source
  // files find it ready.
  static std::map<std::string, Recipe> recipes;
  return recipes;
}

}  // namespace

std::vector<Rgba> RecipeContext::colours(const Params& p, const std::string& key,
                                         const std::string& fallback) const {
  std::vector<Rgba> out;
  for (char c : p.text(key, fallback)) out.push_back(palette.colour(c));
  return out;
}

const Recipe& find_recipe(const std::string& name) {
  auto it = registry().find(name);
  if (it == registry().end()) throw std::runtime_error("no recipe named " + name);
  return it->second;
}

std::vector<std::string> recipe_names() {
  std::vector<std::string> out;
  for (const auto& [name, r] : registry()) out.push_back(name);
  return out;
}

RecipeRegistration::RecipeRegistration(const char* name, Recipe recipe) {
  registry()[name] = std::move(recipe);
}

std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double hash01(int x, int y, int seed) {
  Rng r(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 73856093u ^
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 19349663u ^
        static_cast<std::uint64_t>(seed) * 83492791u);
  // Keeps the top 53 bits, which a double holds exactly, giving a value from 0 up to but not
  // including 1.
  return static_cast<double>(r.next() >> 11) * 0x1.0p-53;
}

}  // namespace art
