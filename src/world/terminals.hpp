#pragma once
// Terminals: screens that tell the story. Standing at one and giving the
// interaction input types its message out in a green terminal box, sometimes
// with the contact's portrait beside it, and closes it after a fixed time.
// Terminals change nothing but themselves and their boxes.
#include "core/terrain.hpp"
#include "runtime/entity.hpp"

namespace game {

struct O_p;

// What sets one terminal apart from another.
struct TerminalMessage {
  const char* body;
  double box_x, box_y;  // room position of the box's top-left corner
  int display_frames;   // counted from the first request of a showing
  bool clears;          // closes other terminals' boxes before showing its own
  bool portrait;
  double portrait_x = 0, portrait_y = 0;
};

// The shared rules. A request made while the player gives the input opens its
// box in the next Step; holding the key makes a request, and so a fresh box,
// in every frame, but only the first request of a showing starts the clock.
struct terminal : par_sc_box {
  double aa = 0;  // 0 idle, 1 a message is showing
  double tx = 0;  // 0 no request, 1 a box is to open in the next Step, 2 opened

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw& d) override;
  void on_player(O_p& p);

  virtual const TerminalMessage& message() const = 0;

 protected:
  virtual double box_x() const { return message().box_x; }
  virtual double box_y() const { return message().box_y; }
};

struct text_point1 : terminal {
  const TerminalMessage& message() const override;
};
struct text_point2 : terminal {
  const TerminalMessage& message() const override;
};
struct text_point3_fff : terminal {
  const TerminalMessage& message() const override;
};
struct text_point4_fff : terminal {
  const TerminalMessage& message() const override;
};
struct text_point5_fff : terminal {
  const TerminalMessage& message() const override;
};
// This one keeps its box position in fields of its own.
struct text_point6_fff1 : terminal {
  double xx = 170, yy = 26;
  const TerminalMessage& message() const override;

 protected:
  double box_x() const override { return xx; }
  double box_y() const override { return yy; }
};
struct text_point7_fff : terminal {
  const TerminalMessage& message() const override;
};

// Holds the third terminal's place until the stone event has happened; then
// the terminal takes the spot. Before that it offers nothing.
struct text_fake : rt::Entity {
  enum Timer : int { kWatchTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

}  // namespace game
