/*
 * Handles boarding at two launch pads and the departures that follow. launch_pad::on_step does the
 * shared part: without oil the pad opens a pad_refusal, whose timer later frees both the pad and
 * the controls; with oil it runs board_shared() and then the pad's own board(). The first pad
 * starts a separate ship by setting its frame; that ship rises, leaves the room and creates cutul,
 * whose last timer changes the room. ship_home is pad and ship in one and departs on its own
 * timers.
 */
#include "world/travel_home.hpp"

#include <algorithm>

#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "core/O_p.hpp"
#include "presentation/effects.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "world/story.hpp"
#include "world/travel_scene.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_ship_place{"spr_ship_place"};
const rt::SpriteAsset spr_ship_ar{"spr_ship_ar"};
const rt::SpriteAsset spr_ship{"spr_ship"};
const rt::SpriteAsset spr_cutul{"spr_cutul"};
const rt::SpriteAsset spr_cutulu_ha{"spr_cutulu_ha"};
const rt::SpriteAsset spr_ship_home{"spr_ship_home"};
const rt::SpriteAsset spr_ship_home_deco{"spr_ship_home_deco"};

constexpr const char* kNeedOil = "You need oil.";
constexpr double kTypingSpeed = 0.5;
constexpr int kRefusalFrames = rt::F * 3 / 2;
constexpr double kFirstPadTextY = 100;
constexpr double kHomePadTextAbove = 70;
constexpr int kTimerRefusal = 0;

// The first ship.
constexpr double kBoardedFrame = 1;
constexpr double kFirstStage = 2;
constexpr int kIgnitionBursts = 18;
constexpr double kIgnitionSpread = 25;
constexpr int kIgnitionFrames = rt::F * 3 / 2;
constexpr int kFireEvery = 5;
constexpr double kFireBelow = 19;
constexpr double kRiseSpeed = 2;
constexpr int kCreatureAfterLeaving = rt::F * 5 / 2;
constexpr int kFadeEvery = 2;
constexpr double kFadeStep = 0.04;
constexpr int kTimerIgnition = 0, kTimerFire = 1, kTimerCreature = 2, kTimerFade = 3;

// The creature.
constexpr double kCreatureX = 358, kCreatureY = 160;
constexpr double kCreatureAnim = 0.13;
constexpr double kCreatureShake = 4;
constexpr double kGrowth = 0.02;
constexpr int kCreatureRoarAfter = rt::F * 2;
constexpr int kCreatureLeaveAfter = rt::F * 23 / 10;
constexpr int kTimerRoar = 0, kTimerLeave = 1;

// The ship at home.
constexpr int kHomeFirstFire = 30, kHomeFireEvery = 20;
constexpr int kHomeLeaveAfter = rt::F * 7 / 2;
constexpr double kHomeFireBelow = 10, kHomeEngineSide = 17;
constexpr int kHomeTakeOffBursts = 3;
constexpr double kHomeShake = 3;
constexpr double kSinkSpeed = 0.5;
constexpr int kTimerHomeFire = 0, kTimerHomeLeave = 1, kTimerHomeFirstFrame = 2;

}  // namespace

// --- The launch pads ---

void launch_pad::on_step() {
  sys* s = find_sys(room());
  if (!s || !place_meeting<O_p>(x, y) || !interaction_pressed(ctx(), *s)) return;
  if (oil(*s) == 0) {
    // One notice at a time: further presses are ignored until pad_refusal::on_timer clears
    // chek_box.
    if (chek_box != 0) return;
    open_refusal();
    play_sfx(ctx(), sfx_text);
    lock_input(*s);
    chek_box = 1;
    return;
  }
  board_shared(*s);
  board(*s);
}

void launch_pad::board_shared(sys& s) {
  lock_input(s);
  // Tested before the player is hidden, so the sound plays on the first boarding and not when a
  // press repeats it.
  if (player_visible(room())) play_sfx(ctx(), sfx_ship_sr);
  hide_player(room());
  globals(ctx()).what = 0;
}

