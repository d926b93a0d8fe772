/*
 * Assembles the title scene from pieces that know their own resting places. ground_creater does it
 * in steps: a timer calls create_step for the current count, then sets the wait before the next
 * one. ground2_creater makes the same pieces in a single on_create. Moving pieces read move_speed
 * from whichever generator is in the room, so one assignment there changes the pace of those
 * already under way; the menu entries have an easing of their own. Both generators also keep a
 * second timer for the stars.
 */
#include "frontend/title_scene.hpp"

#include <optional>

#include "frontend/guides.hpp"
#include "frontend/title_menu.hpp"
#include "runtime/game.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_gr1{"spr_gr1"};
const rt::SpriteAsset spr_gr2{"spr_gr2"};
const rt::SpriteAsset spr_gr3{"spr_gr3"};
const rt::SpriteAsset spr_gr4{"spr_gr4"};
const rt::SpriteAsset spr_gr5{"spr_gr5"};
const rt::SpriteAsset spr_gr6{"spr_gr6"};
const rt::SpriteAsset spr_gr7{"spr_gr7"};
const rt::SpriteAsset spr_gr8{"spr_gr8"};
const rt::SpriteAsset spr_title_text{"spr_title_text"};
const rt::SpriteAsset spr_stone_title{"spr_stone_title"};
const rt::SpriteAsset spr_stone_title_ef{"spr_stone_title_ef"};
const rt::SpriteAsset spr_title_star{"spr_title_star"};

constexpr double kFirstEase = 35, kLateEase = 20;
constexpr int kFirstPieceDelay = 30;
constexpr int kButtonDelay = 16;
constexpr double kLastPieceStep = 9;                // steps below it are 30 frames apart
constexpr double kDesktopEnd = 13, kPhoneEnd = 15;  // the step after the last button
// Above the top edge of the room, so the stone and the text come down into view.
constexpr double kDropY = -139;
constexpr double kStarW = 480, kStarH = 177;
constexpr double kStoneX = 239, kStoneY = 138, kTextX = 239, kTextY = 95;
constexpr double kEntryX = 220;
constexpr double kPhoneSpread = 70, kSnsfX = 403, kSnsf1X = 450, kCreX = 28;
constexpr const char* kPhoneButtonLayer = "gr11";

constexpr int kSparkleFirst = 3, kSparkleEvery = 4;
// At 0.2 a frame, frame 4 is reached after about 20 frames, and with a new sparkle every 4 frames
// about five are alive together.
constexpr double kSparkleAnim = 0.2, kSparkleLastFrame = 4;
constexpr double kSparkleTurnMin = 2, kSparkleTurnMax = 3, kSparkleDistance = 50;
constexpr double kStoneShine = 0.1;
// With a new star every 10 frames, about 15 are in the sky at a time.
constexpr double kStarTwinkle = 0.04;  // six frames: 150 frames of life

// Drawn back to front: sky (its map layer), stars, ground, stone, text, menu.
constexpr double kStarDepth = 900, kGroundDepth = 100, kStoneDepth = 60, kTextDepth = 50;
constexpr double kMenuDepth = 30;

// The two piece timers run the same code in on_timer; the platform decides which is started.
enum Timer { kPieceTimer = 0, kStarTimer = 1, kPhonePieceTimer = 2 };

bool phone(const rt::Context& ctx) { return !rt::is_desktop(ctx.os); }

// The depth has to be given at creation: stone_title::on_create already reads it to place its
// first sparkle, so setting it afterwards would be too late.
template <class T>
void make(rt::Room& room, double x, double y, double depth) {
  room.create_kind(rt::kind_of<T>(), x, y, nullptr, depth);
}

// Takes the depth of the map layer if the room has it, and kMenuDepth otherwise.
template <class T>
void make_phone_button(rt::Room& room, double x, double y) {
  const std::optional<double> layer = room.layer_depth(kPhoneButtonLayer);
  room.create_kind(rt::kind_of<T>(), x, y, nullptr, layer ? *layer : kMenuDepth);
}

void scatter_star(rt::Entity& from) {
  rt::Random& r = from.ctx().random;
  // Drawn in two statements on purpose of order: C++ does not fix the order in which arguments are
  // evaluated, so two calls inside the make call could swap the coordinates between compilers.
  const double sx = r.range(0, kStarW);
  const double sy = r.range(0, kStarH);
  make<title_star>(from.room(), sx, sy, kStarDepth);
}

// Asked for every moving step, so the change from 35 to 20 reaches pieces already in flight. With
// no generator the first easing applies, which keeps the divisor from being zero.
double easing_divisor(rt::Room& room) {
  if (const ground_creater* g = room.first<ground_creater>()) return g->move_speed;
  if (const ground2_creater* g = room.first<ground2_creater>()) return g->move_speed;
  return kFirstEase;
}

}  // namespace

// --- The pieces. ---

void ground_par::home(const rt::Sprite* s, double hx, double hy) {
  // Sets the target alone; the piece stays where its generator put it until on_step moves it.
  sprite = s;
  anim_speed = 0;
  xx = hx;
  yy = hy;
}

