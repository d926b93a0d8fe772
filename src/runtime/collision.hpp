#pragma once
// Collision masks and the uniform grid that keeps a test's cost to what is near.
//
// A mask is the sprite's bounding box, scaled and rotated with the entity: an
// oriented rectangle. The grid holds every active entity that has a mask, filed
// by the cells its bounding rectangle covers; entities outside the room sit in
// the edge cells, and an entity too big for a few cells is kept on a short list
// that every query checks instead.
//
// Staleness: game code moves entities by writing x and y directly, so the grid
// cannot see a move when it happens. The room re-files an entity after each of
// its own handlers, touched entities between phases, and everyone at the start
// of a frame (moves made while drawing or between frames). An entity handed to
// other code (Room::get, first/each, queries, collision partners, a freshly
// created entity) is "touched", and so, in effect, is the one whose handler is
// running: every query re-files them before it looks, until the room next
// re-files that entity (after its own handler, after the collision handler it
// was a partner in, or between phases). Queries are therefore exact for the
// current positions; the price is that a query costs a little more for every
// entity handed out and not yet re-filed, so a phase that hands out thousands
// makes its later queries slower.
//
// Results come in creation order, whether the grid or a scan of a kind's few
// entities answered the query.
#include <cstdint>
#include <cstring>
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

// Unturned or turned by whole quarter turns: the box is its bounding rectangle.
inline bool axis_aligned(const Obb& o) {
  return (o.uy == 0 && o.vx == 0) || (o.ux == 0 && o.vy == 0);
}

// A mask relative to its entity's position: what scale and angle make of the
// sprite's box. Placing it is cheap, so the world keeps one per entity and
// recomputes it only when the sprite, scale or angle change.
struct MaskShape {
  double off_x = 0, off_y = 0;  // centre relative to the entity's position
  double ux = 1, uy = 0, vx = 0, vy = 1;
  double hw = 0, hh = 0;
  double ex = 0, ey = 0;  // half extents of the bounding rectangle
  bool valid = false;
  // Inline: placing a kept shape is the one step of every moved entity's
  // re-filing and of every trial position.
  Obb at(double px, double py) const {
    Obb o;
    if (!valid) return o;
    o.cx = px + off_x;
    o.cy = py + off_y;
    o.ux = ux;
    o.uy = uy;
    o.vx = vx;
    o.vy = vy;
    o.hw = hw;
    o.hh = hh;
    o.aabb = {o.cx - ex, o.cy - ey, o.cx + ex, o.cy + ey};
    o.valid = true;
    return o;
  }
};
MaskShape mask_shape(const Sprite* s, double scale_x, double scale_y, double angle);

// The mask of `e` as if it stood at (px, py).
Obb mask_at(const Entity& e, double px, double py);
bool overlap(const Obb& a, const Obb& b);
bool contains(const Obb& a, double px, double py);
bool overlaps_rect(const Obb& a, const Rect& r);

// The bits of a double, to compare values as stored (the browser's standard
// library has no std::bit_cast; a copy of 8 bytes compiles to a move).
inline std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

class CollisionWorld {
 public:
  static constexpr int kCellSize = 64;

  CollisionWorld();
  ~CollisionWorld();
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  // Clears the grid for a room of the given size.
  void reset(Room& room, double width, double height);
  void insert(Entity& e);
  void remove(Entity& e);
  // Re-files `e` if its mask moved, and ends its touched state. Inline: the
  // room calls it after every handler of every entity.
  void sync(Entity& e) {
    if (!unchanged(e)) {
      sync_moved(e);
    } else if (e.grid_.touched_index >= 0) {
      untouch(e);
    }
  }
  // Re-files every entity in `all` and forgets the touched list.
  void sync_all(const std::vector<Entity*>& all);
  // Re-files the touched entities and forgets them: enough between phases,
  // once every other entity was re-filed after its own handler.
  void sync_touched();
  void touch(Entity& e);
  // The entity whose handler runs now (or nullptr): queries re-file it before
  // they look, since it may have moved itself.
  void set_running(Entity* e) { running_ = e; }

  // The mask of `e` where it stands now (valid until the next change to the
  // world), and at a trial position; both reuse the shape kept for `e` while
  // its sprite, scale and angle are unchanged.
  const Obb& mask_of(const Entity& e) const;
  Obb mask_at(const Entity& e, double px, double py) const;

  // Calls fn(entity) for each live active entity of kind k (or a child kind)
  // other than `except` whose mask overlaps `shape`; fn returns false to stop.
  void visit_overlapping(const Obb& shape, KindId k, const Entity* except,
                         FunctionRef<bool(Entity&)> fn);
  void visit_rect(const Rect& r, KindId k, const Entity* except, FunctionRef<bool(Entity&)> fn);
  void visit_point(double px, double py, KindId k, FunctionRef<bool(Entity&)> fn);
  // Any solid entity other than `except` overlapping `shape`.
  bool solid_at(const Obb& shape, const Entity* except);

  // The collision pass of one entity: for each of its rules in turn,
  // visit(rule, shape, fn) finds what visit_overlapping(shape, partner, self,
  // fn) would. What is near is gathered once for all the rules' partner kinds,
  // and again only if the shape or anything in the world changed in between
  // (an entity moved, came or went), so the answers are the same.
  class RuleVisit {
   public:
    // `kind`: self's kind, whose collision rules and partner kinds it walks.
    RuleVisit(CollisionWorld& world, const Entity& self, const KindInfo& kind);
    ~RuleVisit();
    RuleVisit(const RuleVisit&) = delete;
    RuleVisit& operator=(const RuleVisit&) = delete;
    void visit(std::size_t rule, const Obb& shape, FunctionRef<bool(Entity&)> fn);

   private:
    CollisionWorld& world_;
    const Entity& self_;
    const KindInfo& kind_;
    std::size_t level_ = 0;
    Rect gathered_box_;
    std::uint64_t gathered_at_ = 0;
    bool gathered_ = false;
  };

 private:
  // Compared bit for bit and without a branch per field: this runs after
  // every handler of every entity. A value that compares equal with other
  // bits (0 and -0) only costs one needless refresh.
  static bool unchanged(const Entity& e) {
    const Entity::GridKey& k = e.grid_;
    const auto word = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const std::uint64_t differs =
        (word(k.sprite) ^ word(e.mask_sprite())) | (bits_of(k.x) ^ bits_of(e.x)) |
        (bits_of(k.y) ^ bits_of(e.y)) | (bits_of(k.scale_x) ^ bits_of(e.scale_x)) |
        (bits_of(k.scale_y) ^ bits_of(e.scale_y)) | (bits_of(k.angle) ^ bits_of(e.angle)) |
        static_cast<std::uint64_t>(k.solid != e.solid) | static_cast<std::uint64_t>(!k.filed);
    return differs == 0;
  }
  void sync_moved(Entity& e);
  void untouch(Entity& e);

  Entity* running_ = nullptr;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