void pad_refusal::open(double text_x, double text_y) {
  show_text(ctx(), kNeedOil, kTypingSpeed, text_x, text_y);
  timer[kTimerRefusal] = kRefusalFrames;
}

void pad_refusal::on_timer(int) {
  // Only a pad hands out this handle, and a handle outlives no entity.
  if (rt::Entity* p = room().get(pad)) static_cast<launch_pad*>(p)->chek_box = 0;
  if (sys* s = find_sys(room())) give_input_back(*s);
  // Removes every text box in the room, not just this notice.
  room().destroy_all<text>();
  destroy();
}

// --- The first pad, its sign, its ship and the creature ---

void ship_place::on_create() {
  sprite = spr_ship_place;
  anim_speed = 0;
  chek_box = 0;
}

double ship_place::oil(const sys& s) const { return s.item_oil; }

// The handle is filled in only after create() returns, so the notice's on_create must not use it;
// its timer does.
void ship_place::open_refusal() { room().create<ship_place_le>(x, y).pad = handle(); }

void ship_place::board(sys& s) {
  frame = kBoardedFrame;
  // Frame 1 is the start signal that ship::on_step waits for. Boarding again sets it again, but
  // the ship's ani flag prevents a second ignition.
  if (ship* sh = room().first<ship>()) sh->frame = kBoardedFrame;
  if (ship_ar* sign = room().first<ship_ar>()) sign->frame = kBoardedFrame;
  write_continue_stage(s, kFirstStage);
  ctx().audio.set_gain(sound_bridge, 0);
}

void ship_place_le::on_create() { open(x, kFirstPadTextY); }

void ship_ar::on_create() {
  sprite = spr_ship_ar;
  anim_speed = 0;
}

void ship::on_create() {
  sprite = spr_ship;
  anim_speed = 0;
  ani = ani0 = ani1 = 0;
  fr_vol = 1;
}

void ship::on_step() {
  if (frame == kBoardedFrame) {
    globals(ctx()).shake = 1;
    if (ani == 0) {
      const ship_place* pad = room().first<ship_place>();
      const double pad_x = pad ? pad->x : x, pad_y = pad ? pad->y : y;
      scatter<expl>(room(), kIgnitionBursts, pad_x, pad_y, {-kIgnitionSpread, kIgnitionSpread},
                    {0, 0});
      timer[kTimerIgnition] = kIgnitionFrames;
      ani = 1;
    }
  }
  if (ani0 == 1) {
    y -= kRiseSpeed;
    // Ends the shaking, since the block above runs only on frame 1. It also undoes the frame set
    // by a repeated boarding.
    frame = 0;
  }
}

void ship::on_outside_room() {
  // Only the first call counts. Otherwise each further call while the ship is outside would set
  // both timers back, and the creature would come late or never.
  if (ani1 != 0) return;
  ani1 = 1;
  timer[kTimerCreature] = kCreatureAfterLeaving;
  timer[kTimerFade] = 1;
}

void ship::on_timer(int n) {
  switch (n) {
    case kTimerIgnition:
      ani0 = 1;
      timer[kTimerFire] = 1;
      break;
    case kTimerFire:
      room().create<expl_red>(x, y + kFireBelow);
      room().create<expl_red>(x, y + kFireBelow);
      play_sfx(ctx(), sfx_ship_fire);
      timer[kTimerFire] = kFireEvery;
      break;
    case kTimerFade:
      if (fr_vol <= 0) break;
      // The gain is set before it is lowered, so 25 calls, two frames apart, set 1, 0.96 and so on
      // down to 0.04. Then fr_vol is 0 and the timer rests.
      ctx().audio.set_gain(sfx_ship_fire, fr_vol);
      fr_vol = tidy(fr_vol - kFadeStep);
      if (fr_vol > 0) timer[kTimerFade] = kFadeEvery;
      break;
    case kTimerCreature:
      room().create<cutul>(kCreatureX, kCreatureY);
      // Also ends the fire timer, which has kept setting itself again since the ignition.
      destroy();
      break;
  }
}

