/*
 * Looks up the room's sys at every call, so a changed setting holds from the next sound on, while
 * one that is already playing is left alone.
 */
#include "core/sound.hpp"

#include "core/sys.hpp"
#include "runtime/game.hpp"
#include "runtime/services/audio.hpp"

namespace game {

bool sfx_on(rt::Context& ctx) {
  const sys* s = find_sys(ctx.room());
  return !s || s->sfx_set == 0;
}

bool music_on(rt::Context& ctx) {
  const sys* s = find_sys(ctx.room());
  return !s || s->bgm_set == 0;
}

void play_sfx(rt::Context& ctx, const rt::Sound* s, int priority) {
  if (sfx_on(ctx)) ctx.audio.play(s, priority, false);
}

void play_music(rt::Context& ctx, const rt::Sound* s, bool loop, int priority) {
  if (music_on(ctx)) ctx.audio.play(s, priority, loop);
}

}  // namespace game
