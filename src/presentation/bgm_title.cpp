#include "presentation/bgm_title.hpp"

#include "core/assets.hpp"
#include "core/sound.hpp"
#include "runtime/kind.hpp"
#include "runtime/services/audio.hpp"

namespace game {
namespace {}  // namespace

void bgm_title::on_create() {
  if (!music_on(ctx())) return;
  // Started again from its beginning, never a second copy over the first.
  ctx().audio.stop(sound_title);
  play_music(ctx(), sound_title);
}

const rt::Register<bgm_title> reg_bgm_title{"bgm_title"};

}  // namespace game
