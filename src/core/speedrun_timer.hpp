#pragma once
// The speedrun timer: the run's in-game time in frames, one split at each
// boss's defeat, kept in settings.ini beside the save it belongs to and
// written out as splits.json when the run reaches the credits.
//
// What it counts: every frame the game runs in a room of the run (every room
// but the title's, the options', the credits page's and the end credits'),
// except while the pause menu is up and, when timer_excludes_fades is on, while
// a room's entry fade covers the screen. A frame counts at its start, so a
// split is the number of frames counted up to and including the frame in
// which the boss's defeat flag was written.
//
// A run begins in the tutorial lab before its teleport card is taken (a new
// game, after the credits or a reset of progress): the time starts again from 0.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/entity.hpp"
#include "runtime/services/ini.hpp"

namespace game {

struct Split {
  std::string key;  // the defeat flag's save key ("j1esdi")
  std::uint64_t frames = 0;
};

class SpeedrunTimer {
 public:
  // The store of settings.ini, opened and closed around each use; the time
  // and splits of a run in progress are read from it now. Null: nothing kept.
  void attach(rt::IniStore* store);

  std::uint64_t frames() const { return frames_; }
  const std::vector<Split>& splits() const { return splits_; }

  void count_frame() { ++frames_; }
  // A boss beaten now; a flag split once already keeps its first time.
  void split(std::string_view key);
  // A new run: no time, no splits.
  void restart();
  // Writes the time and the splits to settings.ini. False if the write failed.
  bool save();
  // The run as splits.json holds it.
  nlohmann::json to_json() const;
  // The end of the run: writes splits.json into `dir`, then the next run
  // starts from 0. Returns the error, or empty.
  std::string finish(const std::filesystem::path& dir);

 private:
  rt::IniStore* store_ = nullptr;
  std::uint64_t frames_ = 0;
  std::vector<Split> splits_;
  // Keys under the splits' prefix that name no boss, as the file held them
  // when the run was read: the next write drops them.
  std::vector<std::string> not_splits_;
};

// The run's timer, or null where nobody keeps one (the tests' own worlds).
SpeedrunTimer* speedrun_timer(const rt::Context& ctx);

// "12:34.56", or "1:02:03.45" from an hour on: minutes, seconds, hundredths.
std::string format_run_time(std::uint64_t frames);
// Whether the room is part of a run (not a menu, not the end credits).
bool counts_run_time(std::string_view room);
// The last boss's split: it has no defeat flag.
inline constexpr std::string_view kLastBossSplit = "last";
// Whether `key` names a split: a boss's defeat flag, or the last boss's.
bool is_split_key(std::string_view key);

// Made at every room start: counts the frames and shows the time in the top
// right corner while show_timer is on. The pause freezes it with the room.
struct speedrun_clock : rt::Entity {
  void on_create() override;
  void on_begin_step() override;
  void on_draw_gui(rt::Draw& d) override;
};

// The room start's part: a clock in every room of a run; a new run in the
// tutorial lab before its card is taken. Keeps the time so far.
void start_speedrun_clock(rt::Room& room);
// A boss beaten now, its split named `key`, in a room of the run.
void record_split(rt::Context& ctx, std::string_view key);
// A save write of `key` that changed its stored value from `before` to `after`:
// a defeat flag going to 1 is a split.
void note_save_write(rt::Context& ctx, std::string_view key, double before, double after);
// The credits: the run's splits go to splits.json in the save folder.
void finish_speedrun(rt::Context& ctx);

}  // namespace game
