#pragma once
// A game built in code for behaviour tests: rooms from RoomMaps, sprites drawn
// in code, no device.
#include <memory>
#include <string>
#include <vector>

#include "runtime/game.hpp"

namespace testing_world {

struct World {
  rt::AssetBank assets;
  rt::NullAudioDevice audio;
  rt::NullSystemWindow window;
  std::unique_ptr<rt::Game> game;

  // A sprite of `frames` frames of w x h with its origin at (ox, oy) and a
  // box covering the whole frame.
  const rt::Sprite* sprite(const std::string& name, int w, int h, int frames = 1, int ox = 0,
                           int oy = 0) {
    rt::Sprite s;
    s.name = name;
    s.w = w;
    s.h = h;
    s.origin_x = ox;
    s.origin_y = oy;
    s.bbox = {0, 0, w - 1, h - 1};
    s.frames.resize(static_cast<std::size_t>(frames));
    return &assets.add_sprite(std::move(s));
  }

  static rt::RoomMap room(const std::string& name, int w = 480, int h = 270) {
    rt::RoomMap m;
    m.name = name;
    m.width = w;
    m.height = h;
    return m;
  }

  rt::Game& start(std::vector<rt::RoomMap> rooms, const std::string& first = {}) {
    rt::GameConfig config;
    config.rooms = std::move(rooms);
    return start(std::move(config), first);
  }

  rt::Game& start(rt::GameConfig config, const std::string& first = {}) {
    game = std::make_unique<rt::Game>(std::move(config), assets, audio, window);
    game->draw.set_enabled(false);
    game->start(first);
    return *game;
  }

  rt::Room& room() { return game->room(); }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) game->tick();
  }
};

}  // namespace testing_world
