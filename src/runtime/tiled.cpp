/*
 * Turns JSON room maps into RoomMap values and reads the list that says which rooms exist and in
 * what order. load_rooms checks the whole list first, then loads one map per name, each with a
 * fresh MapReader. The reader takes the header, then the tilesets, then the layers, because tile
 * layers are checked against the grid size and the sorted tilesets kept as members by the earlier
 * steps. Layers are walked recursively through groups, and a running count gives a depth to those
 * that set none. A map that uses an unsupported feature or holds a value of the wrong type is
 * refused with a std::runtime_error that names the file and the place in it.
 */
#include "runtime/tiled.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

namespace rt {
namespace {

using Json = nlohmann::json;

// Layers without a depth of their own stack in map order: the first at the
// back, each later one drawn over the one before.
constexpr double kFirstLayerDepth = 1000;
// With these two numbers the first counted layer gets 1000, the second 900 and the eleventh 0;
// later ones go negative. The gap leaves room for explicit depths in between.
constexpr double kLayerDepthStep = 100;

// The top bits of a gid are the editor's flip and rotation flags; tiles are
// drawn unflipped.
constexpr std::uint32_t kGidFlags = 0xF0000000u;

// Supplies the view of a map without view_ properties: 480 x 270 at the origin.
constexpr View kDefaultView{};

// Far beyond any real room; keeps sizes and cell counts well inside int.
constexpr long long kMaxPixels = 1 << 20;

// One tileset as the map refers to it. Its tiles are numbered across the whole map from firstgid
// upward, so a gid means nothing until its tileset is found.
struct Tileset {
  std::uint32_t firstgid = 0;
  std::string name;
  std::string sprite;
  int tile_w = 0, tile_h = 0;
  int tile_count = 0;  // 0 when the editor could not tell (no image)
};

// `what` only words the messages. A file that cannot be opened and one that cannot be parsed both
// end as std::runtime_error, the type read_tileset catches to add its own context.
Json parse_json_file(const std::filesystem::path& file, const std::string& what) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + what + " " + file.string());
  try {
    return Json::parse(in);
  } catch (const Json::exception& e) {
    // Overflowing numbers and the like are the library's out_of_range, not
    // parse_error; every one of them is a broken file to the player.
    throw std::runtime_error(what + " " + file.string() + " is not valid JSON: " + e.what());
  }
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

// Serves one map per instance: tilesets_ and layer_count_ build up during read() and are not
// cleared, so a second read() would start from the leftovers of the first.
class MapReader {
 public:
  explicit MapReader(std::filesystem::path file) : file_(std::move(file)) {}

  // The order of the three steps matters. read_tiles needs tile_w_ and tile_h_ from the header and
  // looks gids up in the finished, sorted tileset list. Errors raised by fail() are
  // std::runtime_error, so they pass the catch below unchanged.
  RoomMap read() {
    const Json doc = parse_json_file(file_, "room map");
    if (!doc.is_object()) fail("the map", "the file is not a JSON object");
    RoomMap map;
    map.name = file_.stem().string();
    try {
      read_header(doc, map);
      read_tilesets(doc);
      read_layers(required(doc, "layers", "the map"), "", true, map);
    } catch (const Json::exception& e) {
      // A value of a type the checks above did not expect.
      fail("the map", e.what());
    }
    return map;
  }

 private:
  // Since it never returns, checks can call it as a plain statement, and functions such as
  // typed_value may end in it without returning a value.
  [[noreturn]] void fail(const std::string& where, const std::string& problem) const {
    throw std::runtime_error("room map " + file_.string() + ": " + where + ": " + problem);
  }

  // The reference points into `obj`, so it lives only as long as the parsed document. A key
  // holding null counts as present; the caller still has to check the type.
  const Json& required(const Json& obj, const char* key, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end()) fail(where, std::string("missing \"") + key + "\"");
    return *it;
  }

  // Accepts 1 to 1048576. A number written as 16.0 is refused, since the parser does not store it
  // as an integer. The upper bound is tested on the long long, before the value is narrowed to
  // int.
  int positive_int(const Json& obj, const char* key, const std::string& where) const {
    const Json& v = required(obj, key, where);
    if (!v.is_number_integer() || v.get<long long>() <= 0 || v.get<long long>() > kMaxPixels)
      fail(where, std::string("\"") + key + "\" must be a positive whole number");
    return v.get<int>();
  }

