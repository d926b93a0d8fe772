#pragma once
// Moving between rooms: the continue table, the room-entry fade panel, the
// rooms' start actions and two small room utilities.
#include <string>

#include "runtime/entity.hpp"
#include "runtime/room.hpp"

namespace game {

// The room in which Start and a death resume, for a continue stage 0 to 8.
// An unknown stage (a hand-edited file) resumes at the beginning.
const char* continue_room(double stage);
// Goes to the continue room of the stage last written (sys's vvv_map).
void continue_game(rt::Context& ctx);

// The start actions of the rooms that have one; run once the room's own
// entities exist.
void run_room_start_actions(rt::Room& room);

// The panel that covers a room at entry, holds, then slides away to the left.
struct fade_out : rt::Entity {
  enum Timer : int { kUnlockTimer = 0, kSlideTimer = 1 };

  double spd = 10;   // pixels per frame while sliding
  double move1 = 0;  // 0 holding, 1 sliding
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
};

// Moves on to the next room in room order after F x 4 frames.
struct room_next : rt::Entity {
  enum Timer : int { kNextTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

// The game's name, shown small while the first room waits for the title, so
// that a player who has just launched it sees at once that it runs.
struct start_sign : rt::Entity {
  void on_draw(rt::Draw& d) override;
};

// Applies the full-screen setting one frame after it is created.
struct objnxts : rt::Entity {
  enum Timer : int { kApplyTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

}  // namespace game
