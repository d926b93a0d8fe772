// The sea gun's arena through the real binary: a scripted fight from the save
// the journey gives at the sea, the defeat with its announcement and shard,
// the door back to the sea, and the beaten arena on a later visit.
#include <gtest/gtest.h>

#include <algorithm>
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

// The whole game's save at this door (tools/compose-game --until
// room_boss14): four weapons, level 4 and no shield, the jump gas.
constexpr const char* kSeaSave =
    "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=4\nexp=564\nexp_max=2278.125\n"
    "player_jump=3\nmini2=1\n";

FightRun fight(int frames) {
  return fight_run::fight("room_boss14", "fight_boss14.txt", kSeaSave, frames);
}

TEST(PlayBoss14, TheSeaGunFallsToEighteenHitsOnItsWeakPointAndTheDoorLeadsBackToTheSea) {
  const FightRun run = fight(2300);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save la2=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  // The experience is written with the flag.
  const std::string at = std::to_string(beaten[0]) + " save exp=";
  EXPECT_EQ(std::count_if(run.log.begin(), run.log.end(),
                          [&](const std::string& l) { return l.starts_with(at); }),
            1);
  // Every hit costs 20 of the 350, whatever the weapon: the eighteenth ends it.
  const std::vector<long> hits = frames_of(run.log, "sound sfx_boss_hurt");
  ASSERT_EQ(hits.size(), 18u);
  EXPECT_EQ(beaten[0], hits.back() + 1);
  // Its own track from the start; the seeds fired at the player; the gun
  // cycled through its bombs too.
  EXPECT_EQ(frames_of(run.log, "sound sound_boss14").size(), 1u);
  EXPECT_GE(frames_of(run.log, "sound sfx_boss14_s1").size(), 10u);
  EXPECT_FALSE(frames_of(run.log, "sound sfx_boss14_s2").empty());
  EXPECT_EQ(frames_of(run.log, "sound sfx_tuto_portal"), beaten);
  // A careful player takes a few hits, fewer than its four points of health.
  EXPECT_LT(frames_of(run.log, "sound sfx_player_hurt").size(), 4u);
  // Out through the door once the announcement is over.
  const std::vector<long> rooms = frames_of(run.log, "room room_sea");
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_GT(rooms[0], beaten[0] + 300);
  EXPECT_EQ(run.state["room"], "room_sea");
  EXPECT_EQ(run.state["save"]["la2"], 1);
}

TEST(PlayBoss14, AtTheDefeatTheWreckAndTheShardReplaceTheGunAndTheControlsAreHeld) {
  const FightRun run = fight(1830);
  ASSERT_FALSE(run.state.is_null());
  ASSERT_EQ(frames_of(run.log, "save la2=1").size(), 1u);
  EXPECT_EQ(run.state["room"], "room_boss14");
  EXPECT_EQ(count_kind(run.state, "boss14_die"), 1);
  EXPECT_EQ(count_kind(run.state, "stone_fi_boss"), 1);
  for (const char* kind : {"boss14", "h", "h_s", "boss14_bullet", "boss14_bullet2"})
    EXPECT_EQ(count_kind(run.state, kind), 0) << kind;
  EXPECT_GT(count_kind(run.state, "boss14_die_pic"), 0);
  EXPECT_EQ(count_kind(run.state, "text"), 1);
  EXPECT_FALSE(playing(run.state, "sound_boss14"));
  EXPECT_EQ(run.state["sys"]["key_set"], 4);
  EXPECT_GE(run.state["sys"]["pl_hp"], 0);
}

TEST(PlayBoss14, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss14", kSeaSave, 56, 246}, {"room_boss14", "la2=1\n", 56, 246}});
}

TEST(PlayBoss14, TheBeatenArenaShowsTheWreckOnlyAndItsDoorLeadsToTheSea) {
  const char* save = "la2=1\n";
  const nlohmann::json arena = room_walk::run_replay("room_boss14", save, 30);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss14");
  EXPECT_EQ(count_kind(arena, "boss14_die"), 1);
  // The wreck sweeps the room's own weak point away too.
  for (const char* kind : {"boss14_sys", "boss14", "h", "stone_fi_boss"})
    EXPECT_EQ(count_kind(arena, kind), 0) << kind;
  EXPECT_FALSE(playing(arena, "sound_boss14"));
  const nlohmann::json out = room_walk::run_replay("room_boss14", save, 60);
  ASSERT_FALSE(out.is_null());
  EXPECT_EQ(out["room"], "room_sea");
}

}  // namespace
