#include "app/state_dump.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/globals.hpp"
#include "core/speedrun_timer.hpp"

namespace app {
namespace {

using nlohmann::json;

json entity_json(const rt::Entity& e) {
  // Both sides of the sprite's choice are wrapped in json to give them one type; an entity without
  // a sprite gets null.
  return {{"kind", e.kind_info().name},
          {"id", e.id()},
          {"x", e.x},
          {"y", e.y},
          {"sprite", e.sprite ? json(e.sprite->name) : json(nullptr)},
          {"frame", e.frame},
          {"alpha", e.alpha},
          {"visible", e.visible},
          {"depth", e.depth}};
}

// A key as JSON can hold it: valid UTF-8 stays as it is, any other byte
// becomes the text \xNN, so whatever a file held, the dump is written.
std::string utf8_key(std::string_view key) {
  std::string out;
  std::size_t i = 0;
  while (i < key.size()) {
    const auto c = static_cast<unsigned char>(key[i]);
    const std::size_t len = c < 0x80           ? 1
                            : (c >> 5) == 0x6  ? 2
                            : (c >> 4) == 0xE  ? 3
                            : (c >> 3) == 0x1E ? 4
                                               : 0;
    bool ok = len > 0 && i + len <= key.size();
    for (std::size_t j = 1; ok && j < len; ++j)
      ok = (static_cast<unsigned char>(key[i + j]) & 0xC0) == 0x80;
    if (ok && len > 1) {
      // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
      std::uint32_t cp = c & (0x7F >> len);
      for (std::size_t j = 1; j < len; ++j) cp = cp << 6 | (key[i + j] & 0x3F);
      constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      ok = cp >= kMin[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    }
    if (ok) {
      out.append(key.substr(i, len));
      i += len;
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
    }
  }
  return out;
}

json save_json(rt::IniStore& ini) {
  ini.open();
  json save = json::object();
  for (const auto& [key, value] : ini.numbers("s")) save[utf8_key(key)] = value;
  ini.close();
  return save;
}

}  // namespace

json dump_state(rt::Game& game) {
  json state = json::object();
  const bool has_room = !game.ended();
  json sys = json::object(), globals = json::object();
  // The globals outlive the room, so the game's part is asked even after the
  // end; it checks game.ended() before it looks for entities.
  if (game.config().dump_state) game.config().dump_state(game, sys, globals);

  json entities = json::array();
  if (has_room)
    for (const rt::Entity* e : game.room().entities())
      if (e->alive()) entities.push_back(entity_json(*e));

  json sounds = json::array();
  for (const rt::Voice& v : game.audio.voices())
    sounds.push_back({{"name", v.sound->name}, {"gain", v.gain}, {"loop", v.loop}});

  json view = nullptr;
  if (has_room) {
    const rt::View& v = game.room().view;
    view = {{"x", v.x}, {"y", v.y}, {"w", v.w}, {"h", v.h}};
  }

  state["frame"] = game.frame();
  state["room"] = has_room ? json(game.room().name()) : json(nullptr);
  state["sys"] = std::move(sys);
  state["globals"] = std::move(globals);
  state["save"] = save_json(game.ini);
  state["entities"] = std::move(entities);
  state["sounds"] = std::move(sounds);
  state["achievements"] = game.achievements.reported();
  state["view"] = std::move(view);
  // The run's timer, where the game keeps one (the binary always does).
  if (const auto* g = dynamic_cast<const game::Globals*>(&game.globals()); g && g->speedrun)
    state["timer"] = g->speedrun->to_json();
  // What the sound device and the window were last told, from the player's settings.
  state["devices"] = {{"music_volume", game.audio.music_volume()},
                      {"effects_volume", game.audio.effects_volume()},
                      {"window_scale", game.ctx().window.scale()},
                      {"fullscreen", game.ctx().window.fullscreen()},
                      {"vsync", game.ctx().window.vsync()}};
  return state;
}

}  // namespace app
