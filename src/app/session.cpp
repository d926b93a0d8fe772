/*
 * Carries one run from the command line's options to its exit code: it loads the content, opens
 * the outputs, makes the backend and save folder, then builds the game, loops it and writes the
 * results. Inputs are read and checked before an output file is opened, so a bad replay or room
 * name leaves existing files untouched. The helpers report problems by throwing Failure. The
 * locals of run_session own the assets and the backend, and the game, declared after them, borrows
 * both.
 */
#include "app/session.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "app/asset_dir.hpp"
#include "app/failure.hpp"
#include "app/game_setup.hpp"
#include "app/main_loop.hpp"
#include "app/prepare_game.hpp"
#include "app/replay.hpp"
#include "app/state_dump.hpp"
#include "core/speedrun_timer.hpp"
#include "frontend/settings_page.hpp"
#include "runtime/services/ini.hpp"
#include "runtime/tiled.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

// Far beyond an hour of play recorded event by event; a file this large is
// not a script, and /dev/zero would otherwise be read until memory runs out.
constexpr std::uintmax_t kMaxReplayBytes = 64u << 20;

Script read_script(const fs::path& file) {
  std::error_code ec;
  // Directories and devices are turned away before being opened, and the message tells a missing
  // path from one of the wrong kind.
  if (!fs::is_regular_file(file, ec))
    throw Failure{kExitUsage,
                  "the replay " + file.string() +
                      (fs::exists(file, ec) ? " is not a regular file" : " does not exist")};
  if (fs::file_size(file, ec) > kMaxReplayBytes)
    throw Failure{kExitUsage, "the replay " + file.string() + " is larger than 64 MB"};
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure{kExitUsage, "cannot read the replay file " + file.string()};
  std::string text;
  char chunk[1 << 16];
  // The last, short chunk makes read() fail but still counts. For 70000 bytes the first read gives
  // 65536, the second fails with 4464 that are appended, and the third gives 0 and ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Checked again while reading, since the file can grow after its size was taken.
    if (text.size() > kMaxReplayBytes)
      throw Failure{kExitUsage, "the replay " + file.string() + " is larger than 64 MB"};
  }
  std::variant<Script, std::string> script = parse_script(text);
  if (auto* error = std::get_if<std::string>(&script))
    throw Failure{kExitUsage, "replay " + file.string() + ", " + *error};
  return std::get<Script>(std::move(script));
}

fs::path locate_assets(const fs::path& exe_dir) {
  const std::vector<fs::path> candidates = asset_dir_candidates(exe_dir);
  if (std::optional<fs::path> dir = find_asset_dir(candidates)) return *dir;
  throw Failure{kExitFailure, "no asset folder found (looked in " +
                                  joined({candidates.begin(), candidates.end()}) + ")"};
}

std::unique_ptr<rt::AssetBank> load_assets(const fs::path& dir) {
  auto bank = std::make_unique<rt::AssetBank>();
  try {
    bank->load(dir);
  } catch (const std::exception& e) {
    throw Failure{kExitFailure, "cannot load the assets in " + dir.string() + ": " + e.what()};
  }
  // Loading without an exception can still leave declared assets unresolved; the message names
  // them all, not just the first.
  const std::vector<std::string> missing = bank->resolve_declared();
  if (!missing.empty())
    throw Failure{kExitFailure, "the assets in " + dir.string() + " lack " + joined(missing)};
  return bank;
}

std::vector<rt::RoomMap> load_rooms(const fs::path& dir, const std::string& start_room) {
  std::vector<rt::RoomMap> rooms;
  try {
    rooms = rt::load_rooms(dir);
  } catch (const std::exception& e) {
    throw Failure{kExitFailure, "cannot load the rooms in " + dir.string() + ": " + e.what()};
  }
  if (start_room.empty()) return rooms;
  for (const rt::RoomMap& r : rooms)
    if (r.name == start_room) return rooms;
  throw Failure{kExitUsage, "--room: there is no room \"" + start_room + "\""};
}

std::unique_ptr<rt::Backend> make_backend(const Options& o, const fs::path& asset_dir) {
  // Made outside the try, whose message speaks of a window that a headless run does not have.
  if (o.headless) return rt::make_headless_backend({.gamepad = o.gamepad});
  try {
    rt::WindowOptions window;
    window.touch_profile = o.phone_profile();
    window.asset_dir = asset_dir;
    return rt::make_sdl_backend(window);
  } catch (const std::exception& e) {
    throw Failure{kExitFailure, std::string("cannot open the game window: ") + e.what()};
  }
}

