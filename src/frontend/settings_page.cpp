/*
 * Draws and runs a scrolling page of settings over the options room, together with the entry that
 * opens it. The entry creates the page on a tap or key press. The page then deactivates every
 * other object, builds its list of rows and lets steering or taps change the chosen one. A change
 * goes at once into the game's settings or the bindings held by sys, then through changed(), which
 * saves and clicks. Binding rows switch the page into a listening state that takes all input until
 * a press, Escape or a timer ends it.
 */
#include "frontend/settings_page.hpp"

#include <algorithm>

#include "core/assets.hpp"
#include "core/drawing.hpp"
#include "core/save.hpp"
#include "core/settings_file.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "frontend/menu.hpp"
#include "frontend/options.hpp"
#include "runtime/game.hpp"

namespace game {
namespace {

// The title's night palette.
constexpr rt::Color kBackdrop = rt::rgb(0x12, 0x0e, 0x30);
constexpr double kBackdropAlpha = 0.8;
constexpr rt::Color kBand = rt::rgb(0x24, 0x1c, 0x58);
constexpr rt::Color kChosenBar = rt::rgb(0x3a, 0x32, 0x88);
constexpr rt::Color kEdge = rt::rgb(0x6a, 0x5e, 0xc8);
constexpr rt::Color kHeading = rt::rgb(0x8a, 0x8a, 0xd0);
constexpr rt::Color kLabel = rt::rgb(0xc0, 0xc4, 0xf0);
constexpr rt::Color kChosenLabel = rt::rgb(0xff, 0xf2, 0xa0);
constexpr rt::Color kValue = rt::rgb(0xff, 0xff, 0xff);
constexpr rt::Color kOutline = rt::rgb(0x0a, 0x08, 0x18);
// The core palette's accents, as the options room shows its values.
constexpr rt::Color kBound = rt::rgb(0xff, 0xe0, 0x66);
constexpr rt::Color kOn = rt::rgb(0x9c, 0xff, 0x6a);
constexpr rt::Color kHint = rt::rgb(128, 128, 128);  // the title's guide grey
constexpr rt::Color kRefusal = rt::rgb(0xff, 0x94, 0x30);
constexpr rt::Color kButtonFill = rt::rgb(0x1b, 0x2f, 0x7a);
constexpr rt::Color kButtonEdge = rt::rgb(0x5d, 0x9b, 0xff);

constexpr double kPageDepth = -200;  // over the options room and its reset question
constexpr double kTitleY = 6;
// The list covers y 30 to 225 (15 rows of 13), just above the refusal line at y 228. Drawing,
// tapping and scrolling all work from these three numbers, so a taller row or a longer list also
// needs the message and hint lines moved down.
constexpr double kListTop = 30, kRowH = 13;
constexpr int kShownRows = 15;
constexpr double kHeadingX = 40, kLabelX = 52, kValueX = 300, kValueW = 120;
constexpr double kScrollMarkX = 440;
constexpr double kMessageY = 228, kHintY = 244, kHintY2 = 255;
constexpr int kListenFrames = 300;   // five seconds to press the key to bind
constexpr int kMessageFrames = 150;  // a refusal is shown this long
constexpr int kVolumeStep = 1, kPercentStep = 10;

// The entry under the options rows, and the phone's button beside the others.
constexpr rt::Rect kDesktopEntry{170, 236, 300, 248};
constexpr rt::Rect kPhoneButton{196, 173, 259, 220};

const char* on_off(bool on) { return on ? "ON" : "OFF"; }

// These read fixed keys and d-pad buttons, not the player's bindings, so binding A or Left to some
// action does not change how the page's values are stepped.
bool left_pressed(const rt::Input& in) {
  return in.key_pressed(rt::Key::left) || in.key_pressed(rt::Key::a) ||
         in.pad_pressed(rt::PadButton::dpad_left);
}
bool right_pressed(const rt::Input& in) {
  return in.key_pressed(rt::Key::right) || in.key_pressed(rt::Key::d) ||
         in.pad_pressed(rt::PadButton::dpad_right);
}
// Escape, as everywhere; on the pad the right face button.
bool back_pressed(const rt::Context& ctx) {
  return menu_back_pressed(ctx) || ctx.input.pad_pressed(rt::PadButton::face2);
}

// Stops at the ends and also lands on them from between steps: with a step of 10 and a range of 0
// to 100, 95 stepped up gives 100, where wrapped_up would go round to 0.
int stepped(int v, int delta, int lo, int hi) { return std::clamp(v + delta, lo, hi); }
// Confirm steps a number up and round from its top to its bottom.
int wrapped_up(int v, int step, int lo, int hi) { return v + step > hi ? lo : v + step; }

}  // namespace

// --- The entry in the options room. ---

rt::Rect more_settings::area() const { return mobile_build(ctx()) ? kPhoneButton : kDesktopEntry; }

void more_settings::on_step() {
  // Keeps a second page from being opened over the first, and keeps the page from covering a reset
  // question that still waits for its answer.
  if (room().exists<settings_page>() || room().exists<qreset>()) return;
  const rt::Input& in = ctx().input;
  const rt::Rect r = area();
  const bool tapped = in.mouse_pressed() && r.contains(in.mouse_x(), in.mouse_y());
  // Tab and Select both work on the desktop whichever one the label names; the phone opens the
  // page by a tap alone.
  const bool keyed = !mobile_build(ctx()) &&
                     (in.key_pressed(rt::Key::tab) || in.pad_pressed(rt::PadButton::select));
  if (!tapped && !keyed) return;
  play_sfx(ctx(), sfx_select);
  room().create<settings_page>(0, 0);
}

void more_settings::on_draw_gui(rt::Draw& d) {
  const rt::Rect r = area();
  d.set_font(fnt);
  if (mobile_build(ctx())) {
    // The corners given to rect_color are both painted, while the area's right and bottom lie one
    // past its last pixel, hence the - 1. The second call, with true, draws the edge over the
    // fill.
    d.rect_color(r.left, r.top, r.right - 1, r.bottom - 1, kButtonFill, 1);
    d.rect_color(r.left, r.top, r.right - 1, r.bottom - 1, kButtonEdge, 1, true);
    d.set_halign(rt::HAlign::center);
    d.set_color(rt::kWhite);
    d.text((r.left + r.right) / 2, r.top + 10, "More\nsettings");
    d.set_halign(rt::HAlign::left);
    return;
  }
  // Chosen again at each draw, so the label follows a pad that is plugged in or pulled out while
  // the room is open.
  const char* key = ctx().input.pad_connected() ? "[Select]" : "[Tab]";
  d.set_halign(rt::HAlign::left);
  d.set_color(kHeading);
  d.text(r.left, r.top, std::string(key) + " More settings");
}

// --- The page. ---

void keep_full_screen(rt::Context& ctx, sys* s, bool on) {
  // Only records the switch: the window itself is left alone and save_settings is not called.
  // Callers do both where needed, change() through changed() and the window's callback on its own.
  ctx.game.settings.fullscreen = on;
  // The options room's own row shows and keeps the same switch.
  if (s) set_and_write(*s, "ds_full", on ? 1 : 0);
}

// The callback holds the game by reference, so the game must outlive the window's use of it. It
// looks up the room and sys at each call, because either may have changed since it was registered.
void keep_full_screen_switches(rt::Game& game) {
  game.ctx().window.on_player_fullscreen_switch([&game](bool on) {
    rt::Context& ctx = game.ctx();
    // A page or the pause may keep sys deactivated; it is there all the same.
    sys* s = sys_of(ctx.room());
    keep_full_screen(ctx, s, on);
    // save_settings is given the bindings along with the settings. Without a sys to hold them they
    // are fetched by read_bindings first, so that saving a full-screen switch does not replace
    // them with empty ones.
    save_settings(ctx, s ? s->bindings : read_bindings(ctx));
  });
}

bool settings_page::phone() const { return mobile_build(ctx()); }

// The order of the calls is the order on screen. The phone gets 13 rows, which fit without
// scrolling; the desktop adds the window, keyboard and gamepad groups and does scroll.
void settings_page::build_entries() {
  entries_.clear();
  // Rows that bind nothing carry Action::count, and entry_of compares the action too, so a search
  // for such a row must pass Action::count to find it.
  auto add = [&](Row r, const char* label, Action a = Action::count) {
    entries_.push_back({r, a, label});
  };
  // Back stands first, so the starting choice of 0 is not a heading. As a row that is no heading
  // it also guarantees that the loop in move() ends.
  add(Row::back, "Back");
  add(Row::heading, "Sound");
  add(Row::master, "Master volume");
  add(Row::music, "Music volume");
  add(Row::effects, "Effects volume");
  // The phone's screen is the phone's: no window to size.
  if (!phone()) {
    add(Row::heading, "Window");
    add(Row::scale, "Window scale");
    add(Row::fullscreen, "Full screen");
    add(Row::vsync, "Vsync");
  }
  add(Row::heading, "Comfort");
  add(Row::shake, "Screen shake");
  add(Row::flashes, "Reduce flashes");
  add(Row::focus, "Pause on focus loss");
  add(Row::speed, "Game speed");
  add(Row::heading, "Speedrun timer");
  add(Row::timer, "Show the timer");
  add(Row::timer_fades, "Leave out room fades");
  // The phone has its touch pad only.
  if (!phone()) {
    add(Row::heading, "Keyboard");
    for (std::size_t i = 0; i < kActionCount; ++i) {
      const auto a = static_cast<Action>(i);
      // data() passes on a bare pointer with no length, so the text behind action_label has to end
      // in a null character.
      add(Row::key, action_label(a).data(), a);
    }
    add(Row::reset_keys, "Reset keys to layout");
    add(Row::heading, "Gamepad");
    for (std::size_t i = 0; i < kActionCount; ++i) {
      const auto a = static_cast<Action>(i);
      add(Row::pad, action_label(a).data(), a);
    }
    add(Row::reset_pad, "Reset pad to layout");
  }
}

// Gives -1 for a row the current build leaves out, such as the window scale on the phone; test the
// result before using it as an index.
int settings_page::entry_of(Row row, Action a) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].row == row && entries_[i].action == a) return static_cast<int>(i);
  return -1;
}

