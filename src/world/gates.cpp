/*
 * Lets the player past three obstacles and shows the state of one. The teleporter and the control
 * screen poll for the interaction input in on_step, while the red-key gate reacts to a collision.
 * A successful use reads or changes the shared sys state, shows a text and leaves the rest to
 * timers, so each sequence is a chain of on_timer calls. The lamps are coloured by their frame,
 * which is either fixed or follows the lock in sys.
 */
#include "world/gates.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_tele{"spr_tele"};
// The lab's control screen scrolls like a terminal's.

constexpr double kTypingSpeed = 0.5;

constexpr double kCheckAbove = 82;
// The product comes before the halving, so an integer F keeps its half: an F of 60 gives 300 / 2 =
// 150, where 5 / 2 taken first would be cut to 2.
constexpr int kCheckFrames = rt::F * 5 / 2;
constexpr int kBeamFrames = 30;
// The start area is continue stage 1.
constexpr double kStartStage = 1;

constexpr double kScreenAnim = 0.1;
constexpr double kScreenTextAbove = 64;
constexpr int kScreenTextFrames = 60;

constexpr double kGateTextAbove = 64;
constexpr int kGateOpenFrames = rt::F * 2;
constexpr int kGateRefusedFrames = rt::F * 3 / 2;
constexpr double kKeyBoxDx = -32, kKeyBoxDy = -41;

// A light is a small lamp: red while the lock holds, green once it is open.
constexpr double kLightHalf = 3;
constexpr rt::Color kLightLocked = rt::rgb(214, 48, 48);
constexpr rt::Color kLightOpen = rt::rgb(62, 230, 90);
constexpr rt::Color kBarrier = rt::rgb(200, 40, 60);
constexpr rt::Color kBarrierCore = rt::rgb(255, 120, 120);
constexpr double kBlockSize = 16;

// Fills in only what a collision mask needs. The origin is the centre and the bounds are
// inclusive: 16 by 32 gives the origin (8, 16) and a box from (0, 0) to (15, 31).
rt::Sprite box_mask(const char* name, int w, int h) {
  rt::Sprite s;
  s.name = name;
  s.w = w;
  s.h = h;
  s.origin_x = w / 2;
  s.origin_y = h / 2;
  s.bbox = {0, 0, w - 1, h - 1};
  return s;
}

// The gate is touched by walking into it: a stretch as tall as the player.
const rt::Sprite kGateMask = box_mask("ev_set", 16, 32);

bool pressed_at(rt::Entity& e, sys& s) {
  return e.place_meeting<O_p>(e.x, e.y) && interaction_pressed(e.ctx(), s);
}

}  // namespace

// --- The teleporter ---

void tele::on_create() {
  sprite = spr_tele;
  anim_speed = 0;
  ab = 0;
  prs = 0;
}

void tele::on_step() {
  sys* s = find_sys(room());
  if (!s || prs != 0 || !pressed_at(*this, *s)) return;
  if (s->item_telecard == 1 && ab == 0) {
    stop_vibration(ctx());
    play_sfx(ctx(), sfx_door);
    s->key_set = kInputLock;
    ctx().audio.stop(sound_tuto);
    play_sfx(ctx(), sfx_boss1_point);
    show_text(ctx(), "Checking ID card...", kTypingSpeed, x, y - kCheckAbove);
    timer[kBeamTimer] = kCheckFrames;
    // The stage is saved at the press, before the check has run its time, so leaving the game
    // meanwhile keeps it.
    set_and_write(*s, "vvv_map", kStartStage);
    ab = 1;
  } else {
    ab = 0;
  }
  prs = 1;
}

// The first timer switches the picture, closes the text and starts the second, whose end changes
// the room.
void tele::on_timer(int n) {
  if (n == kBeamTimer) {
    frame = 1;
    room().destroy_all<text>();
    timer[kLeaveTimer] = kBeamFrames;
  } else if (n == kLeaveTimer) {
    ctx().game.goto_room("start_room");
  }
}

// --- The control screen ---

void screan::on_create() {
  sprite = spr_text_point;
  anim_speed = kScreenAnim;
  ar = 0;
}

void screan::on_step() {
  sys* s = find_sys(room());
  if (!s || s->jungle_boss_door != 0 || ar != 0 || !pressed_at(*this, *s)) return;
  set_and_write(*s, "jubodo", 1);
  // A lab_mu reads the lock only once, soon after its creation, so those already in the room are
  // switched by hand.
  room().each<lab_mu>([](lab_mu& light) { light.frame = 1; });
  play_sfx(ctx(), sfx_ship_sr);
  timer[kUnlatchTimer] = kScreenTextFrames;
  show_text(ctx(), "All doors unlocked..", kTypingSpeed, x, y - kScreenTextAbove);
  ar = 1;
}

