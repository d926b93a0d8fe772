#pragma once
// The second page of settings, opened from the options room: the sound
// levels, the window, comfort, the speedrun timer and the key bindings. It
// lies over the options room, which waits beneath it untouched, and every
// change is written to settings.ini at once.
#include <cstdint>
#include <string>
#include <vector>

#include "core/bindings.hpp"
#include "runtime/entity.hpp"

namespace rt {
class Game;
struct Context;
}  // namespace rt

namespace game {

struct sys;

// Keeps full screen `on` as the player's setting, as the settings page's row
// and the options room's (through `s`, where there is one) show it and the
// next start applies it. The caller writes settings.ini.
void keep_full_screen(rt::Context& ctx, sys* s, bool on);
// From now on the window's own full-screen keys are kept as well, as if
// switched on the page: the desktop session asks for this, the browser's F11
// being the browser's own.
void keep_full_screen_switches(rt::Game& game);

// The entry under the options rows: "[Tab] More settings" on the desktop
// (the pad's Select, or a click, opens it too), a button on the phone.
struct more_settings : rt::Entity {
  void on_step() override;
  void on_draw_gui(rt::Draw& d) override;
  // Where it is drawn and taken by a click or a tap, in view pixels.
  rt::Rect area() const;
};

struct settings_page : rt::Entity {
  enum Timer : int { kListenTimer = 0, kMessageTimer = 1 };

  enum class Row : std::uint8_t {
    heading,
    back,
    master,
    music,
    effects,
    scale,
    fullscreen,
    vsync,
    shake,
    flashes,
    focus,
    speed,
    timer,
    timer_fades,
    key,  // a keyboard binding
    pad,  // a gamepad binding
    reset_keys,
    reset_pad,
  };
  struct Entry {
    Row row;
    Action action = Action::count;  // the key and pad rows'
    const char* label = "";
  };
  // Waiting for the key or button to bind to the chosen row.
  enum class Listen : std::uint8_t { none, key, pad };

  int chosen = 0;  // the highlighted entry
  int top = 0;     // the first entry shown
  Listen listen = Listen::none;
  std::string message;  // why the last binding was refused; shown a while

  void on_create() override;
  void on_begin_step() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw_gui(rt::Draw& d) override;

  const std::vector<Entry>& entries() const { return entries_; }
  // The entry of this row (and action); -1 if the page has none.
  int entry_of(Row row, Action a = Action::count) const;
  // What the row shows as its value ("7", "ON", "Largest", "Z" ...).
  std::string value_text(const Entry& e) const;

 private:
  void build_entries();
  void move(int delta);
  void change(int delta);
  void activate();
  void tap(double x, double y);
  void listen_for_binding();
  void bind_key(rt::Key k);
  void bind_button(rt::PadButton b);
  void refuse(std::string why);
  void changed();
  void leave();
  void keep_chosen_shown();
  void scroll(int rows);
  bool phone() const;

  sys* s_ = nullptr;
  bool leaving_ = false;
  std::vector<Entry> entries_;
};

}  // namespace game
