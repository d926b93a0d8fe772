/*
 * Turns script text into a sorted list of input events, plays that list into the game, and writes
 * events back out as script lines. Parsing appends none, one or two pending entries per line, and
 * a stable sort then puts them in feeding order. The player walks the list once with an index that
 * only moves forward, so it relies on that sort. Errors in a script come back as text, while the
 * formatting functions throw on what a script cannot hold.
 */
#include "app/replay.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "app/text_numbers.hpp"
#include "runtime/services/events.hpp"

namespace app {
namespace {

using Type = rt::InputEvent::Type;

// What a script's INPUT does when it goes down and when it comes back up.
// Connecting and disconnecting are moments, with nothing to release.
struct Target {
  rt::InputEvent press;
  // When empty, parse_line sends the press for "up" too, and a "tap" adds no second event.
  std::optional<rt::InputEvent> release;
};

std::variant<Target, std::string> parse_target(std::string_view input) {
  if (std::optional<rt::Key> k = rt::key_from_name(input))
    return Target{{Type::key_down, *k}, rt::InputEvent{Type::key_up, *k}};
  if (input == "pad:connect") return Target{{Type::pad_connect}, std::nullopt};
  if (input == "pad:disconnect") return Target{{Type::pad_disconnect}, std::nullopt};
  if (input == "focus:lost") return Target{{Type::focus_lost}, std::nullopt};
  // Has to follow the exact pad:connect and pad:disconnect tests, or those words would be looked
  // up as button names.
  if (input.starts_with("pad:")) {
    std::optional<rt::PadButton> b = rt::pad_button_from_name(input.substr(4));
    if (!b) return "unknown pad button \"" + std::string(input) + "\"";
    rt::InputEvent down{Type::pad_down}, up{Type::pad_up};
    down.button = up.button = *b;
    return Target{down, up};
  }
  if (input.starts_with("stick:")) {
    std::optional<double> v = real_number(input.substr(6));
    if (!v || *v < -1 || *v > 1)
      return "the stick takes a value from -1 to 1, not \"" + std::string(input.substr(6)) + "\"";
    // Only the moved event gets the value. For "up stick:0.7" the 0.7 is range-checked and then
    // unused, since the centred event is sent.
    rt::InputEvent moved{Type::pad_axis}, centred{Type::pad_axis};
    moved.value = *v;
    return Target{moved, centred};
  }
  if (input.starts_with("mouse:")) {
    const std::string_view point = input.substr(6);
    const std::size_t comma = point.find(',');
    std::optional<double> x, y;
    // Without a comma both numbers stay empty and the point is refused. With "1,2,3" the y part is
    // "2,3", which real_number refuses because it must consume the whole text.
    if (comma != std::string_view::npos) {
      x = real_number(point.substr(0, comma));
      y = real_number(point.substr(comma + 1));
    }
    if (!x || !y) return "the mouse takes a point X,Y, not \"" + std::string(point) + "\"";
    rt::InputEvent down{Type::mouse_down}, up{Type::mouse_up};
    down.x = up.x = *x;
    down.y = up.y = *y;
    return Target{down, up};
  }
  return "unknown input \"" + std::string(input) + "\"";
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  // Counting \r as space lets files with CRLF line ends parse like the others.
  constexpr std::string_view kSpace = " \t\r";
  std::size_t i = line.find_first_not_of(kSpace);
  while (i != std::string_view::npos) {
    std::size_t end = line.find_first_of(kSpace, i);
    // The words are views into the line, so the script text must outlive them.
    out.push_back(line.substr(i, end == std::string_view::npos ? end : end - i));
    // After the last word end is npos, the search from there finds nothing, and the loop stops.
    i = line.find_first_not_of(kSpace, end);
  }
  return out;
}

struct Pending {
  std::uint64_t frame;
  int phase;  // 0: a tap's release from the frame before; 1: a line of this frame
  rt::InputEvent event;
  int speed_percent = 0;
};

// Appends the events of one line; returns an error message or empty.
std::string parse_line(std::string_view line, std::vector<Pending>& out) {
  if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
    line = line.substr(0, hash);
  const std::vector<std::string_view> w = words(line);
  if (w.empty()) return {};
  if (w.size() != 3) return "expected FRAME down|up|tap INPUT";
  std::optional<std::uint64_t> frame = whole_number(w[0]);
  // The largest number is refused, so *frame + 1 below cannot wrap round to 0.
  if (!frame || *frame == std::numeric_limits<std::uint64_t>::max())
    return "bad frame number \"" + std::string(w[0]) + "\"";
  const std::string_view verb = w[1];
  if (verb == "speed") {
    const std::optional<std::uint64_t> percent = whole_number(w[2]);
    // The range is checked on the 64-bit value, before the cast to int could cut it short.
    if (!percent || *percent < kMinSpeedPercent || *percent > kMaxSpeedPercent)
      return "the speed is a whole percent from 50 to 100, not \"" + std::string(w[2]) + "\"";
    out.push_back({*frame, 1, {}, static_cast<int>(*percent)});
    return {};
  }
  if (verb != "down" && verb != "up" && verb != "tap")
    return "expected down, up or tap, not \"" + std::string(verb) + "\"";
  std::variant<Target, std::string> target = parse_target(w[2]);
  if (auto* error = std::get_if<std::string>(&target)) return *error;
  const Target& t = std::get<Target>(target);
  if (verb == "up") {
    out.push_back({*frame, 1, t.release.value_or(t.press)});
    return {};
  }
  // The release of a tap needs a frame a script can name.
  if (verb == "tap" && t.release && *frame + 1 == std::numeric_limits<std::uint64_t>::max())
    return "a tap in frame " + std::string(w[0]) + " has no next frame";
  out.push_back({*frame, 1, t.press});
  // Phase 0 sorts the release ahead of the next frame's own lines. With "5 tap K" and "6 down K",
  // frame 6 gets the release and then the press, so K ends up held.
  if (verb == "tap" && t.release) out.push_back({*frame + 1, 0, *t.release});
  return {};
}

}  // namespace

std::variant<Script, std::string> parse_script(std::string_view text) {
  std::vector<Pending> pending;
  std::size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    // A newline at the very end leaves the text empty, so it does not count as one more line.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (std::string error = parse_line(line, pending); !error.empty())
      return "line " + std::to_string(line_number) + ": " + error;
  }
  // Lines may come in any frame order. Stability matters because entries of equal frame and phase
  // compare as equal and must keep their file order.
  std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.phase < b.phase;
  });
  Script script;
  script.reserve(pending.size());
  for (const Pending& p : pending) script.push_back({p.frame, p.event, p.speed_percent});
  return script;
}

