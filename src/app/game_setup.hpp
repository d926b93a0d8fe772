#pragma once
// The game as the runtime sees it: its globals and rooms.
#include <filesystem>
#include <vector>

#include "runtime/game.hpp"

namespace game {

// Builds the runtime configuration of the game from the loaded room maps.
rt::GameConfig make_config(std::vector<rt::RoomMap> rooms);

}  // namespace game
