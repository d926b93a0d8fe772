#pragma once
// Input scripts: the --replay files and what --record writes. One event a line,
//   FRAME down|up|tap INPUT
// INPUT is a key name (rt::key_from_name), pad:BUTTON (rt::pad_button_from_name),
// stick:VALUE, pad:connect, pad:disconnect or mouse:X,Y (the left button, in
// view pixels). "tap" is down in FRAME and up in FRAME+1; "up stick:V" returns
// the stick to 0; connect and disconnect happen whatever the verb. Blank lines
// and '#' comments are allowed.
//   FRAME speed PERCENT
// runs the game at PERCENT (50 to 100) of its speed from FRAME on, as it was
// recorded; a script without such a line plays at full speed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/services/input.hpp"

namespace app {

struct ScriptedEvent {
  std::uint64_t frame = 0;
  rt::InputEvent event;
  // Above 0, a "speed" line: the game speed from this frame on, and no input.
  int speed_percent = 0;
};

inline constexpr int kMinSpeedPercent = 50, kMaxSpeedPercent = 100;

// Events in the order they are fed: by frame, and within a frame the releases
// of taps from the frame before first, then the script's lines in file order.
using Script = std::vector<ScriptedEvent>;

// On failure the message begins with "line N: ".
std::variant<Script, std::string> parse_script(std::string_view text);

// One script line for an event; parse_script reads it back as the same event.
// Only the event types a script can express are accepted (not touch fingers).
std::string format_script_line(std::uint64_t frame, const rt::InputEvent& e);
// The line of a speed change.
std::string format_speed_line(std::uint64_t frame, int speed_percent);
// The line of either kind of entry.
std::string format_script_line(const ScriptedEvent& e);

// Feeds a script to the game's input, frame by frame.
class ReplayPlayer {
 public:
  explicit ReplayPlayer(Script script) : script_(std::move(script)) {}
  // Hands `input` the events of `frame`; frames must come in increasing order.
  void feed(std::uint64_t frame, rt::Input& input);
  // The game speed the script asks for so far; full speed until a speed line.
  int speed_percent() const { return speed_percent_; }

 private:
  Script script_;
  std::size_t next_ = 0;
  int speed_percent_ = kMaxSpeedPercent;
};

}  // namespace app
