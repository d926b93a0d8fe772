#pragma once
// The save file's keys: one table of (key, field, default) that sys walks in
// order when it loads, and that every writer uses to find a key's field.
#include <span>
#include <string_view>

#include "core/sys.hpp"

namespace game {

struct SaveKey {
  const char* key;
  const char* field;  // the state field's name; "shil" entries fill the array by `index`
  double& (*ref)(sys&);
  double def;
  // What the game can use: a value read from the file is brought into
  // [lo, hi] before anything converts or counts with it.
  double lo, hi;
  int index = -1;

  double bounded(double v) const { return v < lo ? lo : v > hi ? hi : v; }
};

// Every key, in the order sys reads them. The achievement guards, read after
// the gamepad check, come last (see achievement_keys()).
std::span<const SaveKey> save_keys();
std::span<const SaveKey> achievement_keys();
// The entry of a key, or null.
const SaveKey* find_save_key(std::string_view key);

}  // namespace game
