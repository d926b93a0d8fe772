#pragma once
// A gameplay room built in code for the player, camera and effects tests: the
// game's own configuration, a temporary save folder, the sprites these kinds
// use (with the content's sizes) and helpers to place entities and press keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "core/sys.hpp"
#include "core/O_p.hpp"
#include "player/camera.hpp"
#include "test_world.hpp"

namespace testing_world {

struct PlayWorld : ::testing::Test {
  World w;
  std::filesystem::path dir;
  std::vector<std::string> sounds;  // every sound started, in order

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          (std::string("coreshard-") + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The player's poses share one box: 8 x 22 around an origin 14 pixels down.
    for (const char* pose : {"s_p_s", "s_p_r", "s_p_ju", "s_p_jd", "s_p_back_l", "s_p_back_r"})
      player_pose(pose);
    for (const char* s : {"sfx_player_jump0", "sfx_boss2_0", "sound_bridge"}) sound(s);
  }
  void TearDown() override {
    w.game.reset();
    // Unbind the declared names from this bank before it goes.
    rt::AssetBank{}.resolve_declared();
    std::filesystem::remove_all(dir);
  }

  void player_pose(const std::string& name) {
    rt::Sprite s;
    s.name = name;
    s.w = 16;
    s.h = 24;
    s.origin_x = 8;
    s.origin_y = 14;
    s.bbox = {4, 2, 11, 23};
    s.frames.resize(4);
    w.assets.add_sprite(std::move(s));
  }
  void sound(const std::string& name, int frames = 30) {
    rt::Sound s;
    s.name = name;
    s.length_frames = frames;
    w.assets.add_sound(std::move(s));
  }
  void write_save(const std::string& body) { std::ofstream(dir / "data.ini") << "[s]\n" << body; }
  double stored(const std::string& key) {
    w.game->ini.open();
    const double v = w.game->ini.read("s", key, -12345);
    w.game->ini.close();
    return v;
  }

  // A map object; `scale_x`/`scale_y` stretch terrain blocks.
  static rt::MapObject object(const std::string& kind, double x, double y, double sx = 1,
                              double sy = 1) {
    rt::MapObject o;
    o.kind = kind;
    o.x = x;
    o.y = y;
    if (sx != 1) o.props.set("scale_x", sx);
    if (sy != 1) o.props.set("scale_y", sy);
    return o;
  }
  // A gameplay room: the game state first, as every room has it, then `objects`.
  static rt::RoomMap gameplay_room(const std::string& name, std::vector<rt::MapObject> objects,
                                   int width = 480, int height = 270) {
    rt::RoomMap m = World::room(name, width, height);
    m.objects = {object("o_global_vv", 0, 0), object("sys", 0, 0)};
    for (rt::MapObject& o : objects) m.objects.push_back(std::move(o));
    return m;
  }

  rt::Game& start(std::vector<rt::RoomMap> rooms) {
    w.assets.resolve_declared();
    rt::GameConfig config = game::make_config(std::move(rooms));
    w.game = std::make_unique<rt::Game>(std::move(config), w.assets, w.audio, w.window);
    w.game->draw.set_enabled(false);
    w.game->ini.set_location(dir);
    w.game->events.set_sink([this](const std::string& line) {
      const auto at = line.find(" sound ");
      if (at != std::string::npos) sounds.push_back(line.substr(at + 7));
    });
    w.game->start();
    return *w.game;
  }
  rt::Room& room() { return w.room(); }
  game::sys& state() { return *game::find_sys(room()); }
  void tick(int n = 1) { w.tick(n); }

  void key(rt::Key k, bool down) {
    w.game->input.handle({down ? rt::InputEvent::Type::key_down : rt::InputEvent::Type::key_up, k});
  }
  void pad(rt::PadButton b, bool down) {
    w.game->input.handle(
        {down ? rt::InputEvent::Type::pad_down : rt::InputEvent::Type::pad_up, rt::Key::count, b});
  }
  void connect_pad() { w.game->input.handle({rt::InputEvent::Type::pad_connect}); }
};

}  // namespace testing_world
