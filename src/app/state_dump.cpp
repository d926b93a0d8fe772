/*
 * Gathers the state of a game into one JSON object. The game's own hook fills two of its parts,
 * and the rest is read from the room, the audio, the save file and the achievements. Whether the
 * game has ended decides if the room's parts hold data or stay null or empty. nlohmann::json sorts
 * object keys, so the order of the assignments does not change the text.
 */
#include "app/state_dump.hpp"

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

json save_json(rt::IniStore& ini) {
  // numbers() is read between open() and close(), which is why the game is passed as non-const.
  ini.open();
  json save = json::object();
  for (const auto& [key, value] : ini.numbers("s")) save[key] = value;
  ini.close();
  return save;
}

}  // namespace

json dump_state(rt::Game& game) {
  json state = json::object();
  const bool has_room = !game.ended();
  // These stay empty objects when the config has no hook, so both keys are present either way.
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
  return state;
}

}  // namespace app
