/*
 * Reads .pal files and resolves grid characters to colours. PaletteSet::get loads a file on the
 * first request and serves it from loaded_ afterwards, so later edits on disk are not seen.
 * load_palette stops at the first bad line and names the file and line in its error.
 */
#include "palette.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace art {

namespace {

Rgba parse_hex(const std::string& hex, const std::string& where) {
  // Checked up front because stoi alone would also accept signs and spaces, as in +f. The text
  // ff8000 becomes 255, 128, 0 with full alpha.
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    throw std::runtime_error(where + ": colour must be rrggbb, got '" + hex + "'");
  auto byte = [&](int i) {
    return static_cast<std::uint8_t>(std::stoi(hex.substr(static_cast<size_t>(i), 2), nullptr, 16));
  };
  return {byte(0), byte(2), byte(4), 255};
}

}  // namespace

Rgba Palette::colour(char key) const {
  if (key == '.') return {};
  for (const Swatch& s : swatches)
    if (s.key == key) return s.colour;
  throw std::runtime_error("palette " + name + " has no colour '" + std::string(1, key) + "'");
}

bool Palette::has(char key) const {
  return key == '.' || std::any_of(swatches.begin(), swatches.end(),
                                   [&](const Swatch& s) { return s.key == key; });
}

Palette load_palette(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read palette " + file.string());
  Palette p;
  p.name = file.stem().string();
  std::string text;
  for (int line_no = 1; std::getline(in, text); ++line_no) {
    std::istringstream line(text);
    std::string key, hex;
    // Skipped lines are still counted, so reported line numbers match the file. A # cannot be a
    // key.
    if (!(line >> key) || key[0] == '#') continue;
    std::string where = file.string() + ":" + std::to_string(line_no);
    if (key.size() != 1 || key == ".")
      throw std::runtime_error(where + ": key must be one character");
    // If the colour is missing, hex stays empty and parse_hex rejects it.
    line >> hex;
    Swatch s{key[0], parse_hex(hex, where), {}};
    std::getline(line >> std::ws, s.label);
    if (p.has(s.key)) throw std::runtime_error(where + ": '" + key + "' declared twice");
    p.swatches.push_back(s);
  }
  return p;
}

const Palette& PaletteSet::get(const std::string& name) {
  auto it = loaded_.find(name);
  // Map entries do not move on insertion, so references handed out earlier stay valid.
  if (it == loaded_.end()) it = loaded_.emplace(name, load_palette(dir_ / (name + ".pal"))).first;
  return it->second;
}

std::vector<std::string> PaletteSet::names() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir_))
    if (e.path().extension() == ".pal") out.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace art
