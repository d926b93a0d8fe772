// The control layouts, the input lock and the interaction input.
#include <gtest/gtest.h>

#include "core/bindings.hpp"
#include "core/sys.hpp"
#include "test_world.hpp"

namespace {

using rt::InputEvent;
using rt::Key;
using rt::PadButton;
using T = rt::InputEvent::Type;

// Each test sets the layout fields of a bare sys, feeds input events to a running game and reads
// the result back. The room is there only to give a context.
struct CoreBindings : ::testing::Test {
  testing_world::World w;
  game::sys s;  // the fields only: no room, no save file
  void SetUp() override { w.start({testing_world::World::room("room_a")}); }
  rt::Input& in() { return w.game->input; }
  // Events take effect at begin_frame, so one call is one frame. A key stays held until its
  // key_up, while a press lasts for this frame only.
  void frame(std::initializer_list<InputEvent> events) {
    for (const InputEvent& e : events) in().handle(e);
    in().begin_frame();
  }
  // The last argument is the stick's dead zone, which the stick test below relies on.
  game::PlayerInputs read() { return game::read_player_inputs(w.game->ctx(), s, 0.7); }
  // The chosen layout decides the interaction key and pad buttons, as the settings would; the
  // active one goes only into key_set, so tests can let the two disagree or lock input with 4.
  void layout(double chosen, double active) {
    s.key_set_fr = chosen;
    s.key_set = active;
    s.key_set_in = game::interaction_key_code(chosen);
    const game::PadButtons b = game::gamepad_buttons(chosen);
    s.shot_gpad = b.shot;
    s.cha_gpad = b.cha;
  }
};

TEST_F(CoreBindings, EachLayoutReadsItsOwnKeys) {
  struct Case {
    double layout;
    Key right, jump, fire, change;
  };
  for (Case c :
       {Case{0, Key::right, Key::z, Key::x, Key::a}, Case{1, Key::d, Key::l, Key::k, Key::o},
        Case{2, Key::right, Key::z, Key::x, Key::a}, Case{3, Key::d, Key::l, Key::k, Key::o}}) {
    SCOPED_TRACE(c.layout);
    layout(c.layout, c.layout);
    frame({{T::key_down, c.right},
           {T::key_down, c.jump},
           {T::key_down, c.fire},
           {T::key_down, c.change}});
    game::PlayerInputs p = read();
    EXPECT_EQ(p.key_right, 1);
    EXPECT_TRUE(p.key_jump);
    EXPECT_TRUE(p.key_shot);
    EXPECT_TRUE(p.key_cha);
    frame({});  // held, no longer pressed
    p = read();
    EXPECT_EQ(p.key_right, 1);
    EXPECT_FALSE(p.key_jump);
    EXPECT_TRUE(p.key_shot);
    EXPECT_FALSE(p.key_cha);
    // Releases everything, so the next layout starts with no key held and its jump and change
    // count as new presses.
    frame({{T::key_up, c.right}, {T::key_up, c.jump}, {T::key_up, c.fire}, {T::key_up, c.change}});
  }
}

TEST_F(CoreBindings, LayoutsTwoAndThreeMoveWithTheDpadOnlyZeroAndOneWithTheStick) {
  // The stick stays at 0.9 until another axis event, so the layout changes below all see the same
  // tilt.
  frame({{T::pad_connect}, {T::pad_axis, Key::count, PadButton::count, 0.9}});
  layout(0, 0);
  EXPECT_EQ(read().key_right, 1);
  layout(2, 2);
  EXPECT_EQ(read().key_right, 0);
  frame({{T::pad_down, Key::count, PadButton::dpad_left}});
  EXPECT_EQ(read().key_left, -1);
  // The d-pad is still held left here, yet layout 1 ignores it and follows the stick to the right.
  layout(1, 1);
  EXPECT_EQ(read().key_left, 0);
  EXPECT_EQ(read().key_right, 1);
  // The limit itself does not count: 0.7 is not greater than 0.7.
  frame({{T::pad_axis, Key::count, PadButton::count, 0.7}});  // not beyond the dead zone
  EXPECT_EQ(read().key_right, 0);
}

TEST_F(CoreBindings, TheChosenLayoutTwoOrThreeWinsOverAStaleActiveOne) {
  layout(3, 0);  // layout 3 chosen in the options while 0 was active
  frame({{T::key_down, Key::d}});
  EXPECT_EQ(read().key_right, 1);
  layout(0, 2);  // a stored active 2 with layout 0 chosen reads layout 0
  // D is still held from above, but layout 0 does not read it, so the movement comes from the
  // arrow key.
  frame({{T::key_down, Key::right}});
  EXPECT_EQ(read().key_right, 1);
}

TEST_F(CoreBindings, TheInputLockSilencesEveryInput) {
  frame({{T::pad_connect}});
  // 4 as the active layout is the lock. The pad buttons are still assigned, so silence cannot come
  // from missing bindings.
  layout(0, 4);
  frame({{T::key_down, Key::right},
         {T::key_down, Key::z},
         {T::key_down, Key::x},
         {T::key_down, Key::a},
         {T::pad_down, Key::count, PadButton::trigger_r},
         {T::pad_down, Key::count, PadButton::face1}});
  const game::PlayerInputs p = read();
  EXPECT_EQ(p.key_right, 0);
  EXPECT_FALSE(p.key_jump);
  EXPECT_FALSE(p.key_shot);
  EXPECT_FALSE(p.key_cha);
}

TEST_F(CoreBindings, WithoutAGamepadNothingOnThePadFires) {
  layout(0, 0);
  // Button codes are stored as the button's number plus one, which leaves 0 free for "none".
  s.shot_gpad = s.cha_gpad = 0;  // what sys sets without a pad
  frame({{T::pad_down, Key::count, PadButton::trigger_r}});
  EXPECT_FALSE(read().key_shot);
}

TEST_F(CoreBindings, InteractionIsTheFireKeyPressedForDoorsHeldForPickupsAndPadPressed) {
  frame({{T::pad_connect}});
  layout(1, 1);
  frame({{T::key_down, Key::k}});
  EXPECT_TRUE(game::interaction_pressed(w.game->ctx(), s));
  frame({});
  EXPECT_FALSE(game::interaction_pressed(w.game->ctx(), s));
  EXPECT_TRUE(game::interaction_held(w.game->ctx(), s));
  // The key goes up in the same frame as the pad press, so only the pad can make this true.
  frame({{T::key_up, Key::k}, {T::pad_down, Key::count, PadButton::face3}});
  EXPECT_TRUE(game::interaction_held(w.game->ctx(), s));
  frame({});
  EXPECT_FALSE(game::interaction_held(w.game->ctx(), s));  // the pad counts when pressed
}

TEST_F(CoreBindings, VibrationOnlyWhenOnAndStoppingAlways) {
  // The setting is inverted: 1 is off and 0 is on.
  s.vv_set = 1;
  game::vibrate(w.game->ctx(), s, 0.6);
  EXPECT_EQ(in().vibration()[0], 0);
  s.vv_set = 0;
  game::vibrate(w.game->ctx(), s, 0.6);
  EXPECT_EQ(in().vibration()[1], 0.6);
  // Off again, to show that stopping does not depend on the setting; otherwise switching vibration
  // off could leave it running.
  s.vv_set = 1;
  game::stop_vibration(w.game->ctx());
  EXPECT_EQ(in().vibration()[0], 0);
}

}  // namespace
