/*
 * Reads the sprite, sound and font manifests of a folder into an AssetBank and finds the assets by
 * name. load fills a fresh bank and moves it into place only when all three manifests have passed,
 * so a manifest error leaves the present bank as it was. The loaders check an entry before adding
 * it and report the file and entry at fault through Where. Loading binds no declared handles:
 * resolve_declared has to run afterwards, because the assets of the replaced bank are gone and
 * handles bound to them would dangle.
 */
#include "runtime/assets.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "runtime/raster/bmfont.hpp"
#include "runtime/raster/png.hpp"
#include "runtime/types.hpp"

namespace rt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A place in a manifest, for messages: the file and the entry being read.
struct Where {
  fs::path file;
  std::string entry;
  // [[noreturn]] lets the readers below end on a fail() without returning a value.
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(file.string() + (entry.empty() ? "" : ": " + entry) + ": " + what);
  }
};

// `where` is the manifest entry that asked for the file, so the message names both.
std::string read_text(const fs::path& file, const Where& where) {
  std::ifstream in(file, std::ios::binary);
  if (!in) where.fail(file.string() + ": file not found");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

json read_manifest(const fs::path& file) {
  const Where where{file, ""};
  std::ifstream in(file, std::ios::binary);
  if (!in) where.fail("file not found");
  try {
    json root = json::parse(in);
    // This throw passes the handler below, which takes only parse errors, so its message is not
    // wrapped a second time.
    if (!root.is_object()) where.fail("expected a JSON object");
    return root;
  } catch (const json::parse_error& e) {
    where.fail(std::string("not valid JSON (") + e.what() + ")");
  }
}

// The result refers into `obj`, so the parsed root must stay alive while it is used; the loaders
// keep it in a local.
const json& member(const json& obj, const char* key, const Where& where) {
  if (!obj.is_object()) where.fail("expected an object");
  auto it = obj.find(key);
  if (it == obj.end()) where.fail(std::string("missing \"") + key + "\"");
  return *it;
}

int whole(const json& v, const std::string& what, const Where& where) {
  if (v.is_number()) {
    const double d = v.get<double>();
    // 3.0 passes as 3 while 2.5 fails. The range is tested before the cast because converting a
    // double that does not fit an int is undefined.
    if (d == std::floor(d) && std::fabs(d) <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  }
  where.fail(what + " must be a whole number");
}

// `key` serves only the messages; the list must hold exactly n entries.
std::vector<int> whole_list(const json& v, std::size_t n, const char* key, const Where& where) {
  if (!v.is_array() || v.size() != n)
    where.fail(std::string("\"") + key + "\" must be a list of " + std::to_string(n) + " numbers");
  std::vector<int> out;
  for (const json& e : v) out.push_back(whole(e, std::string("\"") + key + "\"" + " entry", where));
  return out;
}

int whole_member(const json& obj, const char* key, const Where& where) {
  return whole(member(obj, key, where), std::string("\"") + key + "\"", where);
}

std::string text_member(const json& obj, const char* key, const Where& where) {
  const json& v = member(obj, key, where);
  if (!v.is_string() || v.get<std::string>().empty())
    where.fail(std::string("\"") + key + "\" must be a file name");
  return v.get<std::string>();
}

const json& object_member(const json& obj, const char* key, const Where& where) {
  const json& v = member(obj, key, where);
  if (!v.is_object()) where.fail(std::string("\"") + key + "\" must be an object");
  return v;
}

// Turns the decoder's error into one that also names the manifest entry.
Image read_sheet(const fs::path& file, const Where& where) {
  try {
    return raster::read_png(file);
  } catch (const std::runtime_error& e) {
    where.fail(e.what());
  }
}

bool rect_inside(int x, int y, int w, int h, const Image& img) {
  // Subtracting avoids the overflow that x + w could cause with huge numbers. In an image 64 wide,
  // x 48 fits a width of 16 but not 17.
  return x >= 0 && y >= 0 && w <= img.w - x && h <= img.h - y;
}

void load_sprite_manifest(const fs::path& dir, AssetBank& bank) {
  const fs::path file = dir / "sprites.json";
  const json root = read_manifest(file);
  const json& sheets = member(root, "sheets", {file, ""});
  if (!sheets.is_array()) Where{file, ""}.fail("\"sheets\" must be a list of file names");
  // The manifest counts its sheets from 0 while the bank counts all it holds: after 3 earlier
  // sheets, sheet 1 here becomes 4.
  const int first_sheet = static_cast<int>(bank.sheets().size());
  // The sheets load before the sprites, since frames are checked against the image sizes.
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const Where where{file, "sheet " + std::to_string(i)};
    if (!sheets[i].is_string()) where.fail("must be a file name");
    bank.add_sheet(read_sheet(dir / sheets[i].get<std::string>(), where));
  }
  // nlohmann's json keeps object keys sorted, so entries arrive by name and not in file order.
  for (const auto& [name, e] : object_member(root, "sprites", {file, ""}).items()) {
    const Where where{file, "sprite \"" + name + "\""};
    Sprite s;
    s.name = name;
    const int sheet = whole_member(e, "sheet", where);
    if (sheet < 0 || static_cast<std::size_t>(sheet) >= sheets.size())
      where.fail("sheet " + std::to_string(sheet) + " is not in \"sheets\"");
    s.sheet = first_sheet + sheet;
    s.w = whole_member(e, "w", where);
    s.h = whole_member(e, "h", where);
    if (s.w <= 0 || s.h <= 0) where.fail("\"w\" and \"h\" must be positive");
    const std::vector<int> origin = whole_list(member(e, "origin", where), 2, "origin", where);
    s.origin_x = origin[0];
    s.origin_y = origin[1];
    const std::vector<int> box = whole_list(member(e, "bbox", where), 4, "bbox", where);
    s.bbox = {box[0], box[1], box[2], box[3]};
    // right and bottom are inclusive: a frame 32 wide allows a right of 31 at most. An empty box
    // skips the test whatever its numbers.
    if (!s.bbox.empty() &&
        (s.bbox.left < 0 || s.bbox.top < 0 || s.bbox.right >= s.w || s.bbox.bottom >= s.h))
      where.fail("\"bbox\" reaches outside the frame");
    const json& frames = member(e, "frames", where);
    if (!frames.is_array() || frames.empty()) where.fail("\"frames\" must be a non-empty list");
    const Image& img = bank.sheets()[s.sheet];
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const std::vector<int> at = whole_list(frames[i], 2, "frames", where);
      if (!rect_inside(at[0], at[1], s.w, s.h, img))
        where.fail("frame " + std::to_string(i) + " at (" + std::to_string(at[0]) + ", " +
                   std::to_string(at[1]) + ") lies outside " +
                   sheets[s.sheet - first_sheet].get<std::string>());
      s.frames.push_back({at[0], at[1]});
    }
    bank.add_sprite(std::move(s));
  }
}

