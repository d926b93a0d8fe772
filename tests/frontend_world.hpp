#pragma once
// The game as it ships, for the front end's behaviour tests: the generated
// assets, the real rooms (plus any built in code), a temporary save folder,
// the event log, and input fed as the platform feeds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "core/sys.hpp"
#include "runtime/game.hpp"
#include "runtime/tiled.hpp"

namespace frontend_testing {

namespace fs = std::filesystem;

inline const rt::AssetBank& shipped_assets() {
  static const rt::AssetBank* bank = [] {
    auto* b = new rt::AssetBank;
    b->load(CORESHARD_ASSET_DIR);
    return b;
  }();
  return *bank;
}

inline const std::vector<rt::RoomMap>& shipped_rooms() {
  static const std::vector<rt::RoomMap> rooms =
      rt::load_rooms(fs::path(CORESHARD_ASSET_DIR) / "rooms");
  return rooms;
}

struct FrontWorld : ::testing::Test {
  rt::NullAudioDevice audio;
  rt::NullSystemWindow window;
  std::unique_ptr<rt::Game> game;
  fs::path dir;
  std::vector<std::string> log;
  std::vector<rt::RoomMap> extra_rooms;  // rooms built in code, after the shipped ones

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          (std::string("coreshard-frontend-") + info->test_suite_name() + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    game.reset();
    fs::remove_all(dir);
  }

  void write_save(const std::string& body) { std::ofstream(dir / "data.ini") << "[s]\n" << body; }

  rt::Game& start(const std::string& room, rt::Os os = rt::Os::linux, bool pad = false) {
    // Other tests bind the declared names to banks of their own.
    shipped_assets().resolve_declared();
    std::vector<rt::RoomMap> rooms = shipped_rooms();
    rooms.insert(rooms.end(), extra_rooms.begin(), extra_rooms.end());
    rt::GameConfig config = game::make_config(std::move(rooms));
    config.os = os;
    game = std::make_unique<rt::Game>(std::move(config), shipped_assets(), audio, window);
    game->draw.set_enabled(false);
    game->events.set_sink([this](const std::string& line) { log.push_back(line); });
    game->ini.set_location(dir);
    game->input.set_mouse_is_finger(!rt::is_desktop(os));
    if (pad) game->input.handle({rt::InputEvent::Type::pad_connect});
    game->input.begin_frame();  // sys checks for the pad in its Create
    game->start(room);
    return *game;
  }

  rt::Room& room() { return game->room(); }
  game::sys& s() { return *game::find_sys(room()); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) game->tick();
  }

  // A key or pad button down for one frame, then up.
  void tap(rt::Key k) {
    game->input.handle({rt::InputEvent::Type::key_down, k});
    tick();
    game->input.handle({rt::InputEvent::Type::key_up, k});
  }
  void tap(rt::PadButton b) {
    rt::InputEvent e{rt::InputEvent::Type::pad_down};
    e.button = b;
    game->input.handle(e);
    tick();
    e.type = rt::InputEvent::Type::pad_up;
    game->input.handle(e);
  }
  // A left click (on the phone, a tap) at view pixel (x, y).
  void click(double x, double y) {
    rt::InputEvent e{rt::InputEvent::Type::mouse_down};
    e.x = x;
    e.y = y;
    game->input.handle(e);
    tick();
    e.type = rt::InputEvent::Type::mouse_up;
    game->input.handle(e);
  }
  void down(int n = 1) {
    for (int i = 0; i < n; ++i) tap(rt::Key::down);
  }

  double stored(const std::string& key) {
    game->ini.open();
    const double v = game->ini.read("s", key, -12345);
    game->ini.close();
    return v;
  }
  // Log lines of this kind ("sound sfx_select", "room room_tuto") since the last clear.
  int logged(const std::string& what) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
      const auto space = l.find(' ');
      return space != std::string::npos && l.compare(space + 1, std::string::npos, what) == 0;
    }));
  }
};

}  // namespace frontend_testing
