// The game in a browser: the page passes its choices as a command line
// (--platform from the device, --room, --replay, --frames, --seed from the
// address), the content is packed under /assets and the save folder is
// /save, on IndexedDB. The browser calls the loop once per display refresh;
// a step clock turns that into exactly 60 game frames a second.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/failure.hpp"
#include "app/game_setup.hpp"
#include "app/main_loop.hpp"
#include "app/options.hpp"
#include "app/prepare_game.hpp"
#include "app/replay.hpp"
#include "app/state_dump.hpp"
#include "core/speedrun_timer.hpp"
#include "runtime/backend/backend.hpp"
#include "runtime/backend/web/step_clock.hpp"
#include "runtime/services/ini.hpp"
#include "runtime/tiled.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetDir = "/assets";

struct WebSession {
  app::Options options;
  std::unique_ptr<rt::AssetBank> assets;
  std::unique_ptr<rt::Backend> backend;
  std::unique_ptr<rt::Game> game;
  std::optional<app::ReplayPlayer> replay;
  // The run's timer writes settings.ini through a store of its own, kept out
  // of the event log, as on the desktop.
  rt::EventLog settings_events;
  rt::IniStore timer_store{settings_events};
  game::SpeedrunTimer timer;
  rt::web::StepClock clock;
  int speed = app::kMaxSpeedPercent;
  std::uint64_t frames_run = 0;
  bool stopped = false;
  std::string state;  // the last state handed to the page
};

WebSession* g_session = nullptr;

// How many steps a display refresh may run at most: the page may ask for
// more to play a replay faster than real time (the browser test does).
int max_steps() {
  return EM_ASM_INT({ return Module['stepsPerFrame'] ? Module['stepsPerFrame'] | 0 : 0; });
}

void stop(WebSession& s) {
  s.stopped = true;
  s.timer.save();
  emscripten_cancel_main_loop();
  EM_ASM({
    Module['stopped'] = true;
    if (Module['onStop']) Module['onStop']();
  });
}

// One game frame, as the desktop loop runs it: input, the replay's events
// of this frame, the step, rumble, and the picture when it is to be shown.
bool run_frame(WebSession& s, bool show) {
  rt::Game& game = *s.game;
  if (game.ended() || !s.backend->poll(game.input)) return false;
  if (s.replay) s.replay->feed(game.frame(), game.input);
  // Read before the frame, as the desktop loop does: a change on the settings
  // page paces the frames from the next one on.
  if (const int now = app::game_speed_percent(game, s.replay ? &*s.replay : nullptr);
      now != s.speed) {
    s.speed = now;
    s.clock.set_fps(rt::F * now / 100.0);
  }
  game.draw.set_enabled(show);
  game.tick();
  if (game.input.vibration_changed()) {
    const auto [left, right] = game.input.vibration();
    s.backend->vibrate(left, right);
  }
  if (show) s.backend->present(game.draw.canvas());
  ++s.frames_run;
  return true;
}

void loop_once(void* arg) {
  WebSession& s = *static_cast<WebSession*>(arg);
  if (s.stopped) return;
  const int fast = max_steps();
  int steps = fast > 0 ? fast : s.clock.steps_due(emscripten_get_now());
  for (int i = 0; i < steps; ++i) {
    const bool last = i + 1 == steps;
    const bool final_frame = s.options.frames && s.frames_run + 1 >= *s.options.frames;
    if (!run_frame(s, last || final_frame)) return stop(s);
    if (s.options.frames && s.frames_run >= *s.options.frames) return stop(s);
  }
}

app::Script read_replay(const fs::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) throw app::Failure{app::kExitUsage, "cannot read the replay " + file.string()};
  std::string text;
  char chunk[1 << 14];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
  std::fclose(f);
  std::variant<app::Script, std::string> script = app::parse_script(text);
  if (auto* error = std::get_if<std::string>(&script))
    throw app::Failure{app::kExitUsage, "replay " + file.string() + ", " + *error};
  return std::get<app::Script>(std::move(script));
}

void start(WebSession& s) {
  const app::Options& o = s.options;
  if (o.replay) s.replay.emplace(read_replay(*o.replay));
  s.assets = std::make_unique<rt::AssetBank>();
  s.assets->load(kAssetDir);
  const std::vector<std::string> missing = s.assets->resolve_declared();
  if (!missing.empty())
    throw app::Failure{app::kExitFailure, "the packed content lacks " + missing.front()};
  std::vector<rt::RoomMap> rooms = rt::load_rooms(fs::path(kAssetDir) / "rooms");
  if (!o.room.empty() && std::none_of(rooms.begin(), rooms.end(),
                                      [&](const rt::RoomMap& r) { return r.name == o.room; }))
    throw app::Failure{app::kExitUsage, "there is no room \"" + o.room + "\""};

  s.backend = rt::make_web_backend({.touch_profile = o.phone_profile()});
  const fs::path save_dir = o.save_dir ? *o.save_dir : s.backend->user_dir();
  std::error_code ec;
  fs::create_directories(save_dir, ec);
  s.backend->load_sounds(*s.assets);

  app::attach_timer(s.timer, s.timer_store, save_dir);

  rt::GameConfig config = game::make_config(std::move(rooms), &s.timer);
  if (o.seed) config.seed = *o.seed;
  config.os = o.os;
  s.game = std::make_unique<rt::Game>(std::move(config), *s.assets, s.backend->audio(),
                                      s.backend->window());
  app::prepare_game(*s.game, save_dir, o);
  s.game->start(o.room);
}

EM_JS(void, tell_page_of_failure, (const char* message), {
  if (Module['onFailure']) Module['onFailure'](UTF8ToString(message));
});

void show_failure(const std::string& message) {
  std::fprintf(stderr, "coreshard: %s\n", message.c_str());
  tell_page_of_failure(message.c_str());
}

}  // namespace

// What the page (and the browser test) may ask of the running game.
extern "C" {
EMSCRIPTEN_KEEPALIVE double cs_frame() {
  return g_session && g_session->game ? static_cast<double>(g_session->game->frame()) : -1;
}
// The game's state as --dump-state writes it, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* cs_state() {
  if (!g_session || !g_session->game) return "{}";
  g_session->state = app::dump_state(*g_session->game).dump();
  return g_session->state.c_str();
}
}

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::variant<app::Options, std::string> parsed = app::parse_command_line(args);
  if (auto* error = std::get_if<std::string>(&parsed)) {
    show_failure(*error);
    return app::kExitUsage;
  }
  g_session = new WebSession;
  g_session->options = std::get<app::Options>(parsed);
  try {
    start(*g_session);
  } catch (const app::Failure& f) {
    show_failure(f.message);
    return f.exit_code;
  } catch (const std::exception& e) {
    show_failure(e.what());
    return app::kExitFailure;
  }
  // A tab is closed without notice; the run's time is kept whenever it is
  // hidden (which comes first), as the desktop keeps it when the game quits.
  emscripten_set_visibilitychange_callback(
      g_session, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* arg) -> EM_BOOL {
        if (e->hidden) static_cast<WebSession*>(arg)->timer.save();
        return false;
      });
  emscripten_set_main_loop_arg(&loop_once, g_session, 0, false);
  return 0;
}
