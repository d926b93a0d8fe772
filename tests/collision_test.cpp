#include "runtime/collision.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/bounce.hpp"
#include "test_world.hpp"

namespace {

using testing_world::World;

struct ColBlock : rt::Entity {};
struct ColThing : rt::Entity {};
struct ColChild : ColThing {};
struct ColOther : rt::Entity {};
struct ColRare : rt::Entity {};

// Moves its target far away in its Step, through a handle.
struct ColPusher : rt::Entity {
  rt::Handle target;
  void on_step() override {
    if (rt::Entity* t = room().get(target)) {
      t->x = 300;
      t->y = 100;
    }
  }
};

// Removes its target in its Step.
struct ColKiller : rt::Entity {
  rt::Handle target;
  void on_step() override {
    if (rt::Entity* t = room().get(target)) t->destroy();
  }
};

// Asks, in its Step, what stands where, after the entities created before it
// have had theirs; then moves itself and asks again.
struct ColProbe : rt::Entity {
  double ask_x = 0, ask_y = 0;
  bool found = false;
  bool found_self_moved = false;
  void on_step() override {
    found = room().collision_point<ColThing>(ask_x, ask_y) != nullptr;
    x += 200;
    found_self_moved = room().collision_point<ColProbe>(x + 1, y + 1) == this;
  }
};

// Meets things in its collision phase: each meeting asks, from inside the
// handler, what is around, then shoves another thing away.
struct ColSweeper : rt::Entity {
  std::vector<rt::Entity*> met;
  std::vector<std::size_t> around_counts;
  rt::Handle shove;
  void meet(ColThing& t) {
    met.push_back(&t);
    std::vector<rt::Entity*> around;
    room().entities_in_rect({x, y, x + 16, y + 16}, rt::kind_of<ColThing>(), around);
    around_counts.push_back(around.size());
    if (rt::Entity* s = room().get(shove)) s->x = 900;
  }
};

// Two rules: meeting a thing brings one other entity in beside it and
// removes another, before the rule for others has its turn.
struct ColTwoRules : rt::Entity {
  rt::Handle bring, drop;
  std::vector<rt::Entity*> others_met;
  void meet_thing(ColThing&) {
    if (rt::Entity* b = room().get(bring)) b->x = b->y = 4;
    if (rt::Entity* d = room().get(drop)) d->destroy();
  }
  void meet_other(ColOther& o) { others_met.push_back(&o); }
};

const rt::Register<ColBlock> reg_block{"col_block", [](auto& k) { k.solid(); }};
const rt::Register<ColThing> reg_thing{"col_thing"};
const rt::Register<ColChild, ColThing> reg_child{"col_child"};
const rt::Register<ColOther> reg_other{"col_other"};
const rt::Register<ColRare> reg_rare{"col_rare"};
const rt::Register<ColPusher> reg_pusher{"col_pusher"};
const rt::Register<ColKiller> reg_killer{"col_killer"};
const rt::Register<ColProbe> reg_probe{"col_probe"};
const rt::Register<ColTwoRules> reg_two_rules{
    "col_two_rules", [](auto& k) {
      k.template collides<ColThing>(&ColTwoRules::meet_thing);
      k.template collides<ColOther>(&ColTwoRules::meet_other);
    }};
const rt::Register<ColSweeper> reg_sweeper{
    "col_sweeper", [](auto& k) { k.template collides<ColThing>(&ColSweeper::meet); }};

rt::Sprite box_sprite(int w, int h, int ox = 0, int oy = 0) {
  rt::Sprite s;
  s.w = w;
  s.h = h;
  s.origin_x = ox;
  s.origin_y = oy;
  s.bbox = {0, 0, w - 1, h - 1};
  s.frames.resize(1);
  return s;
}

// --- Masks ---

struct MaskCase {
  const char* what;
  double scale_x, scale_y, angle;
  rt::Rect box;  // where the mask must lie, exactly
};

TEST(CollisionMask, ScaleAndQuarterTurnsPlaceTheBoxExactly) {
  // A 16x8 box with its origin at (4, 2), standing at (100, 50): the box spans
  // x -4..12, y -2..6 around the origin.
  const rt::Sprite s = box_sprite(16, 8, 4, 2);
  const MaskCase cases[] = {
      {"as drawn", 1, 1, 0, {96, 48, 112, 56}},
      {"mirrored around the origin", -1, 1, 0, {88, 48, 104, 56}},
      {"flipped upside down", 1, -1, 0, {96, 44, 112, 52}},
      {"twice the size", 2, 2, 0, {92, 46, 124, 62}},
      // Counterclockwise on screen: the box's width now runs up from the origin.
      {"turned 90", 1, 1, 90, {98, 38, 106, 54}},
      {"turned 180", 1, 1, 180, {88, 44, 104, 52}},
      {"turned 270", 1, 1, -90, {94, 46, 102, 62}},
      {"mirrored and turned 90", -1, 1, 90, {98, 46, 106, 62}},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(c.what);
    rt::Entity e;
    e.sprite = &s;
    e.scale_x = c.scale_x;
    e.scale_y = c.scale_y;
    e.angle = c.angle;
    const rt::Obb m = rt::mask_at(e, 100, 50);
    ASSERT_TRUE(m.valid);
    EXPECT_EQ(m.aabb.left, c.box.left);
    EXPECT_EQ(m.aabb.top, c.box.top);
    EXPECT_EQ(m.aabb.right, c.box.right);
    EXPECT_EQ(m.aabb.bottom, c.box.bottom);
    // Touching any side is not an overlap; reaching a quarter pixel in is.
    const rt::Rect& b = c.box;
    EXPECT_FALSE(rt::overlaps_rect(m, {b.left - 4, b.top, b.left, b.bottom}));
    EXPECT_FALSE(rt::overlaps_rect(m, {b.right, b.top, b.right + 4, b.bottom}));
    EXPECT_FALSE(rt::overlaps_rect(m, {b.left, b.top - 4, b.right, b.top}));
    EXPECT_FALSE(rt::overlaps_rect(m, {b.left, b.bottom, b.right, b.bottom + 4}));
    EXPECT_TRUE(rt::overlaps_rect(m, {b.left - 4, b.top, b.left + 0.25, b.top + 1}));
    EXPECT_TRUE(rt::overlaps_rect(m, {b.right - 0.25, b.bottom - 1, b.right + 4, b.bottom}));
    EXPECT_TRUE(rt::contains(m, b.left, b.top));
    EXPECT_FALSE(rt::contains(m, b.right, b.top));
    EXPECT_FALSE(rt::contains(m, b.left, b.bottom));
  }
}

TEST(CollisionMask, AnEighthTurnIsADiamondNotItsBoundingBox) {
  // 16x16 with the origin in the middle, turned 45 degrees: corners 8 * sqrt 2
  // from the centre along the axes.
  const rt::Sprite s = box_sprite(16, 16, 8, 8);
  rt::Entity e;
  e.sprite = &s;
  e.angle = 45;
  const rt::Obb m = rt::mask_at(e, 0, 0);
  const double r = 8 * std::sqrt(2.0);
  EXPECT_NEAR(m.aabb.left, -r, 1e-9);
  EXPECT_NEAR(m.aabb.bottom, r, 1e-9);
  EXPECT_TRUE(rt::contains(m, 10.5, 0));
  EXPECT_TRUE(rt::contains(m, 5.5, 5.5));
  EXPECT_FALSE(rt::contains(m, 6, 6));  // inside the unturned box, outside the diamond
  // A small box in the bounding box's corner misses; one on the diamond's tip hits.
  EXPECT_FALSE(rt::overlaps_rect(m, {8, 8, 12, 12}));
  EXPECT_TRUE(rt::overlaps_rect(m, {9, -2, 13, 2}));
  // Two diamonds side by side, tips a pixel apart, then overlapping by one.
  rt::Entity f;
  f.sprite = &s;
  f.angle = 45;
  EXPECT_FALSE(rt::overlap(m, rt::mask_at(f, 2 * r + 1, 0)));
  EXPECT_TRUE(rt::overlap(m, rt::mask_at(f, 2 * r - 1, 0)));
  // The same gap between unturned boxes and a diamond: the diamond's tip reaches in.
  rt::Entity g;
  g.sprite = &s;
  EXPECT_TRUE(rt::overlap(m, rt::mask_at(g, r + 8 - 1, 0)));
  EXPECT_FALSE(rt::overlap(m, rt::mask_at(g, r + 8 - 1, 12)));
}

TEST(CollisionMask, NoSpriteOrZeroScaleHasNoMask) {
  const rt::Sprite s = box_sprite(8, 8);
  rt::Entity e;
  EXPECT_FALSE(rt::mask_at(e, 0, 0).valid);
  e.sprite = &s;
  e.scale_x = 0;
  EXPECT_FALSE(rt::mask_at(e, 0, 0).valid);
}

// --- Rooms ---

struct CollisionRoom : ::testing::Test {
  World w;
  const rt::Sprite* square16 = nullptr;

