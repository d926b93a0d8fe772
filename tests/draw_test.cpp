/*
 * Checks the drawing service by its pixels: each test draws into a canvas and compares the result
 * with a picture written out as letters, with single blended colours, or with the same scene
 * computed another way. Small sprites, a font and tiles are built in code and put into an asset
 * bank, so no asset files are needed and every expected pixel can be worked out by hand. A Draw is
 * made on such a bank, and begin_room() sets the view and fills the background before anything is
 * drawn. Sprites, rectangles, lines, text and tile layers are covered in turn, then saving the
 * canvas as a PNG.
 */
#include "runtime/services/draw.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "runtime/raster/png.hpp"
#include "runtime/raster/text_layout.hpp"
#include "runtime/raster/trig.hpp"
#include "runtime/room_map.hpp"

namespace {

using rt::Color;

constexpr Color kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};
constexpr Color kYellow{255, 255, 0}, kCyan{0, 255, 255}, kMagenta{255, 0, 255};

// Expected colours go through the same packing as the canvas, so tests never depend on the order
// of the channels in a pixel.
std::uint32_t packed(Color c, std::uint32_t a = 255) { return rt::raster::pack(c, a); }

// Pixels as letters, so expected pictures can be written out in the test.
char letter(std::uint32_t px) {
  // Keyed by the whole opaque pixel, so a colour that is off by a single step, or blended where it
  // should not be, has no letter and turns into '?' in the failure message.
  static const std::map<std::uint32_t, char> names = {
      {packed(rt::kBlack), '.'}, {packed(kRed), 'R'},      {packed(kGreen), 'G'},
      {packed(kBlue), 'B'},      {packed(kYellow), 'Y'},   {packed(kCyan), 'C'},
      {packed(kMagenta), 'M'},   {packed(rt::kWhite), 'W'}};
  auto it = names.find(px);
  return it == names.end() ? '?' : it->second;
}

// Nothing is clipped here: the window must lie inside the canvas, or the index runs into another
// row or out of the buffer. That is why the cases at the right and bottom edges use windows
// starting at 472 and 262, which end exactly at 480 and 270.
std::vector<std::string> picture(const rt::Canvas& c, int x0, int y0, int w, int h) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) row += letter(c.pixels()[y * c.width() + x]);
    rows.push_back(row);
  }
  return rows;
}

// Pixels run row by row from the top and must number w * h.
rt::Image image(int w, int h, const std::vector<std::uint32_t>& pixels) {
  rt::Image img;
  img.w = w;
  img.h = h;
  img.pixels = pixels;
  return img;
}

// All frames share the size w x h; a FrameRect gives only the frame's top-left corner on the
// sheet. The sheet is the index that add_sheet() returned.
rt::Sprite sprite(const char* name, int sheet, int w, int h, std::vector<rt::FrameRect> frames,
                  int ox = 0, int oy = 0) {
  rt::Sprite s;
  s.name = name;
  s.sheet = sheet;
  s.w = w;
  s.h = h;
  s.origin_x = ox;
  s.origin_y = oy;
  s.frames = std::move(frames);
  return s;
}

// A 3 x 2 sprite whose every texel has its own colour, so a picture shows
// exactly how it was placed; frame 1 is frame 0 upside down.
struct Sprites {
  // Owns what the three pointers below refer to. A copied Sprites would still point into the bank
  // of the one it was copied from.
  rt::AssetBank bank;
  const rt::Sprite* plain;
  const rt::Sprite* centred;  // the same frames, origin at texel (1, 1)
  const rt::Sprite* glass;    // one white texel at half opacity
  Sprites() {
    const std::uint32_t r = packed(kRed), g = packed(kGreen), b = packed(kBlue);
    const std::uint32_t y = packed(kYellow), c = packed(kCyan), m = packed(kMagenta);
    // Rows 0 and 1 hold frame 0, rows 2 and 3 the same two rows swapped. The fourth column lies
    // outside both frames, so anything from it in a picture means that a draw read past the
    // frame's edge; its top texel also serves as the only frame of `glass`.
    const int sheet = bank.add_sheet(image(4, 4,
                                           {r, g, b, packed(rt::kWhite, 128),  //
                                            y, c, m, 0,                        //
                                            y, c, m, 0,                        //
                                            r, g, b, 0}));
    plain = &bank.add_sprite(sprite("plain", sheet, 3, 2, {{0, 0}, {0, 2}}));
    centred = &bank.add_sprite(sprite("centred", sheet, 3, 2, {{0, 0}, {0, 2}}, 1, 1));
    glass = &bank.add_sprite(sprite("glass", sheet, 1, 1, {{3, 0}}));
  }
};