std::string format_script_line(std::uint64_t frame, const rt::InputEvent& e) {
  std::string line = std::to_string(frame);
  auto point = [&] { return rt::format_number(e.x) + "," + rt::format_number(e.y); };
  switch (e.type) {
    case Type::key_down:
      return line + " down " + std::string(rt::key_name(e.key));
    case Type::key_up:
      return line + " up " + std::string(rt::key_name(e.key));
    case Type::pad_down:
      return line + " down pad:" + std::string(rt::pad_button_name(e.button));
    case Type::pad_up:
      return line + " up pad:" + std::string(rt::pad_button_name(e.button));
    case Type::pad_axis:
      // Any axis event is written as "down", a centred one included: "down stick:0" reads back as
      // the same value.
      return line + " down stick:" + rt::format_number(e.value);
    case Type::pad_connect:
      return line + " down pad:connect";
    case Type::pad_disconnect:
      return line + " down pad:disconnect";
    case Type::focus_lost:
      return line + " down focus:lost";
    case Type::mouse_down:
      return line + " down mouse:" + point();
    case Type::mouse_up:
      return line + " up mouse:" + point();
    // These have no INPUT form, so they leave the switch and reach the throw.
    case Type::mouse_move:
    case Type::touch_down:
    case Type::touch_up:
    case Type::touch_move:
      break;
  }
  throw std::invalid_argument("an input script cannot express this event");
}

std::string format_speed_line(std::uint64_t frame, int speed_percent) {
  // The same range parse_line accepts, so a line written here can be read back.
  if (speed_percent < kMinSpeedPercent || speed_percent > kMaxSpeedPercent)
    throw std::invalid_argument("a script's speed is 50 to 100 percent");
  return std::to_string(frame) + " speed " + std::to_string(speed_percent);
}

std::string format_script_line(const ScriptedEvent& e) {
  return e.speed_percent > 0 ? format_speed_line(e.frame, e.speed_percent)
                             : format_script_line(e.frame, e.event);
}

// On return next_ stands at the first entry of a later frame, so a second call with the same frame
// hands over nothing.
void ReplayPlayer::feed(std::uint64_t frame, rt::Input& input) {
  // Input of frames already run (a script that starts before a late start) is
  // dropped; the speed they set still holds.
  for (; next_ < script_.size() && script_[next_].frame <= frame; ++next_) {
    const ScriptedEvent& e = script_[next_];
    if (e.speed_percent > 0)
      speed_percent_ = e.speed_percent;
    else if (e.frame == frame)
      input.handle(e.event);
  }
}

}  // namespace app
