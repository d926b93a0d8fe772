#pragma once
// What every platform's session does to a new game before it starts: where it
// saves, the player's own settings, the phone's mouse, the event log.
#include <filesystem>

#include "app/options.hpp"
#include "runtime/game.hpp"

namespace app {

void prepare_game(rt::Game& game, const Options& o, const std::filesystem::path& save_dir);

}  // namespace app
