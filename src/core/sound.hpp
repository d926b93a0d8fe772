#pragma once
// Sound effects and music as the player's settings allow them: effects only
// while sys's sfx_set is 0, music only while bgm_set is 0.
#include "runtime/assets.hpp"
#include "runtime/context.hpp"

namespace game {

// Effects yield to music and to the level-up fanfare when channels run short.
inline constexpr int kSfxPriority = 5;
inline constexpr int kMusicPriority = 10;

// True while sound effects are on. A room without sys plays with the defaults.
bool sfx_on(rt::Context& ctx);
bool music_on(rt::Context& ctx);

// Plays `s` once if sound effects are on.
void play_sfx(rt::Context& ctx, const rt::Sound* s, int priority = kSfxPriority);
// Starts `s` if music is on.
void play_music(rt::Context& ctx, const rt::Sound* s, bool loop = true,
                int priority = kMusicPriority);

}  // namespace game
