// The redden through the real binary: the red-key gate on the ice field's
// landing and the spinning gate behind it, a scripted fight from the save the
// journey gives at the ice's end, the shield it leaves and the way back to
// the ice, and the beaten arena on a later visit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fight_run.hpp"
#include "room_walk.hpp"

namespace {

using fight_run::count_kind;
using fight_run::FightRun;
using fight_run::frames_of;
using fight_run::playing;

// The save of the journey at the ice's end (its bosses, mini-boss 2 and
// mid-boss 1 beaten), with the red key of mini-boss 1.
const std::string kIceEnd =
    "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=5\nexp=860\nexp_max=1012.5\n"
    "boss0=1\nj1esdi=1\nj2esdi=1\nj3esdi=1\nj4esdi=1\nd1esdi=1\nd2esdi=1\nd3esdi=1\n"
    "d4esdi=1\ni1esdi=1\ni2esdi=1\ni3esdi=1\nmid1=1\n";
const std::string kWithKey = kIceEnd + "item_key1=1\n";

// The arena from `save` with tests/fixtures/replays/fight_redden.txt.
FightRun fight(const std::string& save, int frames) {
  return fight_run::fight("room_boss_redden", "fight_redden.txt", save, frames);
}

// The ice field from its landing (continue stage 5) with
// tests/fixtures/replays/walk_redden_gate.txt: west to the red-key gate and,
// if it opens, on into the spinning gate.
FightRun walk_to_the_gate(const std::string& save) {
  return fight_run::fight("room_ice", "walk_redden_gate.txt", save + "vvv_map=5\n", 240);
}

TEST(PlayRedden, WithoutTheRedKeyTheGateRefusesAndTheBarrierStays) {
  const FightRun run = walk_to_the_gate(kIceEnd);
  ASSERT_FALSE(run.state.is_null());
  EXPECT_EQ(frames_of(run.log, "text \"You need a red key.\"").size(), 1u);
  EXPECT_TRUE(frames_of(run.log, "text \"You use the red key!\"").empty());
  EXPECT_EQ(run.state["room"], "room_ice");
  EXPECT_EQ(run.state["save"]["vvv_map"], 5);
  // The gate is gone for the visit, the barrier holds the player east of it.
  EXPECT_EQ(count_kind(run.state, "ev_set"), 0);
  EXPECT_EQ(count_kind(run.state, "ev_last"), 1);
  EXPECT_EQ(count_kind(run.state, "redden_gate"), 1);
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayRedden, TheRedKeyOpensTheBarrierAndTheSpinningGateLeadsToTheArena) {
  const FightRun run = walk_to_the_gate(kWithKey);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> opened = frames_of(run.log, "text \"You use the red key!\"");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(frames_of(run.log, "text \"You need a red key.\"").empty());
  const std::vector<long> stage = frames_of(run.log, "save vvv_map=8");
  const std::vector<long> arena = frames_of(run.log, "room room_boss_redden");
  ASSERT_EQ(stage.size(), 1u);
  ASSERT_EQ(arena.size(), 1u);
  // Held two seconds by the gate, then a few steps west.
  EXPECT_GT(stage[0], opened[0] + 120);
  EXPECT_EQ(arena[0], stage[0] + 1);
  EXPECT_EQ(run.state["room"], "room_boss_redden");
  EXPECT_EQ(run.state["save"]["vvv_map"], 8);
  EXPECT_EQ(run.state["save"]["item_key1"], 1);  // the key is kept
  EXPECT_TRUE(playing(run.state, "sound_redden00"));
}

// The last frame of the scripted fight's run: the shield's notice has taken
// the player back to the ice field.
constexpr int kFightFrames = 2640;

TEST(PlayRedden, TheReddenIsBeatenFromTheIceEndSaveAndItsShieldLeadsBackToTheIce) {
  const FightRun run = fight(kWithKey, kFightFrames);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save redden=1");
  ASSERT_EQ(beaten.size(), 1u);
  const long defeat = beaten[0];
  EXPECT_EQ(frames_of(run.log,
                      "text \"People who only see one side of things\\nengage in "
                      "quarrels and disputes.\""),
            beaten);
  EXPECT_EQ(frames_of(run.log, "achievement NEW_ACHIEVEMENT_1_6"), beaten);
  EXPECT_TRUE(frames_of(run.log, "text \"You beat the boss and get a core shard!\"").empty());
  // A careful player takes some hits, and lives.
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_die").empty());
  EXPECT_EQ(frames_of(run.log, "room room_ice").size(), 1u);
  EXPECT_TRUE(frames_of(run.log, "room room_boss_redden").size() == 1u);

  // The shield, once the controls are back: one more level of shields, its
  // notice, and two seconds later the ice field at continue stage 5.
  const std::vector<long> shield = frames_of(run.log, "save shil2=1");
  ASSERT_EQ(shield.size(), 1u);
  EXPECT_GT(shield[0], defeat + 300);
  double level = 5;
  for (const std::string& line : run.log) {
    const long at = std::stol(line);
    const std::string key = " save player_hp=";
    if (at < shield[0] && line.find(key) != std::string::npos)
      level = std::stod(line.substr(line.find(key) + key.size()));
  }
  EXPECT_EQ(frames_of(run.log, "save player_hp=" + std::to_string(static_cast<int>(level) + 1)),
            shield);
  EXPECT_EQ(frames_of(run.log, "text \"You got the shield.\""), shield);
  const std::vector<long> ice = frames_of(run.log, "room room_ice");
  ASSERT_EQ(ice.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "save vvv_map=5"), std::vector<long>{ice[0] - 1});
  EXPECT_EQ(ice[0], shield[0] + 120 + 1);
  EXPECT_EQ(run.state["room"], "room_ice");
  EXPECT_EQ(run.state["save"]["redden"], 1);
  EXPECT_EQ(run.state["save"]["shil2"], 1);
  EXPECT_EQ(run.state["save"]["vvv_map"], 5);
  EXPECT_EQ(run.state["save"]["player_hp"], level + 1);
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
  // Back on the ice field the spinning gate is gone.
  EXPECT_EQ(count_kind(run.state, "redden_gate"), 0);
}