void settings_page::on_create() {
  depth = kPageDepth;
  // Found before the deactivation at the end of this method and kept for the page's life. It may
  // be null, so each use of s_ below is guarded.
  s_ = find_sys(room());
  build_entries();
  chosen = 0;
  top = 0;
  // The options room's full-screen row may have switched the window meanwhile.
  ctx().game.settings.fullscreen = ctx().window.fullscreen();
  // The options room waits beneath, still and undrawn, until the page closes.
  room().deactivate_all_except(this);
}

void settings_page::on_begin_step() {
  // Leaving takes effect a frame later, so that the Escape that closed the
  // page does not also leave the options room.
  if (!leaving_) return;
  // Undoes the deactivation made in on_create; without it the options room would stay frozen after
  // the page is gone. It wakes everything in the room, not just what the page had put to sleep.
  room().activate_all();
  destroy();
}

// Only raises a flag. From here on_step ignores input, and the next on_begin_step wakes the room
// and destroys the page. Clearing listen keeps a running listen timer from raising a refusal in
// between.
void settings_page::leave() {
  listen = Listen::none;
  leaving_ = true;
}

void settings_page::on_step() {
  if (leaving_) return;
  // Comes before all steering, so that an arrow, the confirm key or a face button can itself be
  // bound. The press that starts listening is not taken as the binding, since listening is first
  // looked at one step later.
  if (listen != Listen::none) {
    listen_for_binding();
    return;
  }
  const rt::Input& in = ctx().input;
  if (menu_up_pressed(ctx())) move(-1);
  if (menu_down_pressed(ctx())) move(+1);
  if (left_pressed(in)) change(-1);
  if (right_pressed(in)) change(+1);
  if (menu_confirm_pressed(ctx())) activate();
  if (in.mouse_pressed()) tap(in.mouse_x(), in.mouse_y());
  // A confirm or tap above may have begun listening in this same step; the test keeps a back press
  // that arrives with it from closing the page.
  if (listen == Listen::none && back_pressed(ctx())) {
    play_sfx(ctx(), sfx_select);
    leave();
  }
  // Runs after all the input, so that steering and tapping need not each correct the scroll
  // position.
  keep_chosen_shown();
}

