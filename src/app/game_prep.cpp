#include "app/game_prep.hpp"

#include <cstdio>
#include <string>

#include "runtime/services/ini.hpp"

namespace app {
namespace {

// The player's own settings beside the save file, in settings.ini (never the
// save file, which a reset of progress deletes). Missing, the defaults hold.
void apply_settings(const std::filesystem::path& save_dir, rt::Game& game) {
  rt::IniStore settings(game.events);
  settings.set_location(save_dir, "settings.ini", "settings");
  settings.open();
  game.input.set_pause_on_focus_loss(settings.read("settings", "pause_on_focus_loss", 1) != 0);
  settings.close();
}

}  // namespace

void prepare_game(rt::Game& game, const Options& o, const std::filesystem::path& save_dir) {
  game.ini.set_location(save_dir);
  game.achievements.set_store(save_dir / "achievements.txt");
  game.input.set_mouse_is_finger(o.phone_profile());
  apply_settings(save_dir, game);
  if (o.log_events)
    game.events.set_sink([](const std::string& line) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fputc('\n', stdout);
    });
}

}  // namespace app