struct TransformCase {
  const char* name;
  rt::View view;
  // A plain function pointer, so the lambdas in the table cannot capture; all they need comes in
  // as arguments.
  void (*draw)(rt::Draw&, const Sprites&);
  int x0, y0;  // top-left of the 8 x 8 picture
  std::vector<std::string> expected;
};

// As large as the canvas, so one room unit is one pixel.
const rt::View kFullView{0, 0, 480, 270};

const TransformCase kTransformCases[] = {
    {"plain",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 4, 4); },
     0,
     0,
     {"........", "........", "........", "........", "....RGB.", "....YCM.", "........",
      "........"}},
    {"origin",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.centred, 0, 4, 4); },
     0,
     0,
     {"........", "........", "........", "...RGB..", "...YCM..", "........", "........",
      "........"}},
    {"mirrored",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 4, 4, -1, 1); },
     0,
     0,
     {"........", "........", "........", "........", ".BGR....", ".MCY....", "........",
      "........"}},
    {"flipped",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 4, 4, 1, -1); },
     0,
     0,
     {"........", "........", "....YCM.", "....RGB.", "........", "........", "........",
      "........"}},
    {"scale 2",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 2, 2, 2, 2); },
     0,
     0,
     {"........", "........", "..RRGGBB", "..RRGGBB", "..YYCCMM", "..YYCCMM", "........",
      "........"}},
    {"rotate 90",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 4, 4, 1, 1, 90); },
     0,
     0,
     {"........", "....BM..", "....GC..", "....RY..", "........", "........", "........",
      "........"}},
    {"rotate 180",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 4, 4, 1, 1, 180); },
     0,
     0,
     {"........", "........", ".MCY....", ".BGR....", "........", "........", "........",
      "........"}},
    {"rotate -90",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 4, 4, 1, 1, -90); },
     0,
     0,
     {"........", "........", "........", "........", "..YR....", "..CG....", "..MB....",
      "........"}},
    {"rotate 90 about the origin",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.centred, 0, 4, 4, 1, 1, 450); },
     0,
     0,
     {"........", "........", "...BM...", "...GC...", "...RY...", "........", "........",
      "........"}},
    {"part",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite_part(s.plain, 0, 1, 0, 2, 2, 4, 4); },
     0,
     0,
     {"........", "........", "........", "........", "....GB..", "....CM..", "........",
      "........"}},
    {"part cut to the frame",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite_part(s.plain, 0, -1, 1, 9, 9, 4, 4); },
     0,
     0,
     {"........", "........", "........", "........", ".....YCM", "........", "........",
      "........"}},
    {"part scaled",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite_part(s.plain, 0, 2, 1, 1, 1, 4, 4, 2, 3); },
     0,
     0,
     {"........", "........", "........", "........", "....MM..", "....MM..", "....MM..",
      "........"}},
    {"frame wraps past the end",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 3.9, 4, 4); },
     0,
     0,
     {"........", "........", "........", "........", "....YCM.", "....RGB.", "........",
      "........"}},
    {"frame wraps below 0",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, -0.5, 4, 4); },
     0,
     0,
     {"........", "........", "........", "........", "....YCM.", "....RGB.", "........",
      "........"}},
    {"fractional position lands on the nearest pixel",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 4.4, 4.6); },
     0,
     0,
     {"........", "........", "........", "........", "........", "....RGB.", "....YCM.",
      "........"}},
    {"view offset",
     {10, 20, 480, 270},
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 14, 24); },
     0,
     0,
     {"........", "........", "........", "........", "....RGB.", "....YCM.", "........",
      "........"}},
    {"view zoom",
     {10, 10, 240, 135},
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 12, 12); },
     4,
     4,
     {"RRGGBB..", "RRGGBB..", "YYCCMM..", "YYCCMM..", "........", "........", "........",
      "........"}},
    {"clipped at the top-left corner",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, -1, -1); },
     0,
     0,
     {"CM......", "........", "........", "........", "........", "........", "........",
      "........"}},
    {"clipped at the bottom-right corner",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 478, 269, 1, 1, 0); },
     472,
     262,
     {"........", "........", "........", "........", "........", "........", "........",
      "......RG"}},
    {"rotated and clipped at the corner",
     kFullView,
     [](rt::Draw& d, const Sprites& s) { d.sprite(s.plain, 0, 479, 2, 1, 1, 90); },
     472,
     0,
     {".......G", ".......R", "........", "........", "........", "........", "........",
      "........"}},
};

class DrawTransform : public testing::TestWithParam<TransformCase> {};

