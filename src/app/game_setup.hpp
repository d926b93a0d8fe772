#pragma once
// The game as the runtime sees it: its globals and rooms.
#include <filesystem>
#include <vector>

#include "runtime/game.hpp"

namespace game {

class SpeedrunTimer;

// Builds the runtime configuration of the game from the loaded room maps;
// `timer`, when given, is the run's timer that every room's clock counts on.
rt::GameConfig make_config(std::vector<rt::RoomMap> rooms, SpeedrunTimer* timer = nullptr);

}  // namespace game
