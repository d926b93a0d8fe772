// The phone's touch pad: where its buttons stand in both layouts, the keys
// they hold, their opacities, and what a desktop build makes instead.
#include <cstdint>
#include <vector>

#include "frontend/touch_pad.hpp"
#include "frontend_world.hpp"

namespace {

// gtest runs only this override, so it calls the base SetUp itself to get the save folder. The
// room is merely queued in extra_rooms here; it exists once start() has copied it behind the
// shipped rooms. All three objects stand at (100, 100), so the button positions checked below come
// from the pad and not from the map.
struct Touch : frontend_testing::FrontWorld {
  void SetUp() override {
    FrontWorld::SetUp();
    rt::RoomMap pad_room;
    pad_room.name = "room_pad";
    pad_room.width = 480;
    pad_room.height = 270;
    for (const char* kind : {"sys", "O_p", "pad_creater"}) {
      rt::MapObject o;
      o.kind = kind;
      o.x = 100;
      o.y = 100;
      pad_room.objects.push_back(o);
    }
    extra_rooms.push_back(pad_room);
  }
  void finger(rt::InputEvent::Type t, double x, double y) {
    rt::InputEvent e{t};
    e.x = x;
    e.y = y;
    game->input.handle(e);
  }
  // Looks the button up in the current room on every call, because start() replaces the whole game
  // and a reference from before it would dangle.
  template <class T>
  T& button() {
    T* b = room().first<T>();
    EXPECT_NE(b, nullptr);
    return *b;
  }
};

TEST_F(Touch, PadLayoutOneMirrorsTheButtons) {
  struct Case {
    int layout;
    double left, right, fire, jump;
  };
  // Layout 1 swaps the two pairs: the arrows move from -32 and 68 to 312 and 412, and fire and
  // jump take their places. The later checks do not depend on the layout.
  for (const Case& c : {Case{0, -32, 68, 312, 412}, Case{1, 312, 412, -32, 68}}) {
    // The weapon flag is needed for o_pad_in, which is looked up below and is absent without it.
    write_save("mobile_key_set=" + std::to_string(c.layout) + "\nwepp1=1\n");
    start("room_pad", rt::Os::android);
    EXPECT_EQ(button<game::o_pad_left>().x, c.left);
    EXPECT_EQ(button<game::o_pad_right>().x, c.right);
    EXPECT_EQ(button<game::o_pad_shot>().x, c.fire);
    EXPECT_EQ(button<game::o_pad_up>().x, c.jump);
    EXPECT_EQ(button<game::o_pad_up>().y, 156);
    EXPECT_EQ(button<game::o_pad_in>().x, 190);
    EXPECT_EQ(button<game::o_pad_a>().x, 0);
    EXPECT_EQ(button<game::mo_pu>().x, 420);
    EXPECT_EQ(button<game::mo_pu>().y, 16);
    // Seven is also the number of button types looked up above, so an extra or a lost key_parent
    // fails here in either layout.
    EXPECT_EQ(room().count<game::key_parent>(), 7);
  }
}

TEST_F(Touch, AButtonHoldsItsKeyWhileTouchedAndDimsMeanwhile) {
  start("room_pad", rt::Os::ios);
  auto& fire = button<game::o_pad_shot>();
  EXPECT_FALSE(fire.visible);  // drawn in screen space, not in the room
  // 48 pixels in from the corner is the middle of the 96 by 96 square that the drawing test reads
  // for this button.
  finger(rt::InputEvent::Type::touch_down, fire.x + 48, fire.y + 48);
  tick();
  // The key goes through pressed, held and released on three successive ticks, while the opacity
  // reads 0.5, 0.5 and then 1 once the finger is up.
  EXPECT_TRUE(game->input.key_pressed(rt::Key::x));
  EXPECT_EQ(fire.shot_b, 0.5);
  tick();
  EXPECT_TRUE(game->input.key_held(rt::Key::x));
  EXPECT_EQ(fire.shot_b, 0.5);
  finger(rt::InputEvent::Type::touch_up, fire.x + 48, fire.y + 48);
  tick();
  EXPECT_TRUE(game->input.key_released(rt::Key::x));
  EXPECT_EQ(fire.shot_b, 1);

  // The pause button sends Escape; the left arrow its own key.
  auto& pause = button<game::mo_pu>();
  finger(rt::InputEvent::Type::touch_down, pause.x + 4, pause.y + 4);
  tick();
  EXPECT_TRUE(game->input.key_held(rt::Key::escape));
  // One finger on the pause button must not press an arrow too.
  EXPECT_FALSE(game->input.key_held(rt::Key::left));
}

TEST_F(Touch, TheAutoFireToggleComesOnlyWithWeaponOneAndShowsItsSetting) {
  start("room_pad", rt::Os::android);
  // SetUp emptied the save folder, so no weapon flag is stored at this first start.
  EXPECT_FALSE(room().exists<game::o_pad_in>());

  write_save("wepp1=1\nmobile_shot_set=1\n");
  start("room_pad", rt::Os::android);
  tick();
  EXPECT_EQ(button<game::o_pad_in>().in_b, 1);
  // Changed in the running game without a restart: one tick must bring the opacity from 1 to 0.5,
  // so reading the setting only at creation would fail.
  s().mobile_shot_set = 0;
  tick();
  EXPECT_EQ(button<game::o_pad_in>().in_b, 0.5);
}

// The buttons hide their room copies and draw in screen space; they must
// reach the canvas all the same, pressed ones dimmer.
TEST_F(Touch, ThePadIsDrawnOnTheCanvas) {
  auto button_pixels = [&](rt::Os os, bool press) {
    start("room_pad", os);
    // start() switches drawing off, so it has to be switched on again after it and before the
    // ticks.
    game->draw.set_enabled(true);
    if (press) finger(rt::InputEvent::Type::touch_down, 312 + 48, 156 + 48);
    tick(2);
    std::vector<std::uint32_t> px;
    const rt::Canvas& c = game->draw.canvas();
    for (int y = 156; y < 156 + 96 && y < c.height(); ++y)
      for (int x = 312; x < 312 + 96; ++x) px.push_back(c.pixels()[y * c.width() + x]);
    return px;
  };
  // The same room and the same square each time: the first pair differs in the platform, the
  // second only in the finger.
  const std::vector<std::uint32_t> desktop = button_pixels(rt::Os::linux, false);
  const std::vector<std::uint32_t> phone = button_pixels(rt::Os::android, false);
  const std::vector<std::uint32_t> pressed = button_pixels(rt::Os::android, true);
  EXPECT_NE(phone, desktop);
  EXPECT_NE(pressed, phone);
}

TEST_F(Touch, TheAreasGoWithTheirButtons) {
  start("room_pad", rt::Os::android);
  const auto& fire = button<game::o_pad_shot>();
  // Copied as numbers, since fire refers to an entity of the room that is about to be left.
  const double fx = fire.x + 48, fy = fire.y + 48;
  game->goto_room("room_title_main");
  tick();
  ASSERT_EQ(room().name(), "room_title_main");
  finger(rt::InputEvent::Type::touch_down, fx, fy);
  tick();
  // An area that outlived its button would still turn this touch into the fire key.
  EXPECT_FALSE(game->input.key_held(rt::Key::x));
}

TEST_F(Touch, OnADesktopBuildThePadCreatorMakesOnlyTheInteractionMarker) {
  // With the weapon flag set, even the auto-fire toggle has its condition met, so its absence is
  // due to the platform.
  write_save("wepp1=1\n");
  start("room_pad", rt::Os::linux);
  EXPECT_FALSE(room().exists<game::key_parent>());
  if (const rt::KindInfo* marker = rt::KindRegistry::global().find("o_p_what")) {
    const rt::Entity* m = room().first_kind(marker->id);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->y, room().first_kind(rt::KindRegistry::global().find("O_p")->id)->y - 25);
  }
}

}  // namespace
