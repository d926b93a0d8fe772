#pragma once
// The warning that hangs over an attack about to come: over a fist about to
// punch (boss 4) and over the ice bosses' throws (bosses 9 and 10). It only
// animates until its boss destroys it.
#include "runtime/entity.hpp"

namespace game {

struct string : rt::Entity {
  void on_create() override;
};

}  // namespace game