  void SetUp() override {
    square16 = w.sprite("spr_col_16", 16, 16);
    w.start({World::room("col_room", 1024, 768)});
  }
  rt::Room& room() { return w.room(); }
  template <class T>
  T& make(double x, double y, const rt::Sprite* s = nullptr) {
    T& e = room().create<T>(x, y);
    e.sprite = s ? s : square16;
    return e;
  }
  // Enough entities of T far off that queries for T go through the grid
  // instead of a scan of the kind's few entities.
  template <class T>
  void crowd() {
    for (int i = 0; i < 12; ++i) make<T>(1000, 20.0 + 60 * i);
  }
};

TEST_F(CollisionRoom, TouchingEdgesDoNotOverlapAcrossACellBoundary) {
  // The block's left edge lies on a cell boundary of the grid.
  make<ColBlock>(64, 0);
  ColThing& t = make<ColThing>(48, 0);
  EXPECT_TRUE(t.place_free(48, 0));
  EXPECT_FALSE(t.place_free(48.5, 0));
  EXPECT_EQ(t.place_meeting<ColBlock>(48, 0), nullptr);
  EXPECT_NE(t.place_meeting<ColBlock>(48.5, 15.5), nullptr);
  EXPECT_EQ(t.place_meeting<ColBlock>(48.5, 16), nullptr);
  EXPECT_NE(room().collision_point<ColBlock>(64, 0), nullptr);
  EXPECT_EQ(room().collision_point<ColBlock>(80, 0), nullptr);
  EXPECT_EQ(room().collision_point<ColBlock>(64, 16), nullptr);
  EXPECT_EQ(room().collision_rect<ColBlock>({32, 0, 64, 16}), nullptr);
  EXPECT_NE(room().collision_rect<ColBlock>({32, 0, 64.01, 16}), nullptr);
}

TEST_F(CollisionRoom, AQueryForAParentKindFindsChildKindsInCreationOrder) {
  ColChild& c1 = make<ColChild>(0, 0);
  ColThing& t = make<ColThing>(8, 0);
  ColChild& c2 = make<ColChild>(4, 4);
  make<ColOther>(2, 2);
  std::vector<rt::Entity*> found;
  room().entities_in_rect({0, 0, 30, 30}, rt::kind_of<ColThing>(), found);
  EXPECT_EQ(found, (std::vector<rt::Entity*>{&c1, &t, &c2}));
  room().entities_in_rect({0, 0, 30, 30}, rt::kind_of<ColChild>(), found);
  EXPECT_EQ(found, (std::vector<rt::Entity*>{&c1, &c2}));
  EXPECT_EQ(room().collision_point<ColThing>(10, 10), &c1);
  EXPECT_EQ(room().collision_point<ColChild>(22, 2), nullptr);  // only the parent kind there
  EXPECT_EQ(room().collision_point<ColThing>(22, 2), &t);
}

TEST_F(CollisionRoom, AnEntityMovedByAnotherMidStepIsFoundAtItsNewPlace) {
  crowd<ColThing>();
  crowd<ColProbe>();
  auto& pusher = make<ColPusher>(500, 500);
  ColThing& thing = make<ColThing>(10, 10);
  pusher.target = thing.handle();
  auto& at_new = make<ColProbe>(0, 300);
  at_new.ask_x = 305;
  at_new.ask_y = 105;
  auto& at_old = make<ColProbe>(0, 400);
  at_old.ask_x = 15;
  at_old.ask_y = 15;
  w.tick();
  EXPECT_TRUE(at_new.found);
  EXPECT_FALSE(at_old.found);
  // A probe also sees where it has just moved itself.
  EXPECT_TRUE(at_new.found_self_moved);
  EXPECT_TRUE(at_old.found_self_moved);
}

TEST_F(CollisionRoom, MovesMadeBetweenFramesAreSeen) {
  ColThing& thing = make<ColThing>(10, 10);
  auto& probe = make<ColProbe>(0, 300);
  probe.ask_x = 605;
  probe.ask_y = 605;
  w.tick();
  EXPECT_FALSE(probe.found);
  // Written through the plain entity list, which marks nothing.
  for (rt::Entity* e : room().entities())
    if (e == &thing) e->x = e->y = 600;
  w.tick();
  EXPECT_TRUE(probe.found);
  // And at once, through a pointer a query handed out.
  room().first<ColThing>()->x = 700;
  EXPECT_EQ(room().collision_point<ColThing>(605, 605), nullptr);
  EXPECT_EQ(room().collision_point<ColThing>(705, 605), &thing);
}

TEST_F(CollisionRoom, CollisionPartnersComeInCreationOrderAndAsTheyAreWhenTheirTurnComes) {
  crowd<ColThing>();
  auto& sweeper = make<ColSweeper>(0, 0);
  ColThing& t1 = make<ColThing>(4, 4);
  ColThing& t2 = make<ColThing>(8, 8);
  ColThing& t3 = make<ColThing>(2, 2);
  sweeper.shove = t2.handle();
  w.tick();
  // t2 overlapped when the phase began, but the first meeting moved it away.
  EXPECT_EQ(sweeper.met, (std::vector<rt::Entity*>{&t1, &t3}));
  EXPECT_EQ(sweeper.around_counts, (std::vector<std::size_t>{3, 2}));
  EXPECT_EQ(t2.x, 900);
}

TEST_F(CollisionRoom, AnEarlierRuleChangesWhatTheLaterRulesOfTheSameEntityMeet) {
  crowd<ColThing>();
  crowd<ColOther>();
  auto& two = make<ColTwoRules>(0, 0);
  make<ColThing>(6, 6);
  ColOther& stays = make<ColOther>(2, 2);
  ColOther& dropped = make<ColOther>(3, 3);
  ColOther& brought = make<ColOther>(400, 400);
  two.bring = brought.handle();
  two.drop = dropped.handle();
  w.tick();
  EXPECT_EQ(two.others_met, (std::vector<rt::Entity*>{&stays, &brought}));
  // Nothing moves in the next frame: the rules meet the same others again.
  two.others_met.clear();
  w.tick();
  EXPECT_EQ(two.others_met, (std::vector<rt::Entity*>{&stays, &brought}));
}

TEST_F(CollisionRoom, ASolidTurnedWhereItStandsIsTestedByItsTurnedMask) {
  ColBlock& block = make<ColBlock>(100, 100);
  const rt::Sprite* dot = w.sprite("spr_col_dot", 1, 1);
  ColThing& probe = make<ColThing>(0, 0, dot);
  w.tick();
  // An eighth turn keeps it in the same grid cell, so only its mask changes.
  block.angle = 45;
  w.tick();
  const rt::Obb turned = room().collision().mask_of(block);
  const double cx = turned.aabb.left + 0.5, cy = turned.aabb.top + 0.5;
  ASSERT_FALSE(rt::contains(turned, cx, cy));  // a corner of the box is outside the diamond
  EXPECT_TRUE(probe.place_free(cx, cy));
  EXPECT_FALSE(probe.place_free(turned.cx, turned.cy));
}

TEST_F(CollisionRoom, ARemovedEntityIsHiddenAtOnce) {
  auto& killer = make<ColKiller>(500, 500);
  ColThing& thing = make<ColThing>(10, 10);
  killer.target = thing.handle();
  auto& probe = make<ColProbe>(0, 300);
  probe.ask_x = 15;
  probe.ask_y = 15;
  w.tick();
  EXPECT_FALSE(probe.found);
  EXPECT_EQ(room().collision_point<ColThing>(15, 15), nullptr);
}

TEST_F(CollisionRoom, DeactivatedEntitiesAreNotFoundUntilActivated) {
  ColThing& near = make<ColThing>(10, 10);
  ColThing& far = make<ColThing>(900, 700);
  make<ColBlock>(920, 700);
  room().deactivate_outside(rt::kind_of<ColThing>(), {0, 0, 480, 270});
  EXPECT_EQ(room().collision_point<ColThing>(905, 705), nullptr);
  EXPECT_EQ(room().collision_point<ColThing>(15, 15), &near);
  room().deactivate_all_except(nullptr);
  EXPECT_EQ(room().collision_point<ColThing>(15, 15), nullptr);
  EXPECT_TRUE(far.place_free(920, 700));
  room().activate_all();
  EXPECT_EQ(room().collision_point<ColThing>(905, 705), &far);
  EXPECT_FALSE(far.place_free(920, 700));
}

// --- The grid against a brute force over every entity ---

struct Reference {
  rt::Room& room;
  bool takes(const rt::Entity* e, rt::KindId k, const rt::Entity* except) const {
    return e != except && e->alive() && e->active() && e->is_kind(k);
  }
  std::vector<rt::Entity*> overlapping(const rt::Obb& shape, rt::KindId k,
                                       const rt::Entity* except) const {
    std::vector<rt::Entity*> out;
    for (rt::Entity* e : room.entities())
      if (takes(e, k, except) && rt::overlap(shape, rt::mask_at(*e, e->x, e->y))) out.push_back(e);
    return out;
  }
  std::vector<rt::Entity*> in_rect(const rt::Rect& r, rt::KindId k) const {
    std::vector<rt::Entity*> out;
    for (rt::Entity* e : room.entities())
      if (takes(e, k, nullptr) && rt::overlaps_rect(rt::mask_at(*e, e->x, e->y), r))
        out.push_back(e);
    return out;
  }
  rt::Entity* at_point(double px, double py, rt::KindId k) const {
    for (rt::Entity* e : room.entities())
      if (takes(e, k, nullptr) && rt::contains(rt::mask_at(*e, e->x, e->y), px, py)) return e;
    return nullptr;
  }
  bool free_at(const rt::Entity& self, double px, double py) const {
    const rt::Obb shape = rt::mask_at(self, px, py);
    if (!shape.valid) return true;
    for (rt::Entity* e : room.entities())
      if (e != &self && e->alive() && e->active() && e->solid &&
          rt::overlap(shape, rt::mask_at(*e, e->x, e->y)))
        return false;
    return true;
  }
};

rt::Entity* first_of(const std::vector<rt::Entity*>& v) { return v.empty() ? nullptr : v[0]; }

struct RandomScene : CollisionRoom {
  rt::Random rng{20261222};
  std::vector<const rt::Sprite*> sprites;
  std::vector<rt::KindId> kinds;

