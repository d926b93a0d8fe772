#pragma once
// The event log behind --log-events: one line per room change, save write, key
// or save file deletion, sound, achievement and text box.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

class EventLog {
 public:
  using Sink = std::function<void(const std::string& line)>;
  void set_sink(Sink sink);
  void set_frame(std::uint64_t f) { frame_ = f; }
  bool enabled() const { return static_cast<bool>(sink_); }

  void room(std::string_view name) { emit("room", name); }
  void save(std::string_view key, double value);
  void deleted(std::string_view key) { emit("delete", key); }
  void file_deleted(std::string_view name) { emit("delete file", name); }
  void sound(std::string_view name) { emit("sound", name); }
  void achievement(std::string_view id) { emit("achievement", id); }
  void text(std::string_view text);

 private:
  // Starts the next line in `line_` ("frame what ") and returns it.
  std::string& start(std::string_view what);
  void emit(std::string_view what, std::string_view rest);
  Sink sink_;
  std::uint64_t frame_ = 0;
  // The line being built; it keeps its room, so a save frame that logs takes
  // no heap block for it.
  std::string line_;
};

// A number as format_number() writes it, held without the heap.
struct NumberText {
  char chars[32];
  std::size_t size = 0;
  std::string_view view() const { return {chars, size}; }
};
NumberText number_text(double v);

// Formats a number the way the save file and the logs write it: the shortest
// text that reads back as the same double, never in exponent form for whole
// numbers, independent of the locale.
std::string format_number(double v);

}  // namespace rt
