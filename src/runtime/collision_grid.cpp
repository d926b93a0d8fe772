// The uniform grid behind CollisionWorld.
//
// Each cell holds a linked list of nodes, one node per (entity, cell)
// pair, taken from one pool: moving an entity between cells relinks nodes and
// never allocates once the pool has grown to the room's needs. A node carries a
// copy of its entity's bounding rectangle, kind and solid flag, so that walking
// a cell reads only the pool; and once enough nodes have been relinked, the
// pool is rewritten in cell order, so that walking a cell reads it in a row.
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "runtime/collision.hpp"
#include "runtime/room.hpp"

namespace rt {

static_assert((CollisionWorld::kCellSize & (CollisionWorld::kCellSize - 1)) == 0,
              "cell_of relies on a power-of-two cell size");

namespace {
// An entity covering more cells than this is checked by every query instead.
constexpr std::int64_t kBigCells = 16;
// Rooms so big that 64 px cells would take more memory than this get coarser cells.
constexpr std::int64_t kMaxCells = std::int64_t{1} << 20;
// A kind with at most this many entities is scanned instead of looked up.
constexpr std::size_t kScanAlways = 8;
// Rotated masks test points with rounding the bounding rectangle does not share.
constexpr double kPointMargin = 1e-6;
constexpr std::int32_t kNil = -1;
// A room files this many entities before any of its lists reallocates.
constexpr std::size_t kReserved = 1024;

struct Hit {
  std::uint64_t order;
  Entity* entity;
};

struct CellRange {
  std::int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  std::int64_t count() const { return std::int64_t{x1 - x0 + 1} * std::int64_t{y1 - y0 + 1}; }
  friend bool operator==(const CellRange&, const CellRange&) = default;
};
}  // namespace

struct CollisionWorld::Impl {
  struct Node {
    Rect box;
    Entity* entity = nullptr;
    std::int32_t next = kNil;      // within the cell
    std::int32_t next_own = kNil;  // the entity's next node; the free list's link
    KindId kind = kNoKind;
    bool solid = false;
    bool aligned = false;  // the mask is its bounding rectangle
  };
  enum class Where : std::uint8_t { nowhere, grid, big };
  // The kept mask of an entity and where it is filed.
  struct Filed {
    MaskShape shape;
    Obb obb;
    Where where = Where::nowhere;
    CellRange cells;
    std::int32_t first_node = kNil;
    std::int32_t big_index = kNil;
  };

  explicit Impl(Entity*& r) : running(r) {}

  std::vector<Filed> filed;  // by room slot
  Room* room = nullptr;
  const KindRegistry* kinds = &KindRegistry::global();
  Entity*& running;         // the world's
  double cell = kCellSize;  // a power of two
  double per_cell = 1.0 / kCellSize;
  std::int32_t cols = 1, rows = 1;
  // Two lists per cell, of its non-solid and its solid entities' nodes
  // (heads[2 * cell + solid]), side by side: a test for solids walks only
  // the second.
  std::vector<std::int32_t> heads;
  std::vector<Node> nodes;
  std::vector<Node> spare_nodes;  // what the pool is rewritten into
  std::int32_t free_node = kNil;
  std::int64_t nodes_in_use = 0;
  std::int64_t relinked = 0;  // nodes taken since the pool was last rewritten
  std::uint32_t rewrite_stamp = 0;
  std::size_t attached = 0;
  // Counts every change to what the grid holds: a gather made at one count
  // still stands at the same count.
  std::uint64_t changes = 0;
  std::vector<Entity*> big;
  std::vector<Entity*> touched;
  // One list of hits per nesting level: a handler called from a query may query again.
  // Each list has its own place in memory, so a deeper level added later
  // leaves the lists of the levels still running where they are.
  std::vector<std::unique_ptr<std::vector<Hit>>> scratch;
  std::size_t depth = 0;

  static std::size_t slot(const Entity& e) { return e.handle_.slot; }
  Filed& filing(const Entity& e) {
    if (slot(e) >= filed.size()) filed.resize(slot(e) + 1);
    return filed[slot(e)];
  }