// Steps at least once, then on past headings: from Back at 0, a step down passes the Sound heading
// at 1 and stops on Master volume at 2.
void settings_page::move(int delta) {
  const int n = static_cast<int>(entries_.size());
  int i = chosen;
  do {
    i = menu_step(i, delta, n);
  } while (entries_[static_cast<std::size_t>(i)].row == Row::heading);
  chosen = i;
  play_sfx(ctx(), sfx_select);
}

// Scrolls just far enough to show the chosen row. With top 0 and row 17 chosen, top becomes 3 and
// rows 3 to 17 show. The heading step moves top up by one only when the chosen row is the first
// shown, so it cannot push that row off the bottom.
void settings_page::keep_chosen_shown() {
  if (chosen < top) top = chosen;
  if (chosen >= top + kShownRows) top = chosen - kShownRows + 1;
  // A heading just above the first row shown belongs with it.
  if (top > 0 && entries_[static_cast<std::size_t>(top - 1)].row == Row::heading && chosen == top)
    --top;
  // A list shorter than 15 rows would give a negative upper limit; max holds it at 0, so such a
  // list stays at the top.
  top = std::clamp(top, 0, std::max(0, static_cast<int>(entries_.size()) - kShownRows));
}

// Moves the chosen row's value by delta, which is -1 or +1. Numbers stop at their ends, while
// on/off rows ignore the sign and flip either way.
void settings_page::change(int delta) {
  rt::Settings& st = ctx().game.settings;
  rt::SystemWindow& window = ctx().window;
  const Entry& e = entries_[static_cast<std::size_t>(chosen)];
  switch (e.row) {
    case Row::master:
      st.master_volume = stepped(st.master_volume, delta * kVolumeStep, 0, kMaxVolume);
      apply_volumes(ctx(), st);
      break;
    case Row::music:
      st.music_volume = stepped(st.music_volume, delta * kVolumeStep, 0, kMaxVolume);
      apply_volumes(ctx(), st);
      break;
    case Row::effects:
      st.effects_volume = stepped(st.effects_volume, delta * kVolumeStep, 0, kMaxVolume);
      apply_volumes(ctx(), st);
      break;
    case Row::scale: {
      // 1x, 2x ... up to the largest that fits, then "Largest", which follows the desktop.
      const int largest = std::max(1, window.largest_scale());
      // Works on positions counted from 0. If the largest scale is 4, positions 0 to 3 stand for
      // 1x to 4x and position 4 for "Largest", stored as 0. One step up from 4x thus stores 0, and
      // one down from "Largest" stores 4. A stored 6 counts as 4x, since the desktop no longer
      // fits it.
      const int current = st.window_scale == 0 ? largest : std::min(st.window_scale, largest) - 1;
      const int next = std::clamp(current + delta, 0, largest);
      st.window_scale = next == largest ? 0 : next + 1;
      window.set_scale(st.window_scale);
      break;
    }
    case Row::fullscreen:
      // Both this call and keep_full_screen take the opposite of st.fullscreen, so the one that
      // overwrites it comes last.
      window.set_fullscreen(!st.fullscreen);
      window.center_window();
      keep_full_screen(ctx(), s_, !st.fullscreen);
      break;
    case Row::vsync:
      st.vsync = !st.vsync;
      window.set_vsync(st.vsync);
      break;
    case Row::shake:
      st.shake_percent = stepped(st.shake_percent, delta * kPercentStep, 0, kMaxShake);
      break;
    case Row::flashes:
      st.reduce_flashes = !st.reduce_flashes;
      break;
    case Row::focus:
      st.pause_on_focus_loss = !st.pause_on_focus_loss;
      // The input object is told by a call of its own; writing the setting alone would not pass
      // the new value to it.
      ctx().input.set_pause_on_focus_loss(st.pause_on_focus_loss);
      break;
    case Row::speed:
      st.game_speed_percent =
          stepped(st.game_speed_percent, delta * kPercentStep, kMinGameSpeed, kMaxGameSpeed);
      break;
    case Row::timer:
      st.show_timer = !st.show_timer;
      break;
    case Row::timer_fades:
      st.timer_excludes_fades = !st.timer_excludes_fades;
      break;
    case Row::heading:
    case Row::back:
    case Row::key:
    case Row::pad:
    case Row::reset_keys:
    case Row::reset_pad:
      // These rows have no value to step, so Left and Right neither save nor click on them.
      return;
  }
  // Also reached when a number was already at its end, so the click and the save happen even
  // though the value stayed the same.
  changed();
}