  // Only a missing key gives the default; a null is an error here, unlike in string_or.
  double number_or(const Json& obj, const char* key, double def, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    return it->get<double>();
  }

  // Missing, null and "" all come back as an empty string, which callers read as "not given".
  std::string string_or(const Json& obj, const char* key, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (!it->is_string()) fail(where, std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
  }

  // As with number_or, null does not stand for the default.
  bool bool_or(const Json& obj, const char* key, bool def, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
  }

  // --- The map itself ---

  void read_header(const Json& doc, RoomMap& map) {
    const std::string where = "the map";
    if (bool_or(doc, "infinite", false, where))
      fail(where, "infinite maps are not supported; give the map a fixed size");
    const std::string orientation = string_or(doc, "orientation", where);
    if (!orientation.empty() && orientation != "orthogonal")
      fail(where, "orientation " + in_quotes(orientation) + " is not supported, only orthogonal");
    // Kept as members because read_tiles later compares the tileset's tile size with this grid.
    tile_w_ = positive_int(doc, "tilewidth", where);
    tile_h_ = positive_int(doc, "tileheight", where);
    // Multiplied as long long: both factors may reach 2^20, and their product of 2^40 would
    // overflow an int before the size check. A map 100 tiles wide with 16-pixel tiles gives 1600.
    const long long width = 1LL * positive_int(doc, "width", where) * tile_w_;
    const long long height = 1LL * positive_int(doc, "height", where) * tile_h_;
    if (width > kMaxPixels || height > kMaxPixels) fail(where, "the map is too large");
    map.width = static_cast<int>(width);
    map.height = static_cast<int>(height);

    // Each view_ property replaces one field of the default view on its own, so a map may set
    // view_x alone and keep 480 x 270. The type is checked first, so that text or a bool is
    // reported instead of being read as a number.
    const Properties props = read_properties(doc, where);
    auto view_value = [&](const char* key, double def) {
      if (!props.has(key)) return def;
      if (!std::holds_alternative<double>(props.values().at(key)))
        fail(where, std::string("property ") + key + " must be a number");
      return props.number(key);
    };
    map.view.x = view_value("view_x", kDefaultView.x);
    map.view.y = view_value("view_y", kDefaultView.y);
    map.view.w = view_value("view_w", kDefaultView.w);
    map.view.h = view_value("view_h", kDefaultView.h);
    if (map.view.w <= 0 || map.view.h <= 0) fail(where, "view_w and view_h must be positive");

    // Without a colour in the file, the background stays as RoomMap initialises it.
    const std::string bg = string_or(doc, "backgroundcolor", where);
    if (!bg.empty()) map.background = parse_color(bg, where + ", backgroundcolor");
  }

  Color parse_color(const std::string& text, const std::string& where) const {
    // The length is tested first, so text[0] is not read from an empty string.
    const bool shape_ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                          std::all_of(text.begin() + 1, text.end(), [](char c) {
                            // isxdigit is undefined for negative values, which a plain char can
                            // hold for non-ASCII bytes.
                            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                          });
    if (!shape_ok) fail(where, in_quotes(text) + " is not a colour like #rrggbb or #aarrggbb");
    // The alpha of #aarrggbb comes first; a room's background is opaque.
    const std::size_t rgb_at = text.size() - 6;
    // Counts from the start of the last six digits, so both forms share it: in #80ff0000 rgb_at is
    // 3 and the bytes are ff, 00 and 00, the alpha 80 being skipped. The digits are already
    // checked, so stoi cannot throw.
    auto byte = [&](std::size_t i) { return std::stoi(text.substr(rgb_at + i, 2), nullptr, 16); };
    return rgb(byte(0), byte(2), byte(4));
  }

  // --- Custom properties ---

  Properties read_properties(const Json& owner, const std::string& where) const {
    // Stays empty when the owner has no properties or a null there, so callers need no check of
    // their own before asking for one.
    Properties props;
    auto it = owner.find("properties");
    if (it == owner.end() || it->is_null()) return props;
    if (it->is_object()) {
      // Maps saved by old editor versions keep properties as a plain object.
      for (const auto& [key, value] : it->items()) props.set(key, plain_value(value, where, key));
      return props;
    }
    if (!it->is_array()) fail(where, "\"properties\" must be a list");
    // In the list form each entry carries its own name, value and usually a type. The name joins
    // the error position, so a bad value can be found in the editor.
    for (const Json& p : *it) {
      if (!p.is_object()) fail(where, "a property is not an object");
      const std::string name = string_or(p, "name", where);
      if (name.empty()) fail(where, "a property has no name");
      props.set(name, typed_value(p, where + ", property " + in_quotes(name)));
    }
    return props;
  }

  // The declared type decides which JSON value is accepted. Every numeric kind, an object
  // reference included, is stored as double, which is why the later checks for view_x or depth
  // test for double alone. Colours and file names stay plain text, neither parsed nor resolved to
  // a path. With no type given, the JSON value itself decides.
  Properties::Value typed_value(const Json& p, const std::string& where) const {
    const Json& value = required(p, "value", where);
    const std::string type = string_or(p, "type", where);
    if (type.empty()) return plain_value(value, where, "");
    if (type == "int" || type == "float" || type == "object") {
      if (!value.is_number()) fail(where, "a " + type + " property needs a number");
      return value.get<double>();
    }
    if (type == "bool") {
      if (!value.is_boolean()) fail(where, "a bool property needs true or false");
      return value.get<bool>();
    }
    if (type == "string" || type == "color" || type == "file") {
      if (!value.is_string()) fail(where, "a " + type + " property needs a string");
      return value.get<std::string>();
    }
    fail(where, "property type " + in_quotes(type) + " is not supported");
  }

  // Picks the stored type from the JSON value: a whole number such as 3 becomes the double 3.0.
  // Null, lists and nested objects are refused.
  Properties::Value plain_value(const Json& value, const std::string& where,
                                const std::string& key) const {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return value.get<std::string>();
    fail(where, "property " + in_quotes(key) + " must be a number, a bool or a string");
  }

  // --- Tilesets ---

  void read_tilesets(const Json& doc) {
    auto it = doc.find("tilesets");
    // A map without tilesets is accepted; it fails later only if one of its layers holds a tile.
    if (it == doc.end()) return;
    if (!it->is_array()) fail("the map", "\"tilesets\" must be a list");
    for (const Json& ts : *it) {
      if (!ts.is_object()) fail("the map", "a tileset is not an object");
      tilesets_.push_back(read_tileset(ts));
    }
    // tileset_of does a binary search by firstgid and needs this order, whatever order the file
    // uses. The list must not change afterwards, because read_tiles keeps pointers into it.
    std::sort(tilesets_.begin(), tilesets_.end(),
              [](const Tileset& a, const Tileset& b) { return a.firstgid < b.firstgid; });
  }

  // Handles both embedded tilesets and references to a file. firstgid is read from the map's own
  // entry in either case, since it depends on the map and not on the tileset. The source path is
  // taken relative to the map's folder.
  Tileset read_tileset(const Json& ref) const {
    Tileset ts;
    ts.firstgid = static_cast<std::uint32_t>(positive_int(ref, "firstgid", "a tileset"));
    const std::string source = string_or(ref, "source", "a tileset");
    if (source.empty()) return read_tileset_body(ref, ts, "tileset");

    const std::filesystem::path path = file_.parent_path() / source;
    const std::string where = "tileset " + in_quotes(source);
    // Tested before the file is opened, so the message tells how to save it instead of calling it
    // invalid JSON.
    if (path.extension() == ".tsx")
      fail(where, "XML tilesets are not supported; save the tileset as JSON (.tsj) or embed it");
    Json body;
    try {
      body = parse_json_file(path, "tileset");
    } catch (const std::runtime_error& e) {
      // Wraps the message again so that it names the map that refers to the tileset as well as the
      // tileset file.
      fail(where, e.what());
    }
    if (!body.is_object()) fail(where, "the file is not a JSON object");
    return read_tileset_body(body, ts, where);
  }

  // `ts` arrives with firstgid already set, and the rest is filled in from `body`, which is either
  // the map's entry or the separate file.
  Tileset read_tileset_body(const Json& body, Tileset ts, const std::string& what) const {
    ts.name = string_or(body, "name", what);
    const std::string where = ts.name.empty() ? what : "tileset " + in_quotes(ts.name);
    ts.tile_w = positive_int(body, "tilewidth", where);
    ts.tile_h = positive_int(body, "tileheight", where);
    // positive_int does not fit here: the key may be missing and 0 is allowed. Both leave
    // tile_count at 0, which turns off the range check in read_tiles.
    if (body.contains("tilecount")) {
      const Json& count = body["tilecount"];
      if (!count.is_number_integer() || count.get<long long>() < 0 ||
          count.get<long long>() > kMaxPixels)
        fail(where, "\"tilecount\" must be a whole number");
      ts.tile_count = count.get<int>();
    }
    // An empty sprite is not refused here; read_tiles does that once a layer really uses the
    // tileset.
    ts.sprite = read_properties(body, where).string("sprite");
    return ts;
  }

  // Finds the last tileset whose firstgid is not above `gid`. With firstgids 1 and 101, gid 100
  // belongs to the first and 101 to the second. Whether the gid runs past that tileset's last tile
  // is left to read_tiles.
  const Tileset& tileset_of(std::uint32_t gid, const std::string& where) const {
    auto after =
        std::upper_bound(tilesets_.begin(), tilesets_.end(), gid,
                         [](std::uint32_t g, const Tileset& ts) { return g < ts.firstgid; });
    if (after == tilesets_.begin())
      fail(where, "tile " + std::to_string(gid) + " is in no tileset");
    return *std::prev(after);
  }

  // --- Layers ---

  void read_layers(const Json& layers, const std::string& group, bool visible, RoomMap& map) {
    // Calls itself for groups. `group` is the slash-separated path used in messages, and `visible`
    // is false as soon as one enclosing group is hidden, so a hidden group hides everything below
    // it.
    if (!layers.is_array()) fail(group.empty() ? "the map" : group, "\"layers\" must be a list");
    for (const Json& layer : layers) {
      if (!layer.is_object()) fail("the map", "a layer is not an object");
      const std::string name = string_or(layer, "name", "a layer");
      const std::string path = group.empty() ? name : group + "/" + name;
      const std::string where = "layer " + in_quotes(path);
      const std::string type = string_or(layer, "type", where);
      // Comes before the offset check because an image layer's offset is its position, while on
      // other layers an offset is an error.
      if (type == "imagelayer") {
        // An image layer takes a place in the count though it gets no depth, so adding one moves
        // the default depth of each later layer by 100.
        ++layer_count_;
        map.backgrounds.push_back(read_background(layer, visible, where));
        continue;
      }
      if (number_or(layer, "offsetx", 0, where) != 0 || number_or(layer, "offsety", 0, where) != 0)
        fail(where, "layer offsets are not supported; move the objects or tiles instead");
      const bool shown = visible && bool_or(layer, "visible", true, where);

      if (type == "group") {
        // Refused because a group's depth would not reach its children, whose depths are worked
        // out one by one.
        if (read_properties(layer, where).has("depth"))
          fail(where, "set depth on the layers inside a group, not on the group");
        read_layers(required(layer, "layers", where), path, shown, map);
        continue;
      }
      // The depth must be taken before the count goes up, or the first layer would start at 900.
      // Groups are not counted: an object layer followed by a group of two tile layers gives 1000,
      // 900 and 800. The stored name is the layer's own, without the group path.
      const Layer info{name, layer_depth(layer, where), shown};
      ++layer_count_;
      if (type == "objectgroup") {
        map.layers.push_back(info);
        read_objects(required(layer, "objects", where), info, where, map);
      } else if (type == "tilelayer") {
        map.layers.push_back(info);
        read_tiles(layer, info, where, map);
      } else {
        fail(where, "unknown layer type " + in_quotes(type));
      }
    }
  }

  // An image layer is a room background: the picture is the sprite named by
  // its "sprite" property (the layer's own image is only the editor's preview),
  // placed at the layer's offset, repeated as the layer says, scrolling by the
  // "hspeed"/"vspeed" properties. Backgrounds draw behind everything.
  Background read_background(const Json& layer, bool visible, const std::string& where) const {
    const Properties props = read_properties(layer, where);
    Background b;
    b.sprite = props.string("sprite");
    if (b.sprite.empty()) fail(where, "an image layer needs a string property \"sprite\"");
    b.x = number_or(layer, "offsetx", 0, where);
    b.y = number_or(layer, "offsety", 0, where);
    b.repeat_x = bool_or(layer, "repeatx", false, where);
    b.repeat_y = bool_or(layer, "repeaty", false, where);
    b.hspeed = props.number("hspeed");
    b.vspeed = props.number("vspeed");
    // read_layers hands image layers over before it combines visibility, so the layer's own flag
    // is joined with its groups' here.
    b.visible = visible && bool_or(layer, "visible", true, where);
    return b;
  }

  // An explicit depth wins; otherwise it follows from layer_count_ at the time of the call, so the
  // result depends on when it is called.
  double layer_depth(const Json& layer, const std::string& where) const {
    const Properties props = read_properties(layer, where);
    if (!props.has("depth")) return kFirstLayerDepth - kLayerDepthStep * layer_count_;
    if (!std::holds_alternative<double>(props.values().at("depth")))
      fail(where, "property depth must be a number");
    return props.number("depth");
  }

  void read_objects(const Json& objects, const Layer& layer, const std::string& layer_where,
                    RoomMap& map) {
    if (!objects.is_array()) fail(layer_where, "\"objects\" must be a list");
    for (const Json& o : objects) {
      if (!o.is_object()) fail(layer_where, "an object is not a JSON object");
      const std::string where = layer_where + ", object " + object_label(o);
      if (o.contains("template"))
        fail(where, "object templates are not supported; detach the template");
      // Lines and polygons become paths instead of entities: they need no class, and they take
      // neither name nor depth from the layer.
      if (o.contains("polyline") || o.contains("polygon")) {
        map.paths.push_back(read_path(o, where, map));
        continue;
      }
      MapObject obj;
      obj.kind = object_class(o, where);
      obj.name = string_or(o, "name", where);
      obj.x = number_or(o, "x", 0, where);
      obj.y = number_or(o, "y", 0, where);
      // The object carries its layer's name and depth itself; the layer's visibility stays with
      // the entry in map.layers.
      obj.layer = layer.name;
      obj.depth = layer.depth;
      obj.props = read_properties(o, where);
      map.objects.push_back(std::move(obj));
    }
  }

  // Builds the label for error messages, so it must not fail on bad fields itself: an id that is
  // not a whole number becomes "?", and a name that is not text is left out. Id 12 named door
  // reads 12 "door".
  std::string object_label(const Json& o) const {
    const Json id = o.value("id", Json());
    const Json name = o.value("name", Json());
    std::string label = id.is_number_integer() ? std::to_string(id.get<long long>()) : "?";
    if (name.is_string() && !name.get<std::string>().empty())
      label += " " + in_quotes(name.get<std::string>());
    return label;
  }

  // Editor versions differ in whether they save the class as "type" or "class".
  std::string object_class(const Json& o, const std::string& where) const {
    // An empty "type" counts as missing, so "class" still gets its turn.
    std::string kind = string_or(o, "type", where);
    if (kind.empty()) kind = string_or(o, "class", where);
    if (kind.empty()) fail(where, "the object has no class (the entity kind to create)");
    return kind;
  }

  Path read_path(const Json& o, const std::string& where, const RoomMap& map) const {
    Path path;
    path.name = string_or(o, "name", where);
    if (path.name.empty()) fail(where, "a path needs a name");
    // Names must be unique across the whole map, not just the layer, since paths are looked up by
    // name alone.
    if (map.path(path.name)) fail(where, "a second path named " + in_quotes(path.name));
    path.closed = o.contains("polygon");
    // On a const JSON object, [] requires the key to exist. That holds because read_objects calls
    // this only when one of the two keys is present.
    const Json& points = o[path.closed ? "polygon" : "polyline"];
    if (!points.is_array() || points.empty()) fail(where, "a path needs a list of points");
    const double ox = number_or(o, "x", 0, where), oy = number_or(o, "y", 0, where);
    for (const Json& p : points) {
      if (!p.is_object()) fail(where, "a path point is not an object");
      // Points are stored relative to their object. For an object at (100, 50), the point (16, -8)
      // becomes (116, 42) in the room.
      path.points.push_back({ox + number_or(p, "x", 0, where), oy + number_or(p, "y", 0, where)});
    }
    return path;
  }

  void read_tiles(const Json& layer, const Layer& info, const std::string& where, RoomMap& map) {
    if (layer.contains("chunks")) fail(where, "chunked tile data belongs to infinite maps");
    TileLayer tiles;
    tiles.layer = info;
    tiles.cols = positive_int(layer, "width", where);
    tiles.rows = positive_int(layer, "height", where);
    const std::vector<std::uint32_t> gids = read_gids(layer, where);
    // Widened before multiplying, as columns times rows can exceed an int. Past this check, a
    // cell's index gives its row and column.
    if (gids.size() != static_cast<std::size_t>(tiles.cols) * tiles.rows)
      fail(where, "the tile data has " + std::to_string(gids.size()) + " cells, not " +
                      std::to_string(tiles.cols) + " x " + std::to_string(tiles.rows));

    const Tileset* used = nullptr;
    tiles.tiles.reserve(gids.size());
    for (std::uint32_t raw : gids) {
      // Flags have to go before any lookup: 0x80000005 is tile 5 with a flip flag, and unmasked it
      // would land in the last tileset.
      const std::uint32_t gid = raw & ~kGidFlags;
      if (gid == 0) {
        // Empty cells are kept as 0, so that the tiles after them stay in their places.
        tiles.tiles.push_back(0);
        continue;
      }
      const Tileset& ts = tileset_of(gid, where);
      // A TileLayer has room for one sprite and one tile size only. Comparing addresses is enough,
      // as each tileset has a single entry in tilesets_.
      if (used && used != &ts) fail(where, "a tile layer can use only one tileset");
      used = &ts;
      // Renumbers from 1 within the tileset, leaving 0 free for empty cells: with firstgid 101,
      // gid 103 becomes 3.
      const int number = static_cast<int>(gid - ts.firstgid + 1);
      if (ts.tile_count > 0 && number > ts.tile_count)
        fail(where,
             "tile " + std::to_string(gid) + " is past the end of tileset " + in_quotes(ts.name));
      tiles.tiles.push_back(number);
    }
    // A layer without tiles draws nothing; it still names a depth in `layers`.
    if (!used) return;
    // The sprite and tile size are checked only for a tileset in use, so an unused one with
    // another tile size does not stop the map from loading.
    const std::string ts_where = where + ", tileset " + in_quotes(used->name);
    if (used->sprite.empty()) fail(ts_where, "the tileset needs a string property \"sprite\"");
    if (used->tile_w != tile_w_ || used->tile_h != tile_h_)
      fail(ts_where, "its tiles are " + std::to_string(used->tile_w) + "x" +
                         std::to_string(used->tile_h) + " but the map grid is " +
                         std::to_string(tile_w_) + "x" + std::to_string(tile_h_));
    tiles.sprite = used->sprite;
    tiles.tile_w = used->tile_w;
    tiles.tile_h = used->tile_h;
    map.tile_layers.push_back(std::move(tiles));
  }

  // Returns the cells in file order with their flag bits still set; read_tiles strips them. Both
  // encodings give the same kind of list.
  std::vector<std::uint32_t> read_gids(const Json& layer, const std::string& where) const {
    const std::string encoding = string_or(layer, "encoding", where);
    const Json& data = required(layer, "data", where);
    std::vector<std::uint32_t> gids;
    if (encoding.empty() || encoding == "csv") {
      if (!data.is_array()) fail(where, "csv tile data must be a list of numbers");
      for (const Json& g : data) {
        // The parser stores whole numbers from zero up as unsigned, so this refuses negatives and
        // fractions. The limit is tested at 64 bits, before the value is cut to 32.
        if (!g.is_number_unsigned() || g.get<std::uint64_t>() > 0xFFFFFFFFu)
          fail(where, "tile data holds something that is not a tile number");
        gids.push_back(g.get<std::uint32_t>());
      }
      return gids;
    }
    if (encoding != "base64") fail(where, "unknown tile data encoding " + in_quotes(encoding));
    const std::string compression = string_or(layer, "compression", where);
    if (!compression.empty())
      fail(where, "compressed tile data (" + compression + ") is not supported; use CSV");
    if (!data.is_string()) fail(where, "base64 tile data must be a string");
    const std::string bytes = decode_base64(data.get<std::string>(), where);
    if (bytes.size() % 4 != 0) fail(where, "base64 tile data is not whole 32-bit numbers");
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
      std::uint32_t g = 0;
      // The bytes are little-endian, so the last of the four goes in first: 05 00 00 80 becomes
      // 0x80000005. Without the unsigned cast, a byte of 80 or more would be sign-extended and
      // spoil the higher bits.
      for (int b = 3; b >= 0; --b) g = g << 8 | static_cast<unsigned char>(bytes[i + b]);
      gids.push_back(g);
    }
    return gids;
  }

