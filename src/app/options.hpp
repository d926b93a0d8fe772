#pragma once
// The command line of the coreshard binary, parsed without touching anything:
// argv in, Options or a one-line message out, so every case is a table row.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/types.hpp"

namespace app {

struct Options {
  enum class Action { run, help, version };
  Action action = Action::run;

  bool headless = false;
  std::optional<std::uint64_t> frames;
  std::string room;  // empty: the first room
  std::optional<std::filesystem::path> save_dir;
  std::optional<std::uint64_t> seed;
  rt::Os os = rt::Os::linux;
  bool gamepad = false;
  std::optional<std::filesystem::path> replay;
  std::optional<std::filesystem::path> record;
  std::optional<std::filesystem::path> dump_state;  // "-" is stdout
  bool log_events = false;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::uint64_t> screenshot_at;

  bool phone_profile() const { return os == rt::Os::android || os == rt::Os::ios; }
};

// `args` are the arguments after the program name. On failure the message
// names the option and what is wrong with it, without the "coreshard: " prefix.
std::variant<Options, std::string> parse_command_line(std::span<const std::string_view> args);

std::string_view help_text();
std::string_view version_text();

// The platform names --platform takes, and the name of an os code.
std::optional<rt::Os> os_from_name(std::string_view name);
std::string_view os_name(rt::Os os);

}  // namespace app
