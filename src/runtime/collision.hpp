#pragma once
// Collision masks and the uniform grid that keeps a test's cost to what is near.
//
// A mask is the sprite's bounding box, scaled and rotated with the entity: an
// oriented rectangle. The grid holds every active entity that has a mask, filed
// by the cells its bounding rectangle covers.
//
// Staleness: game code moves entities by writing x and y directly, so the grid
// cannot see a move when it happens. The room re-files an entity after each of
// its own handlers and re-files everyone between phases; an entity handed to
// other code (Room::get, queries, collision partners) is "touched" and checked
// directly by every query until the next full re-file. Queries are therefore
// always exact for the current positions.
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/entity.hpp"
#include "runtime/function_ref.hpp"
#include "runtime/types.hpp"

namespace rt {

class Room;

// An oriented rectangle in room pixels.
struct Obb {
  double cx = 0, cy = 0;  // centre
  double ux = 1, uy = 0;  // unit axis along the box's width
  double vx = 0, vy = 1;  // unit axis along the box's height
  double hw = 0, hh = 0;  // half extents
  Rect aabb;
  bool valid = false;  // false for an entity without a mask
};

// The mask of `e` as if it stood at (px, py).
Obb mask_at(const Entity& e, double px, double py);
bool overlap(const Obb& a, const Obb& b);
bool contains(const Obb& a, double px, double py);
bool overlaps_rect(const Obb& a, const Rect& r);

class CollisionWorld {
 public:
  static constexpr int kCellSize = 64;

  // Clears the grid for a room of the given size.
  void reset(Room& room, double width, double height);
  void insert(Entity& e);
  void remove(Entity& e);
  // Re-files `e` if its mask moved.
  void sync(Entity& e);
  // Re-files every entity in `all` and forgets the touched list.
  void sync_all(const std::vector<Entity*>& all);
  void touch(Entity& e);

  // Calls fn(entity) for each live active entity of kind k (or a child kind)
  // other than `except` whose mask overlaps `shape`; fn returns false to stop.
  void visit_overlapping(const Obb& shape, KindId k, const Entity* except,
                         FunctionRef<bool(Entity&)> fn);
  void visit_rect(const Rect& r, KindId k, const Entity* except, FunctionRef<bool(Entity&)> fn);
  void visit_point(double px, double py, KindId k, FunctionRef<bool(Entity&)> fn);
  // Any solid entity other than `except` overlapping `shape`.
  bool solid_at(const Obb& shape, const Entity* except);

 private:
  Room* room_ = nullptr;
  // Filled in by the implementation.
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace rt
