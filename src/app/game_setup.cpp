#include "app/game_setup.hpp"

namespace game {

rt::GameConfig make_config(std::vector<rt::RoomMap> rooms) {
  rt::GameConfig config;
  config.rooms = std::move(rooms);
  return config;
}

}  // namespace game