  // Brings the kept mask of `e` up to date and re-files `e` if it moved.
  // Inlined everywhere: most calls find the entity where it was filed, and
  // a call would cost more than that check.
  [[gnu::always_inline]] Filed& refresh(const Entity& e) {
    if (unchanged(e)) return filed[slot(e)];
    return refresh_changed(e);
  }
  Filed& refresh_changed(const Entity& e) {
    Entity::GridKey& k = e.grid_;
    const Sprite* s = e.mask_sprite();
    const auto same = [](double a, double b) { return bits_of(a) == bits_of(b); };
    // Bit for bit, as unchanged() compares, so that the key it reads next
    // time holds exactly what it compares against.
    const bool reshaped = !k.filed || s != k.sprite || !same(e.scale_x, k.scale_x) ||
                          !same(e.scale_y, k.scale_y) || !same(e.angle, k.angle);
    Filed& f = filing(e);
    if (reshaped) {
      k.filed = true;
      k.sprite = s;
      k.scale_x = e.scale_x;
      k.scale_y = e.scale_y;
      k.angle = e.angle;
      f.shape = mask_shape(s, e.scale_x, e.scale_y, e.angle);
    }
    if (reshaped || !same(e.x, k.x) || !same(e.y, k.y) || e.solid != k.solid) {
      k.x = e.x;
      k.y = e.y;
      k.solid = e.solid;
      f.obb = f.shape.at(e.x, e.y);
      if (k.attached) refile(const_cast<Entity&>(e), f);
    }
    return f;
  }

  std::int32_t cell_of(double v, std::int32_t n) const {
    // NaN and huge values clamp instead of overflowing: `c > 0 ? c : 0` takes
    // 0 for NaN too, and both clamps compile to min/max without a branch. The
    // cell size is a power of two, so multiplying by its inverse is exact,
    // and past the clamp the cell is never negative: truncating floors.
    double c = v * per_cell;
    c = c > 0 ? c : 0;
    const double last = n - 1;
    c = c < last ? c : last;
    return static_cast<std::int32_t>(c);
  }
  CellRange cells_of(const Rect& r) const {
    return {cell_of(r.left, cols), cell_of(r.top, rows), cell_of(r.right, cols),
            cell_of(r.bottom, rows)};
  }

  void refile(Entity& e, Filed& f) {
    ++changes;
    Where where = Where::nowhere;
    CellRange range;
    if (f.obb.valid) {
      range = cells_of(f.obb.aabb);
      where = range.count() > kBigCells ? Where::big : Where::grid;
    }
    if (where == Where::grid && f.where == Where::grid && range == f.cells &&
        (f.first_node == kNil || nodes[f.first_node].solid == e.solid)) {
      const bool aligned = axis_aligned(f.obb);
      for (std::int32_t i = f.first_node; i != kNil; i = nodes[i].next_own) {
        nodes[i].box = f.obb.aabb;
        nodes[i].aligned = aligned;
      }
      return;
    }
    if (where == Where::big && f.where == Where::big) return;
    unfile(e, f);
    f.where = where;
    f.cells = range;
    if (where == Where::big) {
      f.big_index = static_cast<std::int32_t>(big.size());
      big.push_back(&e);
    } else if (where == Where::grid) {
      for (std::int32_t y = range.y0; y <= range.y1; ++y)
        for (std::int32_t x = range.x0; x <= range.x1; ++x) link(e, f, y * cols + x);
    }
  }

  void link(Entity& e, Filed& f, std::int32_t cell_index) {
    std::int32_t i = free_node;
    if (i != kNil) {
      free_node = nodes[i].next_own;
    } else {
      i = static_cast<std::int32_t>(nodes.size());
      nodes.emplace_back();
    }
    ++relinked;
    Node& n = nodes[i];
    n.box = f.obb.aabb;
    n.solid = e.solid;
    n.aligned = axis_aligned(f.obb);
    n.entity = &e;
    n.kind = e.kind_;
    std::int32_t& head = heads[2 * static_cast<std::size_t>(cell_index) + e.solid];
    n.next = head;
    head = i;
    n.next_own = f.first_node;
    f.first_node = i;
    ++nodes_in_use;
  }

