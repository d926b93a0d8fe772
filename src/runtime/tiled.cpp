#include "runtime/tiled.hpp"

#include <stdexcept>

namespace rt {

RoomMap load_tiled_map(const std::filesystem::path& file) {
  throw std::runtime_error("cannot read room map " + file.string() + ": the map loader is not built yet");
}

std::vector<RoomMap> load_rooms(const std::filesystem::path& dir) {
  throw std::runtime_error("cannot read rooms in " + dir.string() + ": the map loader is not built yet");
}

}  // namespace rt
