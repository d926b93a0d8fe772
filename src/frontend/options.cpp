/*
 * Runs the options page: a controller moves a highlight through seven rows and applies the chosen
 * one, while labels and indicators show the result. The settings live in sys; handlers change them
 * there and store them, and the indicators read them back at the end of each frame instead of
 * being told. Phones get neither rows nor arrow, but four touch buttons that change the same sys
 * fields. Resetting the save goes through a separate question entity, which deletes the file and
 * restarts the game.
 */
#include "frontend/options.hpp"

#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/save.hpp"
#include "core/settings_file.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "frontend/menu.hpp"
#include "frontend/settings_page.hpp"
#include "frontend/title_menu.hpp"
#include "runtime/game.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_bgm_set{"spr_bgm_set"};
const rt::SpriteAsset spr_sfx_set{"spr_sfx_set"};
const rt::SpriteAsset spr_full_screan{"spr_full_screan"};
const rt::SpriteAsset spr_key_ty{"spr_key_ty"};
const rt::SpriteAsset spr_vr_set{"spr_vr_set"};
const rt::SpriteAsset spr_save_reset{"spr_save_reset"};
const rt::SpriteAsset spr_bgmset_bu{"spr_bgmset_bu"};
const rt::SpriteAsset spr_sfxset_bu{"spr_sfxset_bu"};
const rt::SpriteAsset spr_screan_full_set_gr{"spr_screan_full_set_gr"};
const rt::SpriteAsset spr_key_set_gr{"spr_key_set_gr"};
const rt::SpriteAsset spr_key_ty_ui{"spr_key_ty_ui"};
const rt::SpriteAsset spr_vv_set_pp{"spr_vv_set_pp"};
const rt::SpriteAsset spr_qreset{"spr_qreset"};
const rt::SpriteAsset spr_mo_bgm{"spr_mo_bgm"};
const rt::SpriteAsset spr_mo_sfx{"spr_mo_sfx"};
const rt::SpriteAsset spr_mo_padr{"spr_mo_padr"};
const rt::SpriteAsset spr_mo_padl{"spr_mo_padl"};

// Has to match the number of Row entries and the array in show_highlight, as it sets both the
// wrap-around and the array's size.
constexpr int kRows = 7;
// op_but holds one of these values, and show_highlight uses it as an index, so the order here and
// the order of its array must stay the same.
enum Row { kBack, kMusic, kEffects, kFullScreen, kLayout, kVibration, kReset };
constexpr double kArrowX = 158;
constexpr int kFullScreenGuardFrames = 20;
constexpr double kVersionX = 255, kVersionY = 15;
const char* const kDesktopVersion = "ver 1.2.5";
const char* const kPhoneVersion = "ver 1.0.0";
constexpr double kMoBgmX = 196, kMoBgmY = 59, kMoSfxX = 196, kMoSfxY = 116;
constexpr double kMoPadrX = 270, kMoPadrY = 78, kMoPadlX = 270, kMoPadlY = 171;
// The two values of mobile_key_set that the phone's layout buttons choose between.
constexpr double kTouchLayoutMoveLeft = 0, kTouchLayoutMirrored = 1;

// Anything but 0 counts as on, so 1 gives 0 and 0 gives 1.
double flipped(double flag) { return flag == 0 ? 1 : 0; }

// With the animation stopped, the frame is free to show a state: highlighted or not, on or off, or
// which layout.
void stand_still(rt::Entity& e, const rt::Sprite* s) {
  e.sprite = s;
  e.anim_speed = 0;
  e.frame = 0;
}

void toggle_music(sys& s) { set_and_write(s, "bgm_set", flipped(s.bgm_set)); }

}  // namespace

// Keeps sfx_set and op_sfx equal. Both take the flipped sfx_set, so a pair that had drifted apart
// agrees again after one press.
void toggle_sound_effects(sys& s) {
  const double now = flipped(s.sfx_set);
  s.sfx_set = now;
  s.op_sfx = now;
  write_keys(s, {"sfx_set", "op_sfx"});
}

// --- The controller. ---

void option_set::on_create() {
  // The way to the second page, beside the rows and buttons below.
  room().create<more_settings>(0, 0);
  // The phone page ends here: no arrow is made and the row state is not set, which is why on_step
  // also returns at once there.
  if (mobile_build(ctx())) {
    room().create<mo_bgm>(kMoBgmX, kMoBgmY);
    room().create<mo_sfx>(kMoSfxX, kMoSfxY);
    room().create<mo_padr>(kMoPadrX, kMoPadrY);
    room().create<mo_padl>(kMoPadlX, kMoPadlY);
    return;
  }
  op_but = kBack;
  fu_count = 0;
  room().create<arrow>(kArrowX, 0);
}

