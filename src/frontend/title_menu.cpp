/*
 * Runs the title menu and the ways back to it. On the desktop four entries glide to their places,
 * and the timer of exit then creates set_gui, which turns menu keys into a choice in but, acts on
 * it and repaints the highlight. The phone buttons share the gliding but act by themselves when
 * pressed, and both paths meet in start_game_from_title and go_to_options. The choice outlives the
 * room in title_entry of the globals, so set_gui can take it up again on return.
 */
#include "frontend/title_menu.hpp"

#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/rooms.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "frontend/guides.hpp"
#include "frontend/links.hpp"
#include "frontend/menu.hpp"
#include "runtime/game.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_start{"spr_start"};
const rt::SpriteAsset spr_option{"spr_option"};
const rt::SpriteAsset spr_credit{"spr_credit"};
const rt::SpriteAsset spr_exit{"spr_exit"};
const rt::SpriteAsset spr_m_start{"spr_m_start"};
const rt::SpriteAsset spr_m_op{"spr_m_op"};
const rt::SpriteAsset spr_m_exit{"spr_m_exit"};
const rt::SpriteAsset spr_cre{"spr_cre"};
const rt::SpriteAsset spr_snsf{"spr_snsf"};
const rt::SpriteAsset spr_snsf1{"spr_snsf1"};
const rt::SpriteAsset spr_goto_main{"spr_goto_main"};
const rt::SpriteAsset spr_mback{"spr_mback"};

constexpr double kEase = 35;
constexpr double kEntryX = 220;
constexpr double kStartY = 143, kOptionY = 158, kCreditY = 173, kExitY = 188;
constexpr double kArrowX = 209;
constexpr double kPhoneRowY = 173, kPhoneSpread = 70;
constexpr double kCreX = 28, kLinksY = 243, kSnsfX = 403, kSnsf1X = 450;
constexpr int kControllerDelayMain = 1;
// Evaluated from left to right this is two and a half times F; written as 5 / 2 * F, the integer
// division would leave just twice F.
constexpr int kControllerDelay = rt::F * 5 / 2;
constexpr double kBackArrowX = 158;
constexpr double kMbackX = 109, kMbackY = 9;
constexpr int kBackGuardFrames = rt::F * 6 / 10;
constexpr int kEntries = 4;
// These numbers are the values of but, the index into the array in show_highlight and what is kept
// in title_entry, so a new entry has to be added in all those places and in kEntries.
enum Entry { kStart, kOptions, kCredits, kExit };

const char* const kCreditsAchievement = "NEW_ACHIEVEMENT_1_18";

bool in_title_main(const rt::Entity& e) { return e.room().name() == "room_title_main"; }

void go_to_options(rt::Entity& e) {
  e.ctx().game.goto_room("room_option");
  play_sfx(e.ctx(), sfx_select);
}

}  // namespace

void start_game_from_title(rt::Entity& from) {
  rt::Context& ctx = from.ctx();
  continue_game(ctx);
  play_sfx(ctx, sfx_select);
  ctx.audio.stop(sound_title);
}

// --- Desktop entries. ---

void title_entry::rest_at(const rt::Sprite* s, double hx, double hy) {
  // Stores the goal and leaves x and y where the entry was created, which gives on_step a way to
  // travel. With the animation stopped, frame is free to serve as the highlight.
  sprite = s;
  anim_speed = 0;
  frame = 0;
  home_x = hx;
  home_y = hy;
}

void title_entry::on_step() { ease_home(*this, home_x, home_y, kEase); }

void start::on_create() { rest_at(spr_start, kEntryX, kStartY); }
void option::on_create() { rest_at(spr_option, kEntryX, kOptionY); }
void credit::on_create() { rest_at(spr_credit, kEntryX, kCreditY); }

// Its arrival marks the desktop list as complete: the skip hint goes, and the controller is due
// after one frame in room_title_main, or 2.5 x F frames elsewhere, while the entries are still
// gliding in.
void exit::on_create() {
  rest_at(spr_exit, kEntryX, kExitY);
  room().destroy_all<skip_guid>();
  timer[kControllerTimer] = in_title_main(*this) ? kControllerDelayMain : kControllerDelay;
}

// The timer is not set again here, so one controller and one guide are made.
void exit::on_timer(int) {
  room().create<set_gui>(0, 0);
  room().create<ui_guid>(0, 0);
}

// --- The controller. ---

void set_gui::on_create() {
  // The phone has no list to steer. The return matters, since destroy() does not leave this
  // function and the arrow would still be made.
  if (mobile_build(ctx())) {
    destroy();
    return;
  }
  // Back from the options or the credits, the pointer is where the player left it.
  but = menu_step(globals(ctx()).title_entry, 0, kEntries);
  // The arrow starts beside start even if another entry was kept; show_highlight moves it to the
  // right one in the next step.
  const start* s = room().first<start>();
  room().create<arrow>(kArrowX, s ? s->y : kStartY);
}

void set_gui::on_step() {
  if (menu_up_pressed(ctx())) {
    but = menu_step(but, -1, kEntries);
    play_sfx(ctx(), sfx_select);
  }
  if (menu_down_pressed(ctx())) {
    but = menu_step(but, +1, kEntries);
    play_sfx(ctx(), sfx_select);
  }
  // Read after the moves, so a move and a confirm in the same step act on the entry just reached.
  if (menu_confirm_pressed(ctx())) confirm();
  show_highlight();
}

