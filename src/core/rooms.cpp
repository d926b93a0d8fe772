/*
 * Picks the room a continue leads to, and gives certain rooms their entry effects: a fade panel,
 * sound changes and, for one, the removal of save points. The panel runs on its own timers, first
 * following the view and then sliding off, and in one room it also holds the input lock. Three
 * small entities move to the next room, draw the title text and apply full screen.
 */
#include "core/rooms.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/save.hpp"
#include "core/sys.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_fade_out{"spr_fade_out"};

// The stage number is the index, so reordering entries would send existing saves to other rooms:
// stage 6 is room_sea.
constexpr std::array kContinueRooms = {
    "room_tuto", "start_room", "room_jungle",     "room_samak",       "room_night_sky",
    "room_ice",  "room_sea",   "room_mini_boss1", "room_boss_redden",
};

constexpr int kFadeHoldFrames = 20;
// The unlock timer belongs to the panel, so the panel must outlive it: the 20 hold frames plus the
// slide of kCanvasW at 10 pixels a frame have to last longer than this, or key_set would stay
// locked.
constexpr int kBoss2LockFrames = 65;
constexpr double kOptionScroll = 0.2;

void start_option_room(rt::Room& room) {
  for (rt::Background& b : room.backgrounds) {
    b.hspeed = kOptionScroll;
    b.vspeed = kOptionScroll;
  }
}

}  // namespace

const char* continue_room(double stage) {
  const int s = static_cast<int>(stage);
  // The cast back catches fractions: 2.5 becomes 2, differs from the stage and resumes at
  // room_tuto, as do -1 and 9.
  if (s != stage || s < 0 || s >= static_cast<int>(kContinueRooms.size())) return kContinueRooms[0];
  return kContinueRooms[static_cast<std::size_t>(s)];
}

void continue_game(rt::Context& ctx) {
  sys* s = find_sys(ctx.room());
  // Without a sys in the room, stage 0 is used.
  ctx.game.goto_room(continue_room(s ? s->vvv_map : 0));
}

void run_room_start_actions(rt::Room& room) {
  const std::string& name = room.name();
  // A room missing here returns early, so a new action below needs its room's name in this list
  // too.
  static constexpr std::array kRooms = {"room_start_set", "room_option",    "room_bridge",
                                        "room_samak",     "room_night_sky", "room_ice",
                                        "room_sea",       "stone_room",     "room_lab"};
  bool listed = false;
  for (std::string_view r : kRooms) listed |= r == name;
  if (!listed) return;

  rt::Context& ctx = room.ctx();
  room.create<fade_out>(room.view.x, room.view.y);
  if (name == "room_option") start_option_room(room);
  if (name == "room_bridge") ctx.audio.stop(sound_stone);
  if (name == "room_samak") ctx.audio.set_gain(sound_desert, 1);
  if (name == "room_night_sky") ctx.audio.set_gain(sound_night_sky, 1);
  if (name == "room_ice") ctx.audio.set_gain(sound_ice, 1);
  if (name == "room_sea") ctx.audio.set_gain(sound_sea, 1);
  if (name == "stone_room") ctx.audio.stop(sound_bridge);
  if (name == "room_lab") {
    ctx.audio.stop(sound_jungle);
    delete_save_points(ctx);
  }
}

void fade_out::on_create() {
  sprite = spr_fade_out;
  // Below kHudDepth, so the panel also covers the HUD.
  depth = -9000;
  timer[kSlideTimer] = kFadeHoldFrames;
  if (room().name() == "room_boss2") {
    if (sys* s = find_sys(room())) s->key_set = kInputLock;
    timer[kUnlockTimer] = kBoss2LockFrames;
  }
}

void fade_out::on_step() {
  const rt::View& v = room().view;
  // While holding, x is set to the view's each step, so a moving camera cannot uncover the room.
  // Once sliding, only y still follows.
  if (move1 == 0)
    x = v.x;
  else
    x -= spd;
  y = v.y;
  if (x < v.x - rt::kCanvasW) destroy();
}

void fade_out::on_timer(int n) {
  if (n == kSlideTimer) move1 = 1;
  // The chosen layout is restored from key_set_fr, not from whatever key_set held before the lock.
  if (n == kUnlockTimer)
    if (sys* s = find_sys(room())) s->key_set = s->key_set_fr;
}

void room_next::on_create() { timer[kNextTimer] = rt::F * 4; }
void room_next::on_timer(int) { ctx().game.goto_next_room(); }

void start_sign::on_draw(rt::Draw& d) {
  // It fades in over the first half second, dim grey on the black.
  constexpr double kFadeIn = rt::F / 2.0;
  constexpr rt::Color kGrey = rt::rgb(139, 138, 163);
  // Half of kFadeIn gives alpha 0.5; from kFadeIn on, it stays at 1.
  const double shown = std::min(1.0, static_cast<double>(room().frame_in_room()) / kFadeIn);
  d.set_font(fnt);
  d.set_color(kGrey);
  d.set_alpha(shown);
  d.set_halign(rt::HAlign::center);
  d.set_valign(rt::VAlign::middle);
  d.text(room().view.x + room().view.w / 2, room().view.y + room().view.h / 2, "CORESHARD");
  d.set_halign(rt::HAlign::left);
  d.set_valign(rt::VAlign::top);
  d.set_alpha(1);
  d.set_color(rt::kWhite);
}

void objnxts::on_create() { timer[kApplyTimer] = 1; }
void objnxts::on_timer(int) {
  sys* s = find_sys(room());
  // A setting other than 1 leaves the window as it is; nothing here leaves full screen.
  if (!s || s->ds_full != 1) return;
  ctx().window.set_fullscreen(true);
  ctx().window.center_window();
}

const rt::Register<fade_out> reg_fade_out{"fade_out"};
const rt::Register<room_next> reg_room_next{"room_next"};
const rt::Register<objnxts> reg_objnxts{"objnxts"};
const rt::Register<start_sign> reg_start_sign{"start_sign"};

}  // namespace game
