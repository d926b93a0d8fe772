#include "core/speedrun_timer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/assets.hpp"
#include "core/drawing.hpp"
#include "core/globals.hpp"
#include "core/rooms.hpp"
#include "core/sys.hpp"
#include "runtime/game.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"

namespace game {
namespace {

// settings.ini holds one section; the timer's keys sit in it beside the
// player's settings, named so that no setting can take them.
constexpr std::string_view kSection = "settings";
constexpr std::string_view kFramesKey = "timer_frames";
constexpr std::string_view kSplitPrefix = "timer_split_";
constexpr const char* kSplitsFile = "splits.json";

// Rooms outside the run: the menus and the end credits.
constexpr std::array<std::string_view, 6> kUntimedRooms = {
    "room_start_set", "room_title", "room_title_main", "room_option", "room_credit", "room_endcc"};
// Where a new game begins, and what is taken there first.
constexpr std::string_view kFirstRoom = "room_tuto";

struct Boss {
  std::string_view key, name;
};
// Every split: the defeat flags, with the bosses they stand for, in the order
// of the journey, and the last boss, which has no flag (its end deletes the save).
constexpr std::array<Boss, 20> kBosses = {{
    {"boss0", "the bridge guardian"}, {"j1esdi", "the jungle jumper"},
    {"j2esdi", "the water diver"},    {"j3esdi", "the burrowing boulder"},
    {"j4esdi", "the twin fists"},     {"d1esdi", "the sand burrower"},
    {"d2esdi", "the sand worm"},      {"d3esdi", "the twin flyers"},
    {"d4esdi", "the sand leaper"},    {"mini1", "the stone charger"},
    {"mid1", "the flying machine"},   {"i1esdi", "the ice thrower"},
    {"i2esdi", "the ice brooder"},    {"i3esdi", "the frost caster"},
    {"mini2", "the ice creature"},    {"redden", "the redden"},
    {"la1", "the sea serpent"},       {"la2", "the sea gun"},
    {"la3", "the teleporter"},        {kLastBossSplit, "the last boss"},
}};

// The clock's corner, in canvas pixels, and the split shown under it.
// Under the top row, where the save notice and some arenas' gauges sit.
constexpr double kClockRight = rt::kCanvasW - 6, kClockTop = 20, kSplitTop = 29;
constexpr rt::Color kClockOutline = rt::rgb(26, 84, 211);  // the HUD's level line
constexpr rt::Color kSplitColour = rt::rgb(255, 214, 92);
constexpr std::uint64_t kSplitShownFrames = rt::F * 3;
// Beyond this the clock would read 100 hours; the stored count stays exact.
constexpr double kMaxStoredFrames = 9007199254740992.0;  // 2^53, whole in a double

// "timer_split_<flag>", made in a buffer of its own: a split is written in the
// frame of a defeat, which takes no heap block.
class SplitKey {
 public:
  static constexpr std::size_t kRoom = 48;
  explicit SplitKey(std::string_view flag) {
    if (kSplitPrefix.size() + flag.size() > kRoom) {
      // No flag of the game is this long; a longer name still gets its key.
      long_ = std::string(kSplitPrefix).append(flag);
      view_ = long_;
      return;
    }
    std::copy(kSplitPrefix.begin(), kSplitPrefix.end(), text_.begin());
    std::copy(flag.begin(), flag.end(), text_.begin() + kSplitPrefix.size());
    view_ = std::string_view(text_.data(), kSplitPrefix.size() + flag.size());
  }
  std::string_view view() const { return view_; }

