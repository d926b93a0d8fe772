#pragma once
// Doors: standing in front of one and pressing the interaction input sends
// the player to the door's room. Some are locked until the game state says
// otherwise and show a short refusal; the doors out of boss arenas open once
// the arena's boss is beaten and its jingle has played out.
#include "runtime/entity.hpp"
#include "core/terrain.hpp"

namespace game {

struct sys;

// What every door shares: the frame that lights up, the press, the way out.
struct door : par_door {
  void on_create() override;
  void on_step() override;

 protected:
  // The press has come; the door decides.
  virtual void use(sys& s) = 0;
  // Writing whatever the door records is the caller's; this goes, stops the
  // vibration and plays the door.
  void leave(const char* target);
};

// Locked doors tell why once in a while: `aa` is 1 while the refusal shows.
struct locked_door : door {
  double aa = 0;
  void on_create() override;
  void on_timer(int n) override;

 protected:
  void refuse(const char* why);
  // Whether the refusal may come again once its text has closed.
  virtual bool repeats() const { return false; }
  // The first frame: the open look if it opens, and no text left over.
  virtual void first_frame(sys& s) = 0;
};

struct goto_stone : door {
  void use(sys& s) override;
};
struct goto_start : door {
  void use(sys& s) override;
};
struct goto_tuto : door {
  void use(sys& s) override;
};
struct goto_frlab : door {
  void use(sys& s) override;
};
struct goto_sky : door {
  void use(sys& s) override;
};
struct goto_bridge : door {
  void use(sys& s) override;
};
struct goto_lab : locked_door {
  void use(sys& s) override;
  bool repeats() const override { return true; }
  void first_frame(sys& s) override;
};
struct goto_icelab : door {
  void on_create() override;
  void on_timer(int n) override;
  void use(sys& s) override;
};

// The four jungle arenas, opened together at the lab's control screen.
template <int N>
struct jungle_boss_door : locked_door {
  void use(sys& s) override;
  void first_frame(sys& s) override;
};
struct goto_boss1 : jungle_boss_door<1> {};
struct goto_boss2 : jungle_boss_door<2> {};
struct goto_boss3 : jungle_boss_door<3> {};
struct goto_boss4 : jungle_boss_door<4> {};

// Doors that always open onto their arena.
template <int N>
struct open_boss_door : door {
  void use(sys& s) override;
};
struct goto_boss5 : open_boss_door<5> {};
struct goto_boss6 : open_boss_door<6> {};
struct goto_boss7 : open_boss_door<7> {};
struct goto_boss8 : open_boss_door<8> {};
struct goto_boss9 : open_boss_door<9> {};
struct goto_boss10 : open_boss_door<10> {};
struct goto_boss11 : open_boss_door<11> {};
struct goto_boss12 : door {
  void use(sys& s) override;
};
struct goto_mini1 : door {
  void use(sys& s) override;
};

// The sea arenas: their doors show when the boss inside is beaten.
template <int N>
struct sea_boss_door : door {
  void on_create() override;
  void use(sys& s) override;
};
struct goto_boss13 : sea_boss_door<13> {};
struct goto_boss14 : sea_boss_door<14> {};
struct goto_boss15 : sea_boss_door<15> {};

// The last door, open once the three sea bosses are beaten. Its refusal holds
// the player for a while; presses meanwhile stack further boxes.
struct goto_bosslast : door {
  double ar = 0;   // the refusal's timer runs
  double iii = 0;  // the refusal holds the input
  void on_step() override;
  void on_timer(int n) override;
  void use(sys& s) override;
};

// The arena exits.
struct goto_jungle : door {
  void use(sys& s) override;
};
struct goto_stone0 : door {
  void use(sys& s) override;
};
struct goto_samak : door {
  void use(sys& s) override;
};
struct goto_ice : door {
  void use(sys& s) override;
};
struct goto_sea : door {
  void use(sys& s) override;
};

}  // namespace game
