#include "runtime/room.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "runtime/game.hpp"
#include "runtime/path_follow.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/input.hpp"

namespace rt {

namespace {
// The first chunk holds the slabs of a busy fight's every kind; later ones
// double.
constexpr std::size_t kFirstChunk = std::size_t{1} << 20;
constexpr std::size_t kFirstSlab = 8;
// Enough for chunks doubling from the first to all of memory.
constexpr std::size_t kMostChunks = 48;
// Room-wide lists sized once for this many entities, so that a room that
// grows past its first second's numbers does not reallocate them mid-frame.
constexpr std::size_t kRoomEntities = 1024;
// The handlers the frame runs through each_live(): an entity with none of
// them is left out of its walks.
constexpr std::uint16_t kEachLiveHandlers =
    kBeginStep | kTimer | kMousePressed | kInput | kStep | kOutsideRoom | kEndStep;
}  // namespace

Room::Room(Context& ctx, const RoomMap& map)
    : view(map.view),
      backgrounds(map.backgrounds),
      ctx_(ctx),
      map_(&map),
      kinds_(KindRegistry::global()),
      pools_(kinds_) {
  by_kind_.resize(kinds_.size());
  slots_.reserve(kRoomEntities);
  free_slots_.reserve(kRoomEntities);
  order_.reserve(kRoomEntities);
  acting_.reserve(kRoomEntities);
  colliding_.reserve(kRoomEntities);
  own_drawing_.reserve(kRoomEntities);
  drawing_gui_.reserve(kRoomEntities);
  draw_list_.reserve(kRoomEntities);
  world_.reset(*this, map.width, map.height);
  for (std::size_t i = 0; i < map.tile_layers.size(); ++i) {
    tile_order_.push_back(i);
    tile_sprites_.push_back(ctx.assets.sprite(map.tile_layers[i].sprite));
  }
  for (const Background& b : map.backgrounds)
    background_sprites_.push_back(ctx.assets.sprite(b.sprite));
  // Deepest first, as entities draw.
  std::stable_sort(tile_order_.begin(), tile_order_.end(), [&](std::size_t a, std::size_t b) {
    return map.tile_layers[a].layer.depth > map.tile_layers[b].layer.depth;
  });
}

Room::~Room() = default;

Room::EntityPools::EntityPools(const KindRegistry& kinds) : kinds_(kinds.size()) {
  for (KindId k = 0; k < kinds.size(); ++k) align_ = std::max(align_, kinds.info(k).align);
  for (KindId k = 0; k < kinds.size(); ++k) {
    const KindInfo& info = kinds.info(k);
    const std::size_t align = std::max(info.align, alignof(void*));
    // A free block holds the link to the next one.
    const std::size_t size = std::max(info.size, sizeof(void*));
    kinds_[k].stride = (size + align - 1) / align * align;
  }
  chunks_.reserve(kMostChunks);
}

Room::EntityPools::~EntityPools() {
  for (auto [chunk, size] : chunks_) ::operator delete(chunk, std::align_val_t(align_));
}

void* Room::EntityPools::cut(std::size_t bytes) {
  bytes = (bytes + align_ - 1) / align_ * align_;
  if (bytes > left_) {
    const std::size_t last = chunks_.empty() ? kFirstChunk / 2 : chunks_.back().second;
    const std::size_t size = std::max(2 * last, bytes);
    next_ = static_cast<unsigned char*>(::operator new(size, std::align_val_t(align_)));
    chunks_.emplace_back(next_, size);
    left_ = size;
  }
  void* slab = next_;
  next_ += bytes;
  left_ -= bytes;
  return slab;
}

void* Room::EntityPools::take(KindId kind) {
  Kind& pool = kinds_[kind];
  if (!pool.free) {
    const std::size_t count = std::max(kFirstSlab, pool.blocks);
    auto* slab = static_cast<unsigned char*>(cut(count * pool.stride));
    pool.blocks += count;
    // Last block first, so that blocks are taken in address order.
    for (std::size_t i = count; i-- > 0;) give_back(kind, slab + i * pool.stride);
  }
  void* block = pool.free;
  pool.free = *static_cast<void**>(block);
  return block;
}

void Room::KindList::push_back(Entity& e) {
  e.prev_of_kind_ = tail_;
  e.next_of_kind_ = nullptr;
  (tail_ ? tail_->next_of_kind_ : head_) = &e;
  tail_ = &e;
  ++size_;
}

void Room::KindList::unlink(Entity& e) {
  (e.prev_of_kind_ ? e.prev_of_kind_->next_of_kind_ : head_) = e.next_of_kind_;
  (e.next_of_kind_ ? e.next_of_kind_->prev_of_kind_ : tail_) = e.prev_of_kind_;
  e.prev_of_kind_ = e.next_of_kind_ = nullptr;
  --size_;
}

void Room::Slot::reset() {
  if (!entity) return;
  if (block)
    entity->~Entity();
  else
    delete entity;
  entity = nullptr;
  block = nullptr;
}

void Room::recycle(Slot& s) {
  if (!s.block) return s.reset();
  const KindId kind = s.entity->kind_;
  s.entity->~Entity();
  pools_.give_back(kind, s.block);
  s.entity = nullptr;
  s.block = nullptr;
}

void Room::start() {
  // Map order becomes creation order, which later decides the order of handlers and of drawing at
  // equal depth.
  for (const MapObject& o : map_->objects) create_named(o.kind, o.x, o.y, &o.props, o.depth);
  sync_all();
}

// --- Creation and removal ---

Entity& Room::create_kind(KindId kind, double px, double py, const Properties* props,
                          std::optional<double> depth) {
  if (kind == kNoKind || kind >= kinds_.size())
    throw std::logic_error("create: entity kind is not registered");
  const KindInfo& info = kinds_.info(kind);
  Entity* made = nullptr;
  void* block = nullptr;
  if (info.construct) {
    block = pools_.take(kind);
    try {
      made = info.construct(block);
    } catch (...) {
      pools_.give_back(kind, block);
      throw;
    }
  } else {
    made = info.make().release();
  }
  Entity& e = *made;

  std::uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  s.entity = made;
  s.block = block;

  e.kind_ = kind;
  e.handlers_ = info.handlers;
  e.id_ = ctx_.game.next_entity_id();
  e.handle_ = Handle{slot, s.generation};
  e.room_ = this;
  e.ctx_ = &ctx_;
  e.order_ = next_order_++;
  e.solid = info.solid;
  e.x = e.xstart = e.xprevious = px;
  e.y = e.ystart = e.yprevious = py;
  if (depth) e.depth = *depth;
  order_.push_back(&e);
  if (e.handlers_ & kEachLiveHandlers) acting_.push_back(&e);
  if (!info.collisions.empty()) colliding_.push_back(&e);
  if (e.handlers_ & (kDraw | kDrawGui)) own_drawing_.push_back(&e);
  if (e.handlers_ & kDrawGui) drawing_gui_.push_back(&e);
  by_kind_[kind].push_back(e);

  if (props) e.configure(*props);
  world_.insert(e);
  world_.touch(e);  // its Create may move it
  e.on_create();
  if (e.alive_) handler_done(e);
  world_.touch(e);  // the creator holds it and may still move it
  return e;
}

Entity& Room::create_named(std::string_view kind, double px, double py, const Properties* props,
                           std::optional<double> depth) {
  const KindInfo* info = kinds_.find(kind);
  if (!info) throw std::runtime_error("unknown entity kind \"" + std::string(kind) + "\"");
  return create_kind(info->id, px, py, props, depth);
}

void Room::destroy(Entity& e) {
  // Makes a second destroy harmless, including one made from within on_destroy, since alive_ is
  // cleared before that handler is called.
  if (!e.alive_) return;
  // Hidden from every query from now on; freed at the end of the frame.
  e.alive_ = false;
  removed_any_ = true;
  world_.remove(e);
  e.on_destroy();
}

void Room::free_removed() {
  if (!removed_any_) return;
  removed_any_ = false;
  for (Entity* e : order_)
    if (!e->alive_) by_kind_[e->kind_].unlink(*e);
  const auto removed = [](Entity* e) { return !e->alive_; };
  std::erase_if(order_, removed);
  std::erase_if(acting_, removed);
  std::erase_if(colliding_, removed);
  std::erase_if(own_drawing_, removed);
  std::erase_if(drawing_gui_, removed);
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.entity && !s.entity->alive_) {
      recycle(s);
      ++s.generation;
      free_slots_.push_back(i);
    }
  }
}

