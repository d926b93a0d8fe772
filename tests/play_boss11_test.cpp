// The frost caster's arena through the real binary: a scripted fight that
// beats the boss without a scratch, and the beaten arena whose door leads back
// onto the ice field.
#include <gtest/gtest.h>

#include <algorithm>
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
using fight_run::playing;

// The fight as a player sees it: the arena from `save` with the replay
// tests/fixtures/replays/fight_boss11.txt, for `frames` frames.
FightRun fight(const std::string& save, int frames) {
  return fight_run::fight("room_boss11", "fight_boss11.txt", save, frames);
}

TEST(PlayBoss11, TheFrostCasterIsBeatenWithoutAHitByAScriptedFightInItsArena) {
  // From the save the journey gives here: four weapons, level 3, no spare shield.
  // ME-1 at its own damage: the first standing and casting forms take 105 of
  // the 150 hit points, a whole hovering phase is sat out under the ledge,
  // and the second casting form falls some 35 seconds in.
  const FightRun run =
      fight("wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=3\nexp=710\nexp_max=1012.5\n", 2420);
  ASSERT_FALSE(run.state.is_null());
  const std::vector<long> beaten = frames_of(run.log, "save i3esdi=1");
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(frames_of(run.log, "text \"You beat the boss and get a core shard!\""), beaten);
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss_hurt").size(), 150u);
  // It did rise, bomb and cast again; none of it touched the player.
  EXPECT_EQ(frames_of(run.log, "sound sfx_boss6_fire").size(), 25u);
  EXPECT_LT(frames_of(run.log, "sound sfx_boss6_fire").back(), beaten[0]);
  EXPECT_TRUE(frames_of(run.log, "sound sfx_player_hurt").empty());
  EXPECT_EQ(run.state["room"], "room_boss11");
  EXPECT_EQ(run.state["save"]["i3esdi"], 1);
  EXPECT_EQ(count_kind(run.state, "boss11_die"), 1);
  for (const char* kind : {"boss11_idle", "boss11_shot", "boss11_shot2", "boss11_block"})
    EXPECT_EQ(count_kind(run.state, kind), 0) << kind;
  EXPECT_FALSE(playing(run.state, "sound_boss11"));
  // The announcement is over: the controls are the player's again.
  EXPECT_EQ(run.state["sys"]["key_set"], run.state["sys"]["key_set_fr"]);
}

TEST(PlayBoss11, ThePlayerArrivesOnTheArenaFloorBesideTheDoor) {
  room_walk::expect_start_points(
      {{"room_boss11", "", 104, 214}, {"room_boss11", "i3esdi=1\n", 104, 214}});
}

TEST(PlayBoss11, TheBeatenArenaShowsTheFallenCasterAndItsDoorLeadsBackToTheIce) {
  const char* save = "i3esdi=1\n";
  // Before the door: the remains where the caster stood, and no boss.
  const nlohmann::json arena = room_walk::run_replay("room_boss11", save, 40);
  ASSERT_FALSE(arena.is_null());
  EXPECT_EQ(arena["room"], "room_boss11");
  EXPECT_EQ(count_kind(arena, "boss11_die"), 1);
  EXPECT_EQ(count_kind(arena, "o_boss11_sys"), 0);
  EXPECT_EQ(count_kind(arena, "boss11_idle"), 0);
  EXPECT_EQ(count_kind(arena, "stone_fi_boss"), 0);
  EXPECT_FALSE(playing(arena, "sound_boss11"));
  // Walked to the door and pressed: the ice field (where on it is the field's
  // own arrival point, not this arena's).
  const nlohmann::json out = room_walk::run_replay("room_boss11", save, 90);
  ASSERT_FALSE(out.is_null());
  EXPECT_EQ(out["room"], "room_ice");
}

}  // namespace
