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

TEST(PlayRedden, ThePlayerArrivesOnTheArenaFloor) {
  room_walk::expect_start_points(
      {{"room_boss_redden", "", 88, 198}, {"room_boss_redden", "redden=1\n", 88, 198}});
}

}  // namespace