// Needs the backend, because without --save-dir the folder is the one the backend names.
fs::path prepare_save_dir(const Options& o, rt::Backend& backend) {
  const fs::path dir = o.save_dir ? *o.save_dir : backend.user_dir();
  if (dir.empty())
    throw Failure{kExitFailure, "this system has no per-user save area; pass --save-dir DIR"};
  std::error_code ec;
  fs::create_directories(dir, ec);
  // A path that exists but is no folder gets an error code here, so one test below covers both
  // cases.
  if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec)
    throw Failure{kExitFailure,
                  "cannot create the save folder " + dir.string() + ": " + ec.message()};
  return dir;
}

// Opened before the run, so a bad path stops the start rather than the end.
std::unique_ptr<std::ofstream> open_output(const fs::path& file, const char* what,
                                           bool regular_only = false) {
  std::error_code ec;
  // A path that does not exist yet passes, as opening creates it. The state dump does not ask for
  // this check, so it may go to a device or a pipe.
  if (regular_only && fs::exists(file, ec) && !fs::is_regular_file(file, ec))
    throw Failure{kExitUsage,
                  std::string("the ") + what + " " + file.string() + " is not a regular file"};
  // Cleared so that an older error is not reported as the reason; if it is still 0 after the open,
  // the message gives none.
  errno = 0;
  auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
  if (!*out)
    throw Failure{kExitFailure, std::string("cannot write the ") + what + " " + file.string() +
                                    (errno ? std::string(": ") + std::strerror(errno) : "")};
  return out;
}

// Tells whoever replays the recording what else to pass for the same run.
void write_record_header(std::ostream& out, const Options& o, std::uint64_t seed) {
  // The leading '#' makes parse_script skip this line. The platform is named only when it differs
  // from the default in Options.
  out << "# coreshard input recording; replay with --replay and --seed " << seed;
  if (!o.room.empty()) out << " --room " << o.room;
  if (o.os != rt::Os::linux) out << " --platform " << os_name(o.os);
  out << '\n';
}

// `out` is null for stdout.
void write_dump(rt::Game& game, std::ofstream* out, const fs::path& file) {
  const std::string text = dump_state(game).dump(2) + "\n";
  if (!out) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return;
  }
  *out << text;
  // Small writes can sit in the buffer, so a full disk may show only after the flush.
  out->flush();
  if (!*out) throw Failure{kExitFailure, "cannot write the state dump " + file.string()};
}

}  // namespace

int run_session(const Options& o, const fs::path& exe_dir) {
  std::optional<ReplayPlayer> replay;
  // Read into memory before the outputs are opened, as opening the recording truncates its file,
  // which may be this same one.
  if (o.replay) replay.emplace(read_script(*o.replay));

  const fs::path asset_dir = locate_assets(exe_dir);
  std::unique_ptr<rt::AssetBank> assets = load_assets(asset_dir);
  std::vector<rt::RoomMap> rooms = load_rooms(asset_dir / "rooms", o.room);

  std::unique_ptr<std::ofstream> record;
  if (o.record) record = open_output(*o.record, "recording", true);
  std::unique_ptr<std::ofstream> dump;
  // With "-" the pointer stays null, which write_dump takes as stdout.
  if (o.dump_state && *o.dump_state != "-") dump = open_output(*o.dump_state, "state dump");

  std::unique_ptr<rt::Backend> backend = make_backend(o, asset_dir);
  const fs::path save_dir = prepare_save_dir(o, *backend);
  backend->load_sounds(*assets);

  // Locals are destroyed in reverse order, so the log outlives the store built on it, and the
  // store outlives the timer attached to it.
  rt::EventLog settings_events;
  rt::IniStore timer_store(settings_events);
  game::SpeedrunTimer timer;
  attach_timer(timer, timer_store, save_dir);

  rt::GameConfig config = game::make_config(std::move(rooms), &timer);
  if (o.seed) config.seed = *o.seed;
  config.os = o.os;
  // Takes the seed from the config, so a run without --seed still records the one it used. It
  // comes before the loop so that the header is the first line.
  if (record) write_record_header(*record, o, config.seed);

  rt::Game game(std::move(config), *assets, backend->audio(), backend->window());
  prepare_game(game, save_dir, o);
  game::keep_full_screen_switches(game);
  game.start(o.room);

  LoopPlan plan;
  plan.frames = o.frames;
  plan.replay = replay ? &*replay : nullptr;
  plan.record = record.get();
  plan.screenshot_at = o.screenshot_at;
  if (o.screenshot) plan.screenshot = *o.screenshot;
  run_loop(game, *backend, plan);
  timer.save();

  if (record) {
    record->flush();
    // The loop writes its lines without checking them. A stream keeps its error state, so this one
    // test also catches a write that failed in an earlier frame.
    if (!*record) throw Failure{kExitFailure, "cannot write the recording " + o.record->string()};
  }
  if (o.dump_state) write_dump(game, dump.get(), *o.dump_state);
  return 0;
}

}  // namespace app
