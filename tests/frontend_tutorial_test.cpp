// The tutorial's picture prompts and the title's key guides.
#include "frontend/guides.hpp"
#include "frontend/tutorial.hpp"
#include "frontend_world.hpp"
#include "core/O_p.hpp"

namespace {

using frontend_testing::shipped_assets;

// The player starts at x 20, left of the move prompt, and the door prompt stands far off at x 540,
// so a test can open the first without the second. As with the other fixtures, the room is built
// only when start() is called.
struct Tutorial : frontend_testing::FrontWorld {
  void SetUp() override {
    FrontWorld::SetUp();
    rt::RoomMap r;
    r.name = "room_prompts";
    r.width = 800;
    r.height = 300;
    auto add = [&](const char* kind, double x, double y) {
      rt::MapObject o;
      o.kind = kind;
      o.x = x;
      o.y = y;
      r.objects.push_back(o);
    };
    add("sys", 0, 0);
    add("tuto_move", 70, 40);
    add("tuto_item_door", 540, 20);
    add("O_p", 20, 150);
    extra_rooms.push_back(r);
  }
  // Holds the player at (x, y) for n frames.
  void stand(double x, double y, int n) {
    // Position and speed are set again before every tick, so the movement of one frame cannot add
    // up over many and carry the player in or out of a prompt.
    for (int i = 0; i < n; ++i) {
      game::O_p* p = room().first<game::O_p>();
      p->x = x;
      p->y = y;
      p->vel_x = p->vel_y = 0;
      tick();
    }
  }
  game::tuto_move& move_prompt() { return *room().first<game::tuto_move>(); }
};

TEST_F(Tutorial, APromptRollsOpenWhileThePlayerIsInsideAndShutAfter) {
  start("room_prompts");
  // aa moves by one a frame and stops at both ends: 20 frames inside give 20, 12 outside bring it
  // to 8, 30 more stop at 0 rather than -22, and 60 inside stop at 48.
  stand(20, 150, 5);
  EXPECT_EQ(move_prompt().aa, 0);
  stand(120, 150, 20);
  EXPECT_EQ(move_prompt().aa, 20);
  stand(20, 150, 12);
  EXPECT_EQ(move_prompt().aa, 8);
  stand(20, 150, 30);
  EXPECT_EQ(move_prompt().aa, 0);
  stand(120, 150, 60);
  EXPECT_EQ(move_prompt().aa, 48);
}

TEST_F(Tutorial, ThePictureFollowsTheInputAndTheLayout) {
  write_save("key_set_fr=1\n");
  start("room_prompts");
  // The player stays at x 20, where the first test finds the prompt shut, so the picture has to be
  // chosen even while nothing is rolled open.
  stand(20, 150, 1);
  EXPECT_EQ(move_prompt().sprite, shipped_assets().sprite("spr_tuto_move_b"));
  EXPECT_EQ(room().first<game::tuto_item_door>()->sprite,
            shipped_assets().sprite("spr_tuto_item_door_b"));
  // A pad plugged in while the prompt is open switches the picture at once.
  game->input.handle({rt::InputEvent::Type::pad_connect});
  stand(20, 150, 1);
  EXPECT_EQ(move_prompt().sprite, shipped_assets().sprite("spr_tuto_move_pad"));
  EXPECT_EQ(room().first<game::tuto_item_door>()->sprite,
            shipped_assets().sprite("spr_tuto_item_door_pad_b"));
  // The pad is still connected: layout 3 changes both pictures again, so neither the pad nor the
  // layout decides alone.
  s().key_set_fr = 3;
  stand(20, 150, 1);
  EXPECT_EQ(move_prompt().sprite, shipped_assets().sprite("spr_tuto_move_cd"));
  EXPECT_EQ(room().first<game::tuto_item_door>()->sprite,
            shipped_assets().sprite("spr_tuto_item_door_pad_a"));
}

TEST_F(Tutorial, PhonesShowNoPrompts) {
  start("room_prompts", rt::Os::android);
  // The map still places both prompts, so it is the start on Android that leaves them out.
  EXPECT_FALSE(room().exists<game::tuto_prompt>());
}

TEST(TutorialGuides, TheMenuGuideFollowsTheLayoutAndTheGamepad) {
  struct Case {
    bool pad;
    double layout;
    std::string confirm, navigate;
  };
  const std::string arrows = "navigate with Up Arrow and Down Arrow on the menu";
  // Layouts 1 and 3 share their texts. A gamepad overrides the layout: with layout 1 it gives [A]
  // and the arrows instead of [K] and the W and S keys.
  const Case cases[] = {
      {false, 0, "[X] confirm", arrows},
      {false, 1, "[K] confirm", "navigate with W key and S key on the menu"},
      {false, 3, "[K] confirm", "navigate with W key and S key on the menu"},
      {true, 1, "[A] confirm", arrows},
  };
  for (const Case& c : cases) {
    const game::GuideLines lines = game::menu_guide_lines(c.pad, c.layout);
    EXPECT_EQ(lines.confirm, c.confirm) << c.pad << " " << c.layout;
    EXPECT_EQ(lines.navigate, c.navigate) << c.pad << " " << c.layout;
  }
  // Wrapping the result in std::string makes this a comparison of characters, not of pointers.
  EXPECT_EQ(std::string(game::skip_guide_line(false)), "Press the Enter key to skip");
  EXPECT_EQ(std::string(game::skip_guide_line(true)), "Press the Start key to skip");
}

}  // namespace
