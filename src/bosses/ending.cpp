/*
 * Plays the closing scene as a chain of timers: each one shows a line and sets the next, and the
 * last changes the room to the credits. Meanwhile the step keeps the input lock in place. The
 * second entity takes no part in the chain.
 */
#include "bosses/ending.hpp"

#include "core/bindings.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_ferick{"spr_ferick"};
const rt::SpriteAsset spr_end_he{"spr_end_he"};
const rt::SoundAsset sound_ending{"sound_ending"};

constexpr int kFirstLineAfter = 90;
// Each wait counts from the line before it, so the credits come 3 + 3 + 2 + 4 = 12 seconds after
// the first line.
constexpr int kLine2After = rt::F * 3, kLine3After = rt::F * 3, kLine4After = rt::F * 2;
constexpr int kCreditsAfter = rt::F * 4;
constexpr double kTypingSpeed = 0.5;
constexpr double kTextLeft = 32, kTextAbove = 64;  // from the companion's position
constexpr double kSceneAnim = 1.5;
constexpr const char* kCreditsRoom = "room_endcc";

}  // namespace

void ferick::on_create() {
  sprite = spr_ferick;
  scale_x = -1;
  timer[kLine1] = kFirstLineAfter;
  // The ending is heard whatever the music setting.
  ctx().audio.play(sound_ending, kMusicPriority, true);
}

// The player stays where the scene put them for the whole room.
void ferick::on_step() {
  // Written again every step, so a release from elsewhere does not last.
  if (sys* s = find_sys(room())) s->key_set = kInputLock;
}

void ferick::say(const char* line, bool close_open_boxes) {
  // The old box must go before the new one opens, or the new one would be destroyed with it.
  if (close_open_boxes) room().destroy_all<text>();
  show_text(ctx(), line, kTypingSpeed, x - kTextLeft, y - kTextAbove);
}

void ferick::on_timer(int n) {
  switch (n) {
    case kLine1:
      say("So everything you said was true.", false);
      timer[kLine2] = kLine2After;
      break;
    case kLine2:
      say("I'm sorry for not believing in you.", true);
      timer[kLine3] = kLine3After;
      break;
    case kLine3:
      say("You're safe now.", true);
      timer[kLine4] = kLine4After;
      break;
    case kLine4:
      say("Come on, we're going home.", true);
      timer[kCreditsTimer] = kCreditsAfter;
      break;
    case kCreditsTimer:
      ctx().game.goto_room(kCreditsRoom);
      break;
  }
}

void end_he::on_create() {
  sprite = spr_end_he;
  anim_speed = kSceneAnim;
}

const rt::Register<ferick> reg_ferick{"ferick"};
const rt::Register<end_he> reg_end_he{"end_he"};

}  // namespace game
