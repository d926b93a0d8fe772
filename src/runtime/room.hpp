#pragma once
// A room: its entities in creation order, its view and layers, and the frame
// loop, written once in run_frame() in the order every handler relies on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/collision.hpp"
#include "runtime/context.hpp"
#include "runtime/entity.hpp"
#include "runtime/function_ref.hpp"
#include "runtime/kind.hpp"
#include "runtime/room_map.hpp"

namespace rt {

class Room {
 public:
  Room(Context& ctx, const RoomMap& map);
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  // Creates the map's objects in order, each one's Create at once.
  void start();
  // One frame: Begin Step, timers, input, Step, motion, collisions, Outside
  // room, End Step, animation, Draw by depth, Draw GUI; then removed entities are freed.
  void run_frame();

  const std::string& name() const { return map_->name; }
  const RoomMap& map() const { return *map_; }
  double width() const { return map_->width; }
  double height() const { return map_->height; }
  View view;
  // The view the frame is drawn through: `view` with the screen shake scaled
  // by the player's shake setting. Every Draw handler sees this one as `view`.
  View drawn_view() const;
  // The room's backgrounds as they are now (they scroll with their speeds).
  std::vector<Background> backgrounds;
  Context& ctx() const { return ctx_; }
  std::optional<double> layer_depth(std::string_view layer) const {
    return map_->layer_depth(layer);
  }
  const Path* path(std::string_view name) const { return map_->path(name); }

  // --- Creation. Create runs at once, inside the caller's handler. ---
  template <class T>
  T& create(double x, double y) {
    return static_cast<T&>(create_kind(kind_of<T>(), x, y));
  }
  Entity& create_kind(KindId kind, double x, double y, const Properties* props = nullptr,
                      std::optional<double> depth = std::nullopt);
  // Throws std::runtime_error for an unknown kind name.
  Entity& create_named(std::string_view kind, double x, double y, const Properties* props = nullptr,
                       std::optional<double> depth = std::nullopt);
  void destroy(Entity& e);

  // --- Queries by kind; a kind includes its child kinds. Removed and inactive
  // entities are never seen. ---
  Entity* get(Handle h);
  template <class T>
  T* get(Handle h) {
    Entity* e = get(h);
    return e && e->is<T>() ? static_cast<T*>(e) : nullptr;
  }
  template <class T>
  T* first() {
    return static_cast<T*>(first_kind(kind_of<T>()));
  }
  Entity* first_kind(KindId k);
  template <class T, class Fn>
  void each(Fn&& fn) {
    each_kind(kind_of<T>(), [&](Entity& e) { fn(static_cast<T&>(e)); });
  }
  void each_kind(KindId k, FunctionRef<void(Entity&)> fn);
  template <class T>
  int count() {
    return count_kind(kind_of<T>());
  }
  int count_kind(KindId k);
  template <class T>
  bool exists() {
    return first_kind(kind_of<T>()) != nullptr;
  }
  template <class T>
  void destroy_all() {
    destroy_all_kind(kind_of<T>());
  }
  void destroy_all_kind(KindId k);
  template <class T>
  T* nearest(double px, double py) {
    return static_cast<T*>(nearest_kind(kind_of<T>(), px, py));
  }
  Entity* nearest_kind(KindId k, double px, double py);

  // --- Collision queries. ---
  Entity* at_position(const Entity& self, double px, double py, KindId k);
  bool place_free(const Entity& self, double px, double py);
  template <class T>
  T* collision_rect(const Rect& r, const Entity* except = nullptr) {
    return static_cast<T*>(collision_rect_kind(r, kind_of<T>(), except));
  }
  Entity* collision_rect_kind(const Rect& r, KindId k, const Entity* except = nullptr);
  template <class T>
  T* collision_point(double px, double py) {
    return static_cast<T*>(collision_point_kind(px, py, kind_of<T>()));
  }
  Entity* collision_point_kind(double px, double py, KindId k);
  // Every entity of kind k whose mask overlaps r, appended to `out` (cleared first).
  void entities_in_rect(const Rect& r, KindId k, std::vector<Entity*>& out);
  CollisionWorld& collision() { return world_; }

  // --- Taking entities out of play and back. ---
  void deactivate_all_except(const Entity* keep);
  void activate_all();
  // Kind k (and children) outside r out of play; inside r back in play.
  void deactivate_outside(KindId k, const Rect& r);
  void activate_inside(KindId k, const Rect& r);

  // Every entity in creation order, including those removed this frame
  // (check alive()); for the state dump and tests.
  const std::vector<Entity*>& entities() const { return order_; }
  std::uint64_t frame_in_room() const { return frames_; }