  void unfile(const Entity& e, Filed& f) {
    ++changes;
    if (f.where == Where::grid) {
      // Cells hold a few nodes each: finding one's predecessor is a short walk.
      const CellRange& r = f.cells;
      const bool solid = f.first_node != kNil && nodes[f.first_node].solid;
      for (std::int32_t y = r.y0; y <= r.y1; ++y)
        for (std::int32_t x = r.x0; x <= r.x1; ++x)
          unlink(e, heads[2 * static_cast<std::size_t>(y * cols + x) + solid]);
      f.first_node = kNil;
    } else if (f.where == Where::big) {
      const auto at = static_cast<std::size_t>(f.big_index);
      big[at] = big.back();
      filing(*big[at]).big_index = f.big_index;
      big.pop_back();
      f.big_index = kNil;
    }
    f.where = Where::nowhere;
  }

  void unlink(const Entity& e, std::int32_t& head) {
    for (std::int32_t* link_to = &head; *link_to != kNil; link_to = &nodes[*link_to].next) {
      const std::int32_t i = *link_to;
      Node& n = nodes[i];
      if (n.entity != &e) continue;
      *link_to = n.next;
      n.entity = nullptr;
      n.next_own = free_node;
      free_node = i;
      --nodes_in_use;
      return;
    }
  }

  // Rewrites the pool in cell order, each cell's nodes next to each other.
  void rewrite_pool() {
    relinked = 0;
    if (spare_nodes.capacity() < nodes.size()) spare_nodes.reserve(nodes.capacity());
    spare_nodes.clear();
    if (++rewrite_stamp == 0) {
      for (Entity* e : room->order_) e->query_stamp_ = 0;
      rewrite_stamp = 1;
    }
    for (std::size_t c = 0; c < heads.size(); ++c) {
      std::int32_t i = heads[c];
      heads[c] = i == kNil ? kNil : static_cast<std::int32_t>(spare_nodes.size());
      for (; i != kNil; i = nodes[i].next) {
        const auto at = static_cast<std::int32_t>(spare_nodes.size());
        Node& n = spare_nodes.emplace_back(nodes[i]);
        n.next = nodes[i].next == kNil ? kNil : at + 1;
        // The entity's own chain is rebuilt from scratch the first time it is met.
        Entity& e = *n.entity;
        Filed& f = filing(e);
        if (e.query_stamp_ != rewrite_stamp) {
          e.query_stamp_ = rewrite_stamp;
          f.first_node = kNil;
        }
        n.next_own = f.first_node;
        f.first_node = at;
      }
    }
    nodes.swap(spare_nodes);
    free_node = kNil;
  }

  void untouch(Entity& e) {
    if (!e.touched_) return;  // also read by touch(), which the room calls often
    e.touched_ = false;
    Entity::GridKey& k = e.grid_;
    const auto at = static_cast<std::size_t>(k.touched_index);
    touched[at] = touched.back();
    touched[at]->grid_.touched_index = k.touched_index;
    touched.pop_back();
    k.touched_index = kNil;
  }

  void forget_touched() {
    for (Entity* e : touched) {
      e->touched_ = false;
      e->grid_.touched_index = kNil;
    }
    touched.clear();
  }

  // Whatever may have moved since it was filed: the touched entities and the
  // one whose handler is running.
  [[gnu::always_inline]] void refresh_unseen() {
    for (Entity* e : touched) refresh(*e);
    Entity* r = running;
    if (r && r->alive_ && r->active_) refresh(*r);
  }

  // --- Queries ---

