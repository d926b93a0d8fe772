#pragma once
// The two launch pads of the home island and what follows boarding: the ship
// that needs the first can of oil, which rises while a giant creature comes
// up out of the sea, and the ship at home that needs the second can.
#include "runtime/entity.hpp"

namespace game {

struct sys;

// A pad takes the door input. Without its oil it says so, holding the player
// for a moment; with it the player boards, and further presses only repeat
// the boarding.
struct launch_pad : rt::Entity {
  double chek_box = 0;  // a "You need oil." notice is open

  void on_step() override;

 protected:
  virtual double oil(const sys& s) const = 0;
  virtual void open_refusal() = 0;
  // What this pad does on boarding, besides what every pad does.
  virtual void board(sys& s) = 0;

 private:
  void board_shared(sys& s);
};

// The refusal: "You need oil." for a moment, then the pad is ready again.
struct pad_refusal : rt::Entity {
  rt::Handle pad;  // the launch_pad that opened it

  void on_timer(int n) override;

 protected:
  void open(double text_x, double text_y);
};

struct ship_place : launch_pad {
  void on_create() override;

 protected:
  double oil(const sys& s) const override;
  void open_refusal() override;
  void board(sys& s) override;
};
struct ship_place_le : pad_refusal {
  void on_create() override;
};

// The sign by the first pad; it lights up when the player boards.
struct ship_ar : rt::Entity {
  void on_create() override;
};

// The first ship: it fires its engines, rises out of the room with its fire
// fading, and makes way for the creature.
struct ship : rt::Entity {
  double ani = 0;     // 1 once the engines have fired
  double ani0 = 0;    // 1 while rising
  double ani1 = 0;    // 1 once it has left the room
  double fr_vol = 1;  // gain of its fire sound as it fades

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_outside_room() override;
};

// The giant creature that rises after the ship has gone.
struct cutul : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

// The ship at home, boarded with the second can of oil. After the first
// shield it is only a landed ship.
struct ship_home : launch_pad {
  double ii = 0;   // the take-off has started
  double aac = 0;  // sinking

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;

 protected:
  double oil(const sys& s) const override;
  void open_refusal() override;
  void board(sys& s) override;
};
struct ship_home_le : pad_refusal {
  void on_create() override;
};

// A landed ship, nothing more.
struct ship_home_deco : rt::Entity {
  void on_create() override;
};

}  // namespace game