// --- Queries ---

Entity* Room::get(Handle h) {
  if (h.slot >= slots_.size()) return nullptr;
  Slot& s = slots_[h.slot];
  if (s.generation != h.generation || !s.entity) return nullptr;
  Entity* e = s.entity;
  if (!e->alive_ || !e->active_) return nullptr;
  world_.touch(*e);
  return e;
}

Entity* Room::first_kind(KindId k) {
  if (k == kNoKind) return nullptr;
  // The earliest created, whichever child kind it is.
  Entity* best = nullptr;
  for (KindId d : kinds_.self_and_descendants(k))
    for (Entity* e : by_kind_[d])
      if (e->alive_ && e->active_) {
        // Each kind's list is in creation order, so its first live entry is its earliest and the
        // rest can be skipped. Only these candidates, one per kind, are compared by order_.
        if (!best || e->order_ < best->order_) best = e;
        break;
      }
  if (best) world_.touch(*best);
  return best;
}

void Room::each_kind(KindId k, FunctionRef<void(Entity&)> fn) {
  if (k == kNoKind) return;
  for (KindId d : kinds_.self_and_descendants(k)) {
    // Entities created by fn join later frames, not this walk.
    Entity* const last = by_kind_[d].back();
    for (Entity* e : by_kind_[d]) {
      if (e->alive_ && e->active_) {
        world_.touch(*e);
        fn(*e);
      }
      if (e == last) break;
    }
  }
}

