/*
 * Turns a text source into finished sprites, one line at a time. Grid frames gather in a single
 * open sprite, which is checked and stored as soon as another sprite-making line or the end of the
 * file arrives; recipe, mirror, stack and turns lines build and store their result at once.
 * Everything stored shares one list and a name index, so a line can build only on sprites above
 * it. The chosen palette carries over from line to line until another is named.
 */
#include "family.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "params.hpp"
#include "recipe.hpp"

namespace art {

namespace {

// The flags are needed because 0,0 is a legal origin: the values alone can't tell finish whether
// the source gave a placement or left it to the defaults.
struct Pending {
  SpriteDef def;
  bool has_origin = false, has_bbox = false;
};

// `first` skips the words the directive has already used. The split is at the first '=', so a
// value may itself hold one: a=b=c gives key a and value b=c.
Params params_from(const std::vector<std::string>& words, size_t first) {
  Params p;
  for (size_t i = first; i < words.size(); ++i) {
    auto eq = words[i].find('=');
    if (eq == std::string::npos) throw std::runtime_error("expected key=value, got " + words[i]);
    p.set(words[i].substr(0, eq), words[i].substr(eq + 1));
  }
  return p;
}

// origin= and bbox= may follow any sprite, grid or recipe alike.
void take_placement(Pending& s, const Params& p) {
  // Both keys are optional. An empty list leaves the flag unset, and finish then works the value
  // out from the frames.
  if (auto o = p.wholes("origin"); !o.empty()) {
    if (o.size() != 2) throw std::runtime_error("origin needs x,y");
    s.def.origin_x = o[0];
    s.def.origin_y = o[1];
    s.has_origin = true;
  }
  if (auto b = p.wholes("bbox"); !b.empty()) {
    if (b.size() != 4) throw std::runtime_error("bbox needs left,top,right,bottom");
    s.def.bbox = {b[0], b[1], b[2], b[3]};
    s.has_bbox = true;
  }
}

// Runs once all frames are in, since the defaults depend on them. The origin falls on the middle,
// rounded down (a 15 wide sprite gets 7), and the box covers the drawn pixels of all frames
// together, so it doesn't change during the animation.
void finish(Pending& s) {
  SpriteDef& d = s.def;
  if (d.frames.empty()) throw std::runtime_error(d.name + " has no frames");
  for (const Image& f : d.frames)
    if (f.w != d.w() || f.h != d.h()) throw std::runtime_error(d.name + ": frames differ in size");
  if (!s.has_origin) {
    d.origin_x = d.w() / 2;
    d.origin_y = d.h() / 2;
  }
  if (!s.has_bbox) d.bbox = union_bounds(d.frames);
}

class FamilyReader {
 public:
  FamilyReader(const std::filesystem::path& file, FamilyInputs& in) : file_(file), in_(in) {}

  std::vector<SpriteDef> read() {
    std::ifstream src(file_);
    if (!src) throw std::runtime_error("cannot read " + file_.string());
    std::string text;
    for (line_no_ = 1; std::getline(src, text); ++line_no_) {
      try {
        // An open grid takes the line before any directive is looked for. A row starting with '#'
        // is therefore pixels, not a comment, and a blank line has to end the frame before the
        // next directive can be read.
        if (grid_) {
          if (text.find_first_not_of(" \t\r") == std::string::npos)
            end_grid();
          else
            add_grid_row(text);
          continue;
        }
        directive(split_words(text));
      } catch (const std::exception& e) {
        throw std::runtime_error(file_.string() + ":" + std::to_string(line_no_) + ": " + e.what());
      }
    }
    try {
      // The file may end without a blank line. The grid goes first because it adds its frame to
      // the open sprite, which close_sprite then finishes and lets go.
      end_grid();
      close_sprite();
    } catch (const std::exception& e) {
      throw std::runtime_error(file_.string() + ": " + e.what());
    }
    // Moving the list out leaves the index pointing at nothing, so a reader is good for one read.
    return std::move(done_);
  }

