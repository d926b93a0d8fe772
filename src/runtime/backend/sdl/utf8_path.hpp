#pragma once
// SDL takes file names as UTF-8 on every system; std::filesystem::path::string()
// is the system's narrow encoding, which on Windows is not.
#include <filesystem>
#include <string>

namespace rt::sdl {

inline std::string utf8(const std::filesystem::path& p) {
  std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

}  // namespace rt::sdl