int Room::count_kind(KindId k) {
  if (k == kNoKind) return 0;
  int n = 0;
  // Only counts, so unlike each_kind it touches nothing.
  for (KindId d : kinds_.self_and_descendants(k))
    for (Entity* e : by_kind_[d]) n += e->alive_ && e->active_;
  return n;
}

void Room::destroy_all_kind(KindId k) {
  // Destroying during the walk works because destroy leaves the lists alone. Deactivated entities
  // are skipped by each_kind and so survive.
  each_kind(k, [&](Entity& e) { destroy(e); });
}

Entity* Room::nearest_kind(KindId k, double px, double py) {
  Entity* best = nullptr;
  double best_d = std::numeric_limits<double>::infinity();
  each_kind(k, [&](Entity& e) {
    const double d = point_distance(px, py, e.x, e.y);
    // The strict comparison keeps the first one visited when distances are equal. With no
    // candidates the result stays null.
    if (d < best_d) {
      best_d = d;
      best = &e;
    }
  });
  return best;
}

Entity* Room::at_position(const Entity& self, double px, double py, KindId k) {
  // Tests self's mask as if it stood at (px, py), without moving it. An entity with no valid mask
  // there meets nothing.
  const Obb shape = world_.mask_at(self, px, py);
  if (!shape.valid) return nullptr;
  Entity* found = nullptr;
  world_.visit_overlapping(shape, k, &self, [&](Entity& e) {
    found = &e;
    return false;
  });
  if (found) world_.touch(*found);
  return found;
}

bool Room::place_free(const Entity& self, double px, double py) {
  const Obb shape = world_.mask_at(self, px, py);
  // An entity without a valid mask cannot be blocked, so every place is free to it.
  return !shape.valid || !world_.solid_at(shape, &self);
}

Entity* Room::collision_rect_kind(const Rect& r, KindId k, const Entity* except) {
  Entity* found = nullptr;
  world_.visit_rect(r, k, except, [&](Entity& e) {
    found = &e;
    return false;
  });
  if (found) world_.touch(*found);
  return found;
}

Entity* Room::collision_point_kind(double px, double py, KindId k) {
  Entity* found = nullptr;
  world_.visit_point(px, py, k, [&](Entity& e) {
    found = &e;
    return false;
  });
  if (found) world_.touch(*found);
  return found;
}

void Room::entities_in_rect(const Rect& r, KindId k, std::vector<Entity*>& out) {
  // Earlier contents are dropped, so a caller can reuse one vector.
  out.clear();
  world_.visit_rect(r, k, nullptr, [&](Entity& e) {
    out.push_back(&e);
    return true;
  });
  for (Entity* e : out) world_.touch(*e);
}

// --- Activation ---