void option_set::on_step() {
  if (mobile_build(ctx())) return;
  if (menu_up_pressed(ctx())) {
    // Wraps at the top: from kBack (0) one step up is (-1 % 7 + 7) % 7 = 6, kReset.
    op_but = menu_step(op_but, -1, kRows);
    play_sfx(ctx(), sfx_select);
  }
  if (menu_down_pressed(ctx())) {
    op_but = menu_step(op_but, +1, kRows);
    play_sfx(ctx(), sfx_select);
  }
  if (menu_confirm_pressed(ctx()))
    if (sys* s = find_sys(room())) confirm(*s);
  // Escape leaves, as the back row does, unless the reset question is open:
  // then it answers the question (no) and the options stay.
  if (menu_back_pressed(ctx()) && !room().exists<qreset>()) {
    play_sfx(ctx(), sfx_select);
    ctx().game.goto_room("room_title_main");
  }
  // Last, so that the highlight and the arrow follow a move made in this same frame.
  show_highlight();
}

void option_set::confirm(sys& s) {
  switch (op_but) {
    case kBack:
      ctx().game.goto_room("room_title_main");
      break;
    case kMusic:
      // Only the setting: a tune already playing goes on, area music reads it.
      toggle_music(s);
      break;
    case kEffects:
      toggle_sound_effects(s);
      break;
    case kFullScreen:
      switch_full_screen(s);
      break;
    case kLayout:
      step_layout(s);
      break;
    case kVibration:
      set_and_write(s, "vv_set", flipped(s.vv_set));
      break;
    case kReset:
      // The row only opens the question, in the middle of the room; nothing is deleted until
      // qreset gets its answer.
      room().create<qreset>(room().width() / 2, room().height() / 2);
      return;  // the question makes no sound of its own
  }
  // After the change, so that turning effects on is heard and turning them off is not.
  play_sfx(ctx(), sfx_select);
}

void option_set::switch_full_screen(sys& s) {
  // A window manager may take a moment over the switch; a second press inside
  // the guard would switch straight back.
  if (fu_count != 0) return;
  rt::SystemWindow& window = ctx().window;
  // Asks the window itself rather than the saved flag, so the switch goes the right way even if
  // the two disagree.
  const bool on = !window.fullscreen();
  window.set_fullscreen(on);
  window.center_window();
  // Kept in settings.ini as well: the next start applies that file before the
  // save's switch, and would otherwise undo an "off" made here.
  keep_full_screen(ctx(), &s, on);
  save_settings(ctx(), s.bindings);
  // Closes the guard until the timer runs out 20 frames later and on_timer sets it back to 0.
  // Without the timer the row would work only once.
  fu_count = 1;
  timer[kFullScreenGuardTimer] = kFullScreenGuardFrames;
}

// Steps to the next control layout. With a pad there are four, 0 to 3, and 3 goes back to 0; on
// the keyboard there are two, and a layout of 2 or 3 left over from a pad goes to 0.
void option_set::step_layout(sys& s) {
  if (s.pad_gg == 1)
    s.key_set_fr = menu_step(static_cast<int>(s.key_set_fr), +1, 4);
  else
    s.key_set_fr = s.key_set_fr == 0 ? 1 : 0;
  // The shot and cha buttons follow from the layout, so they are worked out again and stored
  // together with it; otherwise the save would pair the new layout with the old buttons.
  const PadButtons b = gamepad_buttons(s.key_set_fr);
  s.shot_gpad = b.shot;
  s.cha_gpad = b.cha;
  write_keys(s, {"key_set_fr", "shot", "cha"});
}

// Takes any timer for the guard's; a second timer on this entity would need the index checked
// here.
void option_set::on_timer(int) { fu_count = 0; }

void option_set::show_highlight() {
  // In the order of Row. A label missing from the room leaves a null, which the loop and the arrow
  // both skip.
  rt::Entity* rows[kRows] = {room().first<goto_main>(), room().first<bgm_set>(),
                             room().first<sfx_set>(),   room().first<full_screan>(),
                             room().first<key_ty>(),    room().first<vr_set>(),
                             room().first<save_reset>()};
  for (int i = 0; i < kRows; ++i)
    if (rows[i]) rows[i]->frame = i == op_but ? 1 : 0;
  // op_but needs no range check, since menu_step keeps it within 0..6. The arrow is made at y 0
  // and gets its height here; its x stays at kArrowX.
  if (rt::Entity* chosen = rows[op_but])
    if (arrow* a = room().first<arrow>()) a->y = chosen->y;
}

void option_set::on_draw(rt::Draw& d) {
  d.set_font(fnt);
  d.set_color(rt::kWhite);
  d.set_halign(rt::HAlign::left);
  d.text(kVersionX, kVersionY, mobile_build(ctx()) ? kPhoneVersion : kDesktopVersion);
}

