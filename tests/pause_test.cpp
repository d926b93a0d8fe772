// The pause menu: pausing freezes the room and its sounds, the keyboard's quit
// needs the pause to have lasted, the pad's quit does not, and a dying player
// cannot pause.
#include "core/pause.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/game_setup.hpp"
#include "core/globals.hpp"
#include "runtime/room.hpp"
#include "test_world.hpp"

namespace {

using rt::Key;
using rt::PadButton;

// Something that counts its own frames, to see it freeze.
struct pause_test_ticker : rt::Entity {
  int steps = 0;
  void on_step() override { ++steps; }
};
const rt::Register<pause_test_ticker> reg_ticker{"pause_test_ticker"};

struct Pause : ::testing::Test {
  testing_world::World w;
  const rt::Sound* music = nullptr;

  void SetUp() override {
    rt::Sound s;
    s.name = "sound_test_music";
    s.length_frames = 10000;
    music = &w.assets.add_sound(s);
  }
  // The game goes first, as it uses the bank. Resolving against an empty bank then undoes the
  // resolving in start(), so that declared assets do not keep pointing into a bank that is about
  // to be destroyed.
  void TearDown() override {
    w.game.reset();
    rt::AssetBank{}.resolve_declared();
  }

  void start(rt::Os os = rt::Os::linux, bool pad = false) {
    w.assets.resolve_declared();
    rt::RoomMap room = testing_world::World::room("room_a");
    rt::MapObject g, p, t;
    g.kind = "o_global_vv";
    p.kind = "pause";
    t.kind = "pause_test_ticker";
    room.objects = {g, p, t};
    // The second room is needed because F1 in the menu leads there.
    rt::GameConfig config = game::make_config({room, testing_world::World::room("room_start_set")});
    config.os = os;
    w.game = std::make_unique<rt::Game>(std::move(config), w.assets, w.audio, w.window);
    w.game->draw.set_enabled(false);
    // The pad is connected before the game starts, so the first frame already knows of it.
    if (pad) w.game->input.handle({rt::InputEvent::Type::pad_connect});
    w.game->start();
    // What the game state keeps up to date in a gameplay room.
    if (pad) game::globals(w.game->ctx()).padg = 1;
    // A long looping sound gives the tests something that pausing must hold and leaving must stop.
    w.game->audio.play(music, 0, true);
  }
  // The menu must exist in the current room: the result of the search is used without a null
  // check.
  game::pause& menu() { return *w.room().first<game::pause>(); }
  pause_test_ticker* ticker() {
    // Asks for alive, not active, so the ticker is still found while it is frozen.
    for (rt::Entity* e : w.room().entities())
      if (e->alive() && e->is<pause_test_ticker>()) return static_cast<pause_test_ticker*>(e);
    return nullptr;
  }
  // The key is down for exactly one frame; its release is only seen by the next one.
  void tap(Key k) {
    w.game->input.handle({rt::InputEvent::Type::key_down, k});
    w.tick();
    w.game->input.handle({rt::InputEvent::Type::key_up, k});
  }
  void tap(PadButton b) {
    w.game->input.handle({rt::InputEvent::Type::pad_down, Key::count, b});
    w.tick();
    w.game->input.handle({rt::InputEvent::Type::pad_up, Key::count, b});
  }
};

TEST_F(Pause, EscapeFreezesTheRoomAndItsSoundsAndF2ResumesThem) {
  start();
  w.tick();
  tap(Key::escape);
  // Read after the pausing frame, so a step made in that frame does not count against the freeze.
  const int steps = ticker()->steps;
  w.tick(10);
  EXPECT_EQ(ticker()->steps, steps);
  EXPECT_FALSE(ticker()->active());
  EXPECT_TRUE(w.game->audio.paused());
  tap(Key::f2);
  EXPECT_EQ(menu().pas, 0);
  EXPECT_FALSE(w.game->audio.paused());
  // The frame with F2 itself does not step the ticker; the one after it does, hence one step more
  // in all.
  w.tick();
  EXPECT_TRUE(ticker()->active());
  EXPECT_EQ(ticker()->steps, steps + 1);
}

TEST_F(Pause, ASecondEscapeQuitsOnlyOnceThePauseHasLasted) {
  start();
  w.tick();
  tap(Key::escape);
  // With the frame of the pausing press before and that of the next press after, this makes F x
  // 1.5 - 1 frames. The press comes just too early, and the two frames further down carry the
  // count past the limit.
  w.tick(rt::F * 3 / 2 - 3);
  tap(Key::escape);  // within F x 1.5 of the pausing press
  EXPECT_FALSE(w.game->ended());
  EXPECT_EQ(menu().aa, 0);
  w.tick(2);
  EXPECT_EQ(menu().aa, 1);
  tap(Key::escape);
  EXPECT_TRUE(w.game->ended());
}

TEST_F(Pause, ResumingCancelsTheArmingSoTheNextPauseStartsAfresh) {
  start();
  w.tick();
  tap(Key::escape);
  w.tick(5);
  tap(Key::f2);
  // Longer than the F x 1.5 of the arming, so a countdown left over from the first pause would
  // have set aa by now.
  w.tick(rt::F * 2);  // the first pause's time passes while running
  tap(Key::escape);
  EXPECT_EQ(menu().pas, 1);
  EXPECT_FALSE(w.game->ended());
  EXPECT_EQ(menu().aa, 0);
  // Follows the new pause directly, so it must not quit on the strength of the old one.
  tap(Key::escape);
  EXPECT_FALSE(w.game->ended());
}

TEST_F(Pause, F1GoesToTheTitleWithItsSoundsStoppedAndAudioLive) {
  start();
  w.tick();
  tap(Key::escape);
  w.game->input.handle({rt::InputEvent::Type::key_down, Key::f1});
  w.tick();
  EXPECT_EQ(w.room().name(), "room_start_set");
  EXPECT_TRUE(w.game->audio.voices().empty());
  EXPECT_FALSE(w.game->audio.paused());
}

TEST_F(Pause, OnThePadStartPausesAndTheQuitButtonWorksAtOnce) {
  start(rt::Os::linux, true);
  w.tick();
  tap(Key::escape);
  EXPECT_EQ(menu().pas, 0);  // the keyboard's key is not the pad's
  tap(PadButton::start);
  EXPECT_EQ(menu().pas, 1);
  // Pressed in the frame after the pause began, without the wait that the keyboard needs.
  tap(PadButton::face3);
  EXPECT_TRUE(w.game->ended());
}

TEST_F(Pause, ThePhoneTakesATouchOnItsChoices) {
  start(rt::Os::android);
  w.tick();
  tap(Key::escape);
  // A finger arrives as a mouse press at a position, held for one frame like a tapped key.
  auto touch = [&](double x, double y) {
    w.game->input.handle({rt::InputEvent::Type::mouse_down, Key::count, PadButton::count, 0, x, y});
    w.tick();
    w.game->input.handle({rt::InputEvent::Type::mouse_up, Key::count, PadButton::count, 0, x, y});
  };
  touch(300, 60);  // above the choices
  EXPECT_EQ(menu().pas, 1);
  touch(300, 120);
  EXPECT_EQ(menu().pas, 0);
  tap(Key::escape);
  // The left choice quits where the right one at x 300 resumed, and like the pad it needs no wait.
  touch(150, 120);
  EXPECT_TRUE(w.game->ended());
}

TEST_F(Pause, WhileRunningItLeavesAloneWhatOthersTookOutOfPlay) {
  start();
  w.tick();
  // As the player's culling takes far blocks out of play.
  w.room().deactivate_outside(rt::kind_of<pause_test_ticker>(), rt::Rect{1000, 1000, 1001, 1001});
  // The running menu gets three frames in which it could wrongly wake the ticker; waking
  // everything belongs to the end of a pause.
  w.tick(3);
  EXPECT_FALSE(ticker()->active());
}

TEST_F(Pause, ADyingPlayerCannotPause) {
  start();
  w.tick();
  // The flag alone blocks the menu; there is no player in this room.
  game::globals(w.game->ctx()).pldie = 1;
  tap(Key::escape);
  EXPECT_EQ(menu().pas, 0);
  EXPECT_TRUE(ticker()->active());
}

// Switching to another window pauses the game and lets go of every held key;
// such a pause never arms the quit, so Escape on coming back resumes, however
// long the player was away. With the setting off nothing pauses, but the keys
// are still let go.
TEST_F(Pause, LosingFocusPausesReleasesHeldKeysAndEscapeThenResumes) {
  for (bool setting : {true, false}) {
    SCOPED_TRACE(setting);
    start();
    w.game->input.set_pause_on_focus_loss(setting);
    w.game->input.handle({rt::InputEvent::Type::key_down, Key::right});
    w.tick(3);
    ASSERT_TRUE(w.game->input.key_held(Key::right));
    w.game->input.handle({rt::InputEvent::Type::focus_lost});
    w.tick();
    EXPECT_FALSE(w.game->input.key_held(Key::right));
    EXPECT_TRUE(w.game->input.key_released(Key::right));
    if (!setting) {
      EXPECT_EQ(menu().pas, 0);
      continue;
    }
    EXPECT_EQ(menu().pas, 1);
    w.tick(rt::F * 10);
    EXPECT_FALSE(ticker()->active());
    tap(Key::escape);
    w.tick();
    EXPECT_FALSE(w.game->ended());
    EXPECT_EQ(menu().pas, 0);
    EXPECT_TRUE(ticker()->active());
    // An ordinary pause afterwards arms the quit as before.
    tap(Key::escape);
    w.tick(rt::F * 2);
    tap(Key::escape);
    EXPECT_TRUE(w.game->ended());
  }
}

}  // namespace
