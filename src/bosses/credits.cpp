/*
 * Draws two credit texts from fixed tables of rows, each holding a height and a string. One entity
 * draws its table at the same place every frame, while the other adds its own falling y to each
 * row, so the whole roll climbs together. A timer set at creation, not the position of the text,
 * ends the roll by restarting the game.
 */
#include "bosses/credits.hpp"

#include "core/assets.hpp"
#include "core/speedrun_timer.hpp"
#include "runtime/game.hpp"

namespace game {
namespace {

struct Row {
  double y;
  const char* text;
};

constexpr const char* kTeam = "The Coreshard team";

// The still page: headings and the lines under them.
constexpr Row kCreditPage[] = {
    {33, "-Design-"},
    {45, "-Graphic-"},
    {57, "-Program-"},
    {69, "-SFX-"},
    {87, kTeam},
    {109, "-BGM-"},
    {127, kTeam},
    {145, "-Special thanks-"},
    {163, "SDL2 and SDL2_mixer"},
    {175, "nlohmann/json and stb_vorbis"},
    {187, "stb_image and stb_image_write"},
    {199, "libvorbis"},
    {211, "CMake and Ninja"},
    {223, "GoogleTest and Google Benchmark"},
    {235, "the Tiled map editor"},
};
constexpr double kPageXFromCentre = -2;

// The roll, by offset from its top.
constexpr Row kEndRoll[] = {
    {0, "- Made by -"},
    {20, kTeam},
    {40, "- Program -"},
    {60, kTeam},
    {80, "- Graphic -"},
    {100, kTeam},
    {120, "- Design -"},
    {140, kTeam},
    {160, "- BGM -"},
    {180, kTeam},
    {200, "- SFX -"},
    {220, kTeam},
    {230, "with the game's own synthesizer"},
    {250, "- Translation -"},
    {270, "English text"},
    {280, "written by"},
    {290, kTeam},
    {300, "and checked by the playtesters"},
    {320, "- Test -"},
    {340, "Everyone who played"},
    {350, "the early builds"},
    {360, "and told us"},
    {370, "what went wrong"},
    {390, "- Special thanks -"},
    {410, "The people behind the free software we build on"},
    {430, "[Libraries]"},
    {450, "SDL2 and SDL2_mixer"},
    {460, "nlohmann/json and stb_vorbis"},
    {470, "stb_image and stb_image_write"},
    {490, "[Sound]"},
    {510, "libvorbis"},
    {520, "SDL2_mixer"},
    {540, "[Build]"},
    {560, "CMake and Ninja"},
    {580, "[Tests]"},
    {600, "[Benchmarks]"},
    {620, "GoogleTest and Google Benchmark"},
    {640, "[Rooms]"},
    {660, "the Tiled map editor"},
    {700, "- Thank you for playing -"},
    {740, "Coreshard, made by the Coreshard team"},
};
constexpr double kRollStartY = 340;
// The last row starts at 340 + 740 = 1080 and needs 1080 / 0.3 = 3600 frames to reach y 0. Added
// rows or a slower speed call for a longer kRollFrames, or the restart cuts the roll short.
constexpr double kRollSpeed = 0.3;  // pixels per frame, upward
constexpr int kRollFrames = 60 * rt::F;

void centred_white(rt::Draw& d) {
  d.set_font(fnt);
  d.set_color(rt::kWhite);
  d.set_halign(rt::HAlign::center);
}

}  // namespace

void credit_name::on_draw(rt::Draw& d) {
  centred_white(d);
  const double cx = room().width() / 2 + kPageXFromCentre;
  for (const Row& r : kCreditPage) d.text(cx, r.y, r.text);
  // Puts the alignment back so that the centring does not carry over to text drawn later.
  d.set_halign(rt::HAlign::left);
}

void endcc::on_create() {
  // The run is over as the credits begin: its splits are written out.
  finish_speedrun(ctx());
  // Replaces the height the entity was placed at; its x is kept until the first draw.
  y = kRollStartY;
  timer[kRestartTimer] = kRollFrames;
}

void endcc::on_timer(int) { ctx().game.restart(); }

void endcc::on_draw(rt::Draw& d) {
  centred_white(d);
  for (const Row& r : kEndRoll) d.text(x, y + r.y, r.text);
  d.set_halign(rt::HAlign::left);
  // The first frame draws at the placed x; from then on the roll is centred.
  x = room().width() / 2;
  // The roll moves in the draw step, so it advances once per drawn frame.
  y -= kRollSpeed;
}

const rt::Register<credit_name> reg_credit_name{"credit_name"};
const rt::Register<endcc> reg_endcc{"endcc"};

}  // namespace game