 private:
  friend class CollisionWorld;  // scans the per-kind lists of small kinds
  // Runs fn for every live, active entity whose kind overrides one of `handlers`.
  template <class Fn>
  void each_live(std::uint16_t handlers, Fn&& fn);
  void handler_done(Entity& e) { world_.sync(e); }
  // Between phases: every entity was re-filed after its own handler, so only
  // those handed to other code can have moved unseen.
  void sync_phase() { world_.sync_touched(); }
  // Moves made while drawing or between frames, when no handler of the mover ran.
  void sync_all() { world_.sync_all(order_); }
  void run_motion_phase();
  void run_motion(Entity& e);
  void run_collisions();
  void run_outside(Entity& e);
  void run_animation_phase();
  // Moves the frame on; true when the animation passed its end.
  static bool advance_animation(Entity& e);
  void run_draw();
  void draw_backgrounds();
  void free_removed();
  bool outside_room(const Entity& e) const;

  Context& ctx_;
  const RoomMap* map_;
  const KindRegistry& kinds_;
  // Memory for entities, by kind: taken from slabs that double in size as a
  // kind's numbers grow, and handed back when an entity is freed, so that a
  // room which keeps creating and removing (shots, sparks, spawns) stops
  // asking the heap once it has seen its busiest moment. The slabs are cut
  // from a few large chunks, the first taken when the room starts, so that
  // even a kind first seen late in the room (a boss's remains, a new spark)
  // finds its memory there. Declared before the slots so that it outlives
  // every entity.
  class EntityPools {
   public:
    explicit EntityPools(const KindRegistry& kinds);
    EntityPools(const EntityPools&) = delete;
    EntityPools& operator=(const EntityPools&) = delete;
    ~EntityPools();
    void* take(KindId kind);
    void give_back(KindId kind, void* block) {
      Kind& pool = kinds_[kind];
      *static_cast<void**>(block) = pool.free;
      pool.free = block;
    }

   private:
    struct Kind {
      std::size_t stride = 0;
      std::size_t blocks = 0;  // in all its slabs
      void* free = nullptr;    // the free blocks, each holding the next
    };
    void* cut(std::size_t bytes);
    std::vector<Kind> kinds_;
    std::size_t align_ = alignof(void*);  // of every chunk and slab
    std::vector<std::pair<void*, std::size_t>> chunks_;
    unsigned char* next_ = nullptr;  // the unused rest of the newest chunk
    std::size_t left_ = 0;
  };
  // Owns one entity: in a pooled block when `block` is set, otherwise made by
  // the kind's `make`.
  struct Slot {
    Entity* entity = nullptr;
    void* block = nullptr;
    std::uint32_t generation = 0;
    Slot() = default;
    Slot(Slot&& o) noexcept
        : entity(std::exchange(o.entity, nullptr)),
          block(std::exchange(o.block, nullptr)),
          generation(o.generation) {}
    Slot& operator=(Slot&&) = delete;
    ~Slot() { reset(); }
    // Destroys the entity; a pooled block stays with the pools, which free
    // their slabs when the room goes.
    void reset();
  };
  // Destroys the entity of `s`, handing its block back for the next of its kind.
  void recycle(Slot& s);
  EntityPools pools_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_slots_;
  std::vector<Entity*> order_;
  // The entities, in creation order, whose kind overrides one of the
  // handlers each_live() runs, and those whose kind has collision rules: the
  // frame's passes over handlers walk these, so the still content of a room
  // (walls, blocks, markers) costs them nothing.
  std::vector<Entity*> acting_;
  std::vector<Entity*> colliding_;
  // Likewise those whose kind has its own Draw or Draw GUI (all that drawing
  // runs while drawing is off), and those with Draw GUI.
  std::vector<Entity*> own_drawing_;
  std::vector<Entity*> drawing_gui_;
  // The entities of one exact kind in creation order, linked through the
  // entities themselves, so that no number of them reallocates anything.
  class KindList {
   public:
    struct iterator {
      Entity* at;
      Entity* operator*() const { return at; }
      iterator& operator++() {
        at = at->next_of_kind_;
        return *this;
      }
      friend bool operator==(iterator, iterator) = default;
    };
    iterator begin() const { return {head_}; }
    iterator end() const { return {nullptr}; }
    Entity* back() const { return tail_; }
    std::size_t size() const { return size_; }  // removed ones included until freed
    void push_back(Entity& e);
    void unlink(Entity& e);

   private:
    Entity* head_ = nullptr;
    Entity* tail_ = nullptr;
    std::size_t size_ = 0;
  };
  std::vector<KindList> by_kind_;  // by exact kind
  std::vector<Entity*> draw_list_;
  std::vector<std::size_t> tile_order_;      // tile layers, deepest first
  std::vector<const Sprite*> tile_sprites_;  // by tile layer
  std::vector<const Sprite*> background_sprites_;
  CollisionWorld world_;
  std::uint64_t next_order_ = 0;
  std::uint64_t frames_ = 0;
  bool removed_any_ = false;
};

}  // namespace rt