  void SetUp() override {
    CollisionRoom::SetUp();
    // Specks, tiles, long bars, off-centre origins and boxes bigger than many cells.
    sprites = {w.sprite("spr_col_a", 4, 4), w.sprite("spr_col_b", 16, 16, 1, 8, 8),
               w.sprite("spr_col_c", 40, 8, 1, 3, 7), w.sprite("spr_col_d", 64, 64),
               w.sprite("spr_col_e", 300, 220, 1, 150, 20)};
    kinds = {rt::kind_of<ColBlock>(), rt::kind_of<ColThing>(), rt::kind_of<ColChild>(),
             rt::kind_of<ColOther>()};
    for (int i = 0; i < 300; ++i) place(kinds[static_cast<std::size_t>(rng.whole(0, 3))]);
    for (int i = 0; i < 5; ++i) place(rt::kind_of<ColRare>());  // few: scanned, not looked up
  }

  double coord(double size) { return rng.range(-150, size + 150); }  // some outside the room

  void shape(rt::Entity& e) {
    const auto pick = rng.whole(0, 99);
    e.sprite = sprites[static_cast<std::size_t>(pick < 60 ? rng.whole(0, 2) : pick < 95 ? 3 : 4)];
    e.scale_x = rng.choose(1.0, -1.0, 2.0, 0.5, -1.5);
    e.scale_y = rng.choose(1.0, 1.0, -1.0, 2.0, 0.75);
    e.angle = rng.choose(0.0, 0.0, 90.0, 180.0, 45.0, rng.range(0, 360));
  }

