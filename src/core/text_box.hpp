#pragma once
// The typing text boxes: a black box with a one-pixel frame in which a message
// is revealed character by character while the box fades in.
#include <string>
#include <string_view>

#include "runtime/context.hpp"
#include "runtime/entity.hpp"
#include "runtime/room_map.hpp"

namespace game {

// What both box styles share (not a kind of its own: removing every `text`
// leaves the terminal boxes alone).
struct typing_box : rt::Entity {
  std::string message;  // the full text (the game calls this field `text`)
  double spd = 0.5;     // characters revealed per frame
  double padding = 16;
  double maxlength = 240;  // wrapping width
  double font_size = 0;
  double line_height = 0;
  double text_length = 0;  // characters
  double text_width = 0, text_height = 0;
  double boxwidth = 0, boxheight = 0;
  double time = 0;         // characters revealed so far, fractional
  std::string_view print;  // the revealed part, the start of `message`
  double alpha_in = 0;

  ~typing_box() override;
  void on_draw(rt::Draw& d) override;
  // Where the box is drawn: where it was opened, moved into the view.
  rt::Point drawn_at() const;
  // Sizes the box for the whole message, so its frame never grows while typing.
  void fill(std::string_view message_text, double speed);
  virtual rt::Color style_colour() const = 0;
};

// The white box of in-world messages.
struct text : typing_box {
  rt::Color style_colour() const override { return rt::kWhite; }
};

// The green box of terminals.
struct boxtt : typing_box {
  rt::Color style_colour() const override { return rt::rgb(0, 204, 26); }
};

void show_text(rt::Context& ctx, std::string_view message, double speed, double x, double y);
void text_box(rt::Context& ctx, std::string_view message, double speed, double x, double y);

}  // namespace game
