#pragma once
// What a room is built from: the content of one room map, independent of the
// file format it came from.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/types.hpp"

namespace rt {

struct Point {
  double x = 0, y = 0;
};

// A polyline the entities can follow, in room pixels.
struct Path {
  std::string name;
  std::vector<Point> points;
  bool closed = false;
  double length() const;
  // The point at `position` (0 = first point, 1 = end; a closed path ends where it began).
  Point at(double position) const;
};

// Per-instance values of a map object, as the map's custom properties give them.
class Properties {
 public:
  using Value = std::variant<double, std::string, bool>;
  void set(std::string key, Value v) { values_[std::move(key)] = std::move(v); }
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  double number(const std::string& key, double def = 0) const;
  std::string string(const std::string& key, const std::string& def = {}) const;
  bool flag(const std::string& key, bool def = false) const;
  const std::map<std::string, Value>& values() const { return values_; }

 private:
  std::map<std::string, Value> values_;
};

struct MapObject {
  std::string kind;  // entity kind name
  std::string name;  // the object's own name in the map, may be empty
  double x = 0, y = 0;
  std::string layer;
  double depth = 0;
  Properties props;
};

struct Layer {
  std::string name;
  double depth = 0;
  bool visible = true;
};

// A grid of tiles drawn at a layer's depth. Tile numbers index the frames of
// the tile sheet's sprite, 0 = empty, n = frame n - 1.
struct TileLayer {
  Layer layer;
  std::string sprite;  // name of the sprite whose frames are the tiles
  int tile_w = 16, tile_h = 16;
  int cols = 0, rows = 0;
  std::vector<int> tiles;  // rows * cols, row-major
};

// A picture behind everything in the room, repeated across it, that may scroll.
struct Background {
  std::string sprite;
  double x = 0, y = 0;
  double hspeed = 0, vspeed = 0;  // pixels per frame
  bool repeat_x = true, repeat_y = true;
  bool visible = true;
};

struct RoomMap {
  std::string name;
  int width = 480, height = 270;
  View view;
  Color background = kBlack;
  std::vector<Layer> layers;
  std::vector<MapObject> objects;  // in creation order
  std::vector<TileLayer> tile_layers;
  std::vector<Background> backgrounds;  // drawn first, in this order
  std::vector<Path> paths;
  const Path* path(std::string_view name) const;
  std::optional<double> layer_depth(std::string_view name) const;
};

}  // namespace rt
