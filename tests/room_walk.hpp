#pragma once
// Walking shipped rooms the way a player does, shared by the rooms' test files
// (one file per region): arrival points that must stand on a floor, and
// scripted runs through the real binary that must end in a given room and spot
// with given save keys written.
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace room_walk {

// A save in which every lock of the island is open: all items held, every boss
// beaten, the jungle arenas unlocked, the stone event over.
extern const char* const kAllOpen;

// Where the game puts the player on arrival, for a save; the test starts the
// room, lets the player settle for 40 frames and checks it stands there on an
// `O_b` block.
struct StartPoint {
  const char* room;
  const char* save;  // data.ini body, without the section line
  double x, y;
};
void expect_start_points(const std::vector<StartPoint>& cases);

// Runs the binary headless in `room` from `save` with the replay
// tests/fixtures/replays/rooms_<replay>.txt (the room's name when `replay` is
// empty) for `frames` frames, and returns its --dump-state (null on failure,
// which is reported).
nlohmann::json run_replay(const std::string& room, const std::string& save, int frames,
                          const std::string& replay = "");

struct RoomRun {
  const char* room;
  const char* save;  // data.ini body the run starts from
  int frames;
  const char* ends_in;
  double x, y;  // where the player stands at the end (x within 4 pixels, y within 1)
  std::vector<std::pair<const char*, double>> saved;  // keys of data.ini at the end
  const char* replay = "";  // rooms_<replay>.txt; the room's name when empty
};
void expect_room_runs(const std::vector<RoomRun>& runs);

}  // namespace room_walk
