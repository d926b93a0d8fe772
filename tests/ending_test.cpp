// The ending room: the companion's four lines on their timers under the input
// lock, the ending music whatever the music setting, the end credits after,
// and the new game the credits end in.
#include "bosses/ending.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bosses/credits.hpp"
#include "core/save_keys.hpp"
#include "core/text_box.hpp"
#include "frontend_world.hpp"
#include "runtime/room.hpp"

namespace {

using Ending = frontend_testing::FrontWorld;

TEST_F(Ending, TheCompanionSpeaksFourLinesOnTheirTimersThenTheCreditsRoll) {
  // The music is switched off: the ending is heard all the same.
  write_save("bgm_set=1\nkey_set=1\nkey_set_fr=1\n");
  start("room_ending");
  const game::ferick* f = room().first<game::ferick>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->scale_x, -1);
  EXPECT_TRUE(game->audio.is_playing(frontend_testing::shipped_assets().sound("sound_ending")));
  ASSERT_NE(room().first<game::end_he>(), nullptr);
  EXPECT_EQ(room().first<game::end_he>()->anim_speed, 1.5);

  struct Line {
    int at;  // frames after the room starts
    const char* text;
  };
  const Line lines[] = {
      {90, "So everything you said was true."},
      {90 + 3 * rt::F, "I'm sorry for not believing in you."},
      {90 + 6 * rt::F, "You're safe now."},
      {90 + 8 * rt::F, "Come on, we're going home."},
  };
  int frame = 0;
  for (const Line& l : lines) {
    SCOPED_TRACE(l.text);
    const std::string said = std::string("text \"") + l.text + "\"";
    tick(l.at - frame - 1);
    EXPECT_EQ(logged(said), 0);
    tick();
    frame = l.at;
    EXPECT_EQ(logged(said), 1);
    // One box at a time, above and to the left of the companion.
    EXPECT_EQ(room().count<game::text>(), 1);
    EXPECT_EQ(s().key_set, 4);
  }
  tick(4 * rt::F - 1);
  EXPECT_EQ(room().name(), "room_ending");
  tick();
  EXPECT_EQ(room().name(), "room_endcc");
  // The ending's music rolls on under the credits.
  EXPECT_TRUE(game->audio.is_playing(frontend_testing::shipped_assets().sound("sound_ending")));
}

TEST_F(Ending, AfterTheCreditsTheGameStartsNewWithEveryKeyAtItsDefault) {
  // What the end light leaves: no save at all.
  start("room_ending");
  tick(90 + 12 * rt::F);
  ASSERT_EQ(room().name(), "room_endcc");
  tick(60 * rt::F);
  EXPECT_EQ(room().name(), game->rooms().front().name);
  for (const game::SaveKey& k : game::save_keys()) {
    SCOPED_TRACE(k.key);
    EXPECT_EQ(k.ref(s()), k.def);
  }
  // Nothing of the ending was written as progress.
  if (std::filesystem::exists(dir / "data.ini"))
    for (const game::SaveKey& k : game::save_keys()) {
      const double v = stored(k.key);
      if (v != -12345) {
        EXPECT_EQ(v, k.def) << k.key;
      }
    }
}

}  // namespace
