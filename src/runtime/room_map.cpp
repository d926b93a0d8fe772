/*
 * Measures and samples polylines, and looks up map values by name. Path::at() walks the points by
 * distance, using length() for the total, so equal steps in position cover equal distances along
 * the path. The lookups report an absent name through a default, a null pointer or an empty
 * optional.
 */
#include "runtime/room_map.hpp"

#include <algorithm>
#include <cmath>

namespace rt {

double Path::length() const {
  double len = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    len += point_distance(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  // The closing segment counts too: a closed path from (0,0) to (10,0) is 20 long, there and back.
  if (closed && points.size() > 1)
    len += point_distance(points.back().x, points.back().y, points.front().x, points.front().y);
  return len;
}

Point Path::at(double position) const {
  if (points.empty()) return {};
  if (points.size() == 1) return points.front();
  const double total = length();
  if (total <= 0) return points.front();
  double want = std::clamp(position, 0.0, 1.0) * total;
  const std::size_t segments = closed ? points.size() : points.size() - 1;
  // With points (0,0), (10,0), (10,10), open, position 0.75 wants 15 of 20: the first segment
  // takes 10, and 5 of the second gives (10,5).
  for (std::size_t i = 0; i < segments; ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % points.size()];
    const double seg = point_distance(a.x, a.y, b.x, b.y);
    // The last segment accepts whatever rounding leaves over.
    if (want <= seg || i + 1 == segments) {
      const double t = seg > 0 ? std::min(want / seg, 1.0) : 0;
      return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    want -= seg;
  }
  return closed ? points.front() : points.back();
}

double Properties::number(const std::string& key, double def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* d = std::get_if<double>(&it->second)) return *d;
  // A flag reads as 1 or 0, but text is not parsed and gives the default.
  if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
  return def;
}

std::string Properties::string(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}

bool Properties::flag(const std::string& key, bool def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* b = std::get_if<bool>(&it->second)) return *b;
  if (auto* d = std::get_if<double>(&it->second)) return *d != 0;
  return def;
}

const Path* RoomMap::path(std::string_view n) const {
  for (const Path& p : paths)
    if (p.name == n) return &p;
  return nullptr;
}

std::optional<double> RoomMap::layer_depth(std::string_view n) const {
  for (const Layer& l : layers)
    if (l.name == n) return l.depth;
  // A plain layer wins over a tile layer of the same name.
  for (const TileLayer& t : tile_layers)
    if (t.layer.name == n) return t.layer.depth;
  return std::nullopt;
}

}  // namespace rt
