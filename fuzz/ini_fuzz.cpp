// Any bytes as a save file: the lenient reader never crashes, and whatever it
// kept, written out by the store, is a file the store trusts and reads back
// bit for bit (-0 as 0). A file the store trusts keeps every one of its keys.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/services/ini.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  rt::EventLog events;
  rt::IniStore read(events);
  read.parse(text);
  const auto numbers = read.numbers("s");

  rt::IniStore written(events);
  for (const auto& [key, value] : numbers) written.write("s", key, value);
  const std::string out = written.serialize();
  check(out.empty() || rt::IniStore::trusted(out, "s"));

  rt::IniStore back(events);
  back.parse(out);
  const auto again = back.numbers("s");
  check(again.size() == numbers.size());
  for (const auto& [key, value] : numbers) {
    const auto it = again.find(key);
    // Bit for bit, but for the sign of zero, which the file does not keep.
    check(it != again.end() && (std::bit_cast<std::uint64_t>(it->second) ==
                                    std::bit_cast<std::uint64_t>(value) ||
                                (value == 0 && it->second == 0)));
  }

  if (rt::IniStore::trusted(text, "s")) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    check(numbers.size() == lines - 1);
  }
  return 0;
}
