#include "core/pause.hpp"

#include "core/bindings.hpp"
#include "core/globals.hpp"
#include "core/sys.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/input.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_pp{"spr_pp"};
const rt::SpriteAsset spr_pp_mo{"spr_pp_mo"};
const rt::SpriteAsset spr_pp_game_pad{"spr_pp_game_pad"};

// On the keyboard the Escape that pauses must not also quit.
constexpr int kQuitArmFrames = rt::F * 3 / 2;
// Over everything the room draws.
constexpr double kPauseDepth = -100000;

// The touch areas of the phone's pause picture, in view pixels.
constexpr double kTouchTop = 84, kTouchBottom = 184;
constexpr double kQuitLeft = 112, kQuitRight = 188;
constexpr double kTitleLeft = 206, kTitleRight = 263;
constexpr double kResumeLeft = 279, kResumeRight = 361;

bool mobile(rt::Os os) { return os == rt::Os::ios || os == rt::Os::android; }

bool between(double v, double lo, double hi) { return v >= lo && v <= hi; }

}  // namespace

void pause::on_create() {
  depth = kPauseDepth;
  pas = 0;
  aa = 0;
  ab = 0;
}

void pause::on_step() {
  const Globals& g = globals(ctx());
  if (g.pldie != 0) return;
  const rt::Input& in = ctx().input;
  if (in.pauses_on_focus_loss() && pas == 0) {
    pas = 1;
    by_focus = 1;
    return;
  }
  const sys* s = find_sys(room());
  const bool key = s ? pause_pressed(ctx(), *s)
                     : (g.padg == 0 && in.key_pressed(rt::Key::escape)) ||
                           (g.padg == 1 && in.pad_pressed(rt::PadButton::start));
  if (!key || by_focus == 1) return;
  pas = 1;
  if (ab == 0) {
    timer[kArmQuitTimer] = kQuitArmFrames;
    ab = 1;
  }
}

void pause::on_timer(int n) {
  if (n == kArmQuitTimer && pas == 1) aa = 1;
}

void pause::on_draw(rt::Draw& d) {
  if (pas == 1) {
    room().deactivate_all_except(this);
    ctx().audio.pause_all();
    frozen_ = true;
    const rt::Input& in = ctx().input;
    const double vx = room().view.x, vy = room().view.y;
    if (globals(ctx()).padg == 0) {
      d.sprite(mobile(ctx().os) ? spr_pp_mo : spr_pp, 0, vx, vy);
      if (in.key_held(rt::Key::f1)) {
        to_title();
      } else if (in.key_held(rt::Key::f2)) {
        resume();
      } else if (in.key_pressed(rt::Key::escape) && by_focus == 1) {
        resume();
      } else if (in.key_pressed(rt::Key::escape) && aa == 1) {
        quit();
      }
      if (mobile(ctx().os) && pas == 1 && in.mouse_pressed() &&
          between(in.mouse_y(), kTouchTop, kTouchBottom)) {
        const double mx = in.mouse_x();
        if (between(mx, kQuitLeft, kQuitRight))
          quit();
        else if (between(mx, kTitleLeft, kTitleRight))
          to_title();
        else if (between(mx, kResumeLeft, kResumeRight))
          resume();
      }
    } else {
      d.sprite(spr_pp_game_pad, 0, vx, vy);
      if (in.pad_pressed(rt::PadButton::face3))
        quit();
      else if (in.pad_pressed(rt::PadButton::face1))
        to_title();
      else if (in.pad_pressed(rt::PadButton::face2))
        resume();
    }
  }
  if (pas == 0) {
    // Only what this pause froze is let go: an every-frame wake-up would undo
    // what other entities took out of play themselves (the player's culling).
    if (frozen_) room().activate_all();
    frozen_ = false;
    ab = 0;
    aa = 0;
  }
}

void pause::resume() {
  pas = 0;
  by_focus = 0;
  ctx().audio.resume_all();
  aa = 0;
}

// The sounds are stopped, and the pause on the audio lifted, so that the title
// is not silent.
void pause::to_title() {
  ctx().game.goto_room("room_start_set");
  ctx().audio.stop_all();
  ctx().audio.resume_all();
}

void pause::quit() { ctx().game.end(); }

const rt::Register<pause> reg_pause{"pause"};

}  // namespace game
