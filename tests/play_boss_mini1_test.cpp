// The stone charger's arena through the real binary: the way in from the
// stone chamber, a scripted fight from the earliest save that meets it, the
// red key it gives, and the beaten arena whose door leads back to the chamber.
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

// The earliest point of the journey at which the door can be used: the ME-1
// bullet has just been taken in the stone chamber, before the bridge (the door
// shows the bullet hint without it). Level 1, no shield found, no experience:
// the player survives two hits. Every later save is stronger.
constexpr const char* kEarliest =
    "telecard=1\ntuto=1\nvvv_map=7\nstoneset=1\nwepp1=1\nplayer_hp=1\n";

TEST(PlayBossMini1, TheChargerIsBeatenFromTheEarliestSaveAndGivesTheRedKey) {
  const FightRun run = fight_run::fight("room_mini_boss1", "fight_boss_mini1.txt", kEarliest, 1200);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save mini1=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "save item_key1=1"), beaten);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a Red Key!\""), beaten);
  // One point a shot, sixty shots; no jingle and no core shard.
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 60u);
  EXPECT_TRUE(frames_of(run.log, "sound sfx_boss_clear").empty());
  // It charged four times and raised blocks after half its hit points; none
  // of it touched the player.
  EXPECT_EQ(frames_of(run.log, "sound sfx_m1_boss_run").size(), 4u);
  EXPECT_FALSE(frames_of(run.log, "sound sfx_boss4_swing").empty());
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());
  // The remains blew up and threw the core off 212 frames after the defeat.
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss0_die0"), std::vector<long>{beaten[0] + 212});
  // Seven seconds later the player walked out by the stone door, which gave
  // the continue stage back to home.
  EXPECT_EQ(run.state["room"], "stone_room");
  EXPECT_EQ(run.state["save"]["mini1"], 1);
  EXPECT_EQ(run.state["save"]["item_key1"], 1);
  EXPECT_EQ(run.state["save"]["vvv_map"], 1);
  EXPECT_GT(frames_of(run.log, "room stone_room").at(0), beaten[0] + 7 * 60);
}

TEST(PlayBossMini1, TheDoorByTheChamberEastWallLeadsInWithTheBulletAndNotWithout) {
  const char* with_bullet = "telecard=1\ntuto=1\nvvv_map=1\nstoneset=1\nwepp1=1\n";
  const nlohmann::json in = room_walk::run_replay("stone_room", with_bullet, 200, "mini1_door");
  ASSERT_FALSE(in.is_null());
  EXPECT_EQ(in["room"], "room_mini_boss1");
  EXPECT_EQ(in["save"]["vvv_map"], 7);
  EXPECT_EQ(in["save"]["s_ach2"], 1);
  EXPECT_EQ(in["achievements"], nlohmann::json::array({"NEW_ACHIEVEMENT_1_2"}));
  EXPECT_EQ(count_kind(in, "boss_m1"), 1);
  EXPECT_TRUE(playing(in, "sound_stone"));

  // Without ME-1 nothing in there could wound the charger and the arena would
  // hold the player for good: the door gives the bullet hint instead.
  const char* without = "telecard=1\ntuto=1\nvvv_map=1\nstoneset=1\n";
  const nlohmann::json kept = room_walk::run_replay("stone_room", without, 200, "mini1_door");
  ASSERT_FALSE(kept.is_null());
  EXPECT_EQ(kept["room"], "stone_room");
  EXPECT_EQ(kept["save"]["vvv_map"], 1);
  EXPECT_FALSE(kept["save"].contains("s_ach2"));
}

TEST(PlayBossMini1, TheBeatenArenaIsEmptyAndItsDoorGivesTheStageBackOnTheWayOut) {
  struct Case {
    const char* save;
    double stage;  // where the journey stands: home, or the jungle after the home ship
  };
  for (const Case& c : {Case{"mini1=1\nitem_key1=1\nwepp1=1\nvvv_map=7\n", 1},
                        Case{"mini1=1\nitem_key1=1\nwepp1=1\nvvv_map=7\noil02=1\n", 2}}) {
    SCOPED_TRACE(c.save);
    const nlohmann::json arena = room_walk::run_replay("room_mini_boss1", c.save, 20, "mini1_exit");
    ASSERT_FALSE(arena.is_null());
    EXPECT_EQ(arena["room"], "room_mini_boss1");
    for (const char* kind : {"m1_sys", "boss_m1", "bmini1_mask_on", "boss_m1_die"})
      EXPECT_EQ(count_kind(arena, kind), 0) << kind;
    const nlohmann::json out = room_walk::run_replay("room_mini_boss1", c.save, 60, "mini1_exit");
    ASSERT_FALSE(out.is_null());
    EXPECT_EQ(out["room"], "stone_room");
    EXPECT_EQ(out["save"]["vvv_map"], c.stage);
  }
}

TEST(PlayBossMini1, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_mini_boss1", "", 104, 214}, {"room_mini_boss1", "mini1=1\n", 104, 214}});
}

}  // namespace