  rt::Entity& place(rt::KindId k) {
    rt::Entity& e = room().create_kind(k, coord(1024), coord(768));
    shape(e);
    if (rng.whole(0, 9) == 0) e.solid = !e.solid;
    return e;
  }

  rt::KindId any_kind() {
    return rng.choose(rt::kind_of<ColBlock>(), rt::kind_of<ColThing>(), rt::kind_of<ColChild>(),
                      rt::kind_of<ColOther>(), rt::kind_of<ColRare>());
  }

  rt::Entity& any_live() {
    for (;;) {
      const auto& all = room().entities();
      rt::Entity* e =
          all[static_cast<std::size_t>(rng.whole(0, static_cast<long long>(all.size()) - 1))];
      if (e->alive() && e->active()) return *e;
    }
  }

  void compare_queries(int count) {
    const Reference ref{room()};
    std::vector<rt::Entity*> got;
    for (int i = 0; i < count; ++i) {
      const rt::KindId k = any_kind();
      const double px = coord(1024), py = coord(768);
      const rt::Rect r{px, py, px + rng.range(0.5, 200), py + rng.range(0.5, 200)};
      rt::Entity& self = any_live();
      const double sx = coord(1024), sy = coord(768);
      SCOPED_TRACE("query " + std::to_string(i));
      ASSERT_EQ(room().at_position(self, sx, sy, k),
                first_of(ref.overlapping(rt::mask_at(self, sx, sy), k, &self)));
      ASSERT_EQ(room().place_free(self, sx, sy), ref.free_at(self, sx, sy));
      ASSERT_EQ(room().collision_point_kind(px, py, k), ref.at_point(px, py, k));
      ASSERT_EQ(room().collision_rect_kind(r, k), first_of(ref.in_rect(r, k)));
      room().entities_in_rect(r, k, got);
      ASSERT_EQ(got, ref.in_rect(r, k));
    }
  }
};

TEST_F(RandomScene, GridAnswersAsBruteForceDoes) {
  compare_queries(400);

  // Moved, reshaped and re-flagged through pointers that queries handed out.
  for (int i = 0; i < 150; ++i) {
    rt::Entity* e = room().collision_rect_kind({coord(1024), coord(768), 2000, 2000}, any_kind());
    if (!e) continue;
    e->x = coord(1024);
    e->y = coord(768);
    if (i % 3 == 0) shape(*e);
    if (i % 7 == 0) e->solid = !e->solid;
  }
  room().each<ColChild>([&](ColChild& c) { c.x += rng.range(-80, 80); });
  compare_queries(400);

  // Created, removed and taken out of play mid-frame, then a few frames on.
  for (int i = 0; i < 40; ++i) place(any_kind());
  for (int i = 0; i < 40; ++i) any_live().destroy();
  room().deactivate_outside(rt::kind_of<ColOther>(), {0, 0, 600, 500});
  compare_queries(300);
  w.tick(3);
  room().activate_all();
  compare_queries(300);
}

// --- Bouncing ---

struct Bounce : CollisionRoom {
  const rt::Sprite* ball8 = nullptr;
  void SetUp() override {
    CollisionRoom::SetUp();
    ball8 = w.sprite("spr_col_ball", 8, 8);
  }
  void row(double x0, double x1, double y) {
    for (double x = x0; x < x1; x += 16) make<ColBlock>(x, y);
  }
  void column(double x, double y0, double y1) {
    for (double y = y0; y < y1; y += 16) make<ColBlock>(x, y);
  }
  ColThing& ball(double x, double y, double vx, double vy) {
    ColThing& b = make<ColThing>(x, y, ball8);
    b.vel_x = vx;
    b.vel_y = vy;
    return b;
  }
};

struct BounceCase {
  const char* what;
  double x, y, vx, vy;
  bool precise;
  double want_vx, want_vy;
  double want_x, want_y;  // where a precise bounce leaves the ball; coarse ones stay
};

TEST_F(Bounce, ReversesWhatTheStepRunsInto) {
  // A wall whose left face is at x 40 (from y -64 down to 0), a floor whose top
  // is at y 12 from x 0 on, and a lone block at (200, 200).
  column(40, -64, 0);
  row(0, 160, 12);
  make<ColBlock>(200, 200);
  const BounceCase cases[] = {
      {"into the wall, coarse", 30, -30, 4, 1, false, -4, 1, 30, -30},
      {"into the wall, precise", 30, -30, 4, 1, true, -4, 1, 32, -29.5},
      {"onto the floor, coarse", 60, 0, 1, 6, false, 1, -6, 60, 0},
      {"onto the floor, precise", 60, 0, 1, 6, true, 1, -6, 60 + 4.0 / 6, 4},
      {"onto a corner", 189, 189, 4, 4, false, -4, -4, 189, 189},
      {"onto a corner, precise", 189, 189, 4, 4, true, -4, -4, 192, 192},
      // Fast and diagonal beside the wall's foot: the whole step from here
      // would also meet the wall, but the ball reaches the floor first.
      {"floor before wall, coarse", 24, -4, 10, 10, false, -10, -10, 24, -4},
      {"floor before wall, precise", 24, -4, 10, 10, true, 10, -10, 32, 4},
  };
  for (const BounceCase& c : cases) {
    SCOPED_TRACE(c.what);
    ColThing& b = ball(c.x, c.y, c.vx, c.vy);
    EXPECT_TRUE(rt::bounce_solid(b, c.precise));
    EXPECT_EQ(b.vel_x, c.want_vx);
    EXPECT_EQ(b.vel_y, c.want_vy);
    EXPECT_NEAR(b.x, c.want_x, 1e-3);
    EXPECT_NEAR(b.y, c.want_y, 1e-3);
    EXPECT_TRUE(b.place_free(b.x, b.y));
    b.destroy();
  }
}

TEST_F(Bounce, LeavesAClearStepAlone) {
  row(0, 160, 100);
  for (bool precise : {false, true}) {
    ColThing& b = ball(20, 20, 3, 5);
    EXPECT_FALSE(rt::bounce_solid(b, precise));
    EXPECT_EQ(b.vel_x, 3);
    EXPECT_EQ(b.vel_y, 5);
    EXPECT_EQ(b.x, 20);
    b.destroy();
  }
}

TEST_F(Bounce, MoveContactStopsJustTouching) {
  row(0, 160, 40);
  ColThing& b = ball(10, 0, 0, 0);
  EXPECT_EQ(rt::move_contact_solid(b, 270, 100), 32);  // straight down, whole pixels
  EXPECT_EQ(b.y, 32);
  EXPECT_EQ(b.x, 10);
  EXPECT_FALSE(b.place_free(b.x, b.y + 0.01));
  EXPECT_EQ(rt::move_contact_solid(b, 270, 100), 0);  // already touching
  b.y = 0.5;
  EXPECT_EQ(rt::move_contact_solid(b, 270, 10), 10);  // stops at the distance
  EXPECT_NEAR(rt::move_contact_solid(b, 270, 100), 21.5, 1e-3);
  EXPECT_TRUE(b.place_free(b.x, b.y));
  b.y = 36;  // inside the floor
  EXPECT_EQ(rt::move_contact_solid(b, 90, 100), 0);
  EXPECT_EQ(b.y, 36);
}

TEST_F(Bounce, MoversInAFrameStayOutOfTheBlocks) {
  // A box of blocks with balls bouncing inside it for a few seconds.
  row(0, 320, 0);
  row(0, 320, 304);
  column(0, 16, 304);
  column(304, 16, 304);
  std::vector<rt::Entity*> balls;
  for (int i = 0; i < 20; ++i) {
    ColThing& b = ball(40 + 11 * i, 40 + 9 * i, 1.5 + (i % 3), 2.5 - (i % 4));
    balls.push_back(&b);
  }
  for (int f = 0; f < 300; ++f) {
    for (rt::Entity* b : balls) rt::bounce_solid(*b, f % 2 == 0);
    w.tick();
    for (rt::Entity* b : balls) ASSERT_TRUE(b->place_free(b->x, b->y)) << "frame " << f;
  }
}

}  // namespace