void load_sound_manifest(const fs::path& dir, AssetBank& bank) {
  const fs::path file = dir / "sounds.json";
  const json root = read_manifest(file);
  for (const auto& [name, e] : object_member(root, "sounds", {file, ""}).items()) {
    const Where where{file, "sound \"" + name + "\""};
    Sound s;
    s.name = name;
    s.file = dir / text_member(e, "file", where);
    // The sound's data is not read here; this test makes a missing file fail during loading
    // instead of later.
    if (!fs::is_regular_file(s.file)) where.fail(s.file.string() + ": file not found");
    // 64 bits wide because samples * F can exceed an int.
    const std::int64_t samples = whole_member(e, "samples", where);
    const std::int64_t rate = whole_member(e, "rate", where);
    if (samples < 0 || rate <= 0) where.fail("\"samples\" and \"rate\" must be positive");
    // Rounds up to whole frames. At a rate of 44100, 44100 samples give F frames and 44101 give F
    // + 1; no samples at all still count as 1.
    s.length_frames = static_cast<int>(std::max<std::int64_t>(1, (samples * F + rate - 1) / rate));
    const json& music = member(e, "music", where);
    if (!music.is_boolean()) where.fail("\"music\" must be true or false");
    s.music = music.get<bool>();
    bank.add_sound(std::move(s));
  }
}

