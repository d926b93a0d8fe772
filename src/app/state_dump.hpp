#pragma once
// What --dump-state writes: the game's state at exit as one JSON object, with
// the same text for the same run every time.
#include <nlohmann/json.hpp>

#include "runtime/game.hpp"

namespace app {

// Keys: frame, room, sys, globals, save, entities, sounds, achievements, view.
// Opens the save file to read it. A game that has ended has no room: room and
// view are then null and entities empty, and GameConfig::dump_state, still
// called for the globals, must not look for entities.
nlohmann::json dump_state(rt::Game& game);

}  // namespace app
