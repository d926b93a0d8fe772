/*
 * Sets up a game's stores, input mode and settings before its start, and attaches the run timer to
 * a separate store in the same save folder.
 */
#include "app/prepare_game.hpp"

#include <cstdio>
#include <string>

#include "core/settings_file.hpp"
#include "core/speedrun_timer.hpp"

namespace app {

void attach_timer(game::SpeedrunTimer& timer, rt::IniStore& store,
                  const std::filesystem::path& save_dir) {
  game::locate_settings(store, save_dir);
  timer.attach(&store);
}

void prepare_game(rt::Game& game, const std::filesystem::path& save_dir, const Options& o) {
  game.ini.set_location(save_dir);
  game.achievements.set_store(save_dir / "achievements.txt");
  game.input.set_mouse_is_finger(o.phone_profile());
  game::load_settings(game, save_dir);
  if (o.log_events)
    game.events.set_sink([](const std::string& line) {
      // Written by size, so a line holding a null byte is still printed whole.
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
    });
}

}  // namespace app
