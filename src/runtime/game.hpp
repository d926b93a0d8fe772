#pragma once
// The running game: the rooms in their order, the current room, the globals
// that outlive rooms, and the services. The platform calls tick() once per frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/assets.hpp"
#include "runtime/context.hpp"
#include "runtime/room.hpp"
#include "runtime/room_map.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/events.hpp"
#include "runtime/services/ini.hpp"
#include "runtime/services/input.hpp"
#include "runtime/services/random.hpp"
#include "runtime/settings.hpp"
#include "runtime/services/system.hpp"

namespace rt {

struct GameConfig {
  std::vector<RoomMap> rooms;  // in room order; the first is where a game starts
  std::function<std::unique_ptr<GlobalsBase>()> make_globals;
  std::uint64_t seed = 1;
  Os os = Os::linux;
  // Runs once a room's own entities exist: the room's start actions.
  std::function<void(Room&)> on_room_start;
  // Fills the game's part of the state dump: the "sys" and "globals" objects.
  std::function<void(Game&, nlohmann::json& sys, nlohmann::json& globals)> dump_state;
};

class Game {
 public:
  Game(GameConfig config, const AssetBank& assets, AudioDevice& audio_device, SystemWindow& window);
  ~Game();
  Settings settings;  // the player's own, from settings.ini

  // Enters the first room, or `room` when given (throws for an unknown name).
  void start(const std::string& room = {});
  // One frame of the current room, then any requested room change.
  void tick();

  // Requests take effect at the end of the frame.
  void goto_room(const std::string& name);
  void goto_next_room();
  void restart();
  void end();

  bool ended() const { return ended_; }
  std::uint64_t frame() const { return frame_; }
  Room& room() { return *room_; }
  Context& ctx() { return ctx_; }
  GlobalsBase& globals() { return *globals_; }
  const std::vector<RoomMap>& rooms() const { return config_.rooms; }
  const RoomMap* room_map(const std::string& name) const;
  std::uint32_t next_entity_id() { return next_entity_id_++; }
  const GameConfig& config() const { return config_; }

  EventLog events;
  Draw draw;
  Audio audio;
  Input input;
  IniStore ini;
  Random random;
  Achievements achievements;

 private:
  void enter_room(std::size_t index);
  void apply_request();

  GameConfig config_;
  Context ctx_;
  std::unique_ptr<GlobalsBase> globals_;
  std::unique_ptr<Room> room_;
  std::size_t room_index_ = 0;
  std::uint64_t frame_ = 0;
  std::uint32_t next_entity_id_ = 100001;
  bool ended_ = false;
  enum class Request { none, go, restart, end } request_ = Request::none;
  std::size_t request_room_ = 0;
};

}  // namespace rt
