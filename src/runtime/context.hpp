#pragma once
// The one door through which game code reaches the runtime's services.
#include <cstdint>

#include "runtime/types.hpp"

namespace rt {

class Game;
class Room;
class Draw;
class Audio;
class Input;
class IniStore;
class Random;
class Achievements;
class SystemWindow;
class EventLog;
class AssetBank;

// Game-defined state that outlives rooms. The game derives its globals from it.
class GlobalsBase {
 public:
  virtual ~GlobalsBase() = default;
};

struct Context {
  Game& game;
  Draw& draw;
  Audio& audio;
  Input& input;
  IniStore& ini;
  Random& random;
  Achievements& achievements;
  SystemWindow& window;
  EventLog& events;
  const AssetBank& assets;
  Os os = Os::linux;

  Room& room() const;
  std::uint64_t frame() const;
  template <class G>
  G& globals() const {
    return static_cast<G&>(globals_base());
  }
  GlobalsBase& globals_base() const;
};

}  // namespace rt
