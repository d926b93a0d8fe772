// The title screen: the paced assembly and its skip, the menu controller, the
// phone buttons and the back entry of the credits room.
#include <map>

#include "frontend/guides.hpp"
#include "frontend/menu.hpp"
#include "frontend/title_menu.hpp"
#include "frontend_world.hpp"
#include "frontend/title_scene.hpp"

namespace {

using frontend_testing::FrontWorld;
using Title = FrontWorld;

// Runs the title in its two forms, room_title, which builds the scene piece by piece, and
// room_title_main, which has it complete. Keys and pad buttons go through a controller that does
// not exist at first, so tests let frames pass before pressing anything. Its highlight counts
// Start, Options, Credits and Exit from 0 to 3. Results are read from the room's name, the save,
// the playing voices and the reported achievements.
game::set_gui* controller(rt::Room& r) { return r.first<game::set_gui>(); }

TEST_F(Title, UpFromStartSelectsExitAndDownFromExitSelectsStart) {
  start("room_title_main");
  tick(2);
  ASSERT_NE(controller(room()), nullptr);
  EXPECT_EQ(controller(room())->but, 0);

  tap(rt::Key::up);
  EXPECT_EQ(controller(room())->but, 3);
  EXPECT_EQ(room().first<game::exit>()->frame, 1);
  EXPECT_EQ(room().first<game::start>()->frame, 0);
  // Entries stand 15 apart: 143 for Start, and 143 + 3 x 15 = 188 for Exit.
  EXPECT_EQ(room().first<game::arrow>()->y, 188);

  tap(rt::Key::s);
  EXPECT_EQ(controller(room())->but, 0);
  EXPECT_EQ(room().first<game::arrow>()->y, 143);
  EXPECT_EQ(logged("sound sfx_select"), 2);
}

TEST_F(Title, TheIntroBuildsItselfAtItsPaceAndTheControllerFollowsTheExitEntry) {
  start("room_title");
  std::map<std::string, int> first_seen;
  const std::vector<std::string> kinds = {"stone_title", "gr5",    "gr4",    "title_text",
                                          "start",       "option", "credit", "exit"};
  double ease_before_text = 0, ease_after_text = 0;
  // F x 2.5 is 150 frames, so the controller is due about frame 514. The loop runs to 516, and the
  // check at 513 makes sure it does not come early.
  for (int f = 1; f <= 364 + 150 + 2; ++f) {
    tick();
    for (const std::string& k : kinds) {
      const auto* info = rt::KindRegistry::global().find(k);
      // Records only the first frame a kind is seen in. Each name in the list must be a registered
      // kind, since the lookup's result is used directly.
      if (!first_seen.count(k) && room().first_kind(info->id)) first_seen[k] = f;
    }
    // Read on both sides of frame 300, where the title text appears, to pin the change from 35 to
    // 20 to that very frame.
    if (f == 299) ease_before_text = room().first<game::ground_creater>()->move_speed;
    if (f == 300) ease_after_text = room().first<game::ground_creater>()->move_speed;
    if (f == 364 + 149) {
      EXPECT_EQ(controller(room()), nullptr);
    }
  }
  EXPECT_EQ(first_seen["stone_title"], 30);
  EXPECT_EQ(first_seen["gr5"], 60);
  EXPECT_EQ(first_seen["gr4"], 270);
  EXPECT_EQ(first_seen["title_text"], 300);
  // From the text on, the entries follow 16 frames apart: 316, 332, 348, 364.
  EXPECT_EQ(first_seen["start"], 316);
  EXPECT_EQ(first_seen["option"], 332);
  EXPECT_EQ(first_seen["credit"], 348);
  EXPECT_EQ(first_seen["exit"], 364);
  EXPECT_EQ(ease_before_text, 35);
  EXPECT_EQ(ease_after_text, 20);
  // F x 2.5 after the Exit entry in the intro.
  EXPECT_NE(controller(room()), nullptr);
  EXPECT_TRUE(room().exists<game::ui_guid>());
  EXPECT_FALSE(room().exists<game::skip_guid>());
}

TEST_F(Title, TheControllerComesOneFrameAfterTheExitEntryInTheMainRoom) {
  start("room_title_main");
  ASSERT_TRUE(room().exists<game::exit>());
  // The entry is there from the start, but the controller is not, so a key pressed now would find
  // nobody to take it.
  EXPECT_EQ(controller(room()), nullptr);
  tick();
  EXPECT_NE(controller(room()), nullptr);
}

TEST_F(Title, EnterBeforeTheExitEntrySkipsToACompleteScene) {
  start("room_title");
  // By frame 100 the intro has made the stone (30) and gr5 (60) but not gr4 (270), so finding gr4
  // in its place below shows that the main room set it up.
  tick(100);
  tap(rt::Key::enter);
  EXPECT_EQ(room().name(), "room_title_main");
  tick();
  const auto* piece = room().first<game::gr4>();
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->x, 245);
  EXPECT_EQ(piece->y, 237);
  EXPECT_EQ(room().first<game::stone_title>()->y, 138);
  EXPECT_EQ(room().first<game::title_text>()->y, 95);
  EXPECT_EQ(room().first<game::exit>()->y, 188);
  EXPECT_EQ(room().count<game::title_entry>(), 4);
}

// At frame 364 the skip is over and the controller is still 150 frames away, so neither button
// does anything.
TEST_F(Title, TheSkipEndsOnceTheExitEntryExists) {
  start("room_title");
  tick(364);
  ASSERT_TRUE(room().exists<game::exit>());
  tap(rt::PadButton::start);
  tap(rt::Key::enter);
  EXPECT_EQ(room().name(), "room_title");
}

