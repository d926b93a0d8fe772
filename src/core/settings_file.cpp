/*
 * Reads and writes the player's settings and bindings in settings.ini, and passes the settings on
 * to the audio, window and input services. The two field tables drive both directions, so a new
 * row is loaded and saved alike. A read starts from the defaults and replaces only what the file
 * gives in usable form. Each read or write opens a store of its own and closes it before
 * returning.
 */
#include "core/settings_file.hpp"

#include <cmath>
#include <cstdio>
#include <optional>

#include "runtime/game.hpp"
#include "runtime/services/ini.hpp"

namespace game {
namespace {

namespace fs = std::filesystem;

// One row of the settings file: its key and where the value lives.
struct IntField {
  const char* key;
  int rt::Settings::*field;
  int lo, hi;
};
struct BoolField {
  const char* key;
  bool rt::Settings::*field;
};

constexpr IntField kIntFields[] = {
    {"master_volume", &rt::Settings::master_volume, 0, kMaxVolume},
    {"music_volume", &rt::Settings::music_volume, 0, kMaxVolume},
    {"effects_volume", &rt::Settings::effects_volume, 0, kMaxVolume},
    {"window_scale", &rt::Settings::window_scale, 0, kMaxWindowScale},
    {"shake_percent", &rt::Settings::shake_percent, 0, kMaxShake},
    {"game_speed_percent", &rt::Settings::game_speed_percent, kMinGameSpeed, kMaxGameSpeed},
};
constexpr BoolField kBoolFields[] = {
    {"fullscreen", &rt::Settings::fullscreen},
    {"vsync", &rt::Settings::vsync},
    {"reduce_flashes", &rt::Settings::reduce_flashes},
    {"pause_on_focus_loss", &rt::Settings::pause_on_focus_loss},
    {"show_timer", &rt::Settings::show_timer},
    {"timer_excludes_fades", &rt::Settings::timer_excludes_fades},
};

// A missing key reads as nothing; a number that is not a whole one in range
// as nothing too, noted in `bad`. (What is not a number at all the store
// drops while reading, and says so itself.)
constexpr double kMissing = -1e300;
// An empty result leaves the caller's default in place, so callers assign only when there is a
// value.
std::optional<int> whole(const rt::IniStore& store, const char* section, const std::string& key,
                         int lo, int hi, std::vector<std::string>& bad) {
  const double v = store.read(section, key, kMissing);
  if (v == kMissing) return {};
  // Out-of-range values are refused, not clamped: a master_volume of 11 or 2.5 reads as the
  // default. The check must come before the cast, because converting a double that does not fit an
  // int is undefined.
  if (v != std::floor(v) || v < lo || v > hi) {
    bad.push_back(std::string(section) + "." + key);
    return {};
  }
  return static_cast<int>(v);
}

void open_store(rt::IniStore& store, const fs::path& dir) {
  locate_settings(store, dir);
  store.open();
}

}  // namespace

void locate_settings(rt::IniStore& store, const fs::path& dir) {
  store.set_location(dir, kSettingsFile, kSettingsSection);
  store.allow_more_sections();
}

SettingsRead read_settings_file(const fs::path& dir) {
  SettingsRead out;
  // With no folder the defaults are returned, with nothing in `bad` or `problem`.
  if (dir.empty()) return out;
  // The event log follows the save file; the settings' writes would only crowd it.
  rt::EventLog quiet;
  rt::IniStore store(quiet);
  open_store(store, dir);
  if (auto p = store.take_load_problem()) out.problem = p->detail;
  for (const IntField& f : kIntFields)
    if (auto v = whole(store, kSettingsSection, f.key, f.lo, f.hi, out.bad))
      out.settings.*f.field = *v;
  // Flags are stored as 0 or 1; a 2 is noted in `bad` and does not count as true.
  for (const BoolField& f : kBoolFields)
    if (auto v = whole(store, kSettingsSection, f.key, 0, 1, out.bad))
      out.settings.*f.field = *v == 1;
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const std::string key(action_key(static_cast<Action>(i)));
    // 0 is "the layout's own", as a missing key is.
    if (auto code = whole(store, kKeysSection, key, 0, 255, out.bad); code && *code != 0) {
      // A code within 0 to 255 may still match no key, so it is checked a second time here and
      // noted as bad if it has none.
      if (auto k = key_of_code(*code))
        out.bindings.keys[i] = k;
      else
        out.bad.push_back(std::string(kKeysSection) + "." + key);
    }
    // Pad codes are the button plus one, leaving 0 free for "the layout's own", so the button
    // count itself is still a valid code.
    const int buttons = static_cast<int>(rt::kPadButtonCount);
    if (auto code = whole(store, kPadSection, key, 0, buttons, out.bad); code && *code != 0)
      out.bindings.pad[i] = pad_button_of(*code);
  }
  store.close();
  return out;
}

