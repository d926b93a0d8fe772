// The camera's part in the bridge: the opening scene that shows the guardian
// before the fight, and the view of its destruction. Written with the
// guardian; until then the camera simply follows the player on the bridge.
#include "player/camera.hpp"

namespace game {

void O_view::bridge_opening() {}
void O_view::bridge_opening_timer(int) {}

}  // namespace game
