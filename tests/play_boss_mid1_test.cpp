// The night sky through the real binary: a scripted fight on the great ship's
// deck that beats the flying machine and arrives in the ice, the deck crossed
// end to end, and where the player lands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "fight_run.hpp"
#include "room_walk.hpp"

namespace {

namespace fs = std::filesystem;

using fight_run::count_kind;
using fight_run::FightRun;
using fight_run::frames_of;

// The room from `save` with tests/fixtures/replays/fight_boss_mid1.txt.
// Where the journey stands on the great ship's deck: three weapons, level 3.
constexpr const char* kNightSave =
    "wepp1=1\nwepp2=1\nwepp3=1\nplayer_hp=3\nexp=280\nexp_max=1012.5\n";

FightRun fight(const std::string& save, int frames) {
  return fight_run::fight("room_night_sky", "fight_boss_mid1.txt", save, frames);
}

TEST(PlayBossMid1, TheFlyingMachineIsBeatenOnTheDeckAndTheShipArrivesInTheIce) {
  // From the save the journey gives here (three weapons, level 3): the spread
  // and ME-1 at their own damage, some 68 seconds through all three phases.
  const FightRun run = fight(kNightSave, 4900);
  ASSERT_FALSE(run.state.is_null());
  // 150 hit points: bullets of 1 and spread pellets of 0.5.
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 228u);
  const std::vector<long> phase2 = frames_of(run.log, "sound sfx_mid2_ef");
  const std::vector<long> phase3 = frames_of(run.log, "sound sfx_mid3_ef");
  const std::vector<long> beaten = frames_of(run.log, "save mid1=1");
  ASSERT_EQ(phase2.size(), 1u);
  ASSERT_EQ(phase3.size(), 1u);
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_LT(phase2[0], phase3[0]);
  EXPECT_LT(phase3[0], beaten[0]);
  EXPECT_EQ(frames_of(run.log, "save vvv_map=5"), beaten);
  EXPECT_EQ(frames_of(run.log, "sound sfx_player_hurt").size(), 1u);  // of the four it survives
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_die").empty());
  // Eleven blasts, the flash that gives the controls back, then the ice.
  EXPECT_EQ(frames_of(run.log, "sound sfx_stone_ship_ex").size(), 11u);
  const std::vector<long> controls = frames_of(run.log, "save key_set=0");
  ASSERT_EQ(controls.size(), 1u);
  const std::vector<long> ice = frames_of(run.log, "room room_ice");
  ASSERT_EQ(ice.size(), 1u);
  EXPECT_EQ(ice[0], beaten[0] + 480 + 210 + 1);
  EXPECT_LT(controls[0], ice[0]);
  EXPECT_EQ(run.state["room"], "room_ice");
  EXPECT_EQ(run.state["save"]["mid1"], 1);
  EXPECT_EQ(run.state["save"]["vvv_map"], 5);
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBossMid1, ThePlayerLandsOnTheDeckAndCanCrossItToTheBow) {
  room_walk::expect_start_points(
      {{"room_night_sky", "", 248, 342}, {"room_night_sky", "vvv_map=4\n", 248, 342}});
  // Mid-fight, over both crates and up onto the bow cabin.
  room_walk::expect_room_runs(
      {{"room_night_sky", kNightSave, 360, "room_night_sky", 1100, 310, {}}});
}

TEST(PlayBossMid1, ABeatenNightSkyHasNoFightAndFliesOnToTheIce) {
  const FightRun run = fight("wepp1=1\nmid1=1\nvvv_map=5\n", 300);
  ASSERT_FALSE(run.state.is_null());
  EXPECT_TRUE(frames_of(run.log, "sound sfx_boss_hurt").empty());
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());
  EXPECT_EQ(frames_of(run.log, "room room_ice"), std::vector<long>{210});
  EXPECT_EQ(run.state["room"], "room_ice");
  EXPECT_EQ(run.state["save"]["mid1"], 1);
  EXPECT_EQ(run.state["save"]["vvv_map"], 5);
}

}  // namespace
