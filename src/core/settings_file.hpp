#pragma once
// settings.ini: the player's own settings and key bindings, beside the save
// file. Written at every change through the same durable store as the save;
// a reset of progress deletes only the save. Keys this game does not know are
// kept; a value it cannot use reads as its default, and the player is told
// once, on stderr.
#include <filesystem>
#include <string>
#include <vector>

#include "core/bindings.hpp"
#include "runtime/settings.hpp"

namespace rt {
class Game;
class IniStore;
struct Context;
}  // namespace rt

namespace game {

inline constexpr const char* kSettingsFile = "settings.ini";
inline constexpr const char* kSettingsSection = "settings";
inline constexpr const char* kKeysSection = "keys";
inline constexpr const char* kPadSection = "pad";

// The ranges of the numbers; the page steps within them.
inline constexpr int kMaxVolume = 10;
inline constexpr int kMaxWindowScale = 16;
inline constexpr int kMinGameSpeed = 50, kMaxGameSpeed = 100;
inline constexpr int kMaxShake = 100;

struct SettingsRead {
  rt::Settings settings;
  Bindings bindings;
  std::vector<std::string> bad;  // "section.key" of each value read as its default
  std::string problem;           // what the store said of a damaged or unreadable file
};
// Points `store` at settings.ini in `dir`, trusting the bindings' sections
// beside the settings' own; every store of the file is made this way.
void locate_settings(rt::IniStore& store, const std::filesystem::path& dir);

SettingsRead read_settings_file(const std::filesystem::path& dir);
// Every field and binding; keys of the file this game does not know stay.
// False, with the store's reason in `error`, when the file could not be written.
bool write_settings_file(const std::filesystem::path& dir, const rt::Settings& settings,
                         const Bindings& bindings, std::string* error = nullptr);

// The save file's folder, where settings.ini lives; empty when the game has none.
std::filesystem::path settings_dir(const rt::Context& ctx);

// At start: reads settings.ini into game.settings, says once what could not be
// used, and applies it.
void load_settings(rt::Game& game, const std::filesystem::path& dir);
// Makes the devices follow the settings: the sound levels, the window, the
// pause on focus loss.
void apply_settings(rt::Context& ctx, const rt::Settings& s);
void apply_volumes(rt::Context& ctx, const rt::Settings& s);
// Writes the game's settings and these bindings; a failure is said on stderr.
bool save_settings(rt::Context& ctx, const Bindings& bindings);
// The bindings alone, as sys reads them at every room start.
Bindings read_bindings(const rt::Context& ctx);

}  // namespace game