void settings_page::changed() {
  if (s_) save_settings(ctx(), s_->bindings);
  // After the change, so that the new effects level is what is heard.
  play_sfx(ctx(), sfx_select);
}

// Confirm has no direction, so numbers go up and round to the bottom rather than stopping as in
// change(). On/off rows just borrow change(+1).
void settings_page::activate() {
  rt::Settings& st = ctx().game.settings;
  const Entry& e = entries_[static_cast<std::size_t>(chosen)];
  switch (e.row) {
    case Row::back:
      play_sfx(ctx(), sfx_select);
      leave();
      return;
    case Row::master:
      st.master_volume = wrapped_up(st.master_volume, kVolumeStep, 0, kMaxVolume);
      apply_volumes(ctx(), st);
      changed();
      return;
    case Row::music:
      st.music_volume = wrapped_up(st.music_volume, kVolumeStep, 0, kMaxVolume);
      apply_volumes(ctx(), st);
      changed();
      return;
    case Row::effects:
      st.effects_volume = wrapped_up(st.effects_volume, kVolumeStep, 0, kMaxVolume);
      apply_volumes(ctx(), st);
      changed();
      return;
    case Row::shake:
      st.shake_percent = wrapped_up(st.shake_percent, kPercentStep, 0, kMaxShake);
      changed();
      return;
    case Row::speed:
      st.game_speed_percent =
          wrapped_up(st.game_speed_percent, kPercentStep, kMinGameSpeed, kMaxGameSpeed);
      changed();
      return;
    case Row::scale:
      // From "Largest" round to 1x.
      if (st.window_scale == 0) {
        st.window_scale = 1;
        ctx().window.set_scale(1);
        changed();
      } else {
        // change() ends in changed() itself, so a second call here would save and click twice. The
        // branch above bypasses change(), which stops at "Largest" and could not go round.
        change(+1);
      }
      return;
    case Row::key:
    case Row::pad:
      // From the next step on, listen_for_binding gets the input. The chosen row must stay put
      // until then, as bind_key and bind_button read the action from it.
      listen = e.row == Row::key ? Listen::key : Listen::pad;
      message.clear();
      timer[kListenTimer] = kListenFrames;
      play_sfx(ctx(), sfx_select);
      return;
    case Row::reset_keys:
      // Empties all the key bindings at once; an action without a binding falls back to its
      // layout's key.
      if (s_) s_->bindings.keys = {};
      changed();
      return;
    case Row::reset_pad:
      if (s_) s_->bindings.pad = {};
      changed();
      return;
    case Row::heading:
      return;
    case Row::fullscreen:
    case Row::vsync:
    case Row::flashes:
    case Row::focus:
    case Row::timer:
    case Row::timer_fades:
      change(+1);
      return;
  }
}

