#pragma once
// The game's global variables: what outlives rooms besides the save file.
#include <nlohmann/json.hpp>

#include "runtime/context.hpp"
#include "runtime/entity.hpp"

namespace game {

class SpeedrunTimer;

// Every number that outlives rooms. Only doubles live here, and each is listed
// once in the table kGlobalFields (globals.cpp), which the state dump walks: a
// field added here and not there stops the build.
struct GlobalFields {
  double gunmode = 1;  // selected weapon 1 to 4 (5: shown, never selected)
  double guncha = 1;   // weapon-switch cursor
  double padg = 0;     // a gamepad is connected (copy of sys.pad_gg)
  double pldie = 0;    // the player is dying
  double what = 0;     // the player stands at a readable screen box
  double shake = 0;    // screen-shake amplitude in pixels

  // Hit points, and their maxima, of bosses whose several entities share them.
  double b5hp = 0, b5hpm = 0, b6hp = 0, b6hpm = 0, b7hp = 0, b7hpm = 0, b8hp = 0, b8hpm = 0;
  double b9hp = 0, b9hpm = 0, b10hp = 0, b10hpm = 0, b11hp = 0, b11hpm = 0, b12hp = 0, b12hpm = 0;
  double bmi1hp = 0, bmi1hpm = 0, bm2hp = 0, bm2hpm = 0, blhp = 0, blhpm = 0, bl2hp = 0, bl2hpm = 0;
  // The twin fists' shared pattern: pat 0 punches, 1 leaps (and armours the
  // body); fun punches and fun0 leaps so far; glr 1 while the player is right.
  double pat = 0, fun = 0, fun0 = 0, glr = 0;
  // The sand worm: die6 1 once it is beaten; dis, how close each piece keeps to its leader.
  double die6 = 0, dis = 0;
  // The sand burrower's leaps out of the sand in its ambush so far.
  double jmp = 0;
  // The redden's next charge: 0 to the left, 1 to the right.
  double redden_lr = 0;
};

struct Globals : rt::GlobalsBase, GlobalFields {
  // The title entry last chosen, so that coming back from the options or the
  // credits the pointer stands on it.
  int title_entry = 0;
  // The save area could not be written: the player has been told once.
  bool save_warning_shown = false;
  // The run's timer, kept by whoever runs the game (the app) across restarts;
  // null where nobody keeps one.
  SpeedrunTimer* speedrun = nullptr;

  // What o_global_vv sets at every room start that holds one.
  void reset_room_globals();
  nlohmann::json to_json() const;
};

Globals& globals(const rt::Context& ctx);

// Resets the globals when it is created.
struct o_global_vv : rt::Entity {
  void on_create() override;
};

}  // namespace game
