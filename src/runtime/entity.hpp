#pragma once
// The common part of every entity: the fields the game's kinds share and the
// handlers the room calls in its frame order.
#include <array>
#include <cstdint>

#include "runtime/assets.hpp"
#include "runtime/kind.hpp"
#include "runtime/types.hpp"

namespace rt {

class Room;
class Draw;
class Properties;
struct Context;
struct Path;

// A reference to an entity that outlives frames. A handle to a removed entity
// reads as gone: Room::get() returns nullptr for it.
struct Handle {
  std::uint32_t slot = 0xFFFFFFFF;
  std::uint32_t generation = 0;
  explicit operator bool() const { return slot != 0xFFFFFFFF; }
  friend bool operator==(Handle, Handle) = default;
};

inline constexpr int kTimerCount = 12;
inline constexpr int kTimerOff = -1;

enum class PathEnd { stop, restart, continue_, reverse };

struct PathState {
  const Path* path = nullptr;
  double position = 0;  // 0 at the start, 1 at the end
  double speed = 0;     // pixels per frame; negative runs backwards
  PathEnd end = PathEnd::stop;
  bool absolute = true;
  double origin_x = 0, origin_y = 0;  // for relative paths: offset of the path's first point
};

class Entity {
  // The record's first cache line, beside the object's own header, holds what
  // the room's passes over every entity read: who it is, whether it is in
  // play, and every field its collision mask is made from. The collision
  // world compares those after every handler, so a pass that finds nothing
  // moved reads one line per entity.
  KindId kind_ = kNoKind;
  std::uint16_t handlers_ = 0;  // the kind's overridden handlers (HandlerBit)
  bool alive_ = true;
  bool active_ = true;
  bool touched_ = false;  // bookkeeping of the collision grid

 public:
  bool solid = false;
  double x = 0, y = 0;
  const Sprite* sprite = nullptr;
  const Sprite* mask = nullptr;  // collision mask; the sprite's when null
  double scale_x = 1, scale_y = 1;
  double angle = 0;

 private:
  // What the collision world last filed the mask from, beside the fields it
  // is compared with after every handler (the record's second cache line),
  // and the entity's place in the world's lists.
  struct GridKey {
    const Sprite* sprite = nullptr;
    double x = 0, y = 0, scale_x = 0, scale_y = 0, angle = 0;
    std::int32_t touched_index = -1;
    bool filed = false;     // false until the world first files it
    bool attached = false;  // inserted and not removed
    bool solid = false;
  } mutable grid_;
  Handle handle_;
  std::uint64_t order_ = 0;  // creation order, stable across the room

 public:
  Entity() { timer.fill(kTimerOff); }
  virtual ~Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // --- Handlers, in the order the room runs them within a frame. ---
  virtual void on_create() {}
  virtual void on_begin_step() {}
  virtual void on_timer(int /*n*/) {}
  virtual void on_input() {}
  virtual void on_mouse_pressed() {}  // left button pressed over this entity's mask
  virtual void on_step() {}
  virtual void on_outside_room() {}  // once, when the mask leaves the room entirely
  virtual void on_end_step() {}
  virtual void on_animation_end() {}
  virtual void on_draw(Draw& d);  // default: draw_self
  virtual void on_draw_gui(Draw& /*d*/) {}
  virtual void on_destroy() {}
  // Per-instance values from a room map, applied before on_create.
  virtual void configure(const Properties& /*props*/) {}

  // --- Common fields (x, y, sprite, mask, scale_x, scale_y, angle and solid
  // are above). ---
  // Then what the motion and animation passes read of every entity, still
  // ones included: two cache lines.
  double xprevious = 0, yprevious = 0;
  double vel_x = 0, vel_y = 0;
  double gravity = 0, gravity_dir = rt::kDown;
  PathState path;
  double frame = 0;
  double anim_speed = 1;
  double friction = 0;
  double xstart = 0, ystart = 0;
  Color tint = kWhite;
  bool visible = true;
  double alpha = 1;
  double depth = 0;
  std::array<int, kTimerCount> timer;

  // Speed and direction are another view of vel_x/vel_y.
  double speed() const;
  double direction() const;
  void set_speed(double s);
  void set_direction(double degrees);
  void set_motion(double s, double degrees);
  void add_motion(double s, double degrees);

  // --- Identity and the world around it. ---
  KindId kind() const { return kind_; }
  const KindInfo& kind_info() const;
  template <class T>
  bool is() const {
    return is_kind(kind_of<T>());
  }
  bool is_kind(KindId k) const;
  std::uint32_t id() const { return id_; }
  Handle handle() const { return handle_; }
  bool alive() const { return alive_; }
  bool active() const { return active_; }
  Room& room() const { return *room_; }
  Context& ctx() const { return *ctx_; }

  // Removes this entity: Destroy runs now, later queries no longer see it.
  void destroy();
  // Draws the sprite at the entity's place with its draw state.
  void draw_self(Draw& d) const;
  const Sprite* mask_sprite() const { return mask ? mask : sprite; }

  // Collision tests at a trial position (defaults to the entity's own).
  bool place_free(double px, double py) const;
  template <class T>
  T* place_meeting(double px, double py) const {
    return static_cast<T*>(place_meeting_kind(px, py, kind_of<T>()));
  }
  Entity* place_meeting_kind(double px, double py, KindId k) const;

 private:
  friend class Room;
  friend class CollisionWorld;
  std::uint16_t due_timers_ = 0;  // timers that ran out in this frame's count, not yet fired
  std::uint32_t id_ = 0;
  Room* room_ = nullptr;
  Context* ctx_ = nullptr;
  bool was_outside_ = false;
  // The direction a still entity reports: the last one set, or that of its
  // last motion, worked out only when asked (most movers are never asked).
  void remember_heading() {
    last_vel_x_ = vel_x;
    last_vel_y_ = vel_y;
    heading_from_motion_ = true;
  }
  double last_direction_ = 0;
  double last_vel_x_ = 0, last_vel_y_ = 0;
  bool heading_from_motion_ = false;
  // The room's list of this exact kind, in creation order.
  Entity* next_of_kind_ = nullptr;
  Entity* prev_of_kind_ = nullptr;
  // Bookkeeping of the collision grid.
  std::uint32_t query_stamp_ = 0;
};

}  // namespace rt
