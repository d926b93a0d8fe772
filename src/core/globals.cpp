/*
 * Returns a few run-wide globals to their room-start values and turns the numeric ones into JSON.
 * The JSON comes from walking a table that pairs a name with a member pointer. The reset runs when
 * an o_global_vv is created and reaches the shared Globals through the context.
 */
#include "core/globals.hpp"

#include <iterator>

#include "runtime/kind.hpp"

namespace game {

// Only these five go back. Shake, the boss hit points and the pattern fields keep their values, as
// do title_entry, save_warning_shown and speedrun.
void Globals::reset_room_globals() {
  gunmode = 1;
  guncha = 1;
  padg = 0;
  pldie = 0;
  what = 0;
}

namespace {

struct GlobalField {
  const char* name;
  double GlobalFields::*field;
};

constexpr GlobalField kGlobalFields[] = {
    {"gunmode", &GlobalFields::gunmode}, {"guncha", &GlobalFields::guncha},
    {"padg", &GlobalFields::padg},       {"pldie", &GlobalFields::pldie},
    {"what", &GlobalFields::what},       {"shake", &GlobalFields::shake},
    {"b5hp", &GlobalFields::b5hp},       {"b5hpm", &GlobalFields::b5hpm},
    {"b6hp", &GlobalFields::b6hp},       {"b6hpm", &GlobalFields::b6hpm},
    {"b7hp", &GlobalFields::b7hp},       {"b7hpm", &GlobalFields::b7hpm},
    {"b8hp", &GlobalFields::b8hp},       {"b8hpm", &GlobalFields::b8hpm},
    {"b9hp", &GlobalFields::b9hp},       {"b9hpm", &GlobalFields::b9hpm},
    {"b10hp", &GlobalFields::b10hp},     {"b10hpm", &GlobalFields::b10hpm},
    {"b11hp", &GlobalFields::b11hp},     {"b11hpm", &GlobalFields::b11hpm},
    {"b12hp", &GlobalFields::b12hp},     {"b12hpm", &GlobalFields::b12hpm},
    {"bmi1hp", &GlobalFields::bmi1hp},   {"bmi1hpm", &GlobalFields::bmi1hpm},
    {"bm2hp", &GlobalFields::bm2hp},     {"bm2hpm", &GlobalFields::bm2hpm},
    {"blhp", &GlobalFields::blhp},       {"blhpm", &GlobalFields::blhpm},
    {"bl2hp", &GlobalFields::bl2hp},     {"bl2hpm", &GlobalFields::bl2hpm},
    {"pat", &GlobalFields::pat},         {"fun", &GlobalFields::fun},
    {"fun0", &GlobalFields::fun0},       {"glr", &GlobalFields::glr},
    {"die6", &GlobalFields::die6},       {"dis", &GlobalFields::dis},
    {"jmp", &GlobalFields::jmp},
    {"redden_lr", &GlobalFields::redden_lr},
};
// Fields are counted by size, which works only while GlobalFields holds nothing but doubles: 38
// entries of 8 bytes make 304, and a 39th field without an entry makes 312 and fails.
static_assert(std::size(kGlobalFields) * sizeof(double) == sizeof(GlobalFields),
              "every field of GlobalFields is listed in kGlobalFields");

}  // namespace

nlohmann::json Globals::to_json() const {
  nlohmann::json out = nlohmann::json::object();
  // The pointers are to GlobalFields members; they apply to this because Globals inherits from it.
  for (const GlobalField& f : kGlobalFields) out[f.name] = this->*f.field;
  return out;
}

Globals& globals(const rt::Context& ctx) { return ctx.globals<Globals>(); }

void o_global_vv::on_create() { globals(ctx()).reset_room_globals(); }

const rt::Register<o_global_vv> reg_o_global_vv{"o_global_vv"};

}  // namespace game
