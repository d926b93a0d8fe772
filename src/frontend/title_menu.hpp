#pragma once
// The title menu: the desktop list (Start, Options, Credits, Exit) driven by
// the menu controller, the phone buttons that are tapped, and the back
// entries of the options and credits rooms.
#include "runtime/entity.hpp"

namespace game {

// A desktop entry: still frames (1 highlighted), gliding to its resting place.
struct title_entry : rt::Entity {
  double home_x = 0, home_y = 0;
  void on_step() override;

 protected:
  void rest_at(const rt::Sprite* s, double hx, double hy);
};

struct start : title_entry {
  void on_create() override;
};
struct option : title_entry {
  void on_create() override;
};
struct credit : title_entry {
  void on_create() override;
};
// The last entry to arrive: it ends the skip and brings the controller.
struct exit : title_entry {
  enum Timer : int { kControllerTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

// The desktop menu controller.
struct set_gui : rt::Entity {
  int but = 0;  // 0 Start, 1 Options, 2 Credits, 3 Exit
  void on_create() override;
  void on_step() override;

 private:
  void confirm();
  void show_highlight();
};

// Phone buttons, tapped.
struct m_start : title_entry {
  void on_create() override;
  void on_mouse_pressed() override;
};
struct m_op : title_entry {
  void on_create() override;
  void on_mouse_pressed() override;
};
struct m_exit : title_entry {
  void on_create() override;
  void on_mouse_pressed() override;
};
struct cre : title_entry {
  void on_create() override;
  void on_mouse_pressed() override;
};
struct snsf : title_entry {
  void on_create() override;
  void on_mouse_pressed() override;
};
struct snsf1 : title_entry {
  void on_create() override;
  void on_mouse_pressed() override;
};

// The back entry of the options and credits rooms.
struct goto_main : rt::Entity {
  enum Timer : int { kGuardTimer = 0 };

  double set_aa = 0;  // 1 once it takes the confirm key (after F x 0.6)
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

// The phone's back button.
struct mback : rt::Entity {
  void on_create() override;
  void on_mouse_pressed() override;
};

// Start from the title: resume in the continue room, without the title music.
void start_game_from_title(rt::Entity& from);

}  // namespace game
