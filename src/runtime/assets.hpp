#pragma once
// Sprites, sounds and fonts as the game sees them, and the declarations by which
// game code names them. Every declared name is resolved when the content loads;
// a name missing from the content stops the start with a message naming it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/raster/runs.hpp"

namespace rt {

struct Image {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels;  // RGBA8, packed as 0xAABBGGRR (memory order r, g, b, a)
};

// Collision box in the sprite's own pixels, relative to its top-left corner;
// right and bottom inclusive, as image editors show them.
struct BoundingBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
};

struct FrameRect {
  int x = 0, y = 0;  // top-left of the frame inside the sheet
};

struct Sprite {
  std::string name;
  int sheet = -1;  // index into AssetBank::sheets
  int w = 0, h = 0;
  int origin_x = 0, origin_y = 0;
  BoundingBox bbox;
  std::vector<FrameRect> frames;
  int frame_count() const { return static_cast<int>(frames.size()); }
};

struct Sound {
  std::string name;
  std::filesystem::path file;
  int length_frames = 1;  // length in game frames, rounded up; decides "is playing"
  bool music = false;
  int index = -1;  // position in AssetBank::sounds, used by the audio device
};

struct Glyph {
  int x = 0, y = 0, w = 0, h = 0;
  int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct Font {
  std::string name;
  int sheet = -1;
  int size = 0;  // nominal size in pixels (the font's point size)
  int line_height = 0;
  int base = 0;
  std::unordered_map<std::uint32_t, Glyph> glyphs;  // by code point
  const Glyph* glyph(std::uint32_t cp) const {
    auto it = glyphs.find(cp);
    return it == glyphs.end() ? nullptr : &it->second;
  }
};

class AssetBank {
 public:
  // Loads sprites.json, sounds.json and fonts.json from `dir` and the sheets and
  // font pages they name, replacing whatever the bank held. Throws
  // std::runtime_error naming the first missing or broken file or entry; the
  // bank is left as it was then. Paths in the manifests are relative to `dir`:
  //   sprites.json {"sheets": ["sprites/sheet0.png", ...],
  //                 "sprites": {"NAME": {"sheet": 0, "w": 16, "h": 24, "origin": [8, 24],
  //                             "bbox": [left, top, right, bottom], "frames": [[x, y], ...]}}}
  //     bbox is inclusive, in frame pixels ([0, 0, -1, -1]: no mask); frames are the
  //     top-left corners of the frames in the sheet, each wholly inside it.
  //   sounds.json  {"sounds": {"NAME": {"file": "sounds/NAME.ogg", "samples": N,
  //                            "rate": 44100, "music": false}}}
  //   fonts.json   {"fonts": {"NAME": {"file": "fonts/NAME.fnt"}}}, each a BMFont text
  //     descriptor of one page, the page file relative to the descriptor.
  // Every asset kind is ordered by name.
  void load(const std::filesystem::path& dir);

  const Sprite* sprite(std::string_view name) const;
  const Sound* sound(std::string_view name) const;
  const Font* font(std::string_view name) const;

  // Adds an asset built in code (tests and tools).
  Sprite& add_sprite(Sprite s);
  Sound& add_sound(Sound s);
  Font& add_font(Font f);
  int add_sheet(Image img);

  const std::vector<Image>& sheets() const { return sheets_; }
  // The opacity runs of sheet `index`, built when it was added; null past the end.
  const raster::OpacityRuns* sheet_runs(int index) const {
    return index >= 0 && std::size_t(index) < sheet_runs_.size() ? &sheet_runs_[std::size_t(index)]
                                                                 : nullptr;
  }
  // Every sound, by Sound::index.
  const std::vector<std::unique_ptr<Sound>>& sounds() const { return sounds_; }
  const std::filesystem::path& dir() const { return dir_; }

  // Points every declared SpriteAsset/SoundAsset/FontAsset at this bank's entries.
  // Returns the names that are missing (empty when all resolved).
  std::vector<std::string> resolve_declared() const;

  // Asset lookups are by string: call them at load or creation, never per frame.

 private:
  std::filesystem::path dir_;
  std::vector<Image> sheets_;
  std::vector<raster::OpacityRuns> sheet_runs_;  // by sheet
  std::vector<std::unique_ptr<Sprite>> sprites_;
  std::vector<std::unique_ptr<Sound>> sounds_;
  std::vector<std::unique_ptr<Font>> fonts_;
  std::unordered_map<std::string, Sprite*> sprite_by_name_;
  std::unordered_map<std::string, Sound*> sound_by_name_;
  std::unordered_map<std::string, Font*> font_by_name_;
};

// A name of an asset used by game code, declared at namespace scope:
//   const rt::SpriteAsset s_p_s{"s_p_s"};
// It converts to the loaded asset once the content has loaded.
template <class A>
class AssetName {
 public:
  explicit AssetName(const char* name);
  const char* name() const { return name_; }
  const A* get() const { return asset_; }
  operator const A*() const { return asset_; }
  const A* operator->() const { return asset_; }

  static std::vector<AssetName*>& all();
  void bind(const A* a) { asset_ = a; }

 private:
  const char* name_;
  const A* asset_ = nullptr;
};

template <class A>
AssetName<A>::AssetName(const char* name) : name_(name) {
  all().push_back(this);
}
template <class A>
std::vector<AssetName<A>*>& AssetName<A>::all() {
  static std::vector<AssetName*> names;
  return names;
}

using SpriteAsset = AssetName<Sprite>;
using SoundAsset = AssetName<Sound>;
using FontAsset = AssetName<Font>;

}  // namespace rt