void ground_par::on_step() {
  // Here the starting point given at creation does not matter, as the first step puts the piece on
  // its home.
  if (room().name() == "room_title_main") {
    x = xx;
    y = yy;
    return;
  }
  // Each step covers a fixed share of the way left, fast at first and then slower. The stone, 277
  // pixels from home, moves about 7.9 in its first step at divisor 35.
  const double divisor = easing_divisor(room());
  x += (xx - x) / divisor;
  y += (yy - y) / divisor;
}

// The home x of each piece equals the x it is created with in both generators, so it travels
// straight up or down. Changing one without the other would make it drift sideways.
void gr1::on_create() { home(spr_gr1, 175, 159); }
void gr2::on_create() { home(spr_gr2, 199, 159); }
void gr3::on_create() { home(spr_gr3, 202, 206); }
void gr4::on_create() { home(spr_gr4, 245, 237); }
void gr5::on_create() { home(spr_gr5, 241, 178); }
void gr6::on_create() { home(spr_gr6, 280, 167); }
void gr7::on_create() { home(spr_gr7, 281, 201); }
void gr8::on_create() { home(spr_gr8, 306, 165); }
void title_text::on_create() { home(spr_title_text, kTextX, kTextY); }

void stone_title::on_create() {
  home(spr_stone_title, kStoneX, kStoneY);
  // Must follow home(), which stops the animation.
  anim_speed = kStoneShine;
  sparkle();
  timer[kSparkleTimer] = kSparkleFirst;
}

void stone_title::on_timer(int) {
  sparkle();
  timer[kSparkleTimer] = kSparkleEvery;
}

void stone_title::sparkle() {
  // One less than the stone's depth puts the sparkle just in front of it, at 59, and still behind
  // the text at 50. The handle is filled in after creation, so stone_title_ef::on_create cannot
  // use it.
  auto& ef = static_cast<stone_title_ef&>(
      room().create_kind(rt::kind_of<stone_title_ef>(), x, y, nullptr, depth - 1));
  ef.stone = handle();
}

void stone_title_ef::on_create() {
  sprite = spr_stone_title_ef;
  anim_speed = kSparkleAnim;
  rt::Random& r = ctx().random;
  dir = r.range(0, 360);
  turn_rate = r.range(kSparkleTurnMin, kSparkleTurnMax);
  distance = kSparkleDistance;
}

// The turn in degrees is also the loss of distance in pixels. In about 20 frames a rate of 2
// brings the sparkle from 50 to 10, while a rate of 3 takes it through the centre and out to -10
// on the other side.
void stone_title_ef::on_step() {
  if (frame >= kSparkleLastFrame) {
    destroy();
    return;
  }
  dir += turn_rate;
  distance -= turn_rate;
  // If the stone is gone the handle yields null, and the sparkle stays where it was until its
  // animation is over.
  if (const rt::Entity* s = room().get(stone)) {
    x = s->x + rt::lengthdir_x(distance, dir);
    y = s->y + rt::lengthdir_y(distance, dir);
  }
}

void title_star::on_create() {
  sprite = spr_title_star;
  anim_speed = kStarTwinkle;
}

// --- The paced assembly of the intro. ---

void ground_creater::on_create() {
  move_speed = kFirstEase;
  create_speed = kFirstPieceDelay;
  count = -1;
  star_speed = 10;
  timer[kStarTimer] = static_cast<int>(star_speed);
  scatter_star(*this);
  room().create<skip_guid>(0, 0);
  timer[phone(ctx()) ? kPhonePieceTimer : kPieceTimer] = static_cast<int>(create_speed);
}

// From -1 to 8 the steps come 30 frames apart, so the stone appears at about frame 30 and the text
// at about 300. The buttons follow every 16 frames, the last at about 364 on the desktop and 396
// on the phone. Then the timer is left unset and the assembly ends, while the stars go on.
void ground_creater::on_timer(int n) {
  if (n == kStarTimer) {
    scatter_star(*this);
    timer[kStarTimer] = static_cast<int>(star_speed);
    return;
  }
  // create_step uses the count of the present step, so the increment comes after it; the tests
  // below look at the step to come.
  create_step();
  count += 1;
  if (count < kLastPieceStep) {
    timer[n] = static_cast<int>(create_speed);
  } else if (count < (phone(ctx()) ? kPhoneEnd : kDesktopEnd)) {
    // From the title text on, pieces still on their way hurry in.
    move_speed = kLateEase;
    timer[n] = kButtonDelay;
  }
}

