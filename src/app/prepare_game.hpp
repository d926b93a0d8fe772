#pragma once
// What every platform's session does between making the game and starting
// it, so that the desktop and the browser start a game the same way.
#include <filesystem>

#include "app/options.hpp"
#include "runtime/game.hpp"
#include "runtime/services/ini.hpp"

namespace game {
class SpeedrunTimer;
}

namespace app {

// Points the run's timer at settings.ini through `store`, a store of its own
// whose lines stay out of the game's event log: the player's settings are
// not the game's save.
void attach_timer(game::SpeedrunTimer& timer, rt::IniStore& store,
                  const std::filesystem::path& save_dir);

// The save file, the achievements, the phone's mouse as a finger, the
// player's settings and, with --log-events, the event log on stdout.
void prepare_game(rt::Game& game, const std::filesystem::path& save_dir, const Options& o);

}  // namespace app