  // Each character adds six bits to `acc`, and a byte is taken off the top whenever eight are
  // waiting. For "AQAAAA==", A and Q give 12 bits with the value 16; shifted right by 4 that is
  // byte 1, and the rest yields three zero bytes, together gid 1.
  std::string decode_base64(const std::string& text, const std::string& where) const {
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    bool ended = false;
    for (char c : text) {
      if (std::isspace(static_cast<unsigned char>(c))) continue;
      if (c == '=') {
        // After the first '=' only more of them or white space may follow; a further data
        // character fails below.
        ended = true;
        continue;
      }
      const std::size_t v = kAlphabet.find(c);
      if (v == std::string_view::npos || ended) fail(where, "base64 tile data is malformed");
      // At most 12 bits are waiting at a time, so the mask drops only bits already written out and
      // keeps `acc` small on long input.
      acc = (acc << 6 | static_cast<std::uint32_t>(v)) & 0xFFFFFFu;
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        out.push_back(static_cast<char>((acc >> bits) & 0xFF));
      }
    }
    return out;
  }

  std::filesystem::path file_;
  // Sorted by firstgid once read_tilesets is done, and unchanged from then on.
  std::vector<Tileset> tilesets_;
  int tile_w_ = 0, tile_h_ = 0;  // the map grid
  // Image, object and tile layers met so far, in groups or not; the groups themselves are left
  // out.
  int layer_count_ = 0;
};