// Makes the one piece that belongs to count. Ground and buttons set out from the generator's own
// y, the stone and the text from kDropY.
void ground_creater::create_step() {
  rt::Room& r = room();
  const bool mobile = phone(ctx());
  const double w = r.width();
  switch (static_cast<int>(count)) {
    case -1:
      make<stone_title>(r, kStoneX, kDropY, kStoneDepth);
      break;
    case 0:
      make<gr5>(r, 241, y, kGroundDepth);
      break;
    case 1:
      make<gr2>(r, 199, y, kGroundDepth);
      break;
    case 2:
      make<gr6>(r, 280, y, kGroundDepth);
      break;
    case 3:
      make<gr1>(r, 175, y, kGroundDepth);
      break;
    case 4:
      make<gr8>(r, 306, y, kGroundDepth);
      break;
    case 5:
      make<gr3>(r, 202, y, kGroundDepth);
      break;
    case 6:
      make<gr7>(r, 281, y, kGroundDepth);
      break;
    case 7:
      make<gr4>(r, 245, y, kGroundDepth);
      break;
    case 8:
      make<title_text>(r, kTextX, kDropY, kTextDepth);
      break;
    case 9:
      if (mobile)
        make_phone_button<m_start>(r, w / 2, y);
      else
        make<start>(r, kEntryX, y, kMenuDepth);
      break;
    case 10:
      if (mobile)
        make_phone_button<m_op>(r, w / 2 - kPhoneSpread, y);
      else
        make<option>(r, kEntryX, y, kMenuDepth);
      break;
    case 11:
      if (mobile)
        make_phone_button<m_exit>(r, w / 2 + kPhoneSpread, y);
      else
        make<credit>(r, kEntryX, y, kMenuDepth);
      break;
    // On the desktop this is the last step, and exit must be the last entry because its creation
    // starts the wait for the menu controller.
    case 12:
      if (mobile)
        make_phone_button<snsf>(r, kSnsfX, y);
      else
        make<exit>(r, kEntryX, y, kMenuDepth);
      break;
    // Reached on the phone alone, since the desktop count stops at 13 with no timer running.
    case 13:
      make_phone_button<snsf1>(r, kSnsf1X, y);
      break;
    case 14:
      make_phone_button<cre>(r, kCreX, y);
      break;
    default:
      break;
  }
}

void ground_creater::on_step() {
  const rt::Input& in = ctx().input;
  const bool skip = in.key_pressed(rt::Key::enter) || in.pad_pressed(rt::PadButton::start);
  // Once exit exists the menu is about to take the keys, so a press no longer skips.
  if (skip && !room().exists<exit>()) ctx().game.goto_room("room_title_main");
}

// --- The whole scene at once. ---

void ground2_creater::on_create() {
  move_speed = kFirstEase;
  star_speed = 10;
  rt::Room& r = room();
  // The same pieces, x positions and depths as in create_step; a change to one list belongs in the
  // other too.
  make<stone_title>(r, kStoneX, kDropY, kStoneDepth);
  make<gr5>(r, 241, y, kGroundDepth);
  make<gr2>(r, 199, y, kGroundDepth);
  make<gr6>(r, 280, y, kGroundDepth);
  make<gr1>(r, 175, y, kGroundDepth);
  make<gr8>(r, 306, y, kGroundDepth);
  make<gr3>(r, 202, y, kGroundDepth);
  make<gr7>(r, 281, y, kGroundDepth);
  make<gr4>(r, 245, y, kGroundDepth);
  make<title_text>(r, kTextX, kDropY, kTextDepth);
  if (phone(ctx())) {
    const double w = r.width();
    make_phone_button<m_start>(r, w / 2, y);
    make_phone_button<m_op>(r, w / 2 - kPhoneSpread, y);
    make_phone_button<m_exit>(r, w / 2 + kPhoneSpread, y);
    make_phone_button<snsf>(r, kSnsfX, y);
    make_phone_button<snsf1>(r, kSnsf1X, y);
    make_phone_button<cre>(r, kCreX, y);
  } else {
    make<start>(r, kEntryX, y, kMenuDepth);
    make<option>(r, kEntryX, y, kMenuDepth);
    make<credit>(r, kEntryX, y, kMenuDepth);
    make<exit>(r, kEntryX, y, kMenuDepth);
  }
  timer[kStarTimer] = static_cast<int>(star_speed);
  scatter_star(*this);
}

// The star timer is the one timer used here, so its number need not be checked.
void ground2_creater::on_timer(int) {
  scatter_star(*this);
  timer[kStarTimer] = static_cast<int>(star_speed);
}

const rt::Register<ground_par> reg_ground_par{"ground_par"};
const rt::Register<gr1, ground_par> reg_gr1{"gr1"};
const rt::Register<gr2, ground_par> reg_gr2{"gr2"};
const rt::Register<gr3, ground_par> reg_gr3{"gr3"};
const rt::Register<gr4, ground_par> reg_gr4{"gr4"};
const rt::Register<gr5, ground_par> reg_gr5{"gr5"};
const rt::Register<gr6, ground_par> reg_gr6{"gr6"};
const rt::Register<gr7, ground_par> reg_gr7{"gr7"};
const rt::Register<gr8, ground_par> reg_gr8{"gr8"};
const rt::Register<title_text, ground_par> reg_title_text{"title_text"};
const rt::Register<stone_title, ground_par> reg_stone_title{"stone_title"};
const rt::Register<stone_title_ef> reg_stone_title_ef{"stone_title_ef"};
const rt::Register<title_star> reg_title_star{"title_star"};
const rt::Register<ground_creater> reg_ground_creater{"ground_creater"};
const rt::Register<ground2_creater> reg_ground2_creater{"ground2_creater"};

}  // namespace game
