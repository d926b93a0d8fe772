#include "runtime/game.hpp"

#include <stdexcept>

namespace rt {

// Members initialise in declaration order, so the seed is read before config is moved from, and
// ctx_ takes os from config_.
Game::Game(GameConfig config, const AssetBank& assets, AudioDevice& audio_device,
           SystemWindow& window)
    : draw(assets),
      audio(audio_device, events),
      ini(events),
      random(config.seed),
      achievements(events),
      config_(std::move(config)),
      ctx_{*this,        draw,   audio,  input,  ini,       random,
           achievements, window, events, assets, config_.os} {
  if (config_.rooms.empty()) throw std::runtime_error("the game has no rooms");
  KindRegistry::global().finalize();
  globals_ = config_.make_globals ? config_.make_globals() : std::make_unique<GlobalsBase>();
}

Game::~Game() = default;

const RoomMap* Game::room_map(const std::string& name) const {
  for (const RoomMap& m : config_.rooms)
    if (m.name == name) return &m;
  return nullptr;
}

void Game::start(const std::string& room) {
  std::size_t index = 0;
  if (!room.empty()) {
    const RoomMap* m = room_map(room);
    if (!m) throw std::runtime_error("unknown room \"" + room + "\"");
    // room_map() points into config_.rooms, so the distance from its start is the index.
    index = static_cast<std::size_t>(m - config_.rooms.data());
  }
  events.set_frame(frame_);
  enter_room(index);
}

void Game::enter_room(std::size_t index) {
  // Everything of the old room goes first, without Destroy handlers: a room
  // change discards entities, it does not kill them.
  room_.reset();
  room_index_ = index;
  // Each room draws from the random source afresh, so what happens in a room
  // depends only on how it is entered and played there: a replay of one room
  // plays the same inside a whole game as on its own.
  random.reseed(config_.seed);
  events.room(config_.rooms[index].name);
  room_ = std::make_unique<Room>(ctx_, config_.rooms[index]);
  room_->start();
  if (config_.on_room_start) config_.on_room_start(*room_);
}

void Game::tick() {
  if (ended_ || !room_) return;
  events.set_frame(frame_);
  input.begin_frame();
  room_->run_frame();
  audio.end_frame();
  ++frame_;
  // A room change asked for in frame 0 is thus logged under frame 1, the new room's first.
  events.set_frame(frame_);
  apply_request();
}

void Game::goto_room(const std::string& name) {
  const RoomMap* m = room_map(name);
  if (!m) throw std::runtime_error("goto_room: unknown room \"" + name + "\"");
  request_ = Request::go;
  request_room_ = static_cast<std::size_t>(m - config_.rooms.data());
}

void Game::goto_next_room() {
  // In the last room this does nothing, and an earlier request stands.
  if (room_index_ + 1 >= config_.rooms.size()) return;
  request_ = Request::go;
  request_room_ = room_index_ + 1;
}

void Game::restart() { request_ = Request::restart; }
void Game::end() { request_ = Request::end; }

void Game::apply_request() {
  // Cleared before acting, so a request made while the new room starts survives until the next
  // tick.
  const Request r = std::exchange(request_, Request::none);
  switch (r) {
    case Request::none:
      return;
    case Request::go:
      enter_room(request_room_);
      return;
    case Request::restart:
      // A fresh start: globals as new, no sound left over, the first room.
      audio.stop_all();
      globals_ = config_.make_globals ? config_.make_globals() : std::make_unique<GlobalsBase>();
      enter_room(0);
      return;
    case Request::end:
      room_.reset();
      ended_ = true;
      return;
  }
}

}  // namespace rt
