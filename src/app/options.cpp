/*
 * Parses the command line into Options, driven by a table. Each Spec names an option, says whether
 * it takes a value and holds a function that stores it; parse_command_line looks up each argument
 * there and applies it from left to right. Errors travel as text: an empty string means success,
 * and the first message that is not empty ends the parse and is returned in place of the Options.
 * Rules that span several options are checked once all are read.
 */
#include "app/options.hpp"

#include <array>
#include <functional>

#include "app/text_numbers.hpp"

namespace app {
namespace {

// Written by hand, apart from the table in specs(), so a new or changed option has to be edited in
// both places.
constexpr std::string_view kHelp = R"(usage: coreshard [options]

Runs the game in a window. For tests and tools:
  --headless           no window and no sound device; runs as fast as it can
  --frames N           stop after N frames
  --room NAME          start in room NAME (a normal room start)
  --save-dir DIR       where data.ini lives (default: the per-user save area)
  --seed N             seed of the random source
  --platform NAME      linux, windows, macos, android or ios (android and ios
                       show the touch pad; the mouse acts as a finger)
  --gamepad            a gamepad 0 is connected (headless)
  --replay FILE        input from a script of lines "FRAME down|up|tap INPUT"
  --record FILE        write the input of this run in the same format
  --dump-state FILE    at exit, the game's state as one JSON object (- = stdout)
  --log-events         one line per room change, save write, sound, achievement
                       and text box on stdout
  --screenshot FILE    write frame N as PNG (works headless); needs --at N
  --at N
  --help, --version

Frames are counted from 0: frame 0 is the first frame the game runs, so
--frames 10 runs frames 0 to 9, and a replay's events for frame N take effect
in frame N.

Replay INPUT: a key (left right up down a-z 0-9 space enter escape backspace
tab shift control alt f1-f12), a pad button (pad:a bottom, pad:b right, pad:x
left, pad:y top, pad:lb pad:rb pad:lt pad:rt pad:back pad:start pad:ls pad:rs
pad:up pad:down pad:left pad:right), stick:VALUE (-1 to 1; up returns it to 0),
pad:connect, pad:disconnect, or mouse:X,Y in view pixels (the left button).
"tap" is down in FRAME and up in FRAME+1. Blank lines and # comments are allowed.
)";

// Joined by the compiler from adjacent literals, so CORESHARD_VERSION must itself be a string
// literal.
constexpr std::string_view kVersion = "coreshard " CORESHARD_VERSION "\n";

struct OsName {
  std::string_view name;
  rt::Os os;
};
// Serves both directions, os_from_name and os_name. The --platform error message lists the same
// names by hand and has to follow changes here.
constexpr std::array<OsName, 5> kOsNames{{{"linux", rt::Os::linux},
                                          {"windows", rt::Os::windows},
                                          {"macos", rt::Os::macos},
                                          {"android", rt::Os::android},
                                          {"ios", rt::Os::ios}}};

std::string quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '"';
  q += s;
  q += '"';
  return q;
}

// What one option does with its value; returns an error message or empty.
using Apply = std::function<std::string(Options&, std::string_view value)>;

struct Spec {
  std::string_view name;
  bool takes_value;
  Apply apply;
};

// Captures a pointer to a member, not an object: the table is built once and the same function
// writes into whichever Options it is given later.
Apply set_flag(bool Options::*field) {
  return [field](Options& o, std::string_view) {
    o.*field = true;
    return std::string();
  };
}

Apply set_path(std::optional<std::filesystem::path> Options::*field) {
  return [field](Options& o, std::string_view v) {
    o.*field = std::filesystem::path(v);
    return std::string();
  };
}

// The captured name is a view that lives as long as the table, so callers must pass text that
// lasts, such as a literal. On a bad number the field is left untouched.
Apply set_number(std::optional<std::uint64_t> Options::*field, std::string_view name) {
  return [field, name](Options& o, std::string_view v) {
    std::optional<std::uint64_t> n = whole_number(v);
    if (!n) return std::string(name) + " needs a whole number of 0 or more, not " + quoted(v);
    o.*field = n;
    return std::string();
  };
}

Apply set_action(Options::Action action) {
  return [action](Options& o, std::string_view) {
    o.action = action;
    return std::string();
  };
}

