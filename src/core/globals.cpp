/*
 * Creating an o_global_vv puts a small set of the global variables back to their starting values;
 * the rest carry on from room to room.
 */
#include "core/globals.hpp"

#include "runtime/kind.hpp"

namespace game {

// shake, the bosses' hit points and the fight patterns are left alone and keep their values across
// a reset.
void Globals::reset_room_globals() {
  gunmode = 1;
  guncha = 1;
  padg = 0;
  pldie = 0;
  what = 0;
}

// die6, dis, jmp and save_warning_shown are not part of the output.
nlohmann::json Globals::to_json() const {
  return {{"gunmode", gunmode}, {"guncha", guncha}, {"padg", padg},     {"pldie", pldie},
          {"what", what},       {"shake", shake},   {"b5hp", b5hp},     {"b5hpm", b5hpm},
          {"b6hp", b6hp},       {"b6hpm", b6hpm},   {"b7hp", b7hp},     {"b7hpm", b7hpm},
          {"b8hp", b8hp},       {"b8hpm", b8hpm},   {"b9hp", b9hp},     {"b9hpm", b9hpm},
          {"b10hp", b10hp},     {"b10hpm", b10hpm}, {"b11hp", b11hp},   {"b11hpm", b11hpm},
          {"b12hp", b12hp},     {"b12hpm", b12hpm}, {"bmi1hp", bmi1hp}, {"bmi1hpm", bmi1hpm},
          {"bm2hp", bm2hp},     {"bm2hpm", bm2hpm}, {"blhp", blhp},     {"blhpm", blhpm},
          {"bl2hp", bl2hp},     {"bl2hpm", bl2hpm}, {"pat", pat},       {"fun", fun},
          {"fun0", fun0},       {"glr", glr}};
}

Globals& globals(const rt::Context& ctx) { return ctx.globals<Globals>(); }

void o_global_vv::on_create() { globals(ctx()).reset_room_globals(); }

const rt::Register<o_global_vv> reg_o_global_vv{"o_global_vv"};

}  // namespace game
