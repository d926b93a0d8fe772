// Typing text boxes and the shared drawing routines.
#include <gtest/gtest.h>

#include <string>

#include "core/drawing.hpp"
#include "core/text_box.hpp"
#include "test_world.hpp"

namespace {

struct CoreText : ::testing::Test {
  testing_world::World w;
  void SetUp() override { w.start({testing_world::World::room("room_a")}); }
};

// At 0.5 letters a frame the 30 letters need 60 frames, at 1 they need 30. One frame short of that
// the box must still be incomplete, which pins the speed from both sides.
TEST_F(CoreText, AMessageTypesAtItsSpeed) {
  const std::string msg(30, 'a');
  struct Case {
    double speed;
    int frames_to_full;
  };
  for (Case c : {Case{0.5, 60}, Case{1, 30}}) {
    SCOPED_TRACE(c.speed);
    // Without this, first() could return the finished box of the previous case.
    w.room().destroy_all<game::text>();
    game::show_text(w.game->ctx(), msg, c.speed, 10, 10);
    game::text* box = w.room().first<game::text>();
    ASSERT_NE(box, nullptr);
    w.tick(c.frames_to_full - 1);
    EXPECT_LT(box->print.size(), msg.size());
    w.tick();
    EXPECT_EQ(box->print, msg);
  }
}

// Boxes hand their text buffers on: a new box shows its own words only,
// never the longer text of the box that closed before it.
TEST_F(CoreText, ABoxThatOpensAfterAnotherClosedShowsOnlyItsOwnText) {
  const std::string long_text(300, 'x');
  game::show_text(w.game->ctx(), long_text, 10, 10, 10);
  w.tick(40);
  ASSERT_EQ(w.room().first<game::text>()->print, long_text);
  w.room().destroy_all<game::text>();
  w.tick();
  for (const std::string next : {"You need oil.", "All doors unlocked.. and the lift is running"}) {
    SCOPED_TRACE(next);
    game::show_text(w.game->ctx(), next, 10, 10, 10);
    game::text* box = w.room().first<game::text>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->print, "");
    w.tick(10);
    EXPECT_EQ(box->message, next);
    EXPECT_EQ(box->print, next);
    w.room().destroy_all<game::text>();
    w.tick();
  }
}

TEST_F(CoreText, ABoxFadesInAndNewerBoxesOfAStyleDrawAboveOlderOnes) {
  game::show_text(w.game->ctx(), "first", 0.5, 10, 10);
  game::show_text(w.game->ctx(), "second", 0.5, 10, 10);
  game::text_box(w.game->ctx(), "log", 1, 10, 10);
  std::vector<game::text*> boxes;
  w.room().each<game::text>([&](game::text& t) { boxes.push_back(&t); });
  ASSERT_EQ(boxes.size(), 2u);  // the terminal box is not a `text`
  // A lower depth draws in front.
  EXPECT_LT(boxes[1]->depth, boxes[0]->depth);
  game::boxtt* terminal = w.room().first<game::boxtt>();
  ASSERT_NE(terminal, nullptr);
  EXPECT_EQ(terminal->depth, -100);
  EXPECT_EQ(terminal->maxlength, 240);
  // The fade ends on exactly the 20th frame.
  w.tick(19);
  EXPECT_LT(boxes[0]->alpha_in, 1);
  w.tick();
  EXPECT_EQ(boxes[0]->alpha_in, 1);
}

// A box opened near an edge of the view (a pickup by the east wall, a door in
// a corner) shows whole: moved left and up as far as needed, text unchanged.
TEST_F(CoreText, ABoxOpenedNearAnEdgeIsDrawnWholeInsideTheView) {
  rt::View& v = w.room().view;
  v.x = 100;
  v.y = 50;
  struct Case {
    double x, y;
  };
  for (Case c : {Case{560, 300}, Case{90, 40}, Case{400, 200}}) {
    SCOPED_TRACE(c.x);
    w.room().destroy_all<game::text>();
    game::show_text(w.game->ctx(), "You got the ME-1 Bullet", 0.5, c.x, c.y);
    const game::text* box = w.room().first<game::text>();
    ASSERT_NE(box, nullptr);
    const rt::Point at = box->drawn_at();
    EXPECT_GE(at.x - 1, v.x);
    EXPECT_GE(at.y - 1, v.y);
    EXPECT_LE(at.x + box->boxwidth + 1, v.x + v.w);
    EXPECT_LE(at.y + box->boxheight + 1, v.y + v.h);
    EXPECT_EQ(box->x, c.x);  // it stays where it was opened
  }
  // Well inside the view it is drawn exactly where it was opened.
  game::show_text(w.game->ctx(), "Checking ID card.", 0.5, 200, 100);
  game::text* inside = nullptr;
  w.room().each<game::text>([&](game::text& t) {
    if (t.message == "Checking ID card.") inside = &t;
  });
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->drawn_at().x, 200);
  EXPECT_EQ(inside->drawn_at().y, 100);
}

TEST(CoreDrawing, TheSmoothingStepEasesAndSnapsToItsTarget) {
  double v = 8;
  // Each step covers an eighth of what is left: 8 - 1 = 7, then 7 - 0.875 = 6.125.
  const double want[] = {7, 6.125, 5.359375};
  for (double w : want) {
    v = game::follow_smooth(v, 0, 8, 0.01);
    EXPECT_DOUBLE_EQ(v, w);
  }
  int steps = 0;
  // The bound ends the loop should v never reach 0 exactly.
  while (v != 0 && steps < 1000) {
    v = game::follow_smooth(v, 0, 8, 0.01);
    ++steps;
  }
  EXPECT_EQ(v, 0);  // exactly, once within the tolerance
  // The tolerance is strict: 0.0099 snaps, while 0.01 itself still eases by an eighth.
  EXPECT_EQ(game::follow_smooth(0.0099, 0, 8, 0.01), 0);
  EXPECT_EQ(game::follow_smooth(0.01, 0, 8, 0.01), 0.01 - 0.01 / 8);
}

}  // namespace
