#pragma once
// The story flags: each makes a one-time scene happen once. A flag is set and
// written to the save file in the same step, so a scene that has run stays run
// even if the game is left at once.
#include "core/sys.hpp"

namespace game {

enum class StoryFlag {
  ev01,  // the first shield's notice has ended: the home ship is only decoration from then on
  ev02,  // the one arrival in the jungle at its own start point has been used
  ev03,  // the last boss's introduction has played
};

bool happened(const sys& s, StoryFlag flag);
// Marks the scene as played, in the state and in the save file. False when it
// already had, so that `if (mark_happened(s, f))` runs a scene once.
bool mark_happened(sys& s, StoryFlag flag);

// The jungle arrival point is used once, and only after the first shield.
bool jungle_arrival_due(const sys& s);

}  // namespace game
