// Terminals: the request that opens its box in the next frame, a box for every
// frame of input, the display time counted from the first request, which
// terminals close the others' boxes, and the placeholder of the third one.
#include "world/terminals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bindings.hpp"
#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "player_world.hpp"
#include "runtime/room.hpp"

namespace {

using rt::Key;

constexpr double kPx = 100, kPy = 100;  // the player, on a floor at y 110

struct Terminals : testing_world::PlayWorld {
  void SetUp() override {
    PlayWorld::SetUp();
    w.sprite("spr_text_point", 16, 24, 4, 8, 24);
    w.sprite("spr_ferik_f", 48, 48, 4);
  }

  // A room with the player standing at `kind`, and `more`.
  rt::Game& start_at(const std::string& kind, std::vector<rt::MapObject> more = {},
                     std::vector<rt::Layer> layers = {}) {
    std::vector<rt::MapObject> objects = {object("O_b", 0, 110, 30, 1), object("O_p", kPx, kPy),
                                          object(kind, kPx, 110)};
    for (auto& o : more) objects.push_back(o);
    rt::RoomMap room_map = gameplay_room("room_a", objects, 1000, 800);
    room_map.layers = std::move(layers);
    return start({room_map});
  }
  void press() {
    key(Key::x, true);
    tick();
    key(Key::x, false);
  }
  int boxes() { return room().count<game::boxtt>(); }
  game::boxtt* newest_box() {
    game::boxtt* last = nullptr;
    room().each<game::boxtt>([&](game::boxtt& b) { last = &b; });
    return last;
  }
};

struct TerminalCase {
  const char* kind;
  double box_x, box_y;
  int frames;
  bool clears;
};

const std::vector<TerminalCase> kTerminals = {
    {"text_point1", 143, 113, rt::F * 4, false},     {"text_point2", 106, 16, rt::F * 8, true},
    {"text_point3_fff", 190, 47, rt::F * 8, true},   {"text_point4_fff", 190, 47, rt::F * 8, true},
    {"text_point5_fff", 319, 280, rt::F * 8, true},  {"text_point6_fff1", 170, 26, rt::F * 8, true},
    {"text_point7_fff", 742, 611, rt::F * 4, false},
};

// The box opens in the frame after the press, at the terminal's own place,
// typing one character a frame, over another terminal's box or in its stead;
// it closes when the display time, counted from the press, runs out.
TEST_F(Terminals, EachOpensItsBoxAtItsPlaceForItsTimeAndClearsOrStacks) {
  for (const TerminalCase& c : kTerminals) {
    SCOPED_TRACE(c.kind);
    start_at(c.kind);
    tick();
    game::text_box(w.game->ctx(), "an older message", 1, 0, 0);
    press();  // the request
    EXPECT_EQ(boxes(), c.clears ? 0 : 1);
    tick();  // its box
    ASSERT_EQ(boxes(), c.clears ? 1 : 2);
    game::boxtt* box = newest_box();
    EXPECT_EQ(box->x, c.box_x);
    EXPECT_EQ(box->y, c.box_y);
    EXPECT_EQ(box->spd, 1);
    EXPECT_GT(box->message.size(), 20u);
    tick(c.frames - 2);
    EXPECT_GE(boxes(), 1);
    tick();
    EXPECT_EQ(boxes(), 0);  // the older box goes too
    TearDown();
    SetUp();
  }
}

TEST_F(Terminals, InputDuringAShowingOpensAnotherBoxButDoesNotExtendTheTime) {
  start_at("text_point2");
  tick();
  press();
  tick(50);
  press();
  tick();
  EXPECT_EQ(boxes(), 2);
  game::boxtt* second = newest_box();
  EXPECT_EQ(second->time, 1);  // it types from its first character
  tick(rt::F * 8 - 53);
  EXPECT_EQ(boxes(), 2);
  tick();
  EXPECT_EQ(boxes(), 0);
  // The next press starts a new showing.
  press();
  tick();
  EXPECT_EQ(boxes(), 1);
}

TEST_F(Terminals, AHeldKeyOpensABoxEveryFrameAPadPressOnlyOne) {
  start_at("text_point4_fff");
  tick();
  key(Key::x, true);
  tick(10);
  key(Key::x, false);
  tick();
  EXPECT_EQ(boxes(), 10);
  tick(rt::F * 8 - 11);
  EXPECT_EQ(boxes(), 10);
  tick();
  EXPECT_EQ(boxes(), 0);

  TearDown();
  SetUp();
  start_at("text_point4_fff");
  connect_pad();
  tick();  // the pad is seen when the game state draws
  game::sys& s = state();
  ASSERT_NE(s.shot_gpad, 0);
  pad(*game::pad_button_of(s.shot_gpad), true);
  tick(10);
  EXPECT_EQ(boxes(), 1);
}

TEST_F(Terminals, NothingOpensWithoutThePlayerAtTheTerminal) {
  start_at("O_b", {object("text_point1", 400, 110)});
  tick();
  press();
  tick(2);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(Terminals, ThePlaceholderBecomesTheThirdTerminalOnlyAfterTheStoneEvent) {
  const std::vector<rt::Layer> layers = {{"text", -50}};
  start_at("text_fake", {}, layers);
  tick(2);
  EXPECT_FALSE(room().exists<game::text_point3_fff>());
  press();
  tick(2);
  EXPECT_EQ(boxes(), 0);
  // The stone bursts during this first visit: the terminal stands there from
  // the next frame on, without leaving the room.
  tick(30);
  EXPECT_FALSE(room().exists<game::text_point3_fff>());
  room().first<game::sys>()->stoneset = 1;
  tick();
  EXPECT_FALSE(room().exists<game::text_fake>());
  EXPECT_TRUE(room().exists<game::text_point3_fff>());

  TearDown();
  SetUp();
  write_save("stoneset=1\n");
  start_at("text_fake", {}, layers);
  tick();
  EXPECT_FALSE(room().exists<game::text_fake>());
  game::text_point3_fff* t = room().first<game::text_point3_fff>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x, kPx);
  EXPECT_EQ(t->y, 110);
  EXPECT_EQ(t->depth, -50);
  tick();
  press();
  tick();
  ASSERT_EQ(boxes(), 1);
  EXPECT_EQ(newest_box()->x, 190);
  EXPECT_EQ(t->aa, 1);  // and with it the portrait
}

}  // namespace
