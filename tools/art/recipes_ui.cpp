// Recipes for the interface: framed panels, gauge fills, the room-entry fade
// panel, lettered text and the pause pictures.
#include <sstream>
#include <stdexcept>

#include "recipe.hpp"

namespace art {

namespace {

std::vector<std::string> split_bar(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, '|');) out.push_back(part);
  return out;
}

// A bevelled box: outline, light top-left edge, shaded bottom-right edge, fill.
void draw_panel(Image& img, int x, int y, int w, int h, const std::vector<Rgba>& c) {
  fill_rect(img, x + 1, y, w - 2, h, c[0]);
  fill_rect(img, x, y + 1, w, h - 2, c[0]);
  fill_rect(img, x + 1, y + 1, w - 2, h - 2, c[1]);
  fill_rect(img, x + 2, y + 2, w - 3, h - 3, c[2]);
  fill_rect(img, x + 2, y + 2, w - 4, h - 4, c[3]);
}

std::vector<Image> panel(const Params& p, const RecipeContext& ctx) {
  Image img(p.whole("w", 32), p.whole("h", 32));
  draw_panel(img, 0, 0, img.w, img.h, ctx.colours(p, "colors", "kgGK"));
  return {img};
}

// A gauge fill, drawn partially by the game: a one-pixel clear margin so that
// it sits inside its box, light top row, main body, dark bottom row, and a
// notch every `notch` pixels so that the level reads at a glance.
std::vector<Image> bar(const Params& p, const RecipeContext& ctx) {
  Image img(p.whole("w", 64), p.whole("h", 8));
  auto c = ctx.colours(p, "colors", "yrR");
  int inset = p.whole("inset", 1), notch = p.whole("notch", 0);
  for (int y = inset; y < img.h - inset; ++y)
    for (int x = inset; x < img.w - inset; ++x) {
      Rgba col = y == inset ? c[0] : y == img.h - inset - 1 ? c[2] : c[1];
      if (notch > 0 && (x - inset) % notch == notch - 1 && y != inset) col = c[2];
      img.set(x, y, col);
    }
  return {img};
}

// Covers the view at room entry and slides off to the left: solid dark with a
// toothed, striped right edge so that the slide reads as motion.
std::vector<Image> fade_panel(const Params& p, const RecipeContext& ctx) {
  Image img(p.whole("w", 480), p.whole("h", 270));
  auto c = ctx.colours(p, "colors", "kNb");
  int tooth = p.whole("tooth", 12);
  for (int y = 0; y < img.h; ++y) {
    int phase = y % (2 * tooth);
    int edge = img.w - 1 - (phase < tooth ? phase : 2 * tooth - phase);
    for (int x = 0; x <= edge; ++x) {
      Rgba col = c[0];
      if (x > edge - 3)
        col = c[2];
      else if (x > edge - 8)
        col = c[1];
      img.set(x, y, col);
    }
  }
  return {img};
}

Image lettered(const RecipeContext& ctx, const Params& p, const std::string& text, Rgba colour,
               Rgba outline_colour, bool outlined) {
  const PixelFont& font = ctx.font(p.text("font", "fnt"));
  Image ink = render_text(font, text, colour);
  int pad = p.whole("pad", 1);
  Image img(ink.w + 2 * pad, ink.h + 2 * pad);
  blit(img, ink, pad, pad);
  if (outlined) outline(img, outline_colour);
  if (!p.has("plate")) return img;
  // a rounded backing plate keeps the words readable over busy scenery
  Rgba plate = ctx.colour(p.text("plate")[0]);
  plate.a = static_cast<std::uint8_t>(p.whole("plate_alpha", 200));
  Image backed(img.w, img.h);
  fill_rect(backed, 1, 0, img.w - 2, img.h, plate);
  fill_rect(backed, 0, 1, img.w, img.h - 2, plate);
  blit(backed, img, 0, 0);
  return backed;
}