void Room::deactivate_all_except(const Entity* keep) {
  // A null keep deactivates everyone. The entities stay in order_ and by_kind_, which is how the
  // activate methods find them again.
  for (Entity* e : order_)
    if (e != keep && e->alive_ && e->active_) {
      e->active_ = false;
      world_.remove(*e);
    }
}

void Room::activate_all() {
  for (Entity* e : order_)
    if (e->alive_ && !e->active_) {
      e->active_ = true;
      world_.insert(*e);
    }
}

void Room::deactivate_outside(KindId k, const Rect& r) {
  for (KindId d : kinds_.self_and_descendants(k))
    for (Entity* e : by_kind_[d]) {
      if (!e->alive_ || !e->active_) continue;
      const Obb m = world_.mask_of(*e);
      // Overlapping bounding boxes are enough, so an entity partly within r stays active; one
      // without a mask is judged by its position alone.
      const bool inside = m.valid ? m.aabb.overlaps(r) : r.contains(e->x, e->y);
      if (!inside) {
        e->active_ = false;
        world_.remove(*e);
      }
    }
}

void Room::activate_inside(KindId k, const Rect& r) {
  for (KindId d : kinds_.self_and_descendants(k))
    for (Entity* e : by_kind_[d]) {
      if (!e->alive_ || e->active_) continue;
      const Obb m = world_.mask_of(*e);
      const bool inside = m.valid ? m.aabb.overlaps(r) : r.contains(e->x, e->y);
      if (inside) {
        e->active_ = true;
        world_.insert(*e);
      }
    }
}

// --- The frame ---

template <class Fn>
void Room::each_live(std::uint16_t handlers, Fn&& fn) {
  // Entities created during a phase take part from the next phase on.
  const std::size_t n = acting_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entity* e = acting_[i];
    if (!(e->handlers_ & handlers) || !e->alive_ || !e->active_) continue;
    world_.set_running(e);  // queries inside its handler see where it has moved itself
    fn(*e);
    if (e->alive_ && e->active_) handler_done(*e);
  }
  world_.set_running(nullptr);
}

void Room::run_frame() {
  Input& input = ctx_.input;
  sync_all();

  each_live(kBeginStep, [](Entity& e) { e.on_begin_step(); });
  sync_phase();

  // Every entity's timers count down before any fires: a timer set inside
  // another's handler, by an entity earlier or later in the room, starts
  // counting in the next frame, so it fires exactly n frames later.
  each_live(kTimer, [](Entity& e) {
    std::uint16_t due = 0;
    for (int n = 0; n < kTimerCount; ++n) {
      int& t = e.timer[static_cast<std::size_t>(n)];
      if (t > 0 && --t == 0) {
        t = kTimerOff;
        due |= static_cast<std::uint16_t>(1u << n);
      }
    }
    e.due_timers_ = due;
  });
  each_live(kTimer, [](Entity& e) {
    const std::uint16_t due = std::exchange(e.due_timers_, 0);
    for (int n = 0; n < kTimerCount && due; ++n) {
      if (!(due & (1u << n))) continue;
      if (!e.alive_ || !e.active_) break;
      // Set again by an earlier handler of this frame: its new count has begun.
      if (e.timer[static_cast<std::size_t>(n)] != kTimerOff) continue;
      e.on_timer(n);
    }
  });
  sync_phase();

  if (input.mouse_pressed()) {
    const double mx = view.x + input.mouse_x() * view.w / kCanvasW;
    const double my = view.y + input.mouse_y() * view.h / kCanvasH;
    each_live(kMousePressed, [&](Entity& e) {
      const Obb m = world_.mask_of(e);
      if (m.valid && contains(m, mx, my)) e.on_mouse_pressed();
    });
  }
  each_live(kInput, [](Entity& e) { e.on_input(); });
  sync_phase();

  each_live(kStep, [](Entity& e) { e.on_step(); });

  run_motion_phase();
  sync_phase();

  run_collisions();
  sync_phase();

  each_live(kOutsideRoom, [this](Entity& e) { run_outside(e); });
  each_live(kEndStep, [](Entity& e) { e.on_end_step(); });
  run_animation_phase();
  sync_phase();

  for (Background& b : backgrounds) {
    b.x += b.hspeed;
    b.y += b.vspeed;
  }
  run_draw();
  ++frames_;
  free_removed();
}

