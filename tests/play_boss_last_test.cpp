// The finale through the real binary: from the journey's save, the opening,
// both forms beaten, the end light, the ending room's four lines, the end
// credits and the new game they end in; and a later visit's straight start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fight_run.hpp"

namespace {

using fight_run::count;
using fight_run::count_kind;
using fight_run::FightRun;
using fight_run::first;
using fight_run::frames_of;
using fight_run::playing;

// The ending's four lines, by their frame in the ending room (the log counts
// frames from 0, so the 90th frame of the room is logged one earlier).
struct Line {
  long at;
  const char* text;
};
constexpr Line kLines[] = {{90, "So everything you said was true."},
                           {90 + 3 * 60, "I'm sorry for not believing in you."},
                           {90 + 6 * 60, "You're safe now."},
                           {90 + 8 * 60, "Come on, we're going home."}};

// How long the scripted finale runs: the fight, seven seconds of remains,
// the end light, the ending, the minute of credits and the title.
constexpr int kFrames = 21000;

// The journey's save at the last arena's door, as the whole game arrives
// there (tools/compose-game --until room_boss_last): level 4, no shield.
const std::string kJourney =
    "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=4\nexp=937\nexp_max=2278.125\n"
    "player_jump=3\nla1=1\nla2=1\nla3=1\nmini2=1\n";

// The whole finale from the journey's save: the opening, both forms beaten
// by a scripted player who takes a few hits, the rising remains, the end
// light that deletes the save, the ending's four lines, the credits, and the
// title of a new game.
TEST(PlayBossLast, BothFormsFallAndTheGameEndsInANewGameAtTheTitle) {
  constexpr int F = 60;
  const FightRun run = fight_run::fight("room_boss_last", "fight_boss_last.txt", kJourney, kFrames);
  ASSERT_FALSE(run.state.is_null());
  // Six seconds of opening under the lock, stored as the fight begins.
  EXPECT_EQ(first(run.log, "sound sfx_stones_light"), 90);
  EXPECT_EQ(frames_of(run.log, "save ev03=1"), std::vector<long>{360});
  EXPECT_EQ(frames_of(run.log, "sound sound_boss0"), std::vector<long>{360});
  // The first form shrinks away and the second comes down.
  const long second = first(run.log, "sound sound_last");
  ASSERT_GT(second, 360);
  EXPECT_EQ(count(run.log, "sound sound_last"), 1);
  // Every ME-1 bullet that lands takes 1: 80 for the first form, 700 for the second.
  EXPECT_GE(count(run.log, "sound sfx_boss_hurt"), 780);
  // The player took hits but lived: no more than its four points of health.
  EXPECT_LE(count(run.log, "sound sfx_player_hurt"), 4);
  EXPECT_EQ(first(run.log, "room room_tuto"), -1);
  // The defeat: the remains rise for seven seconds, then the end light.
  const long defeat = first(run.log, "achievement NEW_ACHIEVEMENT_1_10");
  ASSERT_GT(defeat, second);
  const long ending = first(run.log, "room room_ending");
  EXPECT_EQ(ending, defeat + 7 * F + 70 + 1);  // a room change shows in the next frame
  // Nothing was stored between the opening and the ending: the save is gone,
  // and the ending's room start writes only its defaults.
  for (const std::string& line : run.log) {
    const long at = std::stol(line);
    if (at > 360 && line.find(" save ") != std::string::npos &&
        line.find(" save exp=") == std::string::npos) {
      EXPECT_TRUE(line.ends_with("=0")) << line;
    }
  }
  // The four lines, the credits, the title.
  for (const Line& l : kLines)
    EXPECT_EQ(frames_of(run.log, std::string("text \"") + l.text + "\""),
              std::vector<long>{ending + l.at - 1})
        << l.text;
  const long credits = first(run.log, "room room_endcc");
  EXPECT_EQ(credits, ending + 90 + 12 * F);
  EXPECT_EQ(first(run.log, "room room_start_set"), credits + 60 * F);
  EXPECT_GT(first(run.log, "room room_title"), credits + 60 * F);
  EXPECT_EQ(run.state["room"], "room_title");
  // A new game: continue stage 0, no items, no flags, nothing stored but defaults.
  const nlohmann::json& s = run.state["sys"];
  for (const char* field : {"vvv_map", "wepp1", "wepp2", "wepp3", "wepp4", "item_telecard",
                            "item_oil", "la1", "la2", "la3", "mini2", "ev03", "pl_expl"})
    EXPECT_EQ(s[field], 0) << field;
  EXPECT_EQ(s["player_hp"], 1);
  for (const auto& [key, value] : run.state["save"].items()) EXPECT_EQ(value, 0) << key;
}

TEST(PlayBossLast, ALaterVisitStartsTheFirstFormAtOnce) {
  const FightRun run =
      fight_run::fight("room_boss_last", "fight_boss_last.txt", kJourney + "ev03=1\n", 120);
  ASSERT_FALSE(run.state.is_null());
  EXPECT_EQ(first(run.log, "sound sound_boss0"), 0);
  EXPECT_EQ(first(run.log, "sound sfx_stones_light"), -1);
  EXPECT_TRUE(frames_of(run.log, "save ev03=1").empty());
  EXPECT_EQ(count_kind(run.state, "bossla_ani1_body"), 0);
  EXPECT_EQ(count_kind(run.state, "bossla_body1"), 1);
}

}  // namespace