TEST_P(DrawTransform, PlacesEveryTexel) {
  const TransformCase& c = GetParam();
  // Declared before the Draw that uses its bank, so it is also destroyed after it.
  Sprites s;
  rt::Draw draw(s.bank);
  draw.begin_room(c.view, rt::kBlack);
  c.draw(draw, s);
  EXPECT_EQ(picture(draw.canvas(), c.x0, c.y0, 8, 8), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Draw, DrawTransform, testing::ValuesIn(kTransformCases),
                         [](const testing::TestParamInfo<TransformCase>& param) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter's name, and each name must be unique. Everything else
                           // becomes '_': "rotate 90" turns into rotate_90 and "rotate -90" into
                           // rotate__90, which still differ. New cases need names that stay
                           // distinct in the same way.
                           std::string name;
                           for (const char* p = param.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Unchecked like picture(): x and y must be on the canvas.
std::uint32_t pixel(const rt::Draw& d, int x, int y) {
  return d.canvas().pixels()[y * d.canvas().width() + x];
}

TEST(DrawSprite, TintMultipliesAndAlphaBlendsOverTheCanvas) {
  Sprites s;
  rt::Draw draw(s.bank);
  draw.begin_room(kFullView, rt::rgb(0, 0, 100));
  // Each channel is scaled by the tint's: the red texel becomes 255 * 128 / 255 = 128, and the
  // yellow one below it (128, 64, 0). The blue background must not show through, as the draw is
  // still opaque.
  draw.sprite(s.plain, 0, 0, 0, 1, 1, 0, rt::rgb(128, 64, 255));
  EXPECT_EQ(pixel(draw, 0, 0), packed(rt::rgb(128, 0, 0)));
  EXPECT_EQ(pixel(draw, 0, 1), packed(rt::rgb(128, 64, 0)));

  // Half of the red and half of the background: 255 and 100 become 128 and 50.
  draw.sprite(s.plain, 0, 10, 0, 1, 1, 0, rt::kWhite, 0.5);
  EXPECT_EQ(pixel(draw, 10, 0), packed(rt::rgb(128, 0, 50)));

  // The texel's own alpha and the draw's alpha multiply.
  draw.sprite(s.glass, 0, 20, 0);
  // White at alpha 128 adds 128 to each channel, and the background keeps 127/255 of its blue,
  // about 50, which makes 178. With the draw's own 0.5 on top the weight falls to 64: 64 + 100 *
  // 191 / 255 gives 139.
  EXPECT_EQ(pixel(draw, 20, 0), packed(rt::rgb(128, 128, 178)));
  draw.sprite(s.glass, 0, 21, 0, 1, 1, 0, rt::kWhite, 0.5);
  EXPECT_EQ(pixel(draw, 21, 0), packed(rt::rgb(64, 64, 139)));

  draw.sprite(s.plain, 0, 30, 0, 1, 1, 0, rt::kWhite, 0);
  EXPECT_EQ(pixel(draw, 30, 0), packed(rt::rgb(0, 0, 100)));
}

TEST(DrawSprite, DegenerateDrawsLeaveTheCanvasAlone) {
  Sprites s;
  // Sheet 7 does not exist, as the bank holds a single sheet. Neither sprite is added to the bank;
  // a draw takes any sprite it is handed and has to cope with what that one refers to.
  rt::Sprite no_sheet = sprite("no_sheet", 7, 3, 2, {{0, 0}});
  rt::Sprite no_frames = sprite("no_frames", 0, 3, 2, {});
  rt::Draw draw(s.bank);
  draw.begin_room(kFullView, rt::kBlack);
  // Has to be a copy: a reference would compare the canvas with itself at the end.
  const rt::Canvas before = draw.canvas();
  draw.sprite(nullptr, 0, 4, 4);
  draw.sprite(&no_sheet, 0, 4, 4);
  draw.sprite(&no_frames, 0, 4, 4);
  // No value can be relied on to be finite or near the canvas: NaN as frame, scale or alpha,
  // positions far outside an int, and a scale of 0 must each draw nothing. The turned sprite at
  // 4e6 does the same with a position that does fit an int.
  draw.sprite(s.plain, NAN, 1e300, -1e300);
  draw.sprite(s.plain, 0, 4, 4, 0, 1);
  draw.sprite(s.plain, 0, 4, 4, 1, NAN);
  draw.sprite(s.plain, 0, 4, 4, 1, 1, 0, rt::kWhite, NAN);
  draw.sprite(s.plain, 0, 4e6, 4, 3, 3, 33);
  // Switches off everything that follows, rectangles included, so this pair has to stay last; any
  // draw placed after it would pass without being tested.
  draw.set_enabled(false);
  draw.sprite(s.plain, 0, 4, 4);
  draw.rect(0, 0, 10, 10);
  EXPECT_TRUE(std::equal(before.pixels(), before.pixels() + 480 * 270, draw.canvas().pixels()));
}

TEST(DrawSprite, QuarterTurnOfALargeSpriteIsItsExactTransposition) {
  rt::AssetBank bank;
  std::vector<std::uint32_t> px(37 * 23);
  // 251 and 7 have no common factor and 251 * 7 = 1757 exceeds the 851 texels, so every texel has
  // its own colour and none can be mistaken for another. The blue of 9 keeps them all apart from
  // the black background.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = packed(rt::rgb(int(i % 251), int(i % 7), 9));
  const int sheet = bank.add_sheet(image(37, 23, px));
  const rt::Sprite* s = &bank.add_sprite(sprite("big", sheet, 37, 23, {{0, 0}}, 5, 3));
  rt::Draw draw(bank);
  draw.begin_room(kFullView, rt::kBlack);
  // The fractions round away to (100, 100). With the origin at (5, 3), texel (0, 0) then lands on
  // pixel (97, 104) and the last one, (36, 22), on (119, 68).
  draw.sprite(s, 0, 100.2, 100.3, 1, 1, 90);
  // Texel (u, v) lands at (x + v - oy, y - 1 - u + ox).
  for (int v = 0; v < 23; ++v)
    for (int u = 0; u < 37; ++u)
      ASSERT_EQ(pixel(draw, 100 + v - 3, 100 - 1 - u + 5), px[std::size_t(v) * 37 + u])
          << u << "," << v;
}

// Every pixel whose centre lies in the turned square is covered, and no other.
TEST(DrawSprite, RotationCoversExactlyThePixelCentresInside) {
  rt::AssetBank bank;
  const int sheet = bank.add_sheet(image(20, 20, std::vector<std::uint32_t>(400, packed(kRed))));
  const rt::Sprite* s = &bank.add_sprite(sprite("square", sheet, 20, 20, {{0, 0}}, 10, 10));
  rt::Draw draw(bank);
  for (double angle : {15.0, 30.0, 45.0, 61.5, 123.0, -200.25}) {
    // Every angle starts from an empty canvas, or pixels of the previous square would count as
    // covered.
    draw.begin_room(kFullView, rt::kBlack);
    draw.sprite(s, 0, 50, 50.5, 1, 1, angle);
    const double a = angle * std::numbers::pi / 180;
    // Half the diagonal of the square is about 14.2, so a window of 20 pixels to each side holds
    // it at any angle, with room to catch stray pixels.
    for (int y = 30; y < 70; ++y)
      for (int x = 30; x < 70; ++x) {
        const double dx = x + 0.5 - 50, dy = y + 0.5 - 50.5;
        // Turns the pixel centre back into the square's own axes, where the test for inside is
        // just a comparison with the half size of 10. The signs fit a y axis that points down: at
        // 90 degrees u is -dy and v is dx.
        const double u = std::cos(a) * dx - std::sin(a) * dy;
        const double v = std::sin(a) * dx + std::cos(a) * dy;
        const double margin =
            std::min({std::fabs(u - 10), std::fabs(u + 10), std::fabs(v - 10), std::fabs(v + 10)});
        if (margin < 1e-3) continue;  // on an edge: either answer is right
        const bool inside = std::fabs(u) < 10 && std::fabs(v) < 10;
        EXPECT_EQ(pixel(draw, x, y) == packed(kRed), inside) << angle << " at " << x << "," << y;
      }
  }
}

TEST(DrawTrig, ExactAtQuarterTurnsAndAccurateBetween) {
  using rt::raster::kQ30One;
  using rt::raster::sin_cos_degrees;
  // Results are fixed-point numbers in which kQ30One stands for 1. Quarter turns must be exact to
  // the last bit, since sprites turned by 90 degrees are expected to land texel for texel. An
  // angle that is not finite counts as 0.
  const std::pair<double, rt::raster::SinCos> exact[] = {
      {0, {0, kQ30One}},    {90, {kQ30One, 0}},  {180, {0, -kQ30One}}, {270, {-kQ30One, 0}},
      {-90, {-kQ30One, 0}}, {720, {0, kQ30One}}, {NAN, {0, kQ30One}},  {INFINITY, {0, kQ30One}},
  };
  for (const auto& [deg, sc] : exact) {
    EXPECT_EQ(sin_cos_degrees(deg).sin, sc.sin) << deg;
    EXPECT_EQ(sin_cos_degrees(deg).cos, sc.cos) << deg;
  }
  // The odd step reaches angles in all quadrants and on both sides of 0, beyond a full turn each
  // way.
  for (double deg = -400; deg <= 400; deg += 0.37) {
    const rt::raster::SinCos sc = sin_cos_degrees(deg);
    // The reference has to be rounded in the same way. Rounding moves an angle by up to 1/2048 of
    // a degree, about 8.5e-6 radians, which alone could exceed the tolerance of 1e-8 many times
    // over.
    const double units = std::round(deg * 1024) / 1024;  // the resolution it works at
    EXPECT_NEAR(double(sc.sin) / kQ30One, std::sin(units * std::numbers::pi / 180), 1e-8) << deg;
    EXPECT_NEAR(double(sc.cos) / kQ30One, std::cos(units * std::numbers::pi / 180), 1e-8) << deg;
  }
}

TEST(DrawRect, CornersAreInclusiveFilledOrOutlined) {
  rt::AssetBank bank;
  rt::Draw draw(bank);
  draw.begin_room(kFullView, rt::kBlack);
  draw.set_color(kRed);
  // Both corners belong to the rectangle, so x 1 to 5 and y 1 to 6 give 5 x 6 pixels.
  draw.rect(5, 6, 1, 1);  // corners in either order
  draw.set_color(kGreen);
  // The last argument asks for the outline only; the red inside it must survive.
  draw.rect(3, 1, 6, 4, true);
  EXPECT_EQ(picture(draw.canvas(), 0, 0, 8, 8),
            (std::vector<std::string>{"........", ".RRGGGG.", ".RRGRRG.", ".RRGRRG.", ".RRGGGG.",
                                      ".RRRRR..", ".RRRRR..", "........"}));
}

TEST(DrawRect, TranslucentOutlineBlendsEachPixelOnce) {
  rt::AssetBank bank;
  rt::Draw draw(bank);
  draw.begin_room(kFullView, rt::kBlack);
  draw.rect_color(2, 2, 6, 5, rt::kWhite, 0.5, true);
  draw.rect_color(10, 2, 10, 2, rt::kWhite, 0.5, true);  // a one-pixel outline
  // White at 0.5 over black. A pixel blended twice would come out near 192, which is what corners
  // would show if the four sides overlapped. In the one-pixel outline all four sides fall on the
  // same pixel.
  const std::uint32_t half = packed(rt::rgb(128, 128, 128));
  for (auto [x, y] : {std::pair{2, 2}, {6, 2}, {2, 5}, {6, 5}, {4, 2}, {2, 3}, {6, 4}, {10, 2}})
    EXPECT_EQ(pixel(draw, x, y), half) << x << "," << y;
  EXPECT_EQ(pixel(draw, 4, 3), packed(rt::kBlack));
}

TEST(DrawRect, ScalesWithTheViewAndClipsToTheCanvas) {
  rt::AssetBank bank;
  rt::Draw draw(bank);
  draw.begin_room({1, 1, 240, 135}, rt::kBlack);
  // Inclusive corners count in room units, so a unit covers all of its pixels. From x 2 to 3 under
  // a view that starts at 1 and doubles, the pixels are 2 to 5; the single row y 2 becomes rows 2
  // and 3.
  draw.rect_color(2, 2, 3, 2, kBlue, 1);
  // Reaches far past three edges of the canvas; the checks on both bottom corners show that it is
  // cut there and not dropped.
  draw.rect_color(-1000, 100, 1000, 10000, kRed, 1);
  EXPECT_EQ(picture(draw.canvas(), 0, 0, 8, 5),
            (std::vector<std::string>{"........", "........", "..BBBB..", "..BBBB..", "........"}));
  EXPECT_EQ(pixel(draw, 0, 269), packed(kRed));
  EXPECT_EQ(pixel(draw, 479, 269), packed(kRed));
  // Switching to the GUI keeps what the room has drawn: the blue pixel at (2, 2) is still there
  // next to the new green one.
  draw.begin_gui();  // GUI coordinates are canvas pixels
  draw.rect_color(0, 0, 0, 0, kGreen, 1);
  EXPECT_EQ(picture(draw.canvas(), 0, 0, 3, 3), (std::vector<std::string>{"G..", "...", "..B"}));
}

TEST(DrawLine, IncludesBothEndsAndClips) {
  rt::AssetBank bank;
  rt::Draw draw(bank);
  draw.begin_room(kFullView, rt::kBlack);
  draw.set_color(kYellow);
  // Six columns over three rows make two pixels a row, with both ends included. The second line
  // starts at x -5 and must appear from column 0 on.
  draw.line(1, 1, 6, 3);
  draw.line(-5, 6, 3, 6);
  EXPECT_EQ(picture(draw.canvas(), 0, 0, 8, 8),
            (std::vector<std::string>{"........", ".YY.....", "...YY...", ".....YY.", "........",
                                      "........", "YYYY....", "........"}));
}

// A font built in code: every letter is a solid 4 x 6 block with an advance
// of 4, so drawn pixels show exactly where the text went; a space is 2 wide.
struct TestFont {
  // Holds the font that `font` points to, so it has to live as long as any Draw made on it.
  rt::AssetBank bank;
  const rt::Font* font;
  TestFont() {
    rt::Font f;
    f.name = "fnt_test";
    f.sheet = bank.add_sheet(image(4, 6, std::vector<std::uint32_t>(24, packed(rt::kWhite))));
    f.line_height = 8;
    const std::uint32_t letters[] = {'a', 'b', 'c', 'd', 'W', 0xE9 /* e acute */};
    // All letters share the one block on the sheet, since only their position matters. The last
    // number is the advance. The accented letter takes two bytes in UTF-8 and tests that text is
    // read by character.
    for (std::uint32_t cp : letters) f.glyphs[cp] = {0, 0, 4, 6, 0, 0, 4};
    // Has no pixels and still moves the pen by 2.
    f.glyphs[' '] = {0, 0, 0, 0, 0, 0, 2};
    font = &bank.add_font(std::move(f));
  }
};

// Collects the lines in the order the layout reports them, copying each one. On the way it checks
// that the reported width equals the measured width of the same text, so every case in BreaksLines
// tests both.
std::vector<std::string> lines_of(const rt::Font& f, std::string_view s, double wrap) {
  std::vector<std::string> out;
  rt::raster::layout_text(f, s, wrap, [&](const rt::raster::TextLine& l) {
    out.emplace_back(l.text);
    EXPECT_EQ(l.width, rt::raster::advance_width(f, l.text)) << l.text;
  });
  return out;
}

TEST(DrawText, BreaksLines) {
  TestFont t;
  using Lines = std::vector<std::string>;
  // A negative wrap means no limit. In "aaa bb cc" at 20, "aaa bb" needs 12 + 2 + 8 = 22, so the
  // line ends after "aaa", while "bb cc" needs 18 and fits. A word wider than the limit is cut: at
  // 10, two letters take 8 and a third would make 12. At least one character goes on each line, so
  // a wrap of 0 still gets to the end of the text.
  const struct {
    const char* text;
    double wrap;
    Lines lines;
  } cases[] = {
      {"", -1, {""}},
      {"ab\ncd", -1, {"ab", "cd"}},
      {"ab\n", -1, {"ab", ""}},
      {"aaa bb cc", 20, {"aaa", "bb cc"}},
      {"aaaa bbbb", 16, {"aaaa", "bbbb"}},  // exactly the width fits
      {"aa  bb", 100, {"aa  bb"}},
      {"aa   bb", 8, {"aa", "bb"}},  // the spaces at a break go
      {"aaaaaaa", 10, {"aa", "aa", "aa", "a"}},
      {"a bbbbbb c", 12, {"a", "bbb", "bbb", "c"}},
      {"ab", 0, {"a", "b"}},
      {"ab cd\nabcd abcd", 16, {"ab", "cd", "abcd", "abcd"}},
      {"\xC3\xA9\xC3\xA9 a", 9, {"\xC3\xA9\xC3\xA9", "a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines_of(*t.font, c.text, c.wrap), c.lines) << c.text;
}

struct Extent {
  // The start values are the reverse of any real extent, so the first pixel found replaces all
  // four through min and max.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive; x1 < x0 when nothing
  friend bool operator==(const Extent&, const Extent&) = default;
};
// Lets GoogleTest print the corners when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Extent& e) {
  return o << "(" << e.x0 << "," << e.y0 << ")-(" << e.x1 << "," << e.y1 << ")";
}
// What was drawn inside the window [x0, x1) x [y0, y1), by default the canvas.
Extent drawn_extent(const rt::Canvas& c, int x0 = 0, int y0 = 0, int x1 = rt::kCanvasW,
                    int y1 = rt::kCanvasH) {
  Extent e;
  // Any pixel that is not black counts as drawn, so the background must be black.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (c.pixels()[y * c.width() + x] != packed(rt::kBlack)) {
        e = {std::min(e.x0, x), std::min(e.y0, y), std::max(e.x1, x), std::max(e.y1, y)};
      }
  return e;
}

// Text boxes size themselves by measuring: whatever is drawn must fill exactly
// the measured box, for every alignment, wrap and line height.
TEST(DrawText, MeasuringAgreesWithDrawing) {
  TestFont t;
  rt::Draw draw(t.bank);
  // First and last lines all have letters in them; a blank one would leave the measured box taller
  // than its ink. The blank line in the middle is harmless and checks that it still takes up
  // height.
  const char* texts[] = {"a", "ab cd", "aaa bb cc dddd a", "ab\n\nabcd", "aaaaaaaaaaa bb"};
  for (const char* s : texts)
    for (double wrap : {-1.0, 13.0, 20.0})
      for (double sep : {-1.0, 6.0, 12.0})
        for (auto h : {rt::HAlign::left, rt::HAlign::center, rt::HAlign::right})
          for (auto v : {rt::VAlign::top, rt::VAlign::middle, rt::VAlign::bottom}) {
            // Clears the canvas for each combination; text left from the last one would widen the
            // extent.
            draw.begin_room(kFullView, rt::kBlack);
            draw.set_font(t.font);
            draw.set_halign(h);
            draw.set_valign(v);
            draw.text(200, 100, s, sep, wrap);
            const int w = int(draw.text_width(s, sep, wrap));
            const int ht = int(draw.text_height(s, sep, wrap));
            // Works out the box's left edge from the measured width: the given x is its left,
            // middle or right. Halving loses nothing, as every advance and line height used here
            // is even.
            const int left = 200 - (h == rt::HAlign::center  ? w / 2
                                    : h == rt::HAlign::right ? w
                                                             : 0);
            const int top = 100 - (v == rt::VAlign::middle   ? ht / 2
                                   : v == rt::VAlign::bottom ? ht
                                                             : 0);
            // Glyphs are 6 high in lines of `sep`: the last line's glyph ends the block.
            const int spacing = sep < 0 ? 8 : int(sep);
            // For "ab cd" unwrapped at the top left, the width is 18 and the height 8, so the ink
            // must run from (200, 100) to (217, 105).
            const Extent expected{left, top, left + w - 1, top + ht - spacing + 6 - 1};
            EXPECT_EQ(drawn_extent(draw.canvas(), 100, 0, 300, 200), expected)
                << '"' << s << "\" wrap " << wrap << " sep " << sep << " h" << int(h) << " v"
                << int(v);
          }
}

TEST(DrawText, CentresEachLineAndUsesColourAndAlpha) {
  TestFont t;
  rt::Draw draw(t.bank);
  draw.begin_room(kFullView, rt::kBlack);
  draw.set_font(t.font);
  draw.set_halign(rt::HAlign::center);
  draw.set_color(rt::rgb(200, 100, 0));
  draw.set_alpha(0.5);
  draw.text(50, 10, "abcd\nab");
  // Half of (200, 100, 0) over black.
  const std::uint32_t ink = packed(rt::rgb(100, 50, 0));
  // Lines are centred one by one: "abcd" is 16 wide and covers 42 to 57, "ab" is 8 wide and covers
  // 46 to 53 one line height lower. The neighbours on each side must be black, which fixes both
  // ends exactly.
  EXPECT_EQ(pixel(draw, 42, 10), ink);
  EXPECT_EQ(pixel(draw, 57, 10), ink);
  EXPECT_EQ(pixel(draw, 41, 10), packed(rt::kBlack));
  EXPECT_EQ(pixel(draw, 58, 10), packed(rt::kBlack));
  EXPECT_EQ(pixel(draw, 46, 18), ink);
  EXPECT_EQ(pixel(draw, 53, 18), ink);
  EXPECT_EQ(pixel(draw, 45, 18), packed(rt::kBlack));
  EXPECT_EQ(pixel(draw, 54, 18), packed(rt::kBlack));
}

TEST(DrawText, ScaledTextScalesGlyphsAndSpacing) {
  TestFont t;
  rt::Draw draw(t.bank);
  draw.begin_room(kFullView, rt::kBlack);
  draw.set_font(t.font);
  draw.text_scaled(10, 10, "a b\nW", 2, 3);
  // "a b" is 10 wide and two lines 8 apart, all doubled across and tripled down.
  EXPECT_EQ(drawn_extent(draw.canvas()), (Extent{10, 10, 10 + 20 - 1, 10 + 24 + 18 - 1}));
  // The doubled "a" ends at 17, the space takes 18 to 21 and "b" starts at 22.
  EXPECT_EQ(pixel(draw, 17, 10), packed(rt::kWhite));
  EXPECT_EQ(pixel(draw, 18, 10), packed(rt::kBlack));  // the space, doubled
  EXPECT_EQ(pixel(draw, 22, 10), packed(rt::kWhite));
}

TEST(DrawText, NoFontDrawsAndMeasuresNothing) {
  // Puts a font into the bank that is never selected: having one available must not be enough for
  // text to appear or to have a size.
  TestFont t;
  rt::Draw draw(t.bank);
  draw.begin_room(kFullView, rt::kBlack);
  draw.text(10, 10, "abc");
  EXPECT_EQ(drawn_extent(draw.canvas()), Extent{});
  EXPECT_EQ(draw.text_width("abc"), 0);
  EXPECT_EQ(draw.text_height("abc"), 0);
}

// Tiles 2 x 2: frame 0 red, frame 1 green.
struct TileSet {
  rt::AssetBank bank;
  const rt::Sprite* tiles;
  TileSet() {
    const std::uint32_t r = packed(kRed), g = packed(kGreen);
    const int sheet = bank.add_sheet(image(4, 2, {r, r, g, g, r, r, g, g}));
    // The origin is the middle of the tile, yet a layer places tiles by their corner on the grid;
    // the tests below depend on that difference.
    tiles = &bank.add_sprite(sprite("tiles", sheet, 2, 2, {{0, 0}, {2, 0}}, 1, 1));
  }
  static rt::TileLayer layer() {
    rt::TileLayer l;
    l.tile_w = l.tile_h = 2;
    l.cols = 3;
    l.rows = 2;
    // A cell of 0 is empty and n shows frame n - 1, so 1 is red and 2 is green.
    l.tiles = {1, 0, 2,   //
               2, 9, 1};  // 9: past the last frame
    return l;
  }
};

TEST(DrawTiles, DrawsTheGridThroughTheView) {
  TileSet t;
  rt::Draw draw(t.bank);
  draw.begin_room({1, 0, 480, 270}, rt::kBlack);
  draw.tiles(TileSet::layer(), t.tiles);
  // The view starts at x 1, so only the right half of the first column is left. The empty cell and
  // the 9 both stay black.
  EXPECT_EQ(picture(draw.canvas(), 0, 0, 7, 5),
            (std::vector<std::string>{"R..GG..", "R..GG..", "G..RR..", "G..RR..", "......."}));
  draw.begin_room({0, 0, 240, 135}, rt::kBlack);
  draw.tiles(TileSet::layer(), t.tiles);
  // Now every tile is 4 x 4 pixels. The window starts at y 6, in the lower half of the second row,
  // and ends one line below the grid.
  EXPECT_EQ(picture(draw.canvas(), 0, 6, 13, 3),
            (std::vector<std::string>{"GGGG....RRRR.", "GGGG....RRRR.", "............."}));
}

// The layer must show what drawing each tile as a sprite at its grid position
// shows, at any view offset and zoom, with no seam between tiles.
TEST(DrawTiles, MatchTilesDrawnOneByOne) {
  TileSet t;
  rt::TileLayer big;
  big.tile_w = big.tile_h = 2;
  big.cols = 300;
  big.rows = 160;
  // Gives 1, 1, 1, 2, 2, 2 over and over, with no empty cell, so a seam between tiles would show
  // up as black.
  for (int i = 0; i < big.cols * big.rows; ++i) big.tiles.push_back(1 + (i * 7 / 3) % 2);
  // The grid spans 600 x 320 units and fills each of these views, so its outer edge is never in
  // sight. The third view scales by 1.5, which together with the fractional offsets puts tile
  // edges between pixels.
  for (rt::View v : {rt::View{0, 0, 480, 270}, rt::View{7.3, 3.6, 480, 270},
                     rt::View{100.6, 20.2, 320, 180}, rt::View{3.3, 1.7, 240, 135}}) {
    rt::Draw layer(t.bank), one_by_one(t.bank);
    layer.begin_room(v, rt::kBlack);
    layer.tiles(big, t.tiles);
    one_by_one.begin_room(v, rt::kBlack);
    for (int r = 0; r < big.rows; ++r)
      for (int c = 0; c < big.cols; ++c)
        one_by_one.sprite(t.tiles, big.tiles[r * big.cols + c] - 1, c * 2 + 1, r * 2 + 1);
    ASSERT_TRUE(std::equal(layer.canvas().pixels(), layer.canvas().pixels() + 480 * 270,
                           one_by_one.canvas().pixels()))
        << v.x << "," << v.y << " " << v.w;
  }
}

TEST(DrawCanvas, PngRoundTrip) {
  Sprites s;
  rt::Draw draw(s.bank);
  draw.begin_room(kFullView, rt::rgb(10, 20, 30));
  // A turned sprite and a translucent line give the file blended colours and uneven edges to
  // carry, not just flat areas.
  draw.sprite(s.plain, 0, 100, 100, 3, 2, 30);
  draw.rect_color(0, 0, 479, 0, kMagenta, 0.3);
  const auto dir = std::filesystem::temp_directory_path() / "coreshard_draw_test";
  // The folder must exist first, as write_png() does not create one: the last check writes into a
  // missing folder and expects false.
  std::filesystem::create_directories(dir);
  const auto file = dir / "frame.png";
  ASSERT_TRUE(draw.canvas().write_png(file));
  const rt::Image back = rt::raster::read_png(file);
  EXPECT_EQ(back.w, 480);
  EXPECT_EQ(back.h, 270);
  EXPECT_TRUE(std::equal(back.pixels.begin(), back.pixels.end(), draw.canvas().pixels()));
  EXPECT_FALSE(draw.canvas().write_png(dir / "no such folder" / "frame.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
