/*
 * Turns a command line into an exit code. Arguments are parsed first; a parse error, help or
 * version ends there, and only a run goes on to run_session. Whatever that throws is caught here
 * and goes through fail, so no exception leaves main.
 */
#include "app/app.hpp"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset_dir.hpp"
#include "app/failure.hpp"
#include "app/options.hpp"
#include "app/session.hpp"

namespace app {
namespace {

// Every failure is exactly one line on stderr, whatever the message holds.
int fail(int code, std::string message) {
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  std::fprintf(stderr, "coreshard: %s\n", message.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // The views point into argv, so parsing copies no argument text.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::variant<Options, std::string> parsed = parse_command_line(args);
  if (auto* error = std::get_if<std::string>(&parsed)) return fail(kExitUsage, *error);
  const Options& options = std::get<Options>(parsed);

  switch (options.action) {
    case Options::Action::help:
      std::fputs(std::string(help_text()).c_str(), stdout);
      return 0;
    case Options::Action::version:
      std::fputs(std::string(version_text()).c_str(), stdout);
      return 0;
    case Options::Action::run:
      break;
  }
  try {
    return run_session(options, executable_dir(argv[0]));
  } catch (const Failure& f) {
    // Failure does not derive from std::exception, so it needs its own handler, which also keeps
    // the exit code it carries.
    return fail(f.exit_code, f.message);
  } catch (const std::exception& e) {
    return fail(kExitFailure, e.what());
  } catch (...) {
    return fail(kExitFailure, "stopped by an unexpected error");
  }
}

}  // namespace app
