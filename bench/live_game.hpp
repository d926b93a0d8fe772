#pragma once
// The real game for the benchmarks, in this process: the built content, a
// room started headless from a save, and optionally a replay fed frame by
// frame, as `coreshard --headless --room R --save-dir D --replay F` runs it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/game_setup.hpp"
#include "app/prepare_game.hpp"
#include "app/replay.hpp"
#include "core/settings_file.hpp"
#include "core/speedrun_timer.hpp"
#include "runtime/backend/backend.hpp"
#include "runtime/game.hpp"
#include "runtime/tiled.hpp"

namespace bench {

struct LiveGame {
  std::filesystem::path save_dir;
  rt::AssetBank assets;
  std::unique_ptr<rt::Backend> backend;
  // With `timed`, the run's timer as a session keeps it: on, shown, and kept
  // in settings.ini through a store of its own. It outlives the game.
  rt::EventLog timer_events;
  std::unique_ptr<rt::IniStore> timer_store;
  std::unique_ptr<game::SpeedrunTimer> timer;
  std::unique_ptr<rt::Game> game;
  std::optional<app::ReplayPlayer> replay;

  LiveGame(const std::string& room, const std::string& save, const std::string& replay_file = "",
           bool timed = false) {
    const std::filesystem::path asset_dir = CORESHARD_ASSET_DIR;
    save_dir = std::filesystem::temp_directory_path() /
               ("coreshard-bench-" + room + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(save_dir);
    std::filesystem::create_directories(save_dir);
    std::ofstream(save_dir / "data.ini") << "[s]\n" << save;
    if (!replay_file.empty()) {
      std::ifstream in(std::filesystem::path(CORESHARD_SOURCE_DIR) / "tests/fixtures/replays" /
                       replay_file);
      std::ostringstream text;
      text << in.rdbuf();
      auto script = app::parse_script(text.str());
      if (auto* s = std::get_if<app::Script>(&script)) replay.emplace(std::move(*s));
    }
    assets.load(asset_dir);
    assets.resolve_declared();
    backend = rt::make_headless_backend({});
    backend->load_sounds(assets);
    if (timed) {
      std::ofstream(save_dir / game::kSettingsFile) << "[settings]\nshow_timer=1\n";
      timer_store = std::make_unique<rt::IniStore>(timer_events);
      timer = std::make_unique<game::SpeedrunTimer>();
      app::attach_timer(*timer, *timer_store, save_dir);
    }
    rt::GameConfig config = game::make_config(rt::load_rooms(asset_dir / "rooms"), timer.get());
    config.seed = 1;
    game =
        std::make_unique<rt::Game>(std::move(config), assets, backend->audio(), backend->window());
    game->ini.set_location(save_dir);
    if (timed) game::load_settings(*game, save_dir);
    game->start(room);
  }
  ~LiveGame() { std::filesystem::remove_all(save_dir); }

  // One frame as the game's loop runs it, drawn as a window would show it.
  void frame() {
    backend->poll(game->input);
    if (replay) replay->feed(game->frame(), game->input);
    game->draw.set_enabled(true);
    game->tick();
  }
};

}  // namespace bench
