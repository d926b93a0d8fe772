#pragma once
// The writers of the save file. Every writer in the game goes through these:
// set the field, open, write these keys, close; or open, delete, close.
// No writer reads the file back.
#include <initializer_list>
#include <string_view>

#include "core/sys.hpp"
#include "runtime/context.hpp"

namespace game {

inline constexpr std::string_view kSaveSection = "s";

// Writes the current values of sys's fields for these keys.
void write_keys(sys& s, std::initializer_list<std::string_view> keys);
// Sets the field of `key` to `value`, then writes it.
void set_and_write(sys& s, std::string_view key, double value);
// Deletes the keys from the save file (they read as their defaults afterwards).
void delete_keys(rt::Context& ctx, std::initializer_list<std::string_view> keys);
// The save-point keys, deleted together when the player reaches a new area.
void delete_save_points(rt::Context& ctx);

// A write that did not reach the disk: the game goes on, and the player is told
// once, on stderr and on screen, that progress is not being kept.
void report_save_failure(rt::Context& ctx);
// What the first read of the save file found wrong (a damaged or unreadable
// file, another copy of the game on the same folder), told once in the same
// ways, with what was loaded instead.
void report_load_problem(rt::Context& ctx);

// The short on-screen notice of a failed save.
struct save_notice : rt::Entity {
  enum Timer : int { kCloseTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_draw_gui(rt::Draw& d) override;

  const char* line = "Progress cannot be saved.";
  int row = 0;  // notices made together stack downwards
};

}  // namespace game
