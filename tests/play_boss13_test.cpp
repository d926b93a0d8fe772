// The sea serpent's arena through the real binary: from the save the journey
// gives on reaching the sea, a scripted fight round the walkway that beats the
// serpent without a scratch and leaves by the door, the arrival point, and the
// beaten arena, empty, whose door leads back to the sea.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fight_run.hpp"
#include "room_walk.hpp"

namespace {

using fight_run::count_kind;
using fight_run::FightRun;
using fight_run::first;
using fight_run::frames_of;
using fight_run::playing;

// The whole game's save at this door (tools/compose-game --until
// room_boss13): all four weapons, level 4 and no shield, the jump gas, and
// every boss up to the sea beaten.
const char* const kSeaJourney =
    "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=4\nexp=339\nexp_max=2278.125\nplayer_jump=3\n"
    "mini2=1\nboss0=1\nj1esdi=1\nj2esdi=1\nj3esdi=1\nj4esdi=1\nd1esdi=1\nd2esdi=1\nd3esdi=1\n"
    "d4esdi=1\ni1esdi=1\ni2esdi=1\ni3esdi=1\nmid1=1\n";

FightRun fight(int frames) {
  return fight_run::fight("room_boss13", "fight_boss13.txt", kSeaJourney, frames);
}

constexpr const char* kVictory = "text \"You beat the boss and get a core shard!\"";

TEST(PlayBoss13, TheSerpentIsBeatenUnhurtByAScriptedFightRoundTheWalkwayAndTheDoorLeadsOut) {
  // Land mines sown on the lanes and MI-DX whenever it lines up: some fifty
  // seconds of laps, the walls of the first half catching part of the fire,
  // the crown grown at half.
  const FightRun run = fight(3660);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save la1=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, kVictory), beaten);
  EXPECT_EQ(frames_of(run.log, "sound sfx_tuto_portal"), beaten);
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());
  // The fight went through both halves: walls rose and were struck, the crown grew.
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss13_s1").size(), 1u);
  EXPECT_LT(first(run.log, "sound sfx_boss13_s1"), beaten[0]);
  EXPECT_FALSE(frames_of(run.log, "sound sfx_ship_fire").empty());
  EXPECT_FALSE(frames_of(run.log, "sound sfx_boss13_s2").empty());
  EXPECT_FALSE(frames_of(run.log, "sound sfx_wep2").empty());
  // Out through the door once the jingle is over: the sea.
  const long out = first(run.log, "room room_sea");
  EXPECT_GT(out, beaten[0] + 300);
  EXPECT_EQ(run.state["room"], "room_sea");
  EXPECT_EQ(run.state["save"]["la1"], 1);
}

TEST(PlayBoss13, JustAfterTheDefeatTheWreckFliesTheShardFollowsAndTheControlsAreHeld) {
  const FightRun run = fight(3070);
  ASSERT_FALSE(run.state.is_null());
  ASSERT_EQ(frames_of(run.log, "save la1=1").size(), 1u);
  EXPECT_EQ(run.state["room"], "room_boss13");
  EXPECT_EQ(count_kind(run.state, "stone_fi_boss"), 1);
  for (const char* kind : {"boss13", "boss13_b1", "boss13_b10", "boss13_head_mo"})
    EXPECT_EQ(count_kind(run.state, kind), 0) << kind;
  EXPECT_GT(count_kind(run.state, "boss13_die_ef1") + count_kind(run.state, "boss13_die_ef3"), 0);
  EXPECT_FALSE(playing(run.state, "sound_boss13"));
  EXPECT_EQ(run.state["sys"]["key_set"], 4);
}

TEST(PlayBoss13, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss13", "", 80, 294}, {"room_boss13", "la1=1\n", 80, 294}});
}

TEST(PlayBoss13, TheBeatenArenaIsEmptyAndItsDoorLeadsBackToTheSea) {
  const char* save = "la1=1\nplayer_jump=3\n";
  const nlohmann::json arena = room_walk::run_replay("room_boss13", save, 30);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss13");
  for (const char* kind :
       {"boss13_sys", "boss13", "boss13_b1", "boss13_create", "stone_fi_boss", "boss13_well_invi"})
    EXPECT_EQ(count_kind(arena, kind), 0) << kind;
  EXPECT_EQ(count_kind(arena, "boss13_well"), 3);
  EXPECT_FALSE(playing(arena, "sound_boss13"));
  const nlohmann::json out = room_walk::run_replay("room_boss13", save, 60);
  ASSERT_FALSE(out.is_null());
  EXPECT_EQ(out["room"], "room_sea");
}

}  // namespace