// Moves the window of rows first and then pulls the choice into it. With 40 rows, top 0 and choice
// 0, scrolling by 14 gives top 14 and choice 14. If the choice lands on a heading in the last row
// shown, it moves one below the window, and keep_chosen_shown then scrolls after it.
void settings_page::scroll(int rows) {
  const int n = static_cast<int>(entries_.size());
  top = std::clamp(top + rows, 0, std::max(0, n - kShownRows));
  // The highlight comes along onto the rows shown, off any heading.
  chosen = std::clamp(chosen, top, std::min(n, top + kShownRows) - 1);
  while (chosen + 1 < n && entries_[static_cast<std::size_t>(chosen)].row == Row::heading) ++chosen;
  play_sfx(ctx(), sfx_select);
}

void settings_page::tap(double x, double y) {
  const double list_bottom = kListTop + kRowH * kShownRows;
  // "more" at the top and the bottom right turns a page of rows.
  if (x >= kScrollMarkX && (y < kListTop || y >= list_bottom)) {
    // Turns by 14 rows, one fewer than are shown, so one row of the old view stays visible.
    scroll(y < kListTop ? -(kShownRows - 1) : kShownRows - 1);
    return;
  }
  if (y < kListTop || y >= list_bottom) return;
  // The tests above leave y at or below the list's top edge, so the cast rounds down to a whole
  // row: y 60 gives 30 / 13, row 2 of those shown.
  const int i = top + static_cast<int>((y - kListTop) / kRowH);
  // Matters for a list that does not fill the screen: with the phone's 13 rows, a tap at y 200
  // gives 13 and is dropped.
  if (i < 0 || i >= static_cast<int>(entries_.size())) return;
  const Entry& e = entries_[static_cast<std::size_t>(i)];
  if (e.row == Row::heading) return;
  // Has to be worked out before chosen is overwritten. A tap on a label first chooses the row and
  // only a second one activates it, while a tap in the value column acts at once.
  const bool again = i == chosen;
  chosen = i;
  // A value's left half steps it down, its right half up.
  if (x >= kValueX && x < kValueX + kValueW) {
    const bool number = e.row == Row::master || e.row == Row::music || e.row == Row::effects ||
                        e.row == Row::scale || e.row == Row::shake || e.row == Row::speed;
    if (number) {
      // The column runs from x 300 to 420, so 360 divides lowering from raising. On/off and
      // binding rows have no halves and are activated anywhere in it.
      change(x < kValueX + kValueW / 2 ? -1 : +1);
      return;
    }
    activate();
    return;
  }
  if (again)
    activate();
  else
    play_sfx(ctx(), sfx_select);
}

