// Which handler sees what within one frame: the order every kind relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "test_world.hpp"

namespace {

// Shared by all loggers in all rooms, so the order across entities can be read from one list.
// Tests clear it after setting up, to leave out the create entries of the start.
std::vector<std::string> g_log;

struct FoLogger : rt::Entity {
  std::string tag = "?";
  // Runs before on_create, which is why a logger made with properties already logs its creation
  // under its own tag.
  void configure(const rt::Properties& p) override { tag = p.string("tag", "?"); }
  void log(const char* what) { g_log.push_back(tag + ":" + what); }
  void on_create() override { log("create"); }
  void on_begin_step() override { log("begin"); }
  void on_timer(int n) override { log(("timer" + std::to_string(n)).c_str()); }
  void on_input() override { log("input"); }
  void on_step() override { log("step"); }
  void on_outside_room() override { log("outside"); }
  void on_end_step() override { log("end"); }
  void on_draw(rt::Draw&) override { log("draw"); }
  void on_draw_gui(rt::Draw&) override { log("gui"); }
  void on_destroy() override { log("destroy"); }
};
const rt::Register<FoLogger> reg_logger{"fo_logger"};

// A logger that, in its Step, creates another logger (tag "child").
struct FoSpawner : FoLogger {
  void on_step() override {
    log("step");
    rt::Properties p;
    p.set("tag", std::string("child"));
    // The properties are handed over with the call, so the child has its tag by the time its
    // create handler logs. That handler runs before this call returns.
    room().create_kind(rt::kind_of<FoLogger>(), x, y, &p);
    log("step-after-create");
  }
};
// Naming FoLogger as the parent kind lets queries for loggers find this kind too; the same goes
// for the killer and the mover.
const rt::Register<FoSpawner, FoLogger> reg_spawner{"fo_spawner"};

// Destroys the first other logger in its Begin Step.
struct FoKiller : FoLogger {
  void on_begin_step() override {
    log("begin");
    room().each<FoLogger>([&](FoLogger& e) {
      // The killer is a logger itself, so the walk meets it as well and it has to leave itself
      // out.
      if (&e != this && e.tag == "victim") e.destroy();
    });
  }
};
const rt::Register<FoKiller, FoLogger> reg_killer{"fo_killer"};

// Asks for another room in its Step.
struct FoMover : FoLogger {
  void on_step() override {
    log("step");
    // This is a request: the current frame still runs to its end in the old room.
    ctx().game.goto_room("room_b");
  }
};
const rt::Register<FoMover, FoLogger> reg_mover{"fo_mover"};

// Counts the frames in which it touches a FoTarget, and removes targets tagged "fragile".
struct FoTarget : rt::Entity {
  std::string tag;
};
const rt::Register<FoTarget> reg_target{"fo_target"};
struct FoToucher : rt::Entity {
  std::vector<std::string> touched;
  // The tag is noted before the target is destroyed, together with the frame, as in "solid@3".
  void hit(FoTarget& t) {
    touched.push_back(t.tag + "@" + std::to_string(ctx().frame()));
    if (t.tag == "fragile") t.destroy();
  }
};
// The collision handler is attached when the kind is registered; it is no virtual method like the
// other handlers.
const rt::Register<FoToucher> reg_toucher{
    "fo_toucher", [](rt::KindBuilder<FoToucher>& k) { k.collides<FoTarget>(&FoToucher::hit); }};

// Describes an entity placed in the room from the start. The tag travels as a property and reaches
// the logger through configure.
rt::MapObject obj(const char* kind, const char* tag, double depth = 0) {
  rt::MapObject o;
  o.kind = kind;
  o.props.set("tag", std::string(tag));
  o.depth = depth;
  return o;
}

struct FrameOrder : ::testing::Test {
  testing_world::World w;
  void SetUp() override { g_log.clear(); }
};

// B lies deeper and is drawn first, so that A covers it, while the other phases follow the order
// in the room. The timer of 1 fires in this very tick, between begin step and input. Screen-space
// drawing starts after the last room drawing.
TEST_F(FrameOrder, EveryPhaseRunsForAllEntitiesBeforeTheNextDrawDeeperFirst) {
  auto room = testing_world::World::room("room_a");
  room.objects = {obj("fo_logger", "A", 0), obj("fo_logger", "B", 10)};
  w.start({room});
  w.room().first<FoLogger>()->timer[3] = 1;
  g_log.clear();
  w.tick();
  const std::vector<std::string> want = {"A:begin", "B:begin", "A:timer3", "A:input", "B:input",
                                         "A:step",  "B:step",  "A:end",    "B:end",   "B:draw",
                                         "A:draw",  "B:gui",   "A:gui"};
  EXPECT_EQ(g_log, want);
}

// A kind that draws only in screen space hides its room copy; its Draw GUI
// still runs, in depth order with the visible ones.
TEST_F(FrameOrder, DrawGuiRunsForHiddenEntitiesToo) {
  auto room = testing_world::World::room("room_a");
  room.objects = {obj("fo_logger", "A", 0), obj("fo_logger", "B", 10), obj("fo_logger", "C", 5)};
  w.start({room});
  w.room().each<FoLogger>([](FoLogger& e) {
    if (e.tag != "A") e.visible = false;
  });
  g_log.clear();
  w.tick();
  std::vector<std::string> drawn;
  std::copy_if(g_log.begin(), g_log.end(), std::back_inserter(drawn),
               [](const std::string& l) { return l.ends_with(":draw") || l.ends_with(":gui"); });
  const std::vector<std::string> want = {"A:draw", "B:gui", "C:gui", "A:gui"};
  EXPECT_EQ(drawn, want);
}

// The child is created during the step phase and gets no step of its own in this frame, although
// it comes after its creator. From end step on it takes part. At equal depth the creator is drawn
// first.
TEST_F(FrameOrder, CreateRunsInsideTheCreatorsHandlerAndTheNewcomerJoinsLaterPhases) {
  auto room = testing_world::World::room("room_a");
  room.objects = {obj("fo_spawner", "S")};
  w.start({room});
  g_log.clear();
  w.tick();
  const std::vector<std::string> want = {
      "S:begin",  "S:input",   "S:step", "child:create", "S:step-after-create",
      "S:end",    "child:end", "S:draw", "child:draw",   "S:gui",
      "child:gui"};
  EXPECT_EQ(g_log, want);
}

// The killer comes first in the room, so the victim is gone before its own begin step and logs
// nothing but its destruction.
TEST_F(FrameOrder, RemovalRunsDestroyAtOnceAndHidesTheEntityFromTheRestOfTheFrame) {
  auto room = testing_world::World::room("room_a");
  room.objects = {obj("fo_killer", "K"), obj("fo_logger", "victim")};
  w.start({room});
  FoLogger* victim = nullptr;
  w.room().each<FoLogger>([&](FoLogger& e) {
    if (e.tag == "victim") victim = &e;
  });
  ASSERT_NE(victim, nullptr);
  // Taken while the victim is alive, since the pointer must not be followed after the tick.
  const rt::Handle h = victim->handle();
  g_log.clear();
  w.tick();
  const std::vector<std::string> want = {"K:begin", "victim:destroy", "K:input", "K:step",
                                         "K:end",   "K:draw",         "K:gui"};
  EXPECT_EQ(g_log, want);
  EXPECT_EQ(w.room().get(h), nullptr);
  EXPECT_EQ(w.room().count<FoLogger>(), 1);
  // The freed slot is reused; the old handle still reads as gone.
  auto& again = w.room().create<FoLogger>(0, 0);
  EXPECT_EQ(w.room().get(h), nullptr);
  EXPECT_EQ(w.room().get(again.handle()), &again);
}

// The mover still gets its end step and both drawings after asking for the new room. Only then is
// room_b built, and no destroy entry appears for the mover: cleanup that must happen on a room
// change cannot rely on on_destroy.
TEST_F(FrameOrder, RoomChangeWaitsForTheEndOfTheFrameAndDiscardsWithoutDestroy) {
  auto a = testing_world::World::room("room_a");
  a.objects = {obj("fo_mover", "M")};
  auto b = testing_world::World::room("room_b");
  b.objects = {obj("fo_logger", "B")};
  w.start({a, b});
  g_log.clear();
  w.tick();
  const std::vector<std::string> want = {"M:begin", "M:input", "M:step",  "M:end",
                                         "M:draw",  "M:gui",   "B:create"};
  EXPECT_EQ(g_log, want);
  EXPECT_EQ(w.room().name(), "room_b");
  EXPECT_FALSE(w.room().exists<FoMover>());
}

TEST_F(FrameOrder, OutsideRoomFiresOnceWhenTheMaskLeaves) {
  const rt::Sprite* spr = w.sprite("fo_box", 8, 8);
  w.start({testing_world::World::room("room_a", 100, 100)});
  auto& e = w.room().create<FoLogger>(90, 50);
  e.tag = "E";
  e.sprite = spr;
  e.vel_x = 4;
  g_log.clear();
  w.tick(6);  // left edge passes 100 during the 3rd frame
  // x goes 94, 98, 102, so the event comes in the third frame. The three further frames outside
  // add no second one.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "E:outside"), 1);
  // One frame back inside arms the event again. At x -20 the box of width 8 is wholly past the
  // left edge, which counts like the right.
  e.x = 50;
  e.vel_x = 0;
  w.tick();
  e.x = -20;
  w.tick();
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "E:outside"), 2);
}

