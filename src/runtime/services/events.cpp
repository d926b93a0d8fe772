/*
 * Builds one log line per event, with the frame number and event name ahead of the payload, and
 * hands it to the sink; with no sink set, each call returns before building anything.
 */
#include "runtime/services/events.hpp"

#include <charconv>
#include <cmath>

namespace rt {

std::string format_number(double v) {
  // The magnitude check comes before the cast, so the value fits long long exactly: 3.0 gives "3",
  // -0.0 gives "0", and 0.5 falls through.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
    return std::string(buf, r.ptr);
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void EventLog::emit(std::string_view what, std::string_view rest) {
  if (!sink_) return;
  std::string line = std::to_string(frame_);
  line += ' ';
  line += what;
  line += ' ';
  line += rest;
  sink_(line);
}

void EventLog::save(std::string_view key, double value) {
  if (!sink_) return;
  std::string kv(key);
  kv += '=';
  kv += format_number(value);
  emit("save", kv);
}

void EventLog::text(std::string_view text) {
  if (!sink_) return;
  std::string q = "\"";
  for (char c : text) {
    // Escaping the newline keeps a multi-line text on one log line.
    if (c == '"' || c == '\\') q += '\\';
    if (c == '\n') {
      q += "\\n";
      continue;
    }
    q += c;
  }
  q += '"';
  emit("text", q);
}

}  // namespace rt