void settings_page::listen_for_binding() {
  const rt::Input& in = ctx().input;
  // Escape cancels: it stays the pause key's own unless a reset puts it back.
  if (in.key_pressed(rt::Key::escape)) {
    listen = Listen::none;
    play_sfx(ctx(), sfx_select);
    return;
  }
  if (listen == Listen::key) {
    // Goes through the keys in the order of their numbers, so if two are pressed in the same frame
    // the lower one is bound.
    for (std::size_t i = 0; i < rt::kKeyCount; ++i) {
      const auto k = static_cast<rt::Key>(i);
      if (k != rt::Key::escape && in.key_pressed(k)) {
        bind_key(k);
        return;
      }
    }
    return;
  }
  // With no pad connected the page goes on waiting; Escape or the listen timer ends it.
  if (!in.pad_connected()) return;
  for (std::size_t i = 0; i < rt::kPadButtonCount; ++i) {
    const auto b = static_cast<rt::PadButton>(i);
    if (in.pad_pressed(b)) {
      bind_button(b);
      return;
    }
  }
}

void settings_page::bind_key(rt::Key k) {
  // Cleared before any return, so that success, a refusal and a missing sys all end the listening.
  listen = Listen::none;
  if (!s_) return;
  const Action a = entries_[static_cast<std::size_t>(chosen)].action;
  // A key that another action holds is refused and both bindings stay as they were, so one press
  // cannot come to mean two actions.
  if (auto other = key_conflict(*s_, a, k)) {
    refuse(key_label(k) + " is already " + std::string(action_label(*other)));
    return;
  }
  // The layout's own key needs no binding: keeping none lets a layout change carry it.
  std::optional<rt::Key> own = a == Action::interact
                                   ? key_of_code(s_->key_set_in)
                                   : layout_key(static_cast<int>(s_->key_set_fr), a, phone());
  // An empty own equals no key, so an action the layout gives no key keeps whatever was pressed as
  // a binding. Pressing the layout's own key is therefore also the way to clear a single binding.
  s_->bindings.key(a) = own == k ? std::nullopt : std::optional(k);
  message.clear();
  changed();
}

