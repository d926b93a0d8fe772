/*
 * Takes each field's fallback from the value already in `s`, so the defaults are the caller's and
 * none are set here.
 */
#include "app/comfort_settings.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace app {
namespace {

constexpr std::string_view kSection = "settings";
constexpr int kShakeMin = 0, kShakeMax = 100;
constexpr int kSpeedMin = 50, kSpeedMax = 100;

// Clamping while still a double keeps a huge value from overflowing the int cast. With the speed
// limits, 72.6 rounds to 73 and 120 comes down to 100.
int percent(const rt::IniStore& store, std::string_view key, int def, int lo, int hi) {
  const double v = store.read(kSection, key, def);
  return static_cast<int>(std::clamp(std::round(v), double(lo), double(hi)));
}

bool flag(const rt::IniStore& store, std::string_view key, bool def) {
  return store.read(kSection, key, def ? 1 : 0) != 0;
}

}  // namespace

void read_comfort_settings(const rt::IniStore& store, rt::Settings& s) {
  s.shake_percent = percent(store, "shake_percent", s.shake_percent, kShakeMin, kShakeMax);
  s.reduce_flashes = flag(store, "reduce_flashes", s.reduce_flashes);
  s.game_speed_percent =
      percent(store, "game_speed_percent", s.game_speed_percent, kSpeedMin, kSpeedMax);
  s.show_timer = flag(store, "show_timer", s.show_timer);
  s.timer_excludes_fades = flag(store, "timer_excludes_fades", s.timer_excludes_fades);
}

}  // namespace app
