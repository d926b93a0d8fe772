#pragma once
// What is left of the player: the figure thrown up and falling, its burst, and
// the crush check that kills a player pushed into a wall.
#include "presentation/effects_shrink.hpp"

namespace game {

// The death figure: flies up at a steep random angle and falls away. The
// camera closes in on it.
struct o_p_die : rt::Entity {
  void on_create() override;
  void on_step() override;
};

// The burst at the death figure: a ring of pieces thrown off, shrinking away.
struct player_die_ef : shrink_effect {
  void on_create() override;
};
struct player_die_ef_mini : shrink_effect {
  void on_create() override;

 protected:
  void every_step() override;
};

// The crush check, in rooms whose walls can close on the player: it stays on
// the player and kills it on touching the wall block.
struct O_wall;
struct ch_ob : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_wall(O_wall&);
};

}  // namespace game