  // The hits of one query, on a list of their own for as long as it runs.
  struct Level {
    Impl& impl;
    std::vector<Hit>& hits;
    explicit Level(Impl& w) : impl(w), hits(w.enter_level()) {}
    ~Level() { --impl.depth; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
  };
  void add_level() {
    scratch.push_back(std::make_unique<std::vector<Hit>>());
    scratch.back()->reserve(256);
  }
  std::vector<Hit>& enter_level() {
    if (depth == scratch.size()) add_level();
    std::vector<Hit>& h = *scratch[depth++];
    h.clear();
    return h;
  }

  // Entities whose bounding rectangle passes `near`, sorted by creation
  // order, of the kinds `kinds_wanted` lists (or their child kinds). The
  // caller has filed what moved unseen (refresh_unseen), which the grid's
  // answer relies on.
  template <class Near>
  void gather(const Rect& box, std::span<const KindId> kinds_wanted, const Entity* except,
              Near near, std::vector<Hit>& hits) {
    const CellRange r = cells_of(box);
    if (scan_is_cheaper(r, kinds_wanted)) {
      for (KindId k : kinds_wanted)
        for (KindId d : kinds->self_and_descendants(k))
          for (Entity* e : room->by_kind_[d]) {
            if (e == except || !e->alive_ || !e->active_) continue;
            if (near(refresh(*e).obb.aabb)) hits.push_back({e->order_, e});
          }
    } else {
      const auto wanted = [&](KindId node_kind) {
        for (KindId k : kinds_wanted)
          if (node_kind == k || kinds->is_a(node_kind, k)) return true;
        return false;
      };
      for (std::int32_t y = r.y0; y <= r.y1; ++y)
        for (std::int32_t x = r.x0; x <= r.x1; ++x)
          for (int solid = 0; solid < 2; ++solid)
            for (std::int32_t i = heads[2 * static_cast<std::size_t>(y * cols + x) + solid];
                 i != kNil; i = nodes[i].next) {
              const Node& n = nodes[i];
              if (!near(n.box) || n.entity == except || !wanted(n.kind)) continue;
              hits.push_back({n.entity->order_, n.entity});
            }
      for (Entity* e : big) {
        if (e == except || !wanted(e->kind_)) continue;
        if (near(filing(*e).obb.aabb)) hits.push_back({e->order_, e});
      }
    }
    // Most queries find none or one.
    if (hits.size() < 2) return;
    std::sort(hits.begin(), hits.end(), [](Hit a, Hit b) { return a.order < b.order; });
    hits.erase(
        std::unique(hits.begin(), hits.end(), [](Hit a, Hit b) { return a.entity == b.entity; }),
        hits.end());
  }

  bool scan_is_cheaper(const CellRange& cells_near, std::span<const KindId> kinds_wanted) const {
    if (!room) return false;
    std::size_t count = 0;
    for (KindId k : kinds_wanted)
      for (KindId d : kinds->self_and_descendants(k)) count += room->by_kind_[d].size();
    if (count <= kScanAlways) return true;
    // An entity scanned costs about four nodes walked in the grid.
    const std::int64_t cells = std::int64_t{cols} * rows;
    const std::int64_t nodes_walked = cells_near.count() * nodes_in_use;
    return static_cast<std::int64_t>(count * 4) * cells <=
           nodes_walked + static_cast<std::int64_t>(big.size()) * cells;
  }

