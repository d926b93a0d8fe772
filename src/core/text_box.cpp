#include "core/text_box.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/assets.hpp"
#include "runtime/room.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/events.hpp"

namespace game {
namespace {

constexpr double kTextDepth = -50;
constexpr double kTerminalDepth = -100;

// Byte length of the first `n` characters of UTF-8 text.
std::size_t prefix_bytes(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  while (i < s.size() && n > 0) {
    // Takes the first byte of a character and then its continuation bytes (10xxxxxx), so the cut
    // does not split one: in "éa", n = 1 gives 2 bytes.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --n;
  }
  return i;
}

std::size_t char_count(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The texts of boxes that closed, kept for the boxes that open next: a box
// opens in the middle of play (a boss's defeat, a pickup), where a string of
// its own would be a heap block. A few are made, with room, before any frame.
class SpareTexts {
 public:
  SpareTexts() {
    texts_.reserve(kKept);
    for (std::size_t i = 0; i < kMade; ++i) texts_.emplace_back().reserve(kRoom);
  }
  std::string take(std::string_view text) {
    std::string s;
    if (!texts_.empty()) {
      s = std::move(texts_.back());
      texts_.pop_back();
    }
    s.assign(text);
    return s;
  }
  void give_back(std::string&& s) {
    if (s.capacity() >= kRoom && texts_.size() < texts_.capacity()) texts_.push_back(std::move(s));
  }

 private:
  static constexpr std::size_t kMade = 4, kKept = 16, kRoom = 256;
  std::vector<std::string> texts_;
};

// Never destroyed: a box that outlives the program's statics still gives its text back.
SpareTexts& spare_texts = *new SpareTexts;

double font_size(const rt::Font* f) {
  if (!f) return 0;
  return f->size > 0 ? f->size : f->line_height;
}

template <class Box>
void open_box(rt::Context& ctx, std::string_view message, double speed, double x, double y,
              double base_depth) {
  rt::Room& room = ctx.room();
  // Counted before the new box exists: the first text box gets depth -50, and a second one opened
  // beside it gets -51, which puts it in front.
  const int older = room.count<Box>();
  Box& box = room.create<Box>(x, y);
  box.depth = base_depth - older;
  // Must come before fill, which wraps and measures the message with this width.
  box.maxlength = room.view.w / 2;
  box.fill(message, speed);
  ctx.events.text(message);
}

}  // namespace

typing_box::~typing_box() { spare_texts.give_back(std::move(message)); }

void typing_box::fill(std::string_view message_text, double speed) {
  spare_texts.give_back(std::move(message));
  message = spare_texts.take(message_text);
  print = std::string_view(message).substr(0, 0);
  spd = speed;
  rt::Draw& d = ctx().draw;
  font_size = game::font_size(fnt_box);
  line_height = font_size * 1.5;
  text_length = static_cast<double>(char_count(message));
  d.set_font(fnt_box);
  text_width = d.text_width(message, line_height, maxlength);
  text_height = d.text_height(message, line_height, maxlength);
  boxwidth = text_width + 2 * padding;
  boxheight = text_height + 2 * padding;
}

// A box grows right and down from where its caller opened it, so one opened
// near the right or lower edge of the view would be cut off: it is drawn moved
// left and up as far as it must to show whole, frame included. Its position
// stays where it was opened.
rt::Point typing_box::drawn_at() const {
  const rt::View& v = room().view;
  const double frame = 1;
  double left = std::min(x, v.x + v.w - boxwidth - frame);
  double top = std::min(y, v.y + v.h - boxheight - frame);
  left = std::max(left, v.x + frame);
  top = std::max(top, v.y + frame);
  return {left, top};
}

void typing_box::on_draw(rt::Draw& d) {
  if (time < text_length) {
    time += spd;
    // A view of the message: a string of its own would be a heap block.
    print =
        std::string_view(message).substr(0, prefix_bytes(message, static_cast<std::size_t>(time)));
  }
  d.set_alpha(alpha_in);
  alpha_in = alpha_in < 1 ? std::min(1.0, alpha_in + spd / 10) : 1;

  const rt::Point at = drawn_at();
  const rt::Color c = style_colour();
  d.set_color(c);
  d.rect(at.x - 1, at.y - 1, at.x + boxwidth + 1, at.y + boxheight + 1);
  d.set_color(rt::kBlack);
  d.rect(at.x, at.y, at.x + boxwidth, at.y + boxheight);
  d.set_color(c);
  d.set_font(fnt_box);
  d.set_halign(rt::HAlign::left);
  d.set_valign(rt::VAlign::top);
  d.text(at.x + padding, at.y + padding, print, line_height, maxlength);
  d.set_color(rt::kWhite);
  d.set_alpha(1);
}

void show_text(rt::Context& ctx, std::string_view message, double speed, double x, double y) {
  open_box<text>(ctx, message, speed, x, y, kTextDepth);
}

void text_box(rt::Context& ctx, std::string_view message, double speed, double x, double y) {
  open_box<boxtt>(ctx, message, speed, x, y, kTerminalDepth);
}

const rt::Register<text> reg_text{"text"};
const rt::Register<boxtt> reg_boxtt{"boxtt"};

}  // namespace game