void set_gui::confirm() {
  // Kept before anything leaves the room, because this controller goes with it and the next one
  // starts from this number.
  globals(ctx()).title_entry = but;
  switch (but) {
    case kStart:
      start_game_from_title(*this);
      break;
    case kOptions:
      go_to_options(*this);
      break;
    case kCredits: {
      ctx().game.goto_room("room_credit");
      // The achievement is reported while s_ach20 is still 0, and the flag is then written so that
      // later visits pass it by. Without a sys the credits open all the same. The room is still
      // used after goto_room, so the change must not happen inside that call.
      sys* s = find_sys(room());
      if (s && s->s_ach20 == 0) {
        ctx().achievements.report(kCreditsAchievement);
        set_and_write(*s, "s_ach20", 1);
      }
      play_sfx(ctx(), sfx_select);
      break;
    }
    case kExit:
      ctx().game.end();
      break;
  }
}

// Looks the entries up anew each time instead of holding pointers, so a missing one is passed
// over. With but at 2, credit gets frame 1 and the other three frame 0.
void set_gui::show_highlight() {
  rt::Entity* entries[kEntries] = {room().first<start>(), room().first<option>(),
                                   room().first<credit>(), room().first<exit>()};
  for (int i = 0; i < kEntries; ++i)
    if (entries[i]) entries[i]->frame = i == but ? 1 : 0;
  // Follows the entry's present height, not its resting one, so the arrow keeps beside an entry
  // that is still gliding.
  if (rt::Entity* chosen = entries[but])
    if (arrow* a = room().first<arrow>()) a->y = chosen->y;
}

// --- Phone buttons. ---

void m_start::on_create() { rest_at(spr_m_start, room().width() / 2, kPhoneRowY); }
void m_start::on_mouse_pressed() { start_game_from_title(*this); }

// The three main buttons share one row around the middle: in a room 480 wide they rest at x 170,
// 240 and 310.
void m_op::on_create() { rest_at(spr_m_op, room().width() / 2 - kPhoneSpread, kPhoneRowY); }
void m_op::on_mouse_pressed() { go_to_options(*this); }

void m_exit::on_create() { rest_at(spr_m_exit, room().width() / 2 + kPhoneSpread, kPhoneRowY); }
void m_exit::on_mouse_pressed() { ctx().game.end(); }

void cre::on_create() { rest_at(spr_cre, kCreX, kLinksY); }
void cre::on_mouse_pressed() {
  play_sfx(ctx(), sfx_select);
  ctx().game.goto_room("room_credit");
}

void snsf::on_create() { rest_at(spr_snsf, kSnsfX, kLinksY); }
void snsf::on_mouse_pressed() { ctx().window.open_url(links::kProjectPage); }

void snsf1::on_create() { rest_at(spr_snsf1, kSnsf1X, kLinksY); }
void snsf1::on_mouse_pressed() { ctx().window.open_url(links::kTeamPage); }

// --- Back entries. ---

void goto_main::on_create() {
  sprite = spr_goto_main;
  anim_speed = 0;
  frame = 0;
  set_aa = 0;
  // Until this runs out, on_step ignores the keys in the credits room, so a hasty second press
  // does not leave it at once.
  timer[kGuardTimer] = kBackGuardFrames;
  if (mobile_build(ctx())) {
    room().create<mback>(kMbackX, kMbackY);
    destroy();
    return;
  }
  // In the credits room this entry answers the keys itself, so it is lit and has its arrow from
  // the start; elsewhere it stays at frame 0.
  if (room().name() == "room_credit") {
    frame = 1;
    room().create<arrow>(kBackArrowX, y);
  }
}

void goto_main::on_timer(int) { set_aa = 1; }

void goto_main::on_step() {
  // In the options room the options controller drives this row.
  if (room().name() != "room_credit" || set_aa != 1) return;
  if (!menu_confirm_pressed(ctx()) && !menu_back_pressed(ctx())) return;
  play_sfx(ctx(), sfx_select);
  ctx().game.goto_room("room_title_main");
}

void mback::on_create() {
  sprite = spr_mback;
  anim_speed = 0;
}

// Acts on the press at once: the guard time of goto_main has no counterpart here.
void mback::on_mouse_pressed() {
  play_sfx(ctx(), sfx_select);
  ctx().game.goto_room("room_title_main");
}

// The second type repeats the C++ base class, so the two have to be changed together.
const rt::Register<title_entry> reg_title_entry{"title_entry"};
const rt::Register<start, title_entry> reg_start{"start"};
const rt::Register<option, title_entry> reg_option{"option"};
const rt::Register<credit, title_entry> reg_credit{"credit"};
const rt::Register<exit, title_entry> reg_exit{"exit"};
const rt::Register<set_gui> reg_set_gui{"set_gui"};
const rt::Register<m_start, title_entry> reg_m_start{"m_start"};
const rt::Register<m_op, title_entry> reg_m_op{"m_op"};
const rt::Register<m_exit, title_entry> reg_m_exit{"m_exit"};
const rt::Register<cre, title_entry> reg_cre{"cre"};
const rt::Register<snsf, title_entry> reg_snsf{"snsf"};
const rt::Register<snsf1, title_entry> reg_snsf1{"snsf1"};
const rt::Register<goto_main> reg_goto_main{"goto_main"};
const rt::Register<mback> reg_mback{"mback"};

}  // namespace game
