/*
 * Ties each story flag to its field in the state and its save key in one place, so testing and
 * marking use the same pair; a flag counts as set only at exactly 1.
 */
#include "world/story.hpp"

#include "core/save.hpp"

namespace game {
namespace {

constexpr double kPlayed = 1;

struct FlagKey {
  double sys::*field;
  const char* key;
};

FlagKey key_of(StoryFlag flag) {
  switch (flag) {
    case StoryFlag::ev01:
      return {&sys::ev01, "ev01"};
    case StoryFlag::ev02:
      return {&sys::ev02, "ev02"};
    case StoryFlag::ev03:
      // Shares the final return, which a value outside the enum also reaches.
      break;
  }
  return {&sys::ev03, "ev03"};
}

}  // namespace

bool happened(const sys& s, StoryFlag flag) { return s.*key_of(flag).field == kPlayed; }

bool mark_happened(sys& s, StoryFlag flag) {
  if (happened(s, flag)) return false;
  set_and_write(s, key_of(flag).key, kPlayed);
  return true;
}

bool jungle_arrival_due(const sys& s) {
  return happened(s, StoryFlag::ev01) && !happened(s, StoryFlag::ev02);
}

}  // namespace game