TEST(PlayRedden, TheBeatenArenaTurnsIntoTheSnowScene) {
  const FightRun whole = fight(kWithKey, kFightFrames);
  ASSERT_FALSE(whole.state.is_null());
  const std::vector<long> beaten = frames_of(whole.log, "save redden=1");
  ASSERT_EQ(beaten.size(), 1u);
  // A moment after the defeat: the remains, their text, the shield, the red sky.
  const FightRun burning = fight(kWithKey, static_cast<int>(beaten[0]) + 60);
  ASSERT_FALSE(burning.state.is_null());
  EXPECT_EQ(count_kind(burning.state, "redden_die"), 1);
  EXPECT_EQ(count_kind(burning.state, "shil2"), 1);
  EXPECT_EQ(count_kind(burning.state, "text"), 1);
  EXPECT_EQ(count_kind(burning.state, "redden_sky"), 1);
  for (const char* kind :
       {"redden_idle", "redden_run", "redden_shot", "redden_baby", "redden_ball"})
    EXPECT_EQ(count_kind(burning.state, kind), 0) << kind;
  EXPECT_FALSE(playing(burning.state, "sound_redden00"));
  EXPECT_EQ(burning.state["sys"]["key_set"], 4);
  // After the flash: snow, the ice sky, the shield still waiting.
  const FightRun snowy = fight(kWithKey, static_cast<int>(beaten[0]) + 300);
  ASSERT_FALSE(snowy.state.is_null());
  EXPECT_EQ(snowy.state["room"], "room_boss_redden");
  EXPECT_EQ(count_kind(snowy.state, "redden_sky"), 0);
  EXPECT_EQ(count_kind(snowy.state, "redden_die"), 0);
  EXPECT_EQ(count_kind(snowy.state, "ice_sky"), 1);
  EXPECT_EQ(count_kind(snowy.state, "snow_creater"), 1);
  EXPECT_EQ(count_kind(snowy.state, "shil2"), 1);
}

TEST(PlayRedden, ALaterVisitFindsTheSnowSceneAndTheShieldUntilItIsTaken) {
  const nlohmann::json later =
      room_walk::run_replay("room_boss_redden", kIceEnd + "redden=1\nvvv_map=8\n", 40);
  ASSERT_FALSE(later.is_null());
  EXPECT_EQ(later["room"], "room_boss_redden");
  EXPECT_EQ(count_kind(later, "shil2"), 1);
  EXPECT_EQ(count_kind(later, "ice_sky"), 1);
  EXPECT_EQ(count_kind(later, "snow_creater"), 1);
  for (const char* kind : {"redden_sys", "redden_idle", "redden_sky", "redden_die"})
    EXPECT_EQ(count_kind(later, kind), 0) << kind;
  EXPECT_FALSE(playing(later, "sound_redden00"));
  // Taken already (the game was left during its notice): on to the ice.
  const nlohmann::json taken = room_walk::run_replay(
      "room_boss_redden", kIceEnd + "redden=1\nvvv_map=8\nshil2=1\nplayer_hp=6\n", 240);
  ASSERT_FALSE(taken.is_null());
  EXPECT_EQ(taken["room"], "room_ice");
  EXPECT_EQ(taken["save"]["vvv_map"], 5);
  EXPECT_EQ(taken["save"]["player_hp"], 6);
}

TEST(PlayRedden, ThePlayerArrivesOnTheArenaFloor) {
  room_walk::expect_start_points(
      {{"room_boss_redden", "", 88, 198}, {"room_boss_redden", "redden=1\n", 88, 198}});
}

}  // namespace