// --- Row labels. ---

void option_label::on_create() {
  // label() is the derived row's own picture, so a new row needs only that override and its
  // registration.
  stand_still(*this, label());
  // The phone has its own buttons for the settings it offers.
  if (mobile_build(ctx())) destroy();
}

const rt::Sprite* bgm_set::label() const { return spr_bgm_set; }
const rt::Sprite* sfx_set::label() const { return spr_sfx_set; }
const rt::Sprite* full_screan::label() const { return spr_full_screan; }
const rt::Sprite* key_ty::label() const { return spr_key_ty; }
const rt::Sprite* vr_set::label() const { return spr_vr_set; }
const rt::Sprite* save_reset::label() const { return spr_save_reset; }

// --- Indicators. ---

void option_indicator::on_create() {
  stand_still(*this, picture());
  // Returns before the first reading, as a destroyed indicator has nothing to show.
  if (mobile_build(ctx())) {
    destroy();
    return;
  }
  // Reads the setting once at creation, so the first picture need not wait for the first end step.
  // If sys is not there yet, frame 0 stands until it is.
  on_end_step();
}

// Runs after the step in which option_set changes a setting, so the indicator shows the new value
// in the same frame.
void option_indicator::on_end_step() {
  const sys* s = find_sys(room());
  if (!s) return;
  const double f = shown_frame(*s);
  // kKeepFrame is a marker, not a frame: the picture stays as it was when a value has none of its
  // own.
  if (f != kKeepFrame) frame = f;
}

const rt::Sprite* bgmset_bu::picture() const { return spr_bgmset_bu; }
double bgmset_bu::shown_frame(const sys& s) const { return s.bgm_set; }

const rt::Sprite* sfxset_bu::picture() const { return spr_sfxset_bu; }
double sfxset_bu::shown_frame(const sys& s) const { return s.sfx_set; }

const rt::Sprite* screan_full_set_gr::picture() const { return spr_screan_full_set_gr; }
// This sprite's frames run the other way round: full screen (1) shows frame 0, a window shows
// frame 1.
double screan_full_set_gr::shown_frame(const sys& s) const { return s.ds_full == 1 ? 0 : 1; }

const rt::Sprite* key_set_gr::picture() const { return spr_key_set_gr; }
// With a pad the layout number is the frame. Without one, every layout but 0 shows frame 1, in
// line with the two-way switch in step_layout.
double key_set_gr::shown_frame(const sys& s) const {
  if (s.pad_gg == 1) return s.key_set_fr;
  return s.key_set_fr == 0 ? 0 : 1;
}

const rt::Sprite* key_ty_ui::picture() const { return spr_key_ty_ui; }
double key_ty_ui::shown_frame(const sys& s) const {
  // The pad pictures come after the two keyboard ones, in the order 1, 0, 2, 3.
  static constexpr double kPadFrames[4] = {3, 2, 4, 5};
  const int layout = static_cast<int>(s.key_set_fr);
  // Layout 0 shows frame 3, layout 1 frame 2, layout 2 frame 4 and layout 3 frame 5. The range
  // check keeps any other stored value from reading outside the table.
  if (s.pad_gg == 1) return layout >= 0 && layout < 4 ? kPadFrames[layout] : kKeepFrame;
  // The keyboard has pictures for layouts 0 and 1 only. If a pad is unplugged at layout 2 or 3,
  // the last picture stays until the layout is stepped.
  if (layout == 0) return 0;
  if (layout == 1) return 1;
  return kKeepFrame;
}

const rt::Sprite* vv_set_pp::picture() const { return spr_vv_set_pp; }
double vv_set_pp::shown_frame(const sys& s) const { return s.vv_set; }

// --- The reset question. ---

void qreset::on_create() {
  stand_still(*this, spr_qreset);
  // In front of the rows, like the title's guides at the same depth.
  depth = -100;
}

// Waits for an answer from one device only: while a pad is connected, the keyboard's A and W do
// nothing here. Frame 1 is the pad's version of the question, chosen anew each step, so plugging a
// pad in or out changes it at once.
void qreset::on_step() {
  const rt::Input& in = ctx().input;
  const bool pad = in.pad_connected();
  frame = pad ? 1 : 0;
  const bool keep = pad ? in.pad_pressed(rt::PadButton::face3) : in.key_pressed(rt::Key::a);
  const bool reset = pad ? in.pad_pressed(rt::PadButton::face4) : in.key_pressed(rt::Key::w);
  // Tested before keeping, so if both are pressed in one frame the reset wins.
  if (reset) {
    // The next sys finds no file and starts a new game with the defaults.
    ctx().ini.delete_file();
    ctx().game.restart();
    return;
  }
  // Escape means no, with or without a pad. option_set leaves Escape alone while this entity
  // exists, so the page stays open.
  if (keep || menu_back_pressed(ctx())) destroy();
}