// Built on the first call and kept for the rest of the program. The size has to match the number
// of rows: too many do not compile, while too few would leave a Spec with an empty name and an
// empty apply at the end.
const std::array<Spec, 15>& specs() {
  static const std::array<Spec, 15> table{{
      {"--headless", false, set_flag(&Options::headless)},
      {"--frames", true, set_number(&Options::frames, "--frames")},
      {"--room", true,
       [](Options& o, std::string_view v) {
         o.room = v;
         return std::string();
       }},
      {"--save-dir", true, set_path(&Options::save_dir)},
      {"--seed", true, set_number(&Options::seed, "--seed")},
      {"--platform", true,
       [](Options& o, std::string_view v) {
         std::optional<rt::Os> os = os_from_name(v);
         if (!os) return "--platform takes linux, windows, macos, android or ios, not " + quoted(v);
         o.os = *os;
         return std::string();
       }},
      {"--gamepad", false, set_flag(&Options::gamepad)},
      {"--replay", true, set_path(&Options::replay)},
      {"--record", true, set_path(&Options::record)},
      {"--dump-state", true, set_path(&Options::dump_state)},
      {"--log-events", false, set_flag(&Options::log_events)},
      {"--screenshot", true, set_path(&Options::screenshot)},
      {"--at", true, set_number(&Options::screenshot_at, "--at")},
      {"--help", false, set_action(Options::Action::help)},
      {"--version", false, set_action(Options::Action::version)},
  }};
  return table;
}

// Matches the whole argument, so "--frames=10" is not found; the value has to be an argument of
// its own. The pointer stays valid because the table is static.
const Spec* find_spec(std::string_view name) {
  for (const Spec& s : specs())
    if (s.name == name) return &s;
  return nullptr;
}

// Checks that need the whole command line.
std::string check_combination(const Options& o) {
  if (o.screenshot_at && !o.screenshot) return "--at needs --screenshot FILE";
  if (o.screenshot && !o.screenshot_at) return "--screenshot needs --at N (the frame to write)";
  // --frames 10 runs frames 0 to 9, so --at 9 passes and --at 10 is refused here rather than after
  // the run.
  if (o.screenshot_at && o.frames && *o.screenshot_at >= *o.frames)
    return "--at " + std::to_string(*o.screenshot_at) + " is past the last frame of --frames " +
           std::to_string(*o.frames) + " (frames count from 0)";
  if (o.replay && o.record && *o.replay == *o.record)
    return "--record would overwrite the --replay file " + o.replay->string();
  return {};
}

}  // namespace

std::optional<rt::Os> os_from_name(std::string_view name) {
  for (const OsName& n : kOsNames)
    if (n.name == name) return n.os;
  return std::nullopt;
}

std::string_view os_name(rt::Os os) {
  for (const OsName& n : kOsNames)
    if (n.os == os) return n.name;
  return "unknown";
}

// Options may come in any order, and a repeated one overwrites the earlier value: --seed 1 --seed
// 2 leaves 2. An error ahead of --help still wins, because arguments are handled strictly in turn.
std::variant<Options, std::string> parse_command_line(std::span<const std::string_view> args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const Spec* spec = find_spec(arg);
    if (!spec) {
      if (arg.starts_with("-")) return "unknown option " + std::string(arg) + " (see --help)";
      return "unexpected argument " + quoted(arg) + " (see --help)";
    }
    std::string_view value;
    // Only a leading "--" is refused, so a single dash still counts as a value, which --dump-state
    // - needs for stdout.
    if (spec->takes_value) {
      // "--room --headless" is a forgotten value, not a room called "--headless".
      if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--"))
        return std::string(arg) + " needs a value";
      // Moves i onto the value, so the loop's own step then skips it and it is not read as an
      // option.
      value = args[++i];
    }
    if (std::string error = spec->apply(o, value); !error.empty()) return error;
    // --help and --version answer at once, whatever follows.
    if (o.action != Options::Action::run) return o;
  }
  // Reached only for a run: --help and --version have already returned, so an incomplete
  // combination before them is not reported.
  if (std::string error = check_combination(o); !error.empty()) return error;
  return o;
}

std::string_view help_text() { return kHelp; }
std::string_view version_text() { return kVersion; }

}  // namespace app
