#pragma once
// The platform's side of the frame loop: the game only ever runs one tick() at
// a time, and this loop decides what comes around each of them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/replay.hpp"
#include "runtime/backend/backend.hpp"
#include "runtime/game.hpp"

namespace app {

struct LoopPlan {
  std::optional<std::uint64_t> frames;  // stop after this many; none: until the game ends
  ReplayPlayer* replay = nullptr;
  std::ostream* record = nullptr;  // script lines of the run's input
  std::optional<std::uint64_t> screenshot_at;
  std::filesystem::path screenshot;
};

// The game speed a frame runs at: the replay's, when it plays one (a replay
// plays at the speed it was recorded at), else the player's setting.
int game_speed_percent(const rt::Game& game, const ReplayPlayer* replay);

// Runs frames of a started game until the plan's count, the end of the game or
// the player closing the window. Frame 0 is the first tick after start; the
// replay's events of frame N are fed before tick N and the screenshot at N is
// taken right after it. The recording holds a speed line wherever the game
// speed differs from the frame before (at frame 0, from full speed). Throws Failure when the
// screenshot cannot be written or the run stops before its frame.
void run_loop(rt::Game& game, rt::Backend& backend, const LoopPlan& plan);

}  // namespace app