 private:
  std::array<char, kRoom> text_{};
  std::string long_;
  std::string_view view_;
};

std::string_view boss_name(std::string_view key) {
  for (const Boss& b : kBosses)
    if (b.key == key) return b.name;
  return key;
}

std::uint64_t stored_frames(double v) {
  if (!(v > 0)) return 0;
  return static_cast<std::uint64_t>(std::min(std::floor(v), kMaxStoredFrames));
}

}  // namespace

bool is_split_key(std::string_view key) {
  return std::any_of(kBosses.begin(), kBosses.end(), [&](const Boss& b) { return b.key == key; });
}

bool counts_run_time(std::string_view room) {
  return std::find(kUntimedRooms.begin(), kUntimedRooms.end(), room) == kUntimedRooms.end();
}

std::string format_run_time(std::uint64_t frames) {
  const std::uint64_t seconds = frames / rt::F;
  const auto hundredths = static_cast<unsigned>(frames % rt::F * 100 / rt::F);
  const auto s = static_cast<unsigned>(seconds % 60);
  const std::uint64_t minutes = seconds / 60;
  char out[48];
  if (minutes < 60)
    std::snprintf(out, sizeof out, "%u:%02u.%02u", static_cast<unsigned>(minutes), s, hundredths);
  else
    std::snprintf(out, sizeof out, "%llu:%02u:%02u.%02u",
                  static_cast<unsigned long long>(minutes / 60),
                  static_cast<unsigned>(minutes % 60), s, hundredths);
  return out;
}

// --- The timer ---

void SpeedrunTimer::attach(rt::IniStore* store) {
  store_ = store;
  frames_ = 0;
  splits_.clear();
  // Room for every boss's split, so that a defeat takes no heap block.
  splits_.reserve(kBosses.size());
  not_splits_.clear();
  if (!store_) return;
  store_->open();
  frames_ = stored_frames(store_->read(kSection, kFramesKey, 0));
  for (const auto& [key, value] : store_->numbers(kSection)) {
    if (!key.starts_with(kSplitPrefix)) continue;
    const std::string flag = key.substr(kSplitPrefix.size());
    // A split is never later than the time it was taken in.
    if (is_split_key(flag))
      splits_.push_back({flag, std::min(stored_frames(value), frames_)});
    else
      not_splits_.push_back(key);
  }
  store_->close();
  store_->release_lock();
  std::stable_sort(splits_.begin(), splits_.end(),
                   [](const Split& a, const Split& b) { return a.frames < b.frames; });
}

void SpeedrunTimer::split(std::string_view key) {
  for (const Split& s : splits_)
    if (s.key == key) return;
  splits_.push_back({std::string(key), frames_});
  save();
}

void SpeedrunTimer::restart() {
  frames_ = 0;
  splits_.clear();
}

bool SpeedrunTimer::save() {
  if (!store_) return true;
  store_->open();
  store_->write(kSection, kFramesKey, static_cast<double>(frames_));
  // Splits of an earlier run go, and keys of no boss that the file held when
  // the run was read; those of this run are written as they stand. Looked up
  // key by key, as listing the section would take heap blocks.
  constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
  auto drop = [this](std::string_view key) {
    if (!std::isnan(store_->read(kSection, key, kAbsent))) store_->remove(kSection, key);
  };
  for (const Boss& b : kBosses)
    if (std::none_of(splits_.begin(), splits_.end(),
                     [&](const Split& s) { return s.key == b.key; }))
      drop(SplitKey(b.key).view());
  for (const std::string& key : not_splits_) drop(key);
  for (const Split& s : splits_)
    store_->write(kSection, SplitKey(s.key).view(), static_cast<double>(s.frames));
  const bool written = store_->close();
  // The settings page writes the same file through a store of its own.
  store_->release_lock();
  return written;
}

nlohmann::json SpeedrunTimer::to_json() const {
  nlohmann::json splits = nlohmann::json::array();
  std::uint64_t before = 0;
  for (const Split& s : splits_) {
    splits.push_back({{"boss", boss_name(s.key)},
                      {"flag", s.key},
                      {"frames", s.frames},
                      {"time", format_run_time(s.frames)},
                      {"segment_frames", s.frames - std::min(before, s.frames)}});
    before = s.frames;
  }
  return {{"frames_per_second", rt::F},
          {"frames", frames_},
          {"time", format_run_time(frames_)},
          {"splits", splits}};
}

std::string SpeedrunTimer::finish(const std::filesystem::path& dir) {
  std::string err = rt::replace_file_durably(dir / kSplitsFile, to_json().dump(2) + "\n");
  restart();
  save();
  return err;
}

SpeedrunTimer* speedrun_timer(const rt::Context& ctx) { return globals(ctx).speedrun; }

// --- The clock ---

void speedrun_clock::on_create() {
  visible = true;
  // Over everything, the pause picture included.
  depth = std::numeric_limits<double>::lowest();
}

void speedrun_clock::on_begin_step() {
  SpeedrunTimer* timer = speedrun_timer(ctx());
  if (!timer) return;
  if (ctx().game.settings.timer_excludes_fades && room().exists<fade_out>()) return;
  timer->count_frame();
}

void speedrun_clock::on_draw_gui(rt::Draw& d) {
  const SpeedrunTimer* timer = speedrun_timer(ctx());
  if (!timer || !ctx().game.settings.show_timer) return;
  d.set_font(fnt);
  d.set_halign(rt::HAlign::right);
  d.set_valign(rt::VAlign::top);
  draw_text_outline(d, kClockRight, kClockTop, format_run_time(timer->frames()), rt::kWhite,
                    kClockOutline);
  if (!timer->splits().empty()) {
    const Split& last = timer->splits().back();
    if (timer->frames() - last.frames < kSplitShownFrames)
      draw_text_outline(d, kClockRight, kSplitTop, format_run_time(last.frames), kSplitColour,
                        rt::kBlack);
  }
  d.set_halign(rt::HAlign::left);
}

void start_speedrun_clock(rt::Room& room) {
  SpeedrunTimer* timer = speedrun_timer(room.ctx());
  if (!timer || !counts_run_time(room.name())) return;
  if (room.name() == kFirstRoom) {
    const sys* s = find_sys(room);
    if (s && s->item_telecard == 0) timer->restart();
  }
  // Kept at each room change, so a crash loses one room's time at most.
  timer->save();
  room.create<speedrun_clock>(0, 0);
}

void record_split(rt::Context& ctx, std::string_view key) {
  if (SpeedrunTimer* timer = speedrun_timer(ctx); timer && counts_run_time(ctx.room().name()))
    timer->split(key);
}

void note_save_write(rt::Context& ctx, std::string_view key, double before, double after) {
  if (before != after && after == 1 && is_split_key(key)) record_split(ctx, key);
}

void finish_speedrun(rt::Context& ctx) {
  SpeedrunTimer* timer = speedrun_timer(ctx);
  if (!timer) return;
  // Without a save folder (a world of the tests) there is nowhere to write.
  if (ctx.ini.path().empty()) return;
  const std::filesystem::path dir = ctx.ini.path().parent_path();
  if (std::string err = timer->finish(dir); !err.empty())
    std::fprintf(stderr, "coreshard: the run's splits were not written: %s\n", err.c_str());
}

const rt::Register<speedrun_clock> reg_speedrun_clock{"speedrun_clock"};

}  // namespace game