  // Calls fn for each hit that still passes `exact` when its turn comes: an
  // earlier call may have moved or removed it.
  template <class Exact>
  void visit(const std::vector<Hit>& hits, Exact exact, FunctionRef<bool(Entity&)> fn) {
    for (const Hit& h : hits) {
      Entity& e = *h.entity;
      if (!e.alive_ || !e.active_) continue;
      if (!exact(refresh(e).obb)) continue;
      if (!fn(e)) return;
    }
  }
};

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>(running_)) {}
CollisionWorld::~CollisionWorld() = default;

void CollisionWorld::reset(Room& room, double width, double height) {
  running_ = nullptr;
  impl_ = std::make_unique<Impl>(running_);
  Impl& w = *impl_;
  w.room = &room;
  auto count = [&](double size) {
    return std::max<std::int64_t>(
        1, static_cast<std::int64_t>(std::ceil(std::max(size, 0.0) / w.cell)));
  };
  while (count(width) * count(height) > kMaxCells) w.cell *= 2;
  w.per_cell = 1.0 / w.cell;
  w.cols = static_cast<std::int32_t>(count(width));
  w.rows = static_cast<std::int32_t>(count(height));
  w.heads.assign(2 * static_cast<std::size_t>(w.cols) * static_cast<std::size_t>(w.rows), kNil);
  w.filed.reserve(kReserved);
  w.nodes.reserve(4 * kReserved + 128);
  w.spare_nodes.reserve(w.nodes.capacity());
  w.touched.reserve(2 * kReserved + 32);
  w.big.reserve(2 * kReserved);
  w.scratch.reserve(16);
  for (int level = 0; level < 4; ++level) w.add_level();
}

void CollisionWorld::insert(Entity& e) {
  Impl& w = *impl_;
  Entity::GridKey& k = e.grid_;
  if (k.attached) return;
  k = Entity::GridKey{};
  k.attached = true;
  w.filing(e) = Impl::Filed{};
  ++w.attached;
  // Room to move between cells and to be touched without allocating mid-frame.
  if (w.nodes.capacity() < 2 * w.attached + 64) {
    w.nodes.reserve(4 * w.attached + 128);
    w.spare_nodes.reserve(w.nodes.capacity());
  }
  if (w.touched.capacity() < w.attached + 16) w.touched.reserve(2 * w.attached + 32);
  if (w.big.capacity() < w.attached) w.big.reserve(2 * w.attached);
  w.refresh(e);
}

void CollisionWorld::remove(Entity& e) {
  Impl& w = *impl_;
  Entity::GridKey& k = e.grid_;
  if (!k.attached) return;
  w.untouch(e);
  w.unfile(e, w.filing(e));
  k.attached = false;
  --w.attached;
  if (running_ == &e) running_ = nullptr;
}

void CollisionWorld::sync_moved(Entity& e) {
  impl_->refresh(e);
  impl_->untouch(e);
}

void CollisionWorld::untouch(Entity& e) { impl_->untouch(e); }

void CollisionWorld::sync_all(const std::vector<Entity*>& all) {
  Impl& w = *impl_;
  for (Entity* e : all)
    if (e->alive_ && e->active_) w.refresh(*e);
  w.forget_touched();
  if (w.relinked * 16 > w.nodes_in_use) w.rewrite_pool();
}

void CollisionWorld::sync_touched() {
  Impl& w = *impl_;
  for (Entity* e : w.touched) w.refresh(*e);
  w.forget_touched();
}

void CollisionWorld::touch(Entity& e) {
  if (e.touched_ || !e.alive_ || !e.active_) return;
  Impl& w = *impl_;
  Entity::GridKey& k = e.grid_;
  if (!k.attached) return;
  e.touched_ = true;
  k.touched_index = static_cast<std::int32_t>(w.touched.size());
  w.touched.push_back(&e);
}

const Obb& CollisionWorld::mask_of(const Entity& e) const { return impl_->refresh(e).obb; }

Obb CollisionWorld::mask_at(const Entity& e, double px, double py) const {
  return impl_->refresh(e).shape.at(px, py);
}

void CollisionWorld::visit_overlapping(const Obb& shape, KindId k, const Entity* except,
                                       FunctionRef<bool(Entity&)> fn) {
  if (!shape.valid || k == kNoKind) return;
  const Obb q = shape;  // fn may move whatever `shape` refers to
  Impl::Level level(*impl_);
  impl_->refresh_unseen();
  impl_->gather(
      q.aabb, {&k, 1}, except, [&](const Rect& b) { return b.overlaps(q.aabb); }, level.hits);
  impl_->visit(
      level.hits, [&](const Obb& m) { return overlap(q, m); }, fn);
}

void CollisionWorld::visit_rect(const Rect& r, KindId k, const Entity* except,
                                FunctionRef<bool(Entity&)> fn) {
  if (!(r.width() > 0 && r.height() > 0) || k == kNoKind) return;
  const Rect q = r;
  Impl::Level level(*impl_);
  impl_->refresh_unseen();
  impl_->gather(
      q, {&k, 1}, except, [&](const Rect& b) { return b.overlaps(q); }, level.hits);
  impl_->visit(
      level.hits, [&](const Obb& m) { return overlaps_rect(m, q); }, fn);
}

void CollisionWorld::visit_point(double px, double py, KindId k, FunctionRef<bool(Entity&)> fn) {
  if (k == kNoKind) return;
  const Rect q{px - kPointMargin, py - kPointMargin, px + kPointMargin, py + kPointMargin};
  Impl::Level level(*impl_);
  impl_->refresh_unseen();
  impl_->gather(
      q, {&k, 1}, nullptr, [&](const Rect& b) { return b.overlaps(q); }, level.hits);
  impl_->visit(
      level.hits, [&](const Obb& m) { return contains(m, px, py); }, fn);
}

CollisionWorld::RuleVisit::RuleVisit(CollisionWorld& world, const Entity& self,
                                     const KindInfo& kind)
    : world_(world), self_(self), kind_(kind) {
  Impl& w = *world_.impl_;
  w.enter_level();
  level_ = w.depth - 1;
}

CollisionWorld::RuleVisit::~RuleVisit() { --world_.impl_->depth; }

void CollisionWorld::RuleVisit::visit(std::size_t rule, const Obb& shape,
                                      FunctionRef<bool(Entity&)> fn) {
  const KindId partner = kind_.collisions[rule].partner;
  if (!shape.valid || partner == kNoKind) return;
  Impl& w = *world_.impl_;
  const Obb q = shape;
  // What moved unseen is filed first, so that the count of changes tells
  // whether the last gather still stands. Only the bounding rectangle decides
  // what is gathered; the exact test below takes the shape as it is now.
  w.refresh_unseen();
  std::vector<Hit>& hits = *w.scratch[level_];
  if (!gathered_ || w.changes != gathered_at_ || !(q.aabb == gathered_box_)) {
    hits.clear();
    w.gather(
        q.aabb, kind_.collision_partners, &self_, [&](const Rect& b) { return b.overlaps(q.aabb); },
        hits);
    gathered_ = true;
    gathered_at_ = w.changes;
    gathered_box_ = q.aabb;
  }
  for (const Hit& h : hits) {
    Entity& e = *h.entity;
    if (!e.alive_ || !e.active_ || !w.kinds->is_a(e.kind_, partner)) continue;
    if (!overlap(q, w.refresh(e).obb)) continue;
    if (!fn(e)) return;
  }
}

bool CollisionWorld::solid_at(const Obb& shape, const Entity* except) {
  if (!shape.valid) return false;
  // A yes or no needs no order, so this skips gathering and sorting; and two
  // unturned boxes overlap as their bounding rectangles do, so most blocks
  // answer from the node alone.
  Impl& w = *impl_;
  w.refresh_unseen();
  const bool aligned = axis_aligned(shape);
  const CellRange r = w.cells_of(shape.aabb);
  for (std::int32_t y = r.y0; y <= r.y1; ++y)
    for (std::int32_t x = r.x0; x <= r.x1; ++x)
      for (std::int32_t i = w.heads[2 * static_cast<std::size_t>(y * w.cols + x) + 1]; i != kNil;
           i = w.nodes[i].next) {
        const Impl::Node& n = w.nodes[i];
        if (!n.box.overlaps(shape.aabb) || n.entity == except) continue;
        if ((aligned && n.aligned) || overlap(shape, w.filing(*n.entity).obb)) return true;
      }
  for (Entity* e : w.big)
    if (e->solid && e != except && overlap(shape, w.filing(*e).obb)) return true;
  return false;
}

}  // namespace rt
