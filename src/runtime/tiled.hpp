#pragma once
// Room maps in the Tiled JSON format (.tmj), and the room order list.
#include <filesystem>
#include <vector>

#include "runtime/room_map.hpp"

namespace rt {

// Reads one map. Throws std::runtime_error naming the file and what is wrong.
RoomMap load_tiled_map(const std::filesystem::path& file);

// Reads `order.txt` in `dir` (one room name per line; blank lines and lines
// starting with '#' are ignored) and each room's `<name>.tmj`, in that order.
// Throws std::runtime_error naming the first missing or broken room.
std::vector<RoomMap> load_rooms(const std::filesystem::path& dir);

}  // namespace rt
