// The ice creature's arena through the real binary: a scripted fight from the
// save the journey gives at the ice's end, the beaten arena whose door leads
// back onto the ice field, and the way from the field through the arena to
// the sea.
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

// Where the journey stands at the ice's end: all four weapons, level 5, and
// every boss before this one beaten.
const std::string kIceEnd =
    "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=5\nexp=860\nexp_max=1012.5\n"
    "boss0=1\nj1esdi=1\nj2esdi=1\nj3esdi=1\nj4esdi=1\nd1esdi=1\nd2esdi=1\nd3esdi=1\nd4esdi=1\n"
    "i1esdi=1\ni2esdi=1\ni3esdi=1\nmid1=1\nvvv_map=5\n";

TEST(PlayBossMini2, TheIceCreatureIsBeatenFromTheJourneysSaveByAScriptedFight) {
  // MI-DX at its own damage, 0.9 a shot: about two minutes of stands, leaps
  // and pillars; one volley gets through the shields.
  const FightRun run = fight_run::fight("room_mini_boss2", "fight_boss_mini2.txt", kIceEnd, 7700);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save mini2=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(
      fight_run::first(run.log, "save exp=" + std::to_string(run.state["save"]["exp"].get<long>())),
      beaten[0]);
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_clear"), beaten);
  EXPECT_TRUE(frames_of(run.log, "sound sfx_boss0_die0").empty());
  // It went through all of its fight: pillars rose, volleys burst.
  EXPECT_FALSE(frames_of(run.log, "sound sfx_m2_boss_point").empty());
  EXPECT_GT(frames_of(run.log, "sound sfx_boss4_swing").size(), 40u);
  EXPECT_LE(frames_of(run.log, "sound sfx_player_hurt").size(), 5u);
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_die").empty());
  EXPECT_EQ(run.state["room"], "room_mini_boss2");
  EXPECT_EQ(run.state["save"]["mini2"], 1);
  EXPECT_EQ(count_kind(run.state, "mini2_ring"), 1);
  for (const char* kind : {"mini2_idle", "mini2_jump", "mini2_ball", "mini2_block", "mini2_point"})
    EXPECT_EQ(count_kind(run.state, kind), 0) << kind;
  EXPECT_FALSE(playing(run.state, "sound_redden"));
  // The announcement is over: the controls are the player's again.
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBossMini2, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_mini_boss2", "", 88, 198}, {"room_mini_boss2", "mini2=1\n", 88, 198}});
}

TEST(PlayBossMini2, TheBeatenArenaShowsTheRingAndItsDoorLeadsBackToTheIce) {
  const char* save = "mini2=1\n";
  const nlohmann::json arena = room_walk::run_replay("room_mini_boss2", save, 20, "mini2_exit");
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_mini_boss2");
  EXPECT_EQ(count_kind(arena, "mini2_ring"), 1);
  EXPECT_EQ(count_kind(arena, "m2_sys"), 0);
  EXPECT_EQ(count_kind(arena, "mini2_idle"), 0);
  EXPECT_EQ(count_kind(arena, "stone_fi_boss"), 0);
  EXPECT_FALSE(playing(arena, "sound_redden"));
  const nlohmann::json out = room_walk::run_replay("room_mini_boss2", save, 60, "mini2_exit");
  ASSERT_FALSE(out.is_null());
  EXPECT_EQ(out["room"], "room_ice");
}

// From the lab's save point, the last one on the way east, so the run starts
// beside the arena's door rather than a long walk west of it.
TEST(PlayBossMini2, FromTheIceFieldThroughTheArenaAndOnToTheSea) {
  const FightRun run =
      fight_run::fight("room_ice", "journey_ice_mini2.txt", kIceEnd + "point3=1\n", 8400);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> in = frames_of(run.log, "room room_mini_boss2");
  const std::vector<long> beaten = frames_of(run.log, "save mini2=1");
  const std::vector<long> back = frames_of(run.log, "room room_ice");
  const std::vector<long> sea = frames_of(run.log, "room room_sea");
  ASSERT_EQ(in.size(), 1u);
  ASSERT_EQ(beaten.size(), 1u);
  ASSERT_EQ(back.size(), 2u);  // the start, and the way back
  ASSERT_EQ(sea.size(), 1u);
  EXPECT_LT(in[0], beaten[0]);
  EXPECT_LT(beaten[0], back[1]);
  // Back on the field the vehicle leaves at once: the sea's stage is written
  // on arrival, the achievement with the departure five seconds later.
  EXPECT_EQ(frames_of(run.log, "save vvv_map=6"), std::vector<long>{back[1]});
  EXPECT_EQ(frames_of(run.log, "achievement NEW_ACHIEVEMENT_1_17"), std::vector<long>{sea[0] - 1});
  EXPECT_EQ(sea[0] - back[1], 5 * 60 + 1);
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_die").empty());
  EXPECT_EQ(run.state["room"], "room_sea");
  EXPECT_EQ(run.state["save"]["vvv_map"], 6);
  EXPECT_EQ(run.state["save"]["mini2"], 1);
  EXPECT_FALSE(run.state["save"].contains("point3"));  // the save points are cleared on leaving
  EXPECT_EQ(run.state["achievements"], nlohmann::json::array({"NEW_ACHIEVEMENT_1_17"}));
}

}  // namespace
