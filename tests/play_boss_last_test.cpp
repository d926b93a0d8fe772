// The finale through the real binary: the last arena from the journey's save,
// its opening once per save and the first form taking the player's fire; the
// ending room's four lines, the end credits, and the new game they end in.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fight_run.hpp"

namespace {

using fight_run::count_kind;
using fight_run::FightRun;
using fight_run::first;
using fight_run::frames_of;
using fight_run::playing;

// The journey's save at the last arena's door.
const std::string kJourney =
    "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=6\nexp=150\nexp_max=2278.125\n"
    "player_jump=3\nla1=1\nla2=1\nla3=1\nmini2=1\n";

TEST(PlayBossLast, TheOpeningPlaysOnceThenTheFirstFormTakesThePlayersFire) {
  const FightRun run = fight_run::fight("room_boss_last", "fight_boss_last.txt", kJourney, 1200);
  ASSERT_FALSE(run.state.is_null());
  // Six seconds of opening under the lock, stored as the fight begins.
  EXPECT_EQ(first(run.log, "sound sfx_stones_light"), 90);
  EXPECT_EQ(first(run.log, "sound sfx_stone_expl"), 240);
  EXPECT_EQ(frames_of(run.log, "save ev03=1"), std::vector<long>{360});
  EXPECT_EQ(frames_of(run.log, "sound sound_boss0"), std::vector<long>{360});
  // Then the form is the player's to shoot.
  const std::vector<long> wounds = frames_of(run.log, "sound sfx_boss_hurt");
  ASSERT_FALSE(wounds.empty());
  EXPECT_GT(wounds.front(), 360);
  EXPECT_EQ(run.state["room"], "room_boss_last");
  EXPECT_EQ(run.state["save"]["ev03"], 1);
  EXPECT_LT(run.state["globals"]["blhp"].get<double>(), 80);
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
  EXPECT_EQ(count_kind(run.state, "bossla_body1"), 1);
  EXPECT_EQ(count_kind(run.state, "la_ball"), 3);
  EXPECT_TRUE(playing(run.state, "sound_boss0"));
  // Nothing records the first form's progress.
  EXPECT_TRUE(frames_of(run.log, "save la1=1").empty());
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

TEST(PlayBossLast, TheEndingSpeaksItsFourLinesAndTheCreditsEndInANewGameAtTheTitle) {
  // What the end light leaves behind: no save at all.
  constexpr int F = 60;
  const FightRun run =
      fight_run::fight("room_ending", "ending_last.txt", "", 90 + 12 * F + 60 * F + 30);
  ASSERT_FALSE(run.state.is_null());
  // The log counts frames from 0: the 90th frame of the room is frame 89.
  struct Line {
    long at;
    const char* text;
  };
  for (const Line& l :
       {Line{90, "So everything you said was true."},
        Line{90 + 3 * F, "I'm sorry for not believing in you."},
        Line{90 + 6 * F, "You're safe now."}, Line{90 + 8 * F, "Come on, we're going home."}})
    EXPECT_EQ(frames_of(run.log, std::string("text \"") + l.text + "\""),
              std::vector<long>{l.at - 1})
        << l.text;
  EXPECT_EQ(first(run.log, "sound sound_ending"), 0);
  const long credits = first(run.log, "room room_endcc");
  EXPECT_EQ(credits, 90 + 12 * F);  // the room change takes effect in the next frame
  EXPECT_EQ(first(run.log, "room room_start_set"), credits + 60 * F);
  // A new game: continue stage 0, no items, no flags, nothing stored but defaults.
  const nlohmann::json& s = run.state["sys"];
  for (const char* field : {"vvv_map", "wepp1", "wepp2", "wepp3", "wepp4", "item_telecard",
                            "item_oil", "la1", "la2", "la3", "ev03", "pl_expl"})
    EXPECT_EQ(s[field], 0) << field;
  EXPECT_EQ(s["player_hp"], 1);
  for (const auto& [key, value] : run.state["save"].items()) EXPECT_EQ(value, 0) << key;
  // The ending never wrote a line of progress.
  for (const std::string& line : run.log)
    if (line.find(" save ") != std::string::npos) {
      EXPECT_TRUE(line.ends_with("=0")) << line;
    }
}

}  // namespace