 private:
  void directive(const std::vector<std::string>& w) {
    if (w.empty() || w[0][0] == '#') return;
    if (w[0] == "palette" && w.size() == 2) {
      palette_ = &in_.palettes.get(w[1]);
    } else if (w[0] == "sprite" && w.size() >= 2) {
      // The open sprite is stored before the new one starts; in the lines below this also lets a
      // mirror, stack or turns name the sprite drawn just above it.
      close_sprite();
      open_ = std::make_unique<Pending>();
      open_->def.name = w[1];
      take_placement(*open_, params_from(w, 2));
    } else if (w[0] == "frame" && w.size() == 1) {
      // This check is what lets end_grid use open_ without testing it.
      if (!open_) throw std::runtime_error("frame outside a sprite");
      grid_ = std::make_unique<std::vector<std::string>>();
    } else if (w[0] == "recipe" && w.size() >= 3) {
      close_sprite();
      recipe(w);
    } else if (w[0] == "mirror" && w.size() == 4 && w[2] == "of") {
      close_sprite();
      mirror(w[1], w[3]);
    } else if (w[0] == "stack" && w.size() >= 4 && w[2] == "of") {
      close_sprite();
      stack(w[1], std::vector<std::string>(w.begin() + 3, w.end()));
    } else if (w[0] == "turns" && w.size() == 4 && w[2] == "of") {
      close_sprite();
      turns(w[1], w[3]);
    } else {
      throw std::runtime_error("cannot read line: " + w[0]);
    }
  }

  const Palette& palette() const {
    if (!palette_) throw std::runtime_error("no palette chosen yet (palette NAME)");
    return *palette_;
  }

  void add_grid_row(const std::string& row) {
    // Only trailing blanks and a carriage return are cut; leading and inner spaces stay as cells
    // for the palette to look up. An all-blank row never gets here, because read treats it as the
    // end of the grid.
    std::string r = row.substr(0, row.find_last_not_of(" \t\r") + 1);
    if (!grid_->empty() && r.size() != grid_->front().size())
      throw std::runtime_error("grid row is " + std::to_string(r.size()) + " wide, expected " +
                               std::to_string(grid_->front().size()));
    grid_->push_back(r);
  }

  void end_grid() {
    if (!grid_) return;
    const auto& rows = *grid_;
    // The first row gives the width, and add_grid_row has held every other row to it, so the
    // lookups below stay in range. Colours come from the palette in force now, with the whole grid
    // read.
    Image img(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x)
        img.set(x, y, palette().colour(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]));
    open_->def.frames.push_back(img);
    grid_.reset();
  }

  void close_sprite() {
    if (!open_) return;
    finish(*open_);
    add(std::move(open_->def));
    open_.reset();
  }

  // The index holds positions rather than pointers, because done_ moves its elements as it grows.
  void add(SpriteDef def) {
    if (index_.count(def.name)) throw std::runtime_error(def.name + " defined twice");
    index_[def.name] = done_.size();
    done_.push_back(std::move(def));
  }

  void recipe(const std::vector<std::string>& w) {
    Params p = params_from(w, 3);
    // A palette= on the recipe line wins for that line alone; palette_ is left as it was for the
    // lines after it.
    const Palette* pal = palette_;
    if (p.has("palette")) pal = &in_.palettes.get(p.text("palette"));
    if (!pal) throw std::runtime_error("no palette chosen yet (palette NAME)");
    // Fonts are loaded on first request and kept for the rest of the file. References handed to a
    // recipe stay valid when more fonts are loaded, since a std::map doesn't move its entries.
    RecipeContext ctx{
        *pal, in_.palettes, [this](const std::string& name) -> const PixelFont& {
          auto it = fonts_.find(name);
          if (it == fonts_.end())
            it = fonts_.emplace(name, load_font(in_.font_dir / (name + ".font"))).first;
          return it->second;
        }};
    Pending s;
    s.def.name = w[1];
    take_placement(s, p);
    s.def.frames = find_recipe(w[2])(p, ctx);
    // Asked only after the placement and the recipe have taken their keys, so what is left over is
    // a misspelt or unsupported one. Only the first is named.
    if (auto extra = p.unread(); !extra.empty())
      throw std::runtime_error(w[1] + ": recipe " + w[2] + " does not use " + extra[0]);
    finish(s);
    add(std::move(s.def));
  }

