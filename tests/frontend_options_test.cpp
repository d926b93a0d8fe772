// The options room: each row's change and what it writes, the full-screen
// guard, the layout steps, the reset question and the phone's buttons.
#include "core/bindings.hpp"
#include "core/settings_file.hpp"
#include "frontend/options.hpp"
#include "frontend_world.hpp"

namespace {

using frontend_testing::FrontWorld;
using Options = FrontWorld;

// Drives the options room with keys, pad buttons and taps, then compares the saved values, the
// pictures of the room's entities, the window and the sound log. The row numbers double as the
// count of Down presses from the top and as the controller's own highlight. A test opens the room,
// moves to a row and confirms, and later taps carry on from wherever the highlight was left.
enum Row { kBack, kMusic, kEffects, kFullScreen, kLayout, kVibration, kReset };

struct OptionsRoom : FrontWorld {
  void open(bool pad = false) {
    start("room_option", rt::Os::linux, pad);
    tick();
  }
  // Moves down from the current highlight, so the row number is right only while Back is
  // highlighted, as after open. The log is emptied between the moves and the confirm, so sounds
  // counted afterwards start with that confirm.
  void choose(int row) {
    down(row);
    log.clear();
    tap(rt::Key::x);
  }
  game::option_set& controller() { return *room().first<game::option_set>(); }
};
using OptionsKeys = OptionsRoom;

// Without a gamepad, 2 and 3 both land on 0, where a plain step from 2 would give 3. K then
// confirms as X does and steps on to 1.
TEST_F(OptionsKeys, AStoredLayoutTwoOrThreeBecomesZeroOnTheFirstChangeWithoutAGamepad) {
  for (int stored_layout : {2, 3}) {
    write_save("key_set_fr=" + std::to_string(stored_layout) + "\n");
    open();
    choose(kLayout);
    EXPECT_EQ(s().key_set_fr, 0);
    EXPECT_EQ(stored("key_set_fr"), 0);
    EXPECT_EQ(room().first<game::key_set_gr>()->frame, 0);
    tap(rt::Key::k);
    EXPECT_EQ(stored("key_set_fr"), 1);
    EXPECT_EQ(room().first<game::key_ty_ui>()->frame, 1);
  }
}

// The steps run 2, 3, 0, 1, and each change also rewrites the stored fire and switch buttons.
// Layout 3 shows picture 5, so the picture's number is not simply the layout's.
TEST_F(OptionsKeys, WithAGamepadTheLayoutStepsThroughAllFourAndSetsItsButtons) {
  write_save("key_set_fr=2\n");
  open(true);
  choose(kLayout);
  EXPECT_EQ(stored("key_set_fr"), 3);
  // Layout 3 fires with the right trigger and switches with the right shoulder.
  EXPECT_EQ(stored("shot"), game::pad_code(rt::PadButton::trigger_r));
  EXPECT_EQ(stored("cha"), game::pad_code(rt::PadButton::shoulder_r));
  EXPECT_EQ(room().first<game::key_ty_ui>()->frame, 5);
  tap(rt::Key::x);
  EXPECT_EQ(stored("key_set_fr"), 0);
  tap(rt::Key::x);
  EXPECT_EQ(stored("key_set_fr"), 1);
  EXPECT_EQ(stored("shot"), game::pad_code(rt::PadButton::face3));
  EXPECT_EQ(stored("cha"), game::pad_code(rt::PadButton::face4));
  EXPECT_EQ(room().first<game::key_set_gr>()->frame, 1);
}

// The second confirm comes about 10 frames after the first: it sounds but leaves the window alone.
// The third is at least 20 after the first but only about 10 after the refused one, so it switches
// only because a refused confirm does not start the wait again.
TEST_F(OptionsKeys, TwoFullScreenConfirmsWithinTwentyFramesSwitchOnce) {
  open();
  choose(kFullScreen);
  EXPECT_TRUE(window.fullscreen());
  EXPECT_EQ(stored("ds_full"), 1);
  tick(10);
  tap(rt::Key::x);
  EXPECT_TRUE(window.fullscreen());
  EXPECT_EQ(stored("ds_full"), 1);
  EXPECT_EQ(logged("sound sfx_select"), 2);  // heard both times
  tick(10);
  tap(rt::Key::x);
  EXPECT_FALSE(window.fullscreen());
  EXPECT_EQ(stored("ds_full"), 0);
  // Off is picture 1 while ds_full is 0. Music and effects differ: their picture has the same
  // number as their stored value.
  EXPECT_EQ(room().first<game::screan_full_set_gr>()->frame, 1);
}

// The row is kept twice, in the settings file and as ds_full in the save, and both must agree
// after each switch.
TEST_F(OptionsKeys, TheFullScreenRowIsKeptWhereTheNextStartLooksFirst) {
  open();
  choose(kFullScreen);
  EXPECT_TRUE(game::read_settings_file(dir).settings.fullscreen);
  // Waits out the twenty frames in which a second confirm would be ignored.
  tick(25);
  tap(rt::Key::x);
  EXPECT_FALSE(game::read_settings_file(dir).settings.fullscreen);
  EXPECT_EQ(stored("ds_full"), 0);
  start("room_option");
  game::load_settings(*game, dir);
  tick(2);
  EXPECT_FALSE(window.fullscreen());
}

// The new setting decides whether the confirm is heard. If the old one did, turning effects off
// would sound and turning them on would be silent. Here 1 means off, and both sfx_set and op_sfx
// have to change together.
TEST_F(OptionsKeys, TurningEffectsOffIsSilentAndTurningThemOnIsHeard) {
  open();
  choose(kEffects);
  EXPECT_EQ(logged("sound sfx_select"), 0);
  EXPECT_EQ(stored("sfx_set"), 1);
  EXPECT_EQ(stored("op_sfx"), 1);
  EXPECT_EQ(room().first<game::sfxset_bu>()->frame, 1);
  tap(rt::Key::x);
  EXPECT_EQ(logged("sound sfx_select"), 1);
  EXPECT_EQ(stored("sfx_set"), 0);
  EXPECT_EQ(stored("op_sfx"), 0);
}

TEST_F(OptionsKeys, MusicAndVibrationChangeOnlyTheirSettings) {
  open();
  choose(kMusic);
  EXPECT_EQ(stored("bgm_set"), 1);
  EXPECT_EQ(room().first<game::bgmset_bu>()->frame, 1);
  // Four moves, 5 - 1. With the music confirm before them and the vibration confirm after, the log
  // should hold six sounds.
  down(kVibration - kMusic);
  tap(rt::Key::x);
  EXPECT_EQ(stored("vv_set"), 1);
  EXPECT_EQ(room().first<game::vv_set_pp>()->frame, 1);
  // Only the confirmation sounds: no tune started.
  EXPECT_EQ(logged("sound sfx_select"), 2 + (kVibration - kMusic));
  for (const rt::Voice& v : game->audio.voices()) EXPECT_EQ(v.sound->name, "sfx_select");
}

TEST_F(OptionsKeys, UpFromBackWrapsToResetAndTwoResetConfirmsOpenTwoDialogs) {
  write_save("player_hp=4\nvvv_map=3\n");
  open();
  tap(rt::Key::up);
  EXPECT_EQ(controller().op_but, kReset);
  tap(rt::Key::x);
  // The open question does not hold back the controller beneath it, so this confirm opens a second
  // one. A single A then closes both.
  tap(rt::Key::x);
  EXPECT_EQ(room().count<game::qreset>(), 2);
  // A keeps the progress and closes the question.
  tap(rt::Key::a);
  EXPECT_EQ(room().count<game::qreset>(), 0);
  tap(rt::Key::x);
  // W resets: the file goes and the game starts again from its first room.
  tap(rt::Key::w);
  EXPECT_EQ(room().name(), game->rooms().front().name);
  // What stored gives for a key the save does not hold, not a value the game wrote.
  EXPECT_EQ(stored("player_hp"), -12345);
  EXPECT_EQ(stored("vvv_map"), -12345);
  EXPECT_EQ(s().player_hp, 1);
}

TEST_F(OptionsKeys, OnAGamepadTheQuestionTakesTheLeftAndTopButtons) {
  write_save("vvv_map=3\n");
  open(true);
  tap(rt::Key::up);
  tap(rt::PadButton::face1);
  auto* q = room().first<game::qreset>();
  ASSERT_NE(q, nullptr);
  tick();
  EXPECT_EQ(q->frame, 1);
  // W still counts as up for the room, so the highlight goes from Reset (6) to Vibration (5). That
  // is why one step down is needed before the question can be opened again.
  tap(rt::Key::w);  // the keyboard's reset key only moves the highlight here
  EXPECT_TRUE(room().exists<game::qreset>());
  EXPECT_EQ(controller().op_but, kVibration);
  tap(rt::PadButton::face3);
  EXPECT_FALSE(room().exists<game::qreset>());
  tap(rt::PadButton::dpad_down);
  tap(rt::PadButton::face1);
  tap(rt::PadButton::face4);
  EXPECT_EQ(room().name(), game->rooms().front().name);
  EXPECT_EQ(stored("vvv_map"), -12345);
}

TEST_F(OptionsKeys, BackReturnsToTheCompleteTitle) {
  open();
  choose(kBack);
  EXPECT_EQ(room().name(), "room_title_main");
  EXPECT_EQ(logged("sound sfx_select"), 1);
}

// Enter and Space confirm like the menu's own keys; Escape answers the reset
// question with no, and otherwise leaves for the title.
TEST_F(OptionsKeys, EnterAndSpaceConfirmAndEscapeBacksOut) {
  write_save("vvv_map=3\n");
  open();
  tap(rt::Key::up);
  tap(rt::Key::enter);
  EXPECT_EQ(room().count<game::qreset>(), 1);
  tap(rt::Key::escape);
  EXPECT_EQ(room().count<game::qreset>(), 0);
  EXPECT_EQ(room().name(), "room_option");
  EXPECT_EQ(stored("vvv_map"), 3);
  tap(rt::Key::space);
  EXPECT_EQ(room().count<game::qreset>(), 1);
  tap(rt::Key::a);
  // With no question left to answer, the same key now leaves the room.
  tap(rt::Key::escape);
  EXPECT_EQ(room().name(), "room_title_main");
}

TEST_F(Options, ThePhoneHasFourButtonsAndNoRows) {
  write_save("bgm_set=1\n");
  start("room_option", rt::Os::ios);
  tick();
  EXPECT_FALSE(room().exists<game::option_indicator>());
  EXPECT_FALSE(room().exists<game::option_label>());
  auto* music = room().first<game::mo_bgm>();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->frame, 1);  // shown one frame after creation

  click(196 + 10, 59 + 10);
  EXPECT_EQ(stored("bgm_set"), 0);
  EXPECT_EQ(music->frame, 0);
  click(196 + 10, 116 + 10);
  EXPECT_EQ(stored("sfx_set"), 1);
  EXPECT_EQ(stored("op_sfx"), 1);
  EXPECT_EQ(room().first<game::mo_sfx>()->frame, 1);

  // The two places set opposite values: this one stores 1, the one at 78 stores 0.
  click(270 + 20, 171 + 20);
  EXPECT_EQ(stored("mobile_key_set"), 1);
  tick();
  EXPECT_EQ(room().first<game::mo_padl>()->frame, 1);
  EXPECT_EQ(room().first<game::mo_padr>()->frame, 0);
  click(270 + 20, 78 + 20);
  EXPECT_EQ(stored("mobile_key_set"), 0);
}

}  // namespace
