#include "runtime/services/events.hpp"

#include <charconv>
#include <cmath>
#include <utility>

namespace rt {

NumberText number_text(double v) {
  // 32 characters hold the longest of both: a sign and 15 digits, or the
  // shortest round trip of any double ("-2.2250738585072014e-308").
  NumberText n;
  char* const end = n.chars + sizeof n.chars;
  const std::to_chars_result r = std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15
                                     ? std::to_chars(n.chars, end, static_cast<long long>(v))
                                     : std::to_chars(n.chars, end, v);
  n.size = static_cast<std::size_t>(r.ptr - n.chars);
  return n;
}

std::string format_number(double v) { return std::string(number_text(v).view()); }

void EventLog::set_sink(Sink sink) {
  sink_ = std::move(sink);
  // Room for any line but the longest texts, taken before play.
  if (sink_) line_.reserve(160);
}

std::string& EventLog::start(std::string_view what) {
  char frame[24];
  const std::to_chars_result r = std::to_chars(frame, frame + sizeof frame, frame_);
  line_.assign(frame, r.ptr);
  line_ += ' ';
  line_ += what;
  line_ += ' ';
  return line_;
}

void EventLog::emit(std::string_view what, std::string_view rest) {
  if (!sink_) return;
  sink_(start(what).append(rest));
}

void EventLog::save(std::string_view key, double value) {
  if (!sink_) return;
  std::string& line = start("save");
  line += key;
  line += '=';
  line += number_text(value).view();
  sink_(line);
}

void EventLog::text(std::string_view text) {
  if (!sink_) return;
  std::string& q = start("text");
  q += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    if (c == '\n') {
      q += "\\n";
      continue;
    }
    q += c;
  }
  q += '"';
  sink_(q);
}

}  // namespace rt