void settings_page::bind_button(rt::PadButton b) {
  listen = Listen::none;
  if (!s_) return;
  const Action a = entries_[static_cast<std::size_t>(chosen)].action;
  if (auto other = button_conflict(*s_, a, b)) {
    refuse(button_label(b) + " is already " + std::string(action_label(*other)));
    return;
  }
  // Follows the rule of bind_key: the layout's own button is kept as no binding, so that a later
  // change of layout still reaches this action.
  s_->bindings.button(a) = layout_button(*s_, a) == b ? std::nullopt : std::optional(b);
  message.clear();
  changed();
}

void settings_page::refuse(std::string why) {
  message = std::move(why);
  // Each refusal starts the count anew, so a second one shown shortly after the first still gets
  // its full 150 frames.
  timer[kMessageTimer] = kMessageFrames;
  play_sfx(ctx(), sfx_select);
}

void settings_page::on_timer(int n) {
  switch (n) {
    case kListenTimer:
      // A finished binding or Escape does not stop the timer, so it can run out when nothing is
      // listening; the test keeps that from showing a false refusal.
      if (listen != Listen::none) {
        listen = Listen::none;
        refuse("Nothing pressed: the binding stays");
      }
      break;
    case kMessageTimer:
      message.clear();
      break;
    default:
      break;
  }
}

// An empty result means the row has no value. on_draw_gui relies on this, and on the exact text
// "ON", when it picks the colour and the arrows.
std::string settings_page::value_text(const Entry& e) const {
  const rt::Settings& st = ctx().game.settings;
  switch (e.row) {
    case Row::master:
      return std::to_string(st.master_volume);
    case Row::music:
      return std::to_string(st.music_volume);
    case Row::effects:
      return std::to_string(st.effects_volume);
    case Row::scale:
      if (st.window_scale == 0)
        return "Largest (" + std::to_string(ctx().window.largest_scale()) + "x)";
      return std::to_string(st.window_scale) + "x";
    case Row::fullscreen:
      return on_off(st.fullscreen);
    case Row::vsync:
      return on_off(st.vsync);
    case Row::shake:
      return std::to_string(st.shake_percent) + "%";
    case Row::flashes:
      return on_off(st.reduce_flashes);
    case Row::focus:
      return on_off(st.pause_on_focus_loss);
    case Row::speed:
      return std::to_string(st.game_speed_percent) + "%";
    case Row::timer:
      return on_off(st.show_timer);
    case Row::timer_fades:
      return on_off(st.timer_excludes_fades);
    case Row::key: {
      if (!s_) return "";
      // Asks for the key in force, whether the player's binding or the layout's, so "none" appears
      // only when neither gives one.
      const auto k = bound_key(*s_, e.action, phone());
      return k ? key_label(*k) : "none";
    }
    case Row::pad: {
      if (!s_) return "";
      const auto b = bound_button(*s_, e.action);
      if (b) return button_label(*b);
      // The stick layouts steer with the stick alone.
      const bool steer = e.action == Action::left || e.action == Action::right;
      return steer ? "Stick" : "none";
    }
    case Row::heading:
    case Row::back:
    case Row::reset_keys:
    case Row::reset_pad:
      return "";
  }
  return "";
}

