// Any bytes as a room map: the loader returns a map or throws
// std::runtime_error naming the file; any other exception or a crash is a find.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "runtime/tiled.hpp"

namespace {

const std::filesystem::path& map_file() {
  static const std::filesystem::path file = [] {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("coreshard-fuzz-tiled-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / "room_fuzz.tmj";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(map_file(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    (void)rt::load_tiled_map(map_file());
  } catch (const std::runtime_error& e) {
    if (std::string(e.what()).find("room_fuzz.tmj") == std::string::npos) std::abort();
  }
  return 0;
}
