#pragma once
// The comfort and timer fields of the player's settings, read from
// settings.ini in the save folder ([settings] section, keys named as the
// fields). A missing key keeps the default; a value out of range is brought
// into it.
#include "runtime/services/ini.hpp"
#include "runtime/settings.hpp"

namespace app {

// Reads shake_percent, reduce_flashes, game_speed_percent, show_timer and
// timer_excludes_fades from an opened settings store into `settings`.
void read_comfort_settings(const rt::IniStore& store, rt::Settings& settings);

}  // namespace app
