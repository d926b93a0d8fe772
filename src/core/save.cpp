/*
 * Copies chosen sys fields into the save section, deletes keys from it, and tells the player when
 * saving or loading went wrong. Each batch opens the store, changes it and closes it, and the
 * result of the close decides whether a failure is reported. Messages become save_notice entities,
 * which stack in rows and remove themselves after a while.
 */
#include "core/save.hpp"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/save_keys.hpp"
#include "core/speedrun_timer.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/ini.hpp"

namespace game {
namespace {

const SaveKey& key_entry(std::string_view key) {
  const SaveKey* k = find_save_key(key);
  // A key outside the table is a programming error, not a player's problem.
  if (!k) throw std::logic_error("not a save key: " + std::string(key));
  return *k;
}

void close_and_check(rt::Context& ctx) {
  if (!ctx.ini.close()) report_save_failure(ctx);
}

constexpr int kNoticeFrames = rt::F * 4;
constexpr double kNoticeRowH = 16;

}  // namespace

// The values are taken from sys as it stands, so fields must be set before the call. A key absent
// from the store counts as 0 before: if its field is 1, note_save_write gets 0 and 1. The old
// value has to be read ahead of the write that replaces it.
void write_keys(sys& s, std::initializer_list<std::string_view> keys) {
  rt::Context& ctx = s.ctx();
  ctx.ini.open();
  for (std::string_view key : keys) {
    const double before = ctx.ini.read(kSaveSection, key, 0);
    const double value = key_entry(key).ref(s);
    ctx.ini.write(kSaveSection, key, value);
    note_save_write(ctx, key, before, value);
  }
  close_and_check(ctx);
}

void set_and_write(sys& s, std::string_view key, double value) {
  // The field keeps the new value even if the write then fails.
  key_entry(key).ref(s) = value;
  write_keys(s, {key});
}

// Only the store changes; sys keeps its fields, so a later write_keys of the same key puts it
// back.
void delete_keys(rt::Context& ctx, std::initializer_list<std::string_view> keys) {
  ctx.ini.open();
  for (std::string_view key : keys) ctx.ini.remove(kSaveSection, key);
  close_and_check(ctx);
}

void delete_save_points(rt::Context& ctx) {
  delete_keys(ctx, {"point1", "point2", "point3", "point4"});
}

namespace {

void show_notice(rt::Context& ctx, const char* line) {
  // Counted before the new notice exists, so the first gets row 0 and a second, while the first is
  // up, row 1.
  const int row = ctx.room().count<save_notice>();
  save_notice& n = ctx.room().create<save_notice>(0, 0);
  n.line = line;
  n.row = row;
}

void tell_not_saving(rt::Context& ctx, const std::string& why) {
  Globals& g = globals(ctx);
  // The flag lives in Globals and the room reset leaves it alone, so repeated failures in later
  // rooms stay quiet.
  if (g.save_warning_shown) return;
  g.save_warning_shown = true;
  std::fprintf(stderr, "coreshard: progress is not being saved: %s\n", why.c_str());
  show_notice(ctx, "Progress cannot be saved.");
}

const char* short_line(const rt::IniStore::LoadProblem& p) {
  // Tested first because it decides the message whatever fallback was loaded.
  if (p.unreadable) return "Save unreadable: progress is not saved.";
  switch (p.loaded) {
    case rt::IniStore::Fallback::backup:
      return "Save damaged: the backup was loaded.";
    case rt::IniStore::Fallback::recovered:
      return "Save damaged: what was readable was loaded.";
    case rt::IniStore::Fallback::nothing:
      break;
  }
  return "Save damaged: a new game was started.";
}

}  // namespace

void report_save_failure(rt::Context& ctx) { tell_not_saving(ctx, ctx.ini.last_error()); }

void report_load_problem(rt::Context& ctx) {
  if (std::optional<rt::IniStore::LoadProblem> p = ctx.ini.take_load_problem()) {
    std::fprintf(stderr, "coreshard: %s\n", p->detail.c_str());
    show_notice(ctx, short_line(*p));
    // That notice already says progress is not kept.
    if (p->unreadable) globals(ctx).save_warning_shown = true;
  }
  // Must follow the block above: after an unreadable save the flag is already set and this adds no
  // second notice, while a loaded backup with a refusal shows both.
  if (!ctx.ini.write_refusal().empty()) tell_not_saving(ctx, ctx.ini.write_refusal());
}

void save_notice::on_create() {
  depth = -10000;
  timer[kCloseTimer] = kNoticeFrames;
}

void save_notice::on_timer(int) { destroy(); }

void save_notice::on_draw_gui(rt::Draw& d) {
  d.set_font(fnt);
  // The font is set first because the width depends on it. Text 100 wide gives w 108: the box
  // spans 112 to 4 pixels from the right edge, with 4 pixels of margin on either side of the text.
  const double w = d.text_width(line) + 8;
  const double top = 4 + kNoticeRowH * row;
  d.rect_color(rt::kCanvasW - w - 4, top, rt::kCanvasW - 4, top + 14, rt::kBlack, 0.8);
  d.set_color(rt::rgb(255, 96, 96));
  d.text(rt::kCanvasW - w, top + 3, line);
  d.set_color(rt::kWhite);
}

const rt::Register<save_notice> reg_save_notice{"save_notice"};

}  // namespace game
