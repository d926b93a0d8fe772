#pragma once
// What --dump-state writes: the game's state at exit as one JSON object, with
// the same text for the same run every time.
#include <nlohmann/json.hpp>

#include "runtime/game.hpp"

namespace app {

// Keys: frame, room, sys, globals, save, entities, sounds, achievements, view.
// Opens the save file to read it; a game that has ended has no room, so room
// and view are null and entities empty.
nlohmann::json dump_state(rt::Game& game);

}  // namespace app
