/*
 * Gives the runtime callbacks that make the globals, start each room and dump the state as JSON.
 * The timer is held as a bare pointer, so it must outlive every game made from the config.
 */
#include "app/game_setup.hpp"

#include "core/globals.hpp"
#include "core/rooms.hpp"
#include "core/save_keys.hpp"
#include "core/speedrun_timer.hpp"
#include "core/sys.hpp"

namespace game {
namespace {

nlohmann::json dump_sys(sys& s) {
  nlohmann::json out = nlohmann::json::object();
  nlohmann::json shil = nlohmann::json::array();
  for (auto table : {save_keys(), achievement_keys()})
    for (const SaveKey& k : table) {
      // The index itself is not written: shil holds its values in table order, save keys before
      // achievement keys.
      if (k.index >= 0)
        shil.push_back(k.ref(s));
      else
        out[k.field] = k.ref(s);
    }
  out["shil"] = shil;
  out["pl_hp"] = s.pl_hp;
  out["key_set_in"] = s.key_set_in;
  out["pad_gg"] = s.pad_gg;
  return out;
}

}  // namespace

rt::GameConfig make_config(std::vector<rt::RoomMap> rooms, SpeedrunTimer* timer) {
  rt::GameConfig config;
  config.rooms = std::move(rooms);
  // A restart makes the globals anew; the run's timer outlives it.
  config.make_globals = [timer] {
    auto g = std::make_unique<Globals>();
    g->speedrun = timer;
    return g;
  };
  config.on_room_start = [](rt::Room& room) {
    run_room_start_actions(room);
    start_speedrun_clock(room);
  };
  config.dump_state = [](rt::Game& g, nlohmann::json& sys_out, nlohmann::json& globals_out) {
    // An ended game is not asked for its room.
    sys* s = g.ended() ? nullptr : find_sys(g.room());
    sys_out = s ? dump_sys(*s) : nlohmann::json::object();
    // The cast relies on make_globals above making a Globals.
    globals_out = static_cast<Globals&>(g.globals()).to_json();
  };
  return config;
}

}  // namespace game