void Room::run_motion_phase() {
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entity* e = order_[i];
    if (!e->alive_ || !e->active_) continue;
    // Recorded before the standstill test, so an entity that has stopped does not keep an old
    // previous position.
    e->xprevious = e->x;
    e->yprevious = e->y;
    // Most of a room stands still: blocks, markers, decor.
    if (e->vel_x == 0 && e->vel_y == 0 && e->gravity == 0 && !e->path.path) continue;
    run_motion(*e);
    world_.sync(*e);
  }
}

void Room::run_motion(Entity& e) {
  if (e.gravity != 0) e.add_motion(e.gravity, e.gravity_dir);
  if (e.friction != 0) {
    const double s = e.speed();
    if (s <= e.friction) {
      if (s > 0) e.remember_heading();
      e.vel_x = e.vel_y = 0;
    } else {
      const double k = (s - e.friction) / s;
      e.vel_x *= k;
      e.vel_y *= k;
    }
  }
  if (e.vel_x != 0 || e.vel_y != 0) e.remember_heading();
  e.x += e.vel_x;
  e.y += e.vel_y;
  if (e.path.path) advance_path(e);
}

void Room::run_collisions() {
  const std::size_t n = colliding_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entity* self = colliding_[i];
    if (!self->alive_ || !self->active_) continue;
    const KindInfo& info = kinds_.info(self->kind_);
    const auto& rules = info.collisions;
    world_.set_running(self);
    CollisionWorld::RuleVisit near(world_, *self, info);
    for (std::size_t r = 0; r < rules.size(); ++r) {
      const CollisionRule& rule = rules[r];
      if (!self->alive_ || !self->active_) break;
      const Obb shape = world_.mask_of(*self);
      if (!shape.valid) break;
      bool met = false;
      near.visit(r, shape, [&](Entity& other) {
        met = true;
        world_.touch(other);
        rule.handler(*self, other);
        if (other.alive_ && other.active_) world_.sync(other);
        return self->alive_ && self->active_;
      });
      // Nothing ran that could have moved it when nothing was met.
      if (met && self->alive_ && self->active_) handler_done(*self);
    }
  }
  world_.set_running(nullptr);
}

bool Room::outside_room(const Entity& e) const {
  const Obb& m = world_.mask_of(e);
  if (!m.valid) return e.x < 0 || e.y < 0 || e.x >= width() || e.y >= height();
  // A box that only touches the border counts as outside: in a room 320 wide, a left edge at 320
  // is out and one at 319 is not.
  return m.aabb.right <= 0 || m.aabb.bottom <= 0 || m.aabb.left >= width() ||
         m.aabb.top >= height();
}

void Room::run_outside(Entity& e) {
  const bool out = outside_room(e);
  // Fires on the change from inside to outside, not in every frame spent outside; coming back in
  // arms it again. The flag is stored before the handler runs.
  const bool fire = out && !e.was_outside_;
  e.was_outside_ = out;
  if (fire) e.on_outside_room();
}

bool Room::advance_animation(Entity& e) {
  if (!e.sprite || e.anim_speed == 0) return false;
  const double count = e.sprite->frame_count();
  if (count <= 0) return false;
  e.frame += e.anim_speed;
  if (e.frame >= count) {
    // A still picture stepping by a frame or less: the same as the general
    // case below, without its division.
    if (count == 1 && e.frame < 2)
      e.frame -= 1;
    else
      e.frame -= count * std::floor(e.frame / count);
    return true;
  }
  if (e.frame < 0) {
    e.frame += count * std::ceil(-e.frame / count);
    if (e.frame >= count) e.frame = 0;
    return true;
  }
  return false;
}

void Room::run_animation_phase() {
  const std::size_t n = order_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entity* e = order_[i];
    if (!e->alive_ || !e->active_) continue;
    // Frames advance for every active entity; the handler bit only decides whether the wrap is
    // reported.
    if (!advance_animation(*e) || !(e->handlers_ & kAnimationEnd)) continue;
    world_.set_running(e);
    e->on_animation_end();
    if (e->alive_ && e->active_) handler_done(*e);
  }
  world_.set_running(nullptr);
}