// --- Phone buttons. ---

void mo_bgm::on_create() {
  stand_still(*this, spr_mo_bgm);
  // The setting is read one frame later, through on_timer, because sys may not have been created
  // yet when this button is.
  timer[kShowTimer] = 1;
}
void mo_bgm::on_timer(int) {
  if (const sys* s = find_sys(room())) frame = s->bgm_set;
}
void mo_bgm::on_mouse_pressed() {
  sys* s = find_sys(room());
  if (!s) return;
  toggle_music(*s);
  // Nothing refreshes this button in each step as the indicators are refreshed, so the tap has to
  // update the picture itself.
  frame = s->bgm_set;
  play_sfx(ctx(), sfx_select);
}

void mo_sfx::on_create() {
  stand_still(*this, spr_mo_sfx);
  timer[kShowTimer] = 1;
}
void mo_sfx::on_timer(int) {
  if (const sys* s = find_sys(room())) frame = s->sfx_set;
}
void mo_sfx::on_mouse_pressed() {
  sys* s = find_sys(room());
  if (!s) return;
  // Switched before the sound is played, so turning effects on is confirmed aloud and turning them
  // off is silent.
  toggle_sound_effects(*s);
  frame = s->sfx_set;
  play_sfx(ctx(), sfx_select);
}

void mo_padr::on_create() { stand_still(*this, spr_mo_padr); }
void mo_padr::on_step() {
  // This button and mo_padl work as a pair, exactly one lit for either layout: mobile_key_set 0
  // gives frame 1 here and 0 there, and 1 the reverse.
  if (const sys* s = find_sys(room())) frame = s->mobile_key_set == kTouchLayoutMoveLeft ? 1 : 0;
}
void mo_padr::on_mouse_pressed() {
  sys* s = find_sys(room());
  if (!s) return;
  // Tapping the layout already in use writes nothing to the save, but still makes the sound.
  if (s->mobile_key_set == kTouchLayoutMirrored)
    set_and_write(*s, "mobile_key_set", kTouchLayoutMoveLeft);
  play_sfx(ctx(), sfx_select);
}

void mo_padl::on_create() { stand_still(*this, spr_mo_padl); }
void mo_padl::on_step() {
  // Read in every step, since a tap on mo_padr changes this button's picture too.
  if (const sys* s = find_sys(room())) frame = s->mobile_key_set == kTouchLayoutMirrored ? 1 : 0;
}
void mo_padl::on_mouse_pressed() {
  sys* s = find_sys(room());
  if (!s) return;
  if (s->mobile_key_set == kTouchLayoutMoveLeft)
    set_and_write(*s, "mobile_key_set", kTouchLayoutMirrored);
  play_sfx(ctx(), sfx_select);
}

const rt::Register<option_set> reg_option_set{"option_set"};
// The two parents are registered as kinds as well, and each row and indicator below names its
// parent as the second type. The string is the kind's name as maps and create_named use it, so it
// has to stay even if the type is renamed.
const rt::Register<option_label> reg_option_label{"option_label"};
const rt::Register<option_indicator> reg_option_indicator{"option_indicator"};
const rt::Register<bgm_set, option_label> reg_bgm_set{"bgm_set"};
const rt::Register<sfx_set, option_label> reg_sfx_set{"sfx_set"};
const rt::Register<full_screan, option_label> reg_full_screan{"full_screan"};
const rt::Register<key_ty, option_label> reg_key_ty{"key_ty"};
const rt::Register<vr_set, option_label> reg_vr_set{"vr_set"};
const rt::Register<save_reset, option_label> reg_save_reset{"save_reset"};
const rt::Register<bgmset_bu, option_indicator> reg_bgmset_bu{"bgmset_bu"};
const rt::Register<sfxset_bu, option_indicator> reg_sfxset_bu{"sfxset_bu"};
const rt::Register<screan_full_set_gr, option_indicator> reg_screan_full_set_gr{
    "screan_full_set_gr"};
const rt::Register<key_set_gr, option_indicator> reg_key_set_gr{"key_set_gr"};
const rt::Register<key_ty_ui, option_indicator> reg_key_ty_ui{"key_ty_ui"};
const rt::Register<vv_set_pp, option_indicator> reg_vv_set_pp{"vv_set_pp"};
const rt::Register<qreset> reg_qreset{"qreset"};
const rt::Register<mo_bgm> reg_mo_bgm{"mo_bgm"};
const rt::Register<mo_sfx> reg_mo_sfx{"mo_sfx"};
const rt::Register<mo_padr> reg_mo_padr{"mo_padr"};
const rt::Register<mo_padl> reg_mo_padl{"mo_padl"};

}  // namespace game