void settings_page::on_draw_gui(rt::Draw& d) {
  const double w = rt::kCanvasW, h = rt::kCanvasH;
  // The options room's stripes show faintly through, as the page lies over it.
  d.rect_color(0, 0, w - 1, h - 1, kBackdrop, kBackdropAlpha);
  d.rect_color(0, 0, w - 1, kListTop - 6, kBand, 1);
  // Top and bottom are the same y, which gives a line one pixel high along the lower edge of the
  // band.
  d.rect_color(0, kListTop - 6, w - 1, kListTop - 6, kEdge, 1);

  d.set_font(fnt_box);
  d.set_halign(rt::HAlign::center);
  draw_text_outline(d, w / 2, kTitleY, "More settings", kChosenLabel, kOutline);

  d.set_font(fnt);
  const int last = std::min(static_cast<int>(entries_.size()), top + kShownRows);
  for (int i = top; i < last; ++i) {
    const Entry& e = entries_[static_cast<std::size_t>(i)];
    const double y = kListTop + (i - top) * kRowH;
    d.set_halign(rt::HAlign::left);
    if (e.row == Row::heading) {
      draw_text_outline(d, kHeadingX, y, e.label, kHeading, kOutline);
      continue;
    }
    const bool is_chosen = i == chosen;
    // Drawn ahead of the label and value so that both lie on top of the bar.
    if (is_chosen)
      d.rect_color(kLabelX - 6, y - 1, kValueX + kValueW, y + kRowH - 2, kChosenBar, 1);
    draw_text_outline(d, kLabelX, y, e.label, is_chosen ? kChosenLabel : kLabel, kOutline);
    std::string value = value_text(e);
    rt::Color colour = kValue;
    // Compared before the arrows are added below, since "< ON >" would no longer match.
    if (value == "ON") colour = kOn;
    // Binding rows get no arrows, as Left and Right do nothing on them.
    const bool binding = e.row == Row::key || e.row == Row::pad;
    // A binding of the player's own shows in yellow, the layout's in white.
    if (s_ && ((e.row == Row::key && s_->bindings.key(e.action)) ||
               (e.row == Row::pad && s_->bindings.button(e.action))))
      colour = kBound;
    // The prompt replaces the value on screen only; the binding itself stays until bind_key or
    // bind_button stores a new one.
    if (is_chosen && listen != Listen::none)
      value = listen == Listen::key ? "press a key (Esc: keep)" : "press a button (Esc: keep)";
    else if (is_chosen && !binding && !value.empty() && e.row != Row::fullscreen &&
             e.row != Row::vsync)
      value = "< " + value + " >";
    draw_text_outline(d, kValueX, y, value, colour, kOutline);
  }
  d.set_halign(rt::HAlign::left);
  // Both marks start at x 440 and lie just outside the list, at y 12 and y 225, inside the two
  // areas where tap() turns the page.
  if (top > 0) draw_text_outline(d, kScrollMarkX, kListTop - 18, "more ^", kHeading, kOutline);
  if (last < static_cast<int>(entries_.size()))
    draw_text_outline(d, kScrollMarkX, kListTop + kRowH * kShownRows, "more v", kHeading, kOutline);

  if (!message.empty()) draw_text_outline(d, kLabelX, kMessageY, message, kRefusal, kOutline);
  const char* line1;
  const char* line2;
  if (phone()) {
    line1 = "tap a row to choose it, tap again to change it";
    line2 = "tap the left or right of a number to lower or raise it";
  } else if (ctx().input.pad_connected()) {
    line1 = "[A] choose   [B] back   d-pad left and right change";
    line2 = "the pad's bindings hold for play; the menus keep their own buttons";
  } else {
    line1 = "[X] choose   Esc back   Left and Right change";
    line2 = "the bindings hold for play; the menus keep their own keys";
  }
  draw_text_outline(d, kLabelX, kHintY, line1, kHint, kOutline);
  draw_text_outline(d, kLabelX, kHintY2, line2, kHint, kOutline);
}

// Constructed at program start as objects of namespace scope, which enters both types under these
// names without any call from the code above.
const rt::Register<more_settings> reg_more_settings{"more_settings"};
const rt::Register<settings_page> reg_settings_page{"settings_page"};

}  // namespace game
