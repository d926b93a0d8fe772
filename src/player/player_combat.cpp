// Weapons, damage and death of the player: switching and firing, the harmful
// contacts, the shield effect and the death sequence. Not written yet; the
// movement calls these at their places in the Step and for their timers.
#include "player/O_p.hpp"

namespace game {

void O_p::touch_auto_fire() {}
void O_p::weapons_step() {}
void O_p::death_step() {}
void O_p::screen_boxes_step() {}
void O_p::combat_timer(int) {}

void declare_combat_contacts(rt::KindBuilder<O_p>&) {}

}  // namespace game
