// Area and boss music: when each track starts, what a room change keeps, and
// what a boss arena does to its region's track by defeat flag and setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save.hpp"
#include "player_world.hpp"
#include "runtime/services/audio.hpp"

namespace {

struct Music : testing_world::PlayWorld {
  void SetUp() override {
    PlayWorld::SetUp();
    for (const char* s :
         {"sound_jungle", "sound_desert", "sound_night_sky", "sound_ice",    "sound_sea",
          "sound_tuto",   "sound_stone",  "sound_boss1",     "sound_boss2",  "sound_boss3",
          "sound_boss4",  "sound_boss5",  "sound_boss6",     "sound_boss7",  "sound_boss8",
          "sound_boss9",  "sound_boss10", "sound_boss11",    "sound_boss13", "sound_boss14",
          "sound_boss15", "sound_redden", "sound_redden00"})
      sound(s, 600);
    // At 200 frames this is longer than the 150 between two starts of the lab ambience but shorter
    // than 300, so two copies overlap and never three.
    sound("sound_lab_jugle", 200);
  }

  // The voices of one sound now playing, by id.
  std::vector<std::uint32_t> voices(const std::string& name) {
    // Tests compare these ids across a room change: an equal list means the same voice played on,
    // where a restart would show a new id.
    std::vector<std::uint32_t> ids;
    for (const rt::Voice& v : w.game->audio.voices())
      if (v.sound->name == name) ids.push_back(v.id);
    return ids;
  }
  bool playing(const std::string& name) { return !voices(name).empty(); }
  // The first voice of that name decides. The answer is also false when none is playing, so a
  // check for a sound that does not loop needs a check that it plays at all.
  bool looping(const std::string& name) {
    for (const rt::Voice& v : w.game->audio.voices())
      if (v.sound->name == name) return v.loop;
    return false;
  }
  // The frame run here belongs to the change: callers look at the music right after this returns.
  void go(const std::string& room_name) {
    w.game->goto_room(room_name);
    tick();
  }
};

// Each case starts a game of its own, with a single music entity in the room.
TEST_F(Music, EachRegionTrackStartsLoopingAfterItsDelay) {
  struct Case {
    const char* kind;
    const char* track;
    int delay;  // frames after the room starts; 0: at once
  };
  const Case cases[] = {{"bgm_jungle", "sound_jungle", 0},    {"bgm_samak", "sound_desert", 0},
                        {"bgm_night", "sound_night_sky", 42}, {"bgm_ice", "sound_ice", 42},
                        {"bgm_sea", "sound_sea", 1},          {"bgm_tuto", "sound_tuto", 60},
                        {"bgm_stone", "sound_stone", 60},     {"bgm_bri", "sound_bridge", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    start({gameplay_room("room_a", {object(c.kind, 0, 0)})});
    if (c.delay > 0) {
      // For a delay of 42 the track must still be silent after 41 frames and be playing after one
      // more, which pins the start to the exact frame.
      tick(c.delay - 1);
      EXPECT_FALSE(playing(c.track));
      tick();
    }
    EXPECT_TRUE(playing(c.track));
    EXPECT_TRUE(looping(c.track));
  }
}

TEST_F(Music, RegionTracksNeitherStartWithMusicOffNorStopWhenItIsSwitchedOff) {
  // The setting reads the other way round from its name: 1 is music off, 0 is music on.
  write_save("bgm_set=1\n");
  start({gameplay_room("room_a", {object("bgm_jungle", 0, 0), object("bgm_ice", 0, 0)})});
  // Long enough for the delayed track too, which would start at frame 42 with music on.
  tick(60);
  EXPECT_FALSE(playing("sound_jungle"));
  EXPECT_FALSE(playing("sound_ice"));

  write_save("bgm_set=0\n");
  start({gameplay_room("room_a", {object("bgm_jungle", 0, 0)}),
         gameplay_room("room_b", {object("bgm_jungle", 0, 0)})});
  ASSERT_TRUE(playing("sound_jungle"));
  // The setting changes while the track is already playing. The music entity of the next room must
  // then leave the running voice alone, not just refrain from starting another.
  game::set_and_write(state(), "bgm_set", 1);
  go("room_b");
  EXPECT_TRUE(playing("sound_jungle"));
}

TEST_F(Music, WalkingOnThroughTheRegionKeepsTheTrackWithoutARestart) {
  start({gameplay_room("room_jungle", {object("bgm_jungle", 0, 0)}),
         gameplay_room("room_jungle2", {object("bgm_jungle", 0, 0)}),
         gameplay_room("room_ice_a", {object("bgm_ice", 0, 0)}),
         gameplay_room("room_ice_b", {object("bgm_ice", 0, 0)})});
  const std::vector<std::uint32_t> jungle = voices("sound_jungle");
  ASSERT_EQ(jungle.size(), 1u);
  // There and back again, so the track has to survive two changes, one of them into a room seen
  // before.
  go("room_jungle2");
  go("room_jungle");
  EXPECT_EQ(voices("sound_jungle"), jungle);

  // A delayed entity tests again when its delay is up, in the next room too.
  go("room_ice_a");
  // The ice track starts 42 frames into the room, so 60 frames take it past its delay here and
  // again in the second room.
  tick(60);
  const std::vector<std::uint32_t> ice = voices("sound_ice");
  ASSERT_EQ(ice.size(), 1u);
  go("room_ice_b");
  tick(60);
  EXPECT_EQ(voices("sound_ice"), ice);
  // Equal ids show that the voice was kept; the count of starts also rules out a second copy that
  // was begun and dropped in between.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound_ice"), 1);
}

// Sixteen arenas, each with the boss standing or beaten and music on or off, make 64 separate
// games.
TEST_F(Music, ABossArenaSwapsTheRegionTrackOnlyWhileTheBossStands) {
  struct Case {
    const char* kind;
    const char* flag;
    const char* boss_track;
    const char* region_track;
  };
  const Case cases[] = {
      {"bgm_boss1", "j1esdi", "sound_boss1", "sound_jungle"},
      {"bgm_boss2", "j2esdi", "sound_boss2", "sound_jungle"},
      {"bgm_boss3", "j3esdi", "sound_boss3", "sound_jungle"},
      {"bgm_boss4", "j4esdi", "sound_boss4", "sound_jungle"},
      {"bgm_boss5", "d1esdi", "sound_boss5", "sound_desert"},
      {"bgm_boss6", "d2esdi", "sound_boss6", "sound_desert"},
      {"bgm_boss7", "d3esdi", "sound_boss7", "sound_desert"},
      {"bgm_boss8", "d4esdi", "sound_boss8", "sound_desert"},
      {"bgm_boss9", "i1esdi", "sound_boss9", "sound_ice"},
      {"bgm_boss10", "i2esdi", "sound_boss10", "sound_ice"},
      {"bgm_boss11", "i3esdi", "sound_boss11", "sound_ice"},
      {"bgm_boss13", "la1", "sound_boss13", "sound_sea"},
      {"bgm_boss14", "la2", "sound_boss14", "sound_sea"},
      {"bgm_boss15", "la3", "sound_boss15", "sound_sea"},
      {"bgm_redden", "mini2", "sound_redden", "sound_ice"},
      {"bgm_redden00", "redden", "sound_redden00", "sound_ice"},
  };
  for (const Case& c : cases) {
    for (const bool beaten : {false, true}) {
      for (const bool music_off : {false, true}) {
        SCOPED_TRACE(std::string(c.kind) + (beaten ? " beaten" : " standing") +
                     (music_off ? ", music off" : ", music on"));
        // The region track is already playing when the player walks in; the
        // music may have been switched off since.
        write_save(std::string(c.flag) + "=" + (beaten ? "1" : "0") + "\n");
        start({gameplay_room("room_region", {}),
               gameplay_room("room_arena", {object(c.kind, 0, 0)})});
        // The first room has no music entity, so the region track is started by hand, looping, as
        // that region would have left it.
        w.game->audio.play(w.assets.sound(c.region_track), 0, true);
        const std::vector<std::uint32_t> region = voices(c.region_track);
        // Switched off only after the region track has begun; the setting by itself does not
        // silence it.
        if (music_off) game::set_and_write(state(), "bgm_set", 1);
        go("room_arena");
        if (beaten) {
          // With the boss beaten the very same voice goes on, even when music has been switched
          // off.
          EXPECT_EQ(voices(c.region_track), region);
          EXPECT_FALSE(playing(c.boss_track));
        } else {
          // A standing boss ends the region track under either setting. With music off nothing
          // replaces it, and the arena is silent.
          EXPECT_FALSE(playing(c.region_track));
          EXPECT_EQ(playing(c.boss_track), !music_off);
          if (!music_off) {
            EXPECT_TRUE(looping(c.boss_track));
          }
        }
      }
    }
  }
}

TEST_F(Music, ABossTrackStillRunningStartsAgainAsOneCopy) {
  start({gameplay_room("room_boss1", {object("bgm_boss1", 0, 0)}),
         gameplay_room("room_boss1b", {object("bgm_boss1", 0, 0)})});
  // The second room has the same music entity while the first copy is still looping. One voice
  // afterwards means the old copy was stopped before or as the new one began.
  go("room_boss1b");
  EXPECT_EQ(voices("sound_boss1").size(), 1u);
}

TEST_F(Music, TheLabAmbienceOverlapsItselfEveryTwoAndAHalfSeconds) {
  start({gameplay_room("room_lab_j", {object("bgm_lab_jungle", 0, 0)})});
  ASSERT_EQ(voices("sound_lab_jugle").size(), 1u);
  EXPECT_FALSE(looping("sound_lab_jugle"));
  // Starts fall on frames 0, 150 and 300. After 149 frames the second is still one frame away.
  tick(149);
  EXPECT_EQ(voices("sound_lab_jugle").size(), 1u);
  tick();
  EXPECT_EQ(voices("sound_lab_jugle").size(), 2u);  // the first is 200 frames long
  // At frame 300 the first copy is long over, having ended at 200, the second runs until 350 and
  // the third has just begun.
  tick(150);
  EXPECT_EQ(voices("sound_lab_jugle").size(), 2u);  // the first has ended, the third begun
  // Counts starts, not voices, since the ended copy no longer shows among the voices.
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound_lab_jugle"), 3);

  write_save("bgm_set=1\n");
  // Drops the starts of the run above, so that the list speaks for the silent run alone.
  sounds.clear();
  start({gameplay_room("room_lab_j", {object("bgm_lab_jungle", 0, 0)})});
  // Covers the start on arrival and both repeats, so a setting tested only once would show up.
  tick(300);
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