// Text lettered in a pixel font. With hicolor= it has a second frame for the
// highlighted state of a menu entry.
std::vector<Image> text(const Params& p, const RecipeContext& ctx) {
  std::string words = p.text("text");
  if (words.empty()) throw std::runtime_error("text recipe needs text=");
  bool outlined = p.has("outline");
  Rgba edge = outlined ? ctx.colour(p.text("outline")[0]) : Rgba{};
  std::vector<Image> frames{
      lettered(ctx, p, words, ctx.colour(p.text("color", "w")[0]), edge, outlined)};
  if (p.has("hicolor")) {
    Rgba hi_edge = p.has("hioutline") ? ctx.colour(p.text("hioutline")[0]) : edge;
    frames.push_back(lettered(ctx, p, words, ctx.colour(p.text("hicolor")[0]), hi_edge, outlined));
  }
  return frames;
}

// A view-sized picture over the frozen game: a dimmed veil, a heading and three
// panels at the touch areas of the mobile pause screen (quit, title, resume),
// each with a caption and the key or button that chooses it.
std::vector<Image> pause_picture(const Params& p, const RecipeContext& ctx) {
  Image img(480, 270);
  Rgba veil = ctx.colour(p.text("veil", "k")[0]);
  veil.a = static_cast<std::uint8_t>(p.whole("veil_alpha", 170));
  fill_rect(img, 0, 0, img.w, img.h, veil);
  const PixelFont& font = ctx.font("fnt");
  const PixelFont& big = ctx.font("fnt_box");
  auto panel_colours = ctx.colours(p, "colors", "kgGK");
  Rgba ink = ctx.colour('w'), key_ink = ctx.colour(p.text("keycolor", "y")[0]);

  Image heading_ink = scaled(render_text(big, p.text("title", "PAUSE"), ink), 2);
  Image heading(heading_ink.w + 2, heading_ink.h + 2);
  blit(heading, heading_ink, 1, 1);
  outline(heading, ctx.colour('k'));
  blit(img, heading, (img.w - heading.w) / 2, 48);

  struct Area {
    int x0, x1;
  };
  const Area areas[] = {{112, 188}, {206, 263}, {279, 361}};
  auto captions = split_bar(p.text("labels", "Quit|Title|Resume"));
  auto keys = split_bar(p.text("keys"));
  if (captions.size() != 3 || keys.size() != 3)
    throw std::runtime_error("pause picture needs three labels and three keys");
  for (int i = 0; i < 3; ++i) {
    const Area& a = areas[i];
    draw_panel(img, a.x0, 84, a.x1 - a.x0 + 1, 101, panel_colours);
    Image cap = render_text(big, captions[static_cast<size_t>(i)], ink);
    int cx = (a.x0 + a.x1 + 1) / 2;
    blit(img, cap, cx - cap.w / 2, 122);
    // each line of the key hint centred on its own
    std::stringstream lines(keys[static_cast<size_t>(i)]);
    int y = 140;
    for (std::string line; std::getline(lines, line); y += font.line_height) {
      Image key = render_text(font, line, key_ink);
      blit(img, key, cx - key.w / 2, y);
    }
  }
  return {img};
}

// A tutorial prompt: a panel that rolls open from the top, with the keys or
// buttons to press and a caption. Frame 1 shows the keys pressed, so that the
// prompt's slow animation reads as a demonstration. round=1 draws pad buttons.
std::vector<Image> prompt(const Params& p, const RecipeContext& ctx) {
  int w = p.whole("w", 112), h = p.whole("h", 48);
  bool round = p.whole("round", 0) != 0;
  const PixelFont& font = ctx.font("fnt");
  auto keys = split_bar(p.text("keys"));
  std::string caption = p.text("caption");
  if (keys.empty() || caption.empty()) throw std::runtime_error("prompt needs keys= and caption=");
  auto panel_colours = ctx.colours(p, "colors", "kgGK");
  Rgba cap = ctx.colour('W'), cap_lit = ctx.colour('y'), cap_side = ctx.colour('g'),
       ink = ctx.colour('k'), edge = ctx.colour('k'), text_ink = ctx.colour('w');
  std::vector<Image> frames;
  for (int pressed = 0; pressed < 2; ++pressed) {
    Image img(w, h);
    draw_panel(img, 0, 0, w, h, panel_colours);
    std::vector<Image> labels;
    int total = 0;
    for (const auto& k : keys) {
      labels.push_back(render_text(font, k, ink));
      total += std::max(round ? 13 : 13, labels.back().w + 6) + 4;
    }
    int x = (w - total + 4) / 2, y = 8;
    for (const Image& label : labels) {
      int kw = std::max(13, label.w + 6), kh = 13, dy = pressed;
      if (round) {
        fill_disc(img, x + kw / 2.0, y + 7, kw / 2.0, edge);
        fill_disc(img, x + kw / 2.0, y + 7 + dy * 0.5, kw / 2.0 - 1, pressed ? cap_lit : cap);
      } else {
        fill_rect(img, x + 1, y, kw - 2, kh + 2, edge);
        fill_rect(img, x, y + 1, kw, kh, edge);
        fill_rect(img, x + 1, y + 1, kw - 2, kh, cap_side);
        fill_rect(img, x + 1, y + 1 + dy, kw - 2, kh - 2, pressed ? cap_lit : cap);
      }
      blit(img, label, x + (kw - label.w) / 2, y + 4 + dy);
      x += kw + 4;
    }
    Image words = render_text(font, caption, text_ink);
    blit(img, words, (w - words.w) / 2, h - 8 - words.h + 2);
    frames.push_back(img);
  }
  return frames;
}

