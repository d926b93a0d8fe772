// Any bytes as an input script: parsing gives events or a "line N: " message,
// and every event parsed, written back as a line, parses to the same line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "app/replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto script = app::parse_script(text);
  if (const auto* error = std::get_if<std::string>(&script)) {
    if (!error->starts_with("line ")) std::abort();
    return 0;
  }
  for (const app::ScriptedEvent& e : std::get<app::Script>(script)) {
    const std::string line = app::format_script_line(e);
    const auto again = app::parse_script(line);
    const auto* events = std::get_if<app::Script>(&again);
    if (!events || events->empty() || app::format_script_line(events->front()) != line)
      std::abort();
  }
  return 0;
}
