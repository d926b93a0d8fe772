// The teleporter's arena through the real binary: a scripted fight from the
// save the journey gives at the sea, which beats the boss and walks out by the
// door back to the sea, and the beaten arena on a later visit.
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

// The whole game's save at this door (tools/compose-game --until
// room_boss15): every weapon, level 4 and no shield, the jump gas, the ice
// mini-boss beaten.
const char* const kSeaJourney =
    "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=4\nexp=582\nexp_max=2278.125\n"
    "player_jump=3\nmini2=1\n";

// The fight as a player sees it: the arena from the journey's save with the
// whole game's replay of it (tests/fixtures/replays/game/boss15.txt), for
// `frames` frames.
FightRun fight(int frames) {
  return fight_run::fight("room_boss15", "game/boss15.txt", kSeaJourney, frames);
}

// The script: MI-DX picked; the player keeps to the far end of the arena from
// wherever the teleporter will be, shoots it from there, jumps its spikes and
// stays out of the fireballs' reach; when the controls come back after the
// announcement it walks to the door and goes through.
constexpr int kFightFrames = 7600;

TEST(PlayBoss15, TheTeleporterIsBeatenByAScriptedFightAndTheDoorLeadsBackToTheSea) {
  const FightRun run = fight(kFightFrames);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save la3=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_clear"), beaten);
  // It went through all three of its attacks before it fell.
  EXPECT_FALSE(frames_of(run.log, "sound sfx_boss15_fire").empty());
  EXPECT_GE(frames_of(run.log, "sound sfx_boss15_shot").size(), 2u);
  EXPECT_GE(frames_of(run.log, "sound sfx_boss15_tell").size(), 4u);
  // Out by the sea door once the jingle is over.
  EXPECT_EQ(run.state["room"], "room_sea");
  EXPECT_EQ(run.state["save"]["la3"], 1);
  const std::vector<long> rooms = frames_of(run.log, "room room_sea");
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_GT(rooms[0], beaten[0] + 5 * 60);
}

TEST(PlayBoss15, AtTheDefeatTheShardAndTheRemainsAppearAndTheMusicStops) {
  const FightRun whole = fight(kFightFrames);
  const std::vector<long> beaten = frames_of(whole.log, "save la3=1");
  ASSERT_EQ(beaten.size(), 1u);
  const FightRun run = fight(static_cast<int>(beaten[0]) + 10);
  ASSERT_FALSE(run.state.is_null());
  EXPECT_EQ(run.state["room"], "room_boss15");
  EXPECT_EQ(count_kind(run.state, "stone_fi_boss"), 1);
  EXPECT_EQ(count_kind(run.state, "boss15_die"), 1);
  for (const char* kind : {"boss15_idle", "boss15_ball", "boss15_spike", "boss15_fire"})
    EXPECT_EQ(count_kind(run.state, kind), 0) << kind;
  EXPECT_FALSE(playing(run.state, "sound_boss15"));
  EXPECT_EQ(run.state["sys"]["key_set"], 4);
  EXPECT_EQ(count_kind(run.state, "text"), 1);
}

TEST(PlayBoss15, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss15", kSeaJourney, 88, 262}, {"room_boss15", "la3=1\n", 88, 262}});
}

TEST(PlayBoss15, TheTripleJumpReachesTheHighPlatformsOverTheFloor) {
  // From the floor onto the west platform, and from there onto the middle one.
  const nlohmann::json up =
      room_walk::run_replay("room_boss15", kSeaJourney, 240, "room_boss15_climb");
  ASSERT_FALSE(up.is_null());
  double px = 0, py = 0;
  for (const auto& e : up["entities"])
    if (e["kind"] == "O_p") {
      px = e["x"];
      py = e["y"];
    }
  EXPECT_GE(px, 448);
  EXPECT_LE(px, 576);
  EXPECT_DOUBLE_EQ(py, 70);
}

TEST(PlayBoss15, ALaterVisitHasNoBossAndItsDoorLeadsBackToTheSea) {
  const char* save = "la3=1\n";
  const nlohmann::json arena = room_walk::run_replay("room_boss15", save, 40);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss15");
  for (const char* kind : {"boss15_idle", "boss15_ball", "boss15_die", "stone_fi_boss"})
    EXPECT_EQ(count_kind(arena, kind), 0) << kind;
  EXPECT_EQ(count_kind(arena, "boss15_sys"), 1);
  EXPECT_FALSE(playing(arena, "sound_boss15"));
  const nlohmann::json out = room_walk::run_replay("room_boss15", save, 90);
  ASSERT_FALSE(out.is_null());
  EXPECT_EQ(out["room"], "room_sea");
}

}  // namespace
