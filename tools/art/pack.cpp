/*
 * Lays sprites out on shelves, copies their pixels into sheets and writes the result to disk. pack
 * settles every position first, with one Cursor per sheet, and only then creates the sheets and
 * blits into them. write_packing saves the sheets and a manifest that refers to them by index. A
 * Packing points into the vector given to pack, which must outlive it unchanged.
 */
#include "pack.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "png.hpp"

namespace art {

namespace {

constexpr int kGap = 1;  // keeps partial draws and scaling from sampling a neighbour

// The next free spot on one sheet. shelf_h is the tallest frame on the current shelf; used_h is
// how far down the sheet is filled and later sets its height.
struct Cursor {
  int x = 0, y = 0, shelf_h = 0, used_h = 0;
};

// Places a frame on the current shelf or the next; false when the sheet is full.
bool place(Cursor& c, int w, int h, int size, FramePlace& at) {
  if (c.x + w > size) {
    c.y += c.shelf_h + kGap;
    c.x = 0;
    c.shelf_h = 0;
  }
  // The cursor may already have moved to a new shelf, so the caller must discard it when this
  // fails.
  if (w > size || c.y + h > size) return false;
  at = {c.x, c.y};
  c.x += w + kGap;
  c.shelf_h = std::max(c.shelf_h, h);
  c.used_h = std::max(c.used_h, c.y + h);
  return true;
}

}  // namespace

Packing pack(const std::vector<SpriteDef>& sprites, int sheet_size) {
  std::vector<const SpriteDef*> order;
  for (const SpriteDef& s : sprites) order.push_back(&s);
  // Tallest first keeps frames of like height on one shelf. Equal heights fall back to the name,
  // so input order has no effect.
  std::sort(order.begin(), order.end(), [](const SpriteDef* a, const SpriteDef* b) {
    if (a->h() != b->h()) return a->h() > b->h();
    return a->name < b->name;
  });
  for (size_t i = 1; i < order.size(); ++i)
    if (order[i]->name == order[i - 1]->name)
      throw std::runtime_error("sprite " + order[i]->name + " is defined in two families");

  Packing out;
  std::vector<Cursor> cursors(1);
  for (const SpriteDef* s : order) {
    PackedSprite p{s, static_cast<int>(cursors.size()) - 1, {}};
    for (int attempt = 0; attempt < 2; ++attempt) {
      // The manifest stores one sheet index per sprite, so its frames must all share a sheet. They
      // are placed on a copy of the cursor; a failure part way then leaves the used height of the
      // old sheet as it was.
      Cursor trial = cursors.back();
      p.frames.assign(s->frames.size(), {});
      bool fits = true;
      for (FramePlace& f : p.frames) fits = fits && place(trial, s->w(), s->h(), sheet_size, f);
      if (fits) {
        cursors.back() = trial;
        break;
      }
      // The second attempt began on an empty sheet, so another one could not help.
      if (attempt == 1) throw std::runtime_error(s->name + " does not fit in one sheet");
      cursors.emplace_back();
      p.sheet = static_cast<int>(cursors.size()) - 1;
    }
    out.sprites.push_back(std::move(p));
  }
  for (const Cursor& c : cursors) {
    // Heights double from 16 until they cover the used rows: 300 rows give 512.
    int h = 16;
    while (h < c.used_h) h *= 2;
    out.sheets.emplace_back(sheet_size, h);
  }
  for (const PackedSprite& p : out.sprites)
    for (size_t i = 0; i < p.frames.size(); ++i)
      blit(out.sheets[static_cast<size_t>(p.sheet)], p.sprite->frames[i], p.frames[i].x,
           p.frames[i].y);
  std::sort(
      out.sprites.begin(), out.sprites.end(),
      [](const PackedSprite& a, const PackedSprite& b) { return a.sprite->name < b.sprite->name; });
  return out;
}

void write_packing(const Packing& packing, const std::filesystem::path& asset_dir) {
  std::filesystem::create_directories(asset_dir / "sprites");
  nlohmann::json manifest;
  manifest["sheets"] = nlohmann::json::array();
  for (size_t i = 0; i < packing.sheets.size(); ++i) {
    std::string rel = "sprites/sheet" + std::to_string(i) + ".png";
    write_png(asset_dir / rel, packing.sheets[i]);
    manifest["sheets"].push_back(rel);
  }
  // a sheet left over from a larger packing would only waste space
  for (size_t i = packing.sheets.size();; ++i) {
    auto stale = asset_dir / ("sprites/sheet" + std::to_string(i) + ".png");
    // remove returns false at the first missing number. When five sheets shrink to three, sheet3
    // and sheet4 go and sheet5 ends the loop.
    if (!std::filesystem::remove(stale)) break;
  }
  manifest["sprites"] = nlohmann::json::object();
  for (const PackedSprite& p : packing.sprites) {
    const SpriteDef& s = *p.sprite;
    nlohmann::json frames = nlohmann::json::array();
    for (const FramePlace& f : p.frames) frames.push_back({f.x, f.y});
    manifest["sprites"][s.name] = {
        {"sheet", p.sheet},
        {"w", s.w()},
        {"h", s.h()},
        {"origin", {s.origin_x, s.origin_y}},
        {"bbox", {s.bbox.left, s.bbox.top, s.bbox.right, s.bbox.bottom}},
        {"frames", frames},
    };
  }
  std::ofstream out(asset_dir / "sprites.json");
  out << manifest.dump(1) << "\n";
  if (!out) throw std::runtime_error("cannot write sprites.json");
}

void write_tile_previews(const std::vector<SpriteDef>& sprites,
                         const std::filesystem::path& asset_dir) {
  constexpr int kColumns = 4;
  std::filesystem::create_directories(asset_dir / "tiles");
  for (const SpriteDef& s : sprites) {
    if (s.name.rfind("spr_tiles_", 0) != 0) continue;
    // Rounds up: 5 frames need (5 + 3) / 4 = 2 rows.
    int rows = (static_cast<int>(s.frames.size()) + kColumns - 1) / kColumns;
    Image img(kColumns * s.w(), rows * s.h());
    for (size_t i = 0; i < s.frames.size(); ++i)
      blit(img, s.frames[i], static_cast<int>(i % kColumns) * s.w(),
           static_cast<int>(i / kColumns) * s.h());
    write_png(asset_dir / "tiles" / (s.name + ".png"), img);
  }
}

}  // namespace art