TEST_F(FrameOrder, CollisionHandlersRunInEveryFrameOfOverlapAfterMotion) {
  const rt::Sprite* box = w.sprite("fo_col_box", 10, 10);
  w.start({testing_world::World::room("room_a")});
  auto& toucher = w.room().create<FoToucher>(0, 0);
  toucher.sprite = box;
  auto& solid = w.room().create<FoTarget>(25, 20);
  solid.sprite = box;
  solid.tag = "solid";
  auto& fragile = w.room().create<FoTarget>(0, 15);
  fragile.sprite = box;
  fragile.tag = "fragile";
  const rt::Handle fragile_handle = fragile.handle();  // `fragile` is freed once removed
  // Moving right 5 a frame, it meets the fragile one after its first move
  // (y 10..20 over 15..25) and the solid one while x is 20, 25 and 30 (edges
  // that only touch do not count).
  toucher.vel_x = 5;
  toucher.vel_y = 10;
  w.tick(2);
  // After two frames y is 20, level with the solid target, and stays there while x goes on from
  // 10.
  toucher.vel_y = 0;
  w.tick(5);
  // In frame 2 the toucher's right edge is exactly at 25 and does not count; in frame 6 its left
  // edge is at 35, just past the target. The handler ran once for each frame between.
  const std::vector<std::string> want = {"fragile@0", "solid@3", "solid@4", "solid@5"};
  EXPECT_EQ(toucher.touched, want);
  EXPECT_FALSE(w.room().get(fragile_handle));
}

// Each request takes effect with the following tick. The next room is the next in the list given
// to start, and a restart leads back to its first.
TEST_F(FrameOrder, GotoNextRoomRestartAndEnd) {
  w.start({testing_world::World::room("r0"), testing_world::World::room("r1")});
  w.game->goto_next_room();
  w.tick();
  EXPECT_EQ(w.room().name(), "r1");
  w.game->goto_next_room();  // no room after the last: stays
  w.tick();
  EXPECT_EQ(w.room().name(), "r1");
  w.game->restart();
  w.tick();
  EXPECT_EQ(w.room().name(), "r0");
  w.game->end();
  w.tick();
  EXPECT_TRUE(w.game->ended());
  // An unknown name is refused in the call itself, without waiting for a tick.
  EXPECT_THROW(w.game->goto_room("no_such_room"), std::runtime_error);
}

}  // namespace
