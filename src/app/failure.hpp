#pragma once
// A reason to stop the program: one line for stderr and the exit code. Exit
// code 2 is a bad command line (options, the room name, the replay script);
// 1 is anything that goes wrong while starting or running the game.
#include <string>

namespace app {

struct Failure {
  int exit_code;
  std::string message;
};

inline constexpr int kExitUsage = 2;
inline constexpr int kExitFailure = 1;

}  // namespace app