void load_font_manifest(const fs::path& dir, AssetBank& bank) {
  const fs::path file = dir / "fonts.json";
  const json root = read_manifest(file);
  for (const auto& [name, e] : object_member(root, "fonts", {file, ""}).items()) {
    const Where where{file, "font \"" + name + "\""};
    const fs::path descriptor = dir / text_member(e, "file", where);
    const std::string text = read_text(descriptor, where);
    raster::FontDescriptor d;
    try {
      d = raster::parse_bmfont(text, descriptor.string());
    } catch (const std::runtime_error& err) {
      where.fail(err.what());
    }
    // The page is looked up beside the descriptor, which may lie in a subfolder of `dir`.
    const fs::path page = descriptor.parent_path() / d.page_file;
    Font f;
    f.name = name;
    f.sheet = bank.add_sheet(read_sheet(page, where));
    // Fetched only after add_sheet, since adding a sheet can move the stored images.
    const Image& img = bank.sheets()[f.sheet];
    std::optional<std::uint32_t> outside;  // the lowest, so the message is always the same
    for (const auto& [id, g] : d.glyphs)
      if (!rect_inside(g.x, g.y, g.w, g.h, img) && (!outside || id < *outside)) outside = id;
    // The page is already in the bank at this point, but load drops the whole new bank on a throw,
    // so no stray sheet remains.
    if (outside) where.fail("char " + std::to_string(*outside) + " lies outside " + page.string());
    f.size = d.size;
    f.line_height = d.line_height;
    f.base = d.base;
    f.glyphs = std::move(d.glyphs);
    bank.add_font(std::move(f));
  }
}

}  // namespace

// Gives null for an unknown name. The pointer stays good while the bank grows, as each asset has
// its own allocation, but not past the next successful load.
const Sprite* AssetBank::sprite(std::string_view name) const {
  auto it = sprite_by_name_.find(std::string(name));
  return it == sprite_by_name_.end() ? nullptr : it->second;
}
const Sound* AssetBank::sound(std::string_view name) const {
  auto it = sound_by_name_.find(std::string(name));
  return it == sound_by_name_.end() ? nullptr : it->second;
}
const Font* AssetBank::font(std::string_view name) const {
  auto it = font_by_name_.find(std::string(name));
  return it == font_by_name_.end() ? nullptr : it->second;
}

// A name added twice leads to the later asset; the earlier one stays stored but is no longer found
// by name.
Sprite& AssetBank::add_sprite(Sprite s) {
  sprites_.push_back(std::make_unique<Sprite>(std::move(s)));
  Sprite& r = *sprites_.back();
  // The name comes from the stored object because `s` has been moved from.
  sprite_by_name_[r.name] = &r;
  return r;
}
Sound& AssetBank::add_sound(Sound s) {
  // Set before the push, so the index equals the position in sounds_.
  s.index = static_cast<int>(sounds_.size());
  sounds_.push_back(std::make_unique<Sound>(std::move(s)));
  Sound& r = *sounds_.back();
  sound_by_name_[r.name] = &r;
  return r;
}
Font& AssetBank::add_font(Font f) {
  fonts_.push_back(std::make_unique<Font>(std::move(f)));
  Font& r = *fonts_.back();
  font_by_name_[r.name] = &r;
  return r;
}
int AssetBank::add_sheet(Image img) {
  sheets_.push_back(std::move(img));
  const Image& added = sheets_.back();
  // Built from the stored image because `img` has been moved from. One entry per sheet keeps both
  // lists on the same index. Too few pixels give a height of 0: a 4 by 4 image with 10 pixels
  // counts as having no rows. The clamp keeps a negative side from becoming a huge unsigned
  // number.
  sheet_runs_.emplace_back(
      added.pixels.data(), added.w,
      added.pixels.size() >= std::size_t(std::max(added.w, 0)) * std::size_t(std::max(added.h, 0))
          ? added.h
          : 0);
  return static_cast<int>(sheets_.size()) - 1;
}

// Can be const because it changes the handles, not the bank. A handle whose name is not found is
// bound to null, which also clears one left from an earlier bank, and the names are collected so
// that the caller sees them all at once.
std::vector<std::string> AssetBank::resolve_declared() const {
  std::vector<std::string> missing;
  for (SpriteAsset* a : SpriteAsset::all()) {
    a->bind(sprite(a->name()));
    if (!a->get()) missing.push_back(std::string("sprite ") + a->name());
  }
  for (SoundAsset* a : SoundAsset::all()) {
    a->bind(sound(a->name()));
    if (!a->get()) missing.push_back(std::string("sound ") + a->name());
  }
  for (FontAsset* a : FontAsset::all()) {
    a->bind(font(a->name()));
    if (!a->get()) missing.push_back(std::string("font ") + a->name());
  }
  return missing;
}

void AssetBank::load(const std::filesystem::path& dir) {
  AssetBank next;
  next.dir_ = dir;
  load_sprite_manifest(dir, next);
  load_sound_manifest(dir, next);
  load_font_manifest(dir, next);
  *this = std::move(next);
}

}  // namespace rt