// A touch button: a round or rounded-square plate with an enlarged label, see-
// through so that the game shows behind it; hicolor= adds a pressed frame.
std::vector<Image> button(const Params& p, const RecipeContext& ctx) {
  int w = p.whole("w", 64), h = p.whole("h", w), scale = p.whole("scale", 2);
  bool round = p.text("shape", "round") == "round";
  auto c = ctx.colours(p, "colors", "kGw");  // rim, plate, label
  int alpha = p.whole("alpha", 200);
  const PixelFont& font = ctx.font(p.text("font", "fnt"));
  Image label = scaled(render_text(font, p.text("text"), c[2]), scale);
  Box b = opaque_bounds(label);
  std::vector<Rgba> plates{c[1]};
  if (p.has("hicolor")) plates.push_back(ctx.colour(p.text("hicolor")[0]));
  std::vector<Image> frames;
  for (Rgba plate : plates) {
    Image img(w, h);
    plate.a = static_cast<std::uint8_t>(alpha);
    Rgba rim = c[0];
    rim.a = static_cast<std::uint8_t>(std::min(255, alpha + 40));
    if (round) {
      fill_disc(img, w / 2.0, h / 2.0, w / 2.0, rim);
      fill_disc(img, w / 2.0, h / 2.0, w / 2.0 - 2, plate);
    } else {
      fill_rect(img, 2, 0, w - 4, h, rim);
      fill_rect(img, 0, 2, w, h - 4, rim);
      fill_rect(img, 1, 1, w - 2, h - 2, rim);
      fill_rect(img, 2, 2, w - 4, h - 4, plate);
    }
    if (std::string dir = p.text("arrow"); !dir.empty()) {
      // a solid arrow head, pointing left, right or up
      Image head(w, h);
      double cx = w / 2.0, cy = h / 2.0, r = w * 0.22;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          double u = (x + 0.5 - cx) / r, v = (y + 0.5 - cy) / r;
          if (dir == "left") u = -u;
          if (dir == "up") std::swap(u, v), u = -u;
          if (u >= -0.8 && u <= 0.9 && std::abs(v) <= (0.9 - u) * 0.75) head.set(x, y, c[2]);
        }
      outline(head, ctx.colour('k'));
      blit(img, head, 0, 0);
    }
    if (!b.empty()) {
      int lx = (w - (b.right - b.left + 1)) / 2 - b.left,
          ly = (h - (b.bottom - b.top + 1)) / 2 - b.top;
      Image lettered_label(label.w + 2, label.h + 2);
      blit(lettered_label, label, 1, 1);
      outline(lettered_label, ctx.colour('k'));
      blit(img, lettered_label, lx - 1, ly - 1);
    }
    frames.push_back(img);
  }
  return frames;
}

const RecipeRegistration reg_button("button", button);
const RecipeRegistration reg_prompt("prompt", prompt);
const RecipeRegistration reg_panel("panel", panel);
const RecipeRegistration reg_bar("bar", bar);
const RecipeRegistration reg_fade("fade_panel", fade_panel);
const RecipeRegistration reg_text("text", text);
const RecipeRegistration reg_pause("pause_picture", pause_picture);

}  // namespace

}  // namespace art