// Removing \r as well lets a list with Windows line endings work where getline leaves it on the
// line. The second search cannot fail, because the first has found a character to keep.
std::string trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The vector keeps the order of the list, while the set only serves to spot repeats. Line numbers
// in messages count blank and comment lines too, so they match an editor's.
std::vector<std::string> read_room_order(const std::filesystem::path& list) {
  std::ifstream in(list);
  if (!in) throw std::runtime_error("cannot open the room order list " + list.string());
  std::vector<std::string> names;
  std::set<std::string> seen;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string name = trimmed(line);
    if (name.empty() || name[0] == '#') continue;
    const std::string at =
        list.string() + ":" + std::to_string(number) + ": room " + in_quotes(name);
    // load_rooms adds the folder and the extension itself, so "cave.tmj" would otherwise be looked
    // up as cave.tmj.tmj.
    if (name.find_first_of("/\\") != std::string::npos || name.ends_with(".tmj"))
      throw std::runtime_error(at + " must be a bare room name, without folder or .tmj");
    if (!seen.insert(name).second) throw std::runtime_error(at + " is listed twice");
    names.push_back(name);
  }
  if (names.empty())
    throw std::runtime_error("the room order list " + list.string() + " names no room");
  return names;
}

}  // namespace

RoomMap load_tiled_map(const std::filesystem::path& file) { return MapReader(file).read(); }

// All or nothing: the first room that fails ends the load, and its name is put in front of the
// message. Errors in the list itself arise outside the try and pass through as they are.
std::vector<RoomMap> load_rooms(const std::filesystem::path& dir) {
  std::vector<RoomMap> rooms;
  for (const std::string& name : read_room_order(dir / "order.txt")) {
    try {
      rooms.push_back(load_tiled_map(dir / (name + ".tmj")));
    } catch (const std::exception& e) {
      throw std::runtime_error("room " + in_quotes(name) + ": " + e.what());
    }
  }
  return rooms;
}

}  // namespace rt