void cutul::on_create() {
  sprite = spr_cutul;
  anim_speed = kCreatureAnim;
  globals(ctx()).shake = kCreatureShake;
  timer[kTimerRoar] = kCreatureRoarAfter;
  scale_y = 0;
  play_sfx(ctx(), sfx_en_fi);
}

void cutul::on_step() {
  if (scale_y < 1) scale_y = std::min(1.0, tidy(scale_y + kGrowth));
}

void cutul::on_timer(int n) {
  if (n == kTimerRoar) {
    sprite = spr_cutulu_ha;
    // The waits add up: 2 * rt::F frames to this change of sprite, then about 2.3 * rt::F more to
    // the jungle. The controls stay locked throughout.
    timer[kTimerLeave] = kCreatureLeaveAfter;
  } else if (n == kTimerLeave) {
    ctx().game.goto_room("room_jungle");
  }
}

// --- The ship at home ---

void ship_home::on_create() {
  sprite = spr_ship_home;
  anim_speed = 0;
  chek_box = 0;
  ii = 0;
  aac = 0;
  timer[kTimerHomeFirstFrame] = 1;
}

double ship_home::oil(const sys& s) const { return s.item_oil02; }

void ship_home::open_refusal() { room().create<ship_home_le>(x, y).pad = handle(); }

void ship_home::board(sys&) {
  ctx().audio.stop(sound_jungle);
  // The take-off below starts once; a repeated press would otherwise set the leave timer back and
  // delay the departure. The music is stopped above this test, on every press.
  if (ii != 0) return;
  timer[kTimerHomeFire] = kHomeFirstFire;
  timer[kTimerHomeLeave] = kHomeLeaveAfter;
  for (int i = 0; i < kHomeTakeOffBursts; ++i) room().create<expl>(x, y + kHomeFireBelow);
  globals(ctx()).shake = kHomeShake;
  ii = 1;
}

void ship_home::on_step() {
  // This override replaces the base version, so the pad's input check must be called by name.
  launch_pad::on_step();
  if (aac == 1) y += kSinkSpeed;
}

void ship_home::on_timer(int n) {
  switch (n) {
    case kTimerHomeFirstFrame:
      // Once ev01 has happened, plain scenery takes the same spot, so there is no pad left to
      // board. Without a sys the pad stays.
      if (const sys* s = find_sys(room()); s && happened(*s, StoryFlag::ev01)) {
        room().create<ship_home_deco>(x, y);
        destroy();
      }
      break;
    case kTimerHomeFire:
      room().create<expl>(x - kHomeEngineSide, y + kHomeFireBelow);
      room().create<expl>(x + kHomeEngineSide, y + kHomeFireBelow);
      // The first ship's fire may have faded out in this sound's gain.
      ctx().audio.set_gain(sfx_ship_fire, 1);
      play_sfx(ctx(), sfx_ship_fire);
      // Sinking starts with the first fire, 30 frames after boarding; later fires only set the
      // same value again.
      aac = 1;
      timer[kTimerHomeFire] = kHomeFireEvery;
      break;
    case kTimerHomeLeave:
      ctx().game.goto_room("room_sky");
      break;
  }
}

void ship_home_le::on_create() { open(x, y - kHomePadTextAbove); }

void ship_home_deco::on_create() {
  sprite = spr_ship_home_deco;
  anim_speed = 0;
}

namespace {

const rt::Register<ship_place> reg_ship_place{"ship_place"};
const rt::Register<ship_home> reg_ship_home{"ship_home"};
const rt::Register<ship_place_le> reg_ship_place_le{"ship_place_le"};
const rt::Register<ship_home_le> reg_ship_home_le{"ship_home_le"};
const rt::Register<ship_ar> reg_ship_ar{"ship_ar"};
const rt::Register<ship> reg_ship{"ship"};
const rt::Register<cutul> reg_cutul{"cutul"};
const rt::Register<ship_home_deco> reg_ship_home_deco{"ship_home_deco"};

}  // namespace

}  // namespace game