// The timers run in a row: ar clears after 60 frames and the text goes after 60 more, 120 in all.
void screan::on_timer(int n) {
  if (n == kUnlatchTimer) {
    ar = 0;
    timer[kCloseTimer] = kScreenTextFrames;
  } else if (n == kCloseTimer) {
    room().destroy_all<text>();
  }
}

// --- The lock lights ---

void lock_light::on_create() {
  anim_speed = 0;
  frame = 0;
}

// The black square is one pixel larger on each side and is drawn first, so it stays as an edge: at
// x = 100 it spans 96 to 104 and the lamp 97 to 103.
void lock_light::on_draw(rt::Draw& d) {
  d.rect_color(x - kLightHalf - 1, y - kLightHalf - 1, x + kLightHalf + 1, y + kLightHalf + 1,
               rt::kBlack, alpha);
  d.rect_color(x - kLightHalf, y - kLightHalf, x + kLightHalf, y + kLightHalf,
               frame >= 1 ? kLightOpen : kLightLocked, alpha);
}

void lab_mu::on_create() {
  lock_light::on_create();
  timer[kShowTimer] = 1;
}

void lab_mu::on_timer(int n) {
  if (n != kShowTimer) return;
  if (const sys* s = find_sys(room()); s && s->jungle_boss_door == 1) frame = 1;
}

void boss_lock1::on_create() {
  lock_light::on_create();
  timer[kShowTimer] = 1;
}

// Unlike lab_mu, this assigns both ways, and a room without sys counts as locked.
void boss_lock1::on_timer(int n) {
  if (n != kShowTimer) return;
  const sys* s = find_sys(room());
  frame = s && s->jungle_boss_door == 1 ? 1 : 0;
}

void boss_open::on_create() {
  lock_light::on_create();
  // Set after the base call, which resets the frame to 0.
  frame = 1;
}

// --- The red-key gate ---

void ev_last::on_create() {
  O_b::on_create();
  visible = true;
}

void ev_last::on_draw(rt::Draw& d) {
  const double w = kBlockSize * scale_x, h = kBlockSize * scale_y;
  d.rect_color(x, y, x + w - 1, y + h - 1, kBarrier, alpha);
  d.rect_color(x + w / 2 - 1, y, x + w / 2, y + h - 1, kBarrierCore, alpha);
}

void ev_set::on_create() {
  mask = &kGateMask;
  iii = 0;
  iidr = 0;
  set0 = 0;
}

// Repeats the lock on each step, so a hand-back by another entity during the pause does not last.
void ev_set::on_step() {
  if (iii != 1) return;
  if (sys* s = find_sys(room())) s->key_set = kInputLock;
}

void ev_set::on_player(O_p&) {
  // Contact can go on for many frames; without this latch each would restart the text, the sound
  // and the timer.
  if (set0 != 0) return;
  sys* s = find_sys(room());
  if (!s) return;
  iii = 1;
  if (s->item_key1 == 1) {
    iidr = 1;
    show_text(ctx(), "You use the red key!", kTypingSpeed, x, y - kGateTextAbove);
    stop_vibration(ctx());
    play_sfx(ctx(), sfx_ship_sr);
    // The position is read while the barrier still exists. The key itself is only tested, so it
    // stays held.
    if (const ev_last* barrier = room().first<ev_last>())
      room().create<expl>(barrier->x, barrier->y);
    room().destroy_all<ev_last>();
    timer[kControlsTimer] = kGateOpenFrames;
  } else {
    show_text(ctx(), "You need a red key.", kTypingSpeed, x, y - kGateTextAbove);
    play_sfx(ctx(), sfx_text);
    timer[kControlsTimer] = kGateRefusedFrames;
  }
  set0 = 1;
}

void ev_set::on_timer(int n) {
  if (n != kControlsTimer) return;
  if (sys* s = find_sys(room())) s->key_set = s->key_set_fr;
  iii = 0;
  iidr = 0;
  room().destroy_all<text>();
  destroy();
}

void ev_set::on_draw(rt::Draw& d) {
  if (iidr != 1) return;
  d.sprite(spr_item_box, 0, x + kKeyBoxDx, y + kKeyBoxDy);
  d.sprite(spr_key1, 0, x + kKeyBoxDx, y + kKeyBoxDy);
}

// --- Registration ---

const rt::Register<tele> reg_tele{"tele"};
const rt::Register<screan> reg_screan{"screan"};
const rt::Register<lab_mu> reg_lab_mu{"lab_mu"};
const rt::Register<boss_lock1> reg_boss_lock1{"boss_lock1"};
const rt::Register<boss_open> reg_boss_open{"boss_open"};
const rt::Register<ev_last, O_b> reg_ev_last{"ev_last",
                                             [](rt::KindBuilder<ev_last>& k) { k.solid(); }};
// on_player is no override: this registration is what ties it to contact with the player.
const rt::Register<ev_set> reg_ev_set{
    "ev_set", [](rt::KindBuilder<ev_set>& k) { k.collides<O_p>(&ev_set::on_player); }};

}  // namespace game