void Room::draw_backgrounds() {
  Draw& draw = ctx_.draw;
  if (!draw.enabled()) return;
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    const Background& b = backgrounds[i];
    const Sprite* s = background_sprites_[i];
    // A picture of zero size would divide by zero in first and keep the loops below from
    // advancing.
    if (!b.visible || !s || s->w <= 0 || s->h <= 0) continue;
    // Whole copies of the picture covering the view, starting from the copy
    // left of and above the view's corner.
    auto first = [](double offset, double edge, int size, bool repeat) {
      if (!repeat) return offset;
      // With offset 10, edge 100 and size 32, floor(90 / 32) is 2, so the first copy starts at 74
      // and the next at 106.
      return offset + std::floor((edge - offset) / size) * size;
    };
    const double x0 = first(b.x, view.x, s->w, b.repeat_x);
    const double y0 = first(b.y, view.y, s->h, b.repeat_y);
    // Without repeat, an end just 1 past the start lets the loop run once.
    const double x1 = b.repeat_x ? view.x + view.w : x0 + 1;
    const double y1 = b.repeat_y ? view.y + view.h : y0 + 1;
    for (double py = y0; py < y1; py += s->h)
      for (double px = x0; px < x1; px += s->w)
        draw.sprite(s, 0, px + s->origin_x, py + s->origin_y);
  }
}

View Room::drawn_view() const {
  const double calmed = 1 - std::clamp(ctx_.game.settings.shake_percent, 0, 100) / 100.0;
  View v = view;
  v.x -= v.shake_x * calmed;
  v.y -= v.shake_y * calmed;
  v.shake_x -= v.shake_x * calmed;
  v.shake_y -= v.shake_y * calmed;
  return v;
}

void Room::run_draw() {
  // Drawing may read the view but never changes the game, so the frame is
  // drawn through the calmed view and the game's own view comes back after.
  struct Restore {
    View& view;
    View kept;
    ~Restore() { view = kept; }
  } restore{view, view};
  view = drawn_view();
  Draw& draw = ctx_.draw;
  draw.begin_room(view, map_->background);
  draw_backgrounds();

  // Higher depth first; equal depths in creation order. Tile layers draw with
  // the entities at their layer's depth, before the entities of that depth.
  draw_list_.clear();
  // With drawing off, drawing itself shows nothing: only a kind's own Draw
  // (which may do more than draw) and Draw GUI still run.
  for (Entity* e : draw.enabled() ? order_ : own_drawing_)
    if (e->alive_ && e->active_ && e->visible) draw_list_.push_back(e);
  auto deeper_first = [](const Entity* a, const Entity* b) {
    if (a->depth != b->depth) return a->depth > b->depth;
    return a->order_ < b->order_;
  };
  // Rooms whose entities share a depth are in order already: a pass, not a sort.
  if (!std::is_sorted(draw_list_.begin(), draw_list_.end(), deeper_first))
    std::sort(draw_list_.begin(), draw_list_.end(), deeper_first);
  std::size_t t = 0;
  auto draw_tiles_down_to = [&](double depth) {
    for (; t < tile_order_.size(); ++t) {
      const TileLayer& layer = map_->tile_layers[tile_order_[t]];
      if (layer.layer.depth < depth) break;
      if (layer.layer.visible) draw.tiles(layer, tile_sprites_[tile_order_[t]]);
    }
  };
  for (Entity* e : draw_list_) {
    if (!e->alive_ || !e->visible) continue;
    draw_tiles_down_to(e->depth);
    e->on_draw(draw);
  }
  draw_tiles_down_to(-std::numeric_limits<double>::infinity());

  // Draw GUI goes over everything for every live entity that has it, hidden
  // or not: a kind that draws only in screen space (the touch pad) hides its
  // room copy, and must still be seen.
  draw.begin_gui();
  draw_list_.clear();
  for (Entity* e : drawing_gui_)
    if (e->alive_ && e->active_) draw_list_.push_back(e);
  if (!std::is_sorted(draw_list_.begin(), draw_list_.end(), deeper_first))
    std::sort(draw_list_.begin(), draw_list_.end(), deeper_first);
  for (Entity* e : draw_list_)
    if (e->alive_) e->on_draw_gui(draw);
}

}  // namespace rt
