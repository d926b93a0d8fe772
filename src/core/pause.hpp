#pragma once
// The pause menu: the pause key freezes the room and its sounds and shows the
// three choices, resume, back to the title, quit.
#include "runtime/entity.hpp"

namespace game {

struct pause : rt::Entity {
  double pas = 0;  // 1 while paused
  double aa = 0;   // 1 once a second Escape may quit
  double ab = 0;   // 1 once this pause has started arming the quit
  // 1 while the pause was made by the window losing focus: it never arms the
  // quit, so the player coming back and pressing Escape resumes.
  double by_focus = 0;

  enum Timer : int { kArmQuitTimer = 0 };

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw& d) override;

 private:
  void resume();
  void to_title();
  void quit();
  bool frozen_ = false;  // this entity froze the room and must let it go again
};

}  // namespace game