  // The reference points into done_ and may dangle after the next add, so callers copy from it or
  // finish with it before they store their own sprite.
  const SpriteDef& earlier(const std::string& name) const {
    auto it = index_.find(name);
    if (it == index_.end()) throw std::runtime_error("no earlier sprite named " + name);
    return done_[it->second];
  }

  // Earlier sprites' first frames drawn over each other in order, from their
  // top-left corners: the still pictures of layered skies.
  void stack(const std::string& name, const std::vector<std::string>& layers) {
    // The copy brings the bottom layer's size and origin along; its box is worked out afresh
    // below, as the upper layers may draw outside it.
    SpriteDef d = earlier(layers[0]);
    d.name = name;
    d.frames.resize(1);
    for (size_t i = 1; i < layers.size(); ++i)
      blit(d.frames[0], earlier(layers[i]).frames[0], 0, 0);
    d.bbox = union_bounds(d.frames);
    add(std::move(d));
  }

  // Four quarter turns of the first frame of another sprite, on a square
  // canvas centred on the origin: tumbling figures and spinning debris.
  void turns(const std::string& name, const std::string& of) {
    const SpriteDef& src = earlier(of);
    int size = std::max(src.w(), src.h());
    SpriteDef d;
    d.name = name;
    Image frame = src.frames[0];
    for (int turn = 0; turn < 4; ++turn) {
      Image canvas(size, size);
      // For a 10 by 6 frame the canvas is 10 square: the frame sits at 0,2, and after a quarter
      // turn, now 6 by 10, at 2,0.
      blit(canvas, frame, (size - frame.w) / 2, (size - frame.h) / 2);
      d.frames.push_back(canvas);
      Image next(frame.h, frame.w);
      // A clockwise turn: in a frame 6 high the top left pixel 0,0 goes to 5,0, the top right
      // corner.
      for (int y = 0; y < frame.h; ++y)
        for (int x = 0; x < frame.w; ++x) next.set(frame.h - 1 - y, x, frame.at(x, y));
      frame = next;
    }
    d.origin_x = d.origin_y = size / 2;
    d.bbox = union_bounds(d.frames);
    add(std::move(d));
  }

  void mirror(const std::string& name, const std::string& of) {
    SpriteDef d = earlier(of);
    d.name = name;
    for (Image& f : d.frames) f = flipped_x(f);
    // The origin is mirrored as a point between pixels, the box as pixel columns, hence the extra
    // 1 there. At width 16 an origin of 5 becomes 11, and a box from 2 to 9 becomes 6 to 13, with
    // left and right swapped to keep their order.
    d.origin_x = d.w() - d.origin_x;
    if (!d.bbox.empty())
      d.bbox = {d.w() - 1 - d.bbox.right, d.bbox.top, d.w() - 1 - d.bbox.left, d.bbox.bottom};
    add(std::move(d));
  }

  std::filesystem::path file_;
  FamilyInputs& in_;
  int line_no_ = 0;
  const Palette* palette_ = nullptr;
  std::unique_ptr<Pending> open_;
  // Being set is what marks the reader as inside a frame; end_grid clears it.
  std::unique_ptr<std::vector<std::string>> grid_;
  std::vector<SpriteDef> done_;
  std::map<std::string, size_t> index_;
  std::map<std::string, PixelFont> fonts_;
};

}  // namespace

std::vector<SpriteDef> load_family(const std::filesystem::path& file, FamilyInputs& in) {
  // Parts are dropped only after the whole file is read, because any later line may still build on
  // them.
  auto sprites = FamilyReader(file, in).read();
  // names starting with '_' are parts that other sprites of the family are built from
  std::erase_if(sprites, [](const SpriteDef& s) { return s.name[0] == '_'; });
  return sprites;
}

}  // namespace art