TEST_F(Title, StartResumesInTheContinueRoomWithoutTheTitleMusic) {
  // -1 writes no save. It has to come first, because a save written for one case would still be
  // there for the next.
  const std::vector<std::pair<int, std::string>> cases = {
      {-1, "room_tuto"}, {3, "room_samak"}, {7, "room_mini_boss1"}};
  for (const auto& [stage, expected] : cases) {
    if (stage >= 0) write_save("vvv_map=" + std::to_string(stage) + "\n");
    start("room_title_main");
    tick(2);
    // Without a voice playing here, the check after the choice would pass even if the music were
    // never stopped.
    ASSERT_FALSE(game->audio.voices().empty());  // the title music plays
    tap(rt::Key::x);
    EXPECT_EQ(room().name(), expected) << "stage " << stage;
    for (const rt::Voice& v : game->audio.voices()) EXPECT_NE(v.sound->name, "sound_title");
  }
}

TEST_F(Title, CreditsChosenTwiceReportTheAchievementOnce) {
  start("room_title_main");
  for (int visit = 0; visit < 2; ++visit) {
    tick(2);
    // Back from the credits, the pointer stands on Credits again.
    if (visit == 0) down(2);
    tap(rt::Key::k);
    ASSERT_EQ(room().name(), "room_credit");
    // The back entry waits F x 0.6 before it takes the confirm key.
    tap(rt::Key::x);
    EXPECT_EQ(room().name(), "room_credit");
    // The wait is 36 frames with F at 60, so a whole F is past it.
    tick(rt::F);
    tap(rt::Key::x);
    ASSERT_EQ(room().name(), "room_title_main");
  }
  // The whole list is compared, so a second report on the second visit would fail here. The save's
  // s_ach20 is set as well.
  EXPECT_EQ(game->achievements.reported(), std::vector<std::string>{"NEW_ACHIEVEMENT_1_18"});
  EXPECT_EQ(stored("s_ach20"), 1);
}

// Back from a sub-menu the pointer stands on the entry that led there, and
// Enter or Space choose like the confirm key; Escape leaves the credits.
TEST_F(Title, TheCursorComesBackToTheChosenEntryAndEnterOrSpaceChoose) {
  start("room_title_main");
  tick(2);
  down();
  tap(rt::Key::enter);
  ASSERT_EQ(room().name(), "room_option");
  tick(2);
  tap(rt::Key::escape);
  ASSERT_EQ(room().name(), "room_title_main");
  tick(2);
  EXPECT_EQ(room().first<game::set_gui>()->but, 1);
  // One step reaches Credits only because the highlight came back on Options; from Start it would
  // take two.
  down();
  tap(rt::Key::space);
  ASSERT_EQ(room().name(), "room_credit");
  tick(rt::F);
  tap(rt::Key::escape);
  ASSERT_EQ(room().name(), "room_title_main");
  tick(2);
  EXPECT_EQ(room().first<game::set_gui>()->but, 2);
}

TEST_F(Title, OptionsAndExit) {
  start("room_title_main");
  tick(2);
  down();
  tap(rt::PadButton::face1);
  EXPECT_EQ(room().name(), "room_option");

  start("room_title_main");
  tick(2);
  // A fresh start highlights Start again, so a single step up wraps round to Exit.
  tap(rt::PadButton::dpad_up);
  tap(rt::Key::x);
  EXPECT_TRUE(game->ended());
}

TEST_F(Title, ThePhoneShowsButtonsThatAreTapped) {
  start("room_title_main", rt::Os::android);
  tick(2);
  EXPECT_FALSE(room().exists<game::start>());
  EXPECT_EQ(controller(room()), nullptr);
  const auto* m = room().first<game::m_op>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->x, 240 - 70);
  EXPECT_EQ(m->y, 173);
  ASSERT_TRUE(room().layer_depth("gr11").has_value());
  EXPECT_EQ(m->depth, *room().layer_depth("gr11"));

  click(403, 243);
  EXPECT_EQ(window.last_url, "https://github.com/coreshard-game/coreshard");
  click(450, 243);
  EXPECT_EQ(window.last_url, "https://github.com/coreshard-game");
  click(28, 243);
  EXPECT_EQ(room().name(), "room_credit");
  // Opening the credits by tapping reports no achievement, unlike choosing them with the keys.
  EXPECT_TRUE(game->achievements.reported().empty());
  // The credits room's back entry becomes the phone's back button.
  EXPECT_FALSE(room().exists<game::goto_main>());
  click(120, 15);
  EXPECT_EQ(room().name(), "room_title_main");
  tick();
  click(340, 173);  // Exit, right of Start
  EXPECT_TRUE(game->ended());
}

TEST_F(Title, SparklesSpiralIntoTheStoneAndGoOut) {
  start("room_title_main");
  tick(3);
  const auto* stone = room().first<game::stone_title>();
  ASSERT_NE(stone, nullptr);
  const int early = room().count<game::stone_title_ef>();
  // Two lifetimes, so the earliest sparkles have gone and the number has settled.
  tick(40);
  // One every 4 frames after the first; each lives 20 frames.
  EXPECT_GE(early, 1);
  // 20 frames of life at one every 4 gives 5 at a time, with one either way for where births and
  // ends fall. If none went out, about ten would be left by now.
  EXPECT_GE(room().count<game::stone_title_ef>(), 4);
  EXPECT_LE(room().count<game::stone_title_ef>(), 6);
  room().each<game::stone_title_ef>([&](game::stone_title_ef& ef) {
    EXPECT_LE(rt::point_distance(ef.x, ef.y, stone->x, stone->y), 50.0);
    EXPECT_LT(ef.frame, 4);
  });
}

}  // namespace
