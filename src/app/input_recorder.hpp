#pragma once
// What --record writes. The recorder reads the input state the game saw in a
// frame and works out script events that bring a fresh Input to the very same
// state: the same keys and buttons pressed, held and released, the same stick,
// pad and mouse. Working from the state rather than from the raw events means
// one recorder serves every backend and replays alike, and that touches on the
// phone's touch pad come out as the keys they held, which a script can say.
#include <bitset>
#include <cstdint>
#include <vector>

#include "runtime/services/input.hpp"

namespace app {

class InputRecorder {
 public:
  // Call once per frame, after the frame ran; returns that frame's events.
  const std::vector<rt::InputEvent>& capture(const rt::Input& in);

 private:
  std::vector<rt::InputEvent> events_;
  std::bitset<rt::kKeyCount> keys_;
  std::bitset<rt::kPadButtonCount> pad_;
  bool pad_connected_ = false;
  double axis_ = 0;
  bool mouse_down_ = false;
  double mouse_x_ = 0, mouse_y_ = 0;
};

}  // namespace app
