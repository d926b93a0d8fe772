/*
 * Saves sprites to a binary cache and loads them back, and merges the opaque bounds of several
 * frames. The file holds a magic number and a sprite count, then for each sprite its name, nine
 * integers and the raw pixels. Writer and reader must keep the same field order, since nothing in
 * the file labels the fields. Failures surface as runtime_error.
 */
#include "sprite_def.hpp"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace art {

namespace {

// Written in the machine's own byte order, like every integer here, so a cache is only readable on
// machines of the same order.
constexpr std::uint32_t kMagic = 0x31465343;  // "CSF1"

void put(std::ofstream& out, std::int32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }

std::int32_t take(std::ifstream& in) {
  std::int32_t v = 0;
  if (!in.read(reinterpret_cast<char*>(&v), 4)) throw std::runtime_error("frame cache ends early");
  return v;
}

}  // namespace

Box union_bounds(const std::vector<Image>& frames) {
  Box b;
  for (const Image& f : frames) b.add(opaque_bounds(f));
  return b;
}

void write_frame_cache(const std::filesystem::path& file, const std::vector<SpriteDef>& sprites) {
  std::ofstream out(file, std::ios::binary);
  put(out, static_cast<std::int32_t>(kMagic));
  put(out, static_cast<std::int32_t>(sprites.size()));
  for (const SpriteDef& s : sprites) {
    put(out, static_cast<std::int32_t>(s.name.size()));
    out.write(s.name.data(), static_cast<std::streamsize>(s.name.size()));
    for (int v : {s.w(), s.h(), s.origin_x, s.origin_y, s.bbox.left, s.bbox.top, s.bbox.right,
                  s.bbox.bottom, static_cast<int>(s.frames.size())})
      put(out, v);
    // Pixels carry no size of their own; the reader expects every frame to match the first one's
    // width and height.
    for (const Image& f : s.frames)
      out.write(reinterpret_cast<const char*>(f.px.data()),
                static_cast<std::streamsize>(f.px.size() * sizeof(Rgba)));
  }
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<SpriteDef> read_frame_cache(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in || take(in) != static_cast<std::int32_t>(kMagic))
    throw std::runtime_error("not a frame cache: " + file.string());
  std::vector<SpriteDef> sprites(static_cast<size_t>(take(in)));
  for (SpriteDef& s : sprites) {
    s.name.resize(static_cast<size_t>(take(in)));
    // A short read here is caught by the next take, which throws on a failed stream.
    in.read(s.name.data(), static_cast<std::streamsize>(s.name.size()));
    int w = take(in), h = take(in);
    s.origin_x = take(in);
    s.origin_y = take(in);
    // Braces guarantee left-to-right evaluation, so the four reads happen in file order.
    s.bbox = {take(in), take(in), take(in), take(in)};
    s.frames.assign(static_cast<size_t>(take(in)), Image(w, h));
    for (Image& f : s.frames)
      if (!in.read(reinterpret_cast<char*>(f.px.data()),
                   static_cast<std::streamsize>(f.px.size() * sizeof(Rgba))))
        throw std::runtime_error("frame cache ends early: " + file.string());
  }
  return sprites;
}

}  // namespace art
