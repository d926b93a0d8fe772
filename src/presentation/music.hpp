#pragma once
// The music entities: each room with music holds one, which starts the room's
// track as the room begins. Region tracks loop on from room to room, so a
// region's music entity starts its track only when it is not playing already.
// A boss arena's entity swaps the region's track for the boss's, until the
// boss is beaten; from then on the region's music simply goes on there.
#include "runtime/assets.hpp"
#include "runtime/entity.hpp"

namespace game {

struct sys;

// A region's track, started looping after a delay counted from Create (none:
// in Create itself), when music is on and the track is not playing.
struct area_music : rt::Entity {
  enum Timer : int { kStartTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;

 protected:
  area_music(const rt::SoundAsset& track, int delay) : track_(&track), delay_(delay) {}

 private:
  void start_track();
  const rt::SoundAsset* track_;
  int delay_;  // frames
};

struct bgm_jungle : area_music {
  bgm_jungle();
};
struct bgm_samak : area_music {
  bgm_samak();
};
struct bgm_night : area_music {
  bgm_night();
};
struct bgm_ice : area_music {
  bgm_ice();
};
struct bgm_sea : area_music {
  bgm_sea();
};
struct bgm_tuto : area_music {
  bgm_tuto();
};
struct bgm_stone : area_music {
  bgm_stone();
};
struct bgm_bri : area_music {
  bgm_bri();
};

// A boss arena's music, all in Create: while the boss's defeat flag is 0 it
// stops the region's track (whatever the music setting) and starts the boss
// track when music is on. With the flag at 1 it does nothing.
struct boss_music : rt::Entity {
  void on_create() override;

 protected:
  boss_music(double sys::*defeat_flag, const rt::SoundAsset& boss_track,
             const rt::SoundAsset& region_track)
      : defeat_flag_(defeat_flag), boss_track_(&boss_track), region_track_(&region_track) {}

 private:
  double sys::*defeat_flag_;
  const rt::SoundAsset* boss_track_;
  const rt::SoundAsset* region_track_;
};

struct bgm_boss1 : boss_music {
  bgm_boss1();
};
struct bgm_boss2 : boss_music {
  bgm_boss2();
};
struct bgm_boss3 : boss_music {
  bgm_boss3();
};
struct bgm_boss4 : boss_music {
  bgm_boss4();
};
struct bgm_boss5 : boss_music {
  bgm_boss5();
};
struct bgm_boss6 : boss_music {
  bgm_boss6();
};
struct bgm_boss7 : boss_music {
  bgm_boss7();
};
struct bgm_boss8 : boss_music {
  bgm_boss8();
};
struct bgm_boss9 : boss_music {
  bgm_boss9();
};
struct bgm_boss10 : boss_music {
  bgm_boss10();
};
struct bgm_boss11 : boss_music {
  bgm_boss11();
};
struct bgm_boss13 : boss_music {
  bgm_boss13();
};
struct bgm_boss14 : boss_music {
  bgm_boss14();
};
struct bgm_boss15 : boss_music {
  bgm_boss15();
};
// Mini-boss 2's arena.
struct bgm_redden : boss_music {
  bgm_redden();
};
// The redden fight.
struct bgm_redden00 : boss_music {
  bgm_redden00();
};

// The jungle laboratory's ambience: played once now and every F x 2.5 frames,
// with no not-playing test, so a longer sound overlaps itself.
struct bgm_lab_jungle : rt::Entity {
  enum Timer : int { kAmbienceTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

}  // namespace game