bool write_settings_file(const fs::path& dir, const rt::Settings& settings,
                         const Bindings& bindings, std::string* error) {
  // Having nowhere to write counts as success, so save_settings prints no failure.
  if (dir.empty()) return true;
  rt::EventLog quiet;
  rt::IniStore store(quiet);
  open_store(store, dir);
  for (const IntField& f : kIntFields) store.write(kSettingsSection, f.key, settings.*f.field);
  for (const BoolField& f : kBoolFields)
    store.write(kSettingsSection, f.key, settings.*f.field ? 1 : 0);
  // An unset binding is written as 0 and not skipped; otherwise an earlier binding would stay in
  // the file and come back at the next read.
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    const std::string key(action_key(a));
    store.write(kKeysSection, key, bindings.keys[i] ? code_of_key(*bindings.keys[i]) : 0);
    store.write(kPadSection, key, bindings.pad[i] ? pad_code(*bindings.pad[i]) : 0);
  }
  // The outcome of the write is known only at close. The reason for a refusal, if there is one, is
  // preferred to the store's last error.
  const bool ok = store.close();
  if (!ok && error)
    *error = store.write_refusal().empty() ? store.last_error() : store.write_refusal();
  return ok;
}

// An empty save path has an empty parent, which the read and write functions take as "no folder".
fs::path settings_dir(const rt::Context& ctx) { return ctx.ini.path().parent_path(); }

void apply_volumes(rt::Context& ctx, const rt::Settings& s) {
  // The cast keeps this from being an integer division, which would give 0 for every level below
  // the maximum. Master 5 and music 8 give 0.5 * 8 / 10 = 0.4.
  const double master = static_cast<double>(s.master_volume) / kMaxVolume;
  ctx.audio.set_volumes(master * s.music_volume / kMaxVolume,
                        master * s.effects_volume / kMaxVolume);
}

void apply_settings(rt::Context& ctx, const rt::Settings& s) {
  apply_volumes(ctx, s);
  ctx.window.set_scale(s.window_scale);
  // The mode is set only when it differs from the window's present one, while scale and vsync are
  // set at each call.
  if (s.fullscreen != ctx.window.fullscreen()) ctx.window.set_fullscreen(s.fullscreen);
  ctx.window.set_vsync(s.vsync);
  ctx.input.set_pause_on_focus_loss(s.pause_on_focus_loss);
}

void load_settings(rt::Game& game, const fs::path& dir) {
  SettingsRead read = read_settings_file(dir);
  // The store's problem and the list of bad keys are joined with "; " into one message, so a start
  // prints one line at most.
  std::string said = read.problem;
  if (!read.bad.empty()) {
    std::string keys;
    for (const std::string& k : read.bad) keys += (keys.empty() ? "" : ", ") + k;
    said += (said.empty() ? "" : "; ") + (dir / kSettingsFile).string() + ": " + keys +
            " not understood, the defaults used";
  }
  if (!said.empty()) std::fprintf(stderr, "coreshard: %s\n", said.c_str());
  game.settings = read.settings;
  apply_settings(game.ctx(), game.settings);
}

bool save_settings(rt::Context& ctx, const Bindings& bindings) {
  std::string error;
  // What is written is ctx.game.settings, so a caller must store its change there first; the
  // devices are not touched here.
  const bool ok = write_settings_file(settings_dir(ctx), ctx.game.settings, bindings, &error);
  if (!ok) std::fprintf(stderr, "coreshard: cannot keep the settings: %s\n", error.c_str());
  return ok;
}

// Reads the whole file again and drops its `bad` and `problem`, which load_settings reports at
// start.
Bindings read_bindings(const rt::Context& ctx) {
  return read_settings_file(settings_dir(ctx)).bindings;
}

}  // namespace game
