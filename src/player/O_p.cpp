#include "core/O_p.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/rooms.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "presentation/effects_anim.hpp"
#include "presentation/effects_debris.hpp"
#include "runtime/room.hpp"
#include "runtime/services/input.hpp"
#include "runtime/services/random.hpp"
#include "core/terrain.hpp"

namespace game {
namespace {

const rt::SpriteAsset s_p_s{"s_p_s"};
const rt::SpriteAsset s_p_r{"s_p_r"};
const rt::SpriteAsset s_p_ju{"s_p_ju"};
const rt::SpriteAsset s_p_jd{"s_p_jd"};
const rt::SoundAsset sfx_player_jump0{"sfx_player_jump0"};

constexpr double kGravity = 0.2;
constexpr double kWaterGravity = 0.05;
constexpr double kFallCap = 10;  // gravity stops adding once the fall reaches this
constexpr double kWalkSpeed = 3;
constexpr double kFrozenSpeed = 1;
constexpr double kRunAnim = 0.15;
constexpr rt::Color kFrozenTint = rt::rgb(0, 255, 255);

// Timers of the movement (the others belong to weapons and death).
constexpr int kTimerFreeze = 2, kTimerSplash = 4, kTimerPlace = 6, kTimerDoorSound = 8,
              kTimerLedge = 9, kTimerWriteExp = 10;
constexpr int kFreezeFrames = 60;
constexpr int kSplashFrames = 20;
constexpr int kDoorSoundFrames = rt::F * 3 / 2;
constexpr int kLedgeFrames = rt::F / 5;
constexpr int kWriteExpFrames = rt::F * 5;

constexpr int kJumpDust = 5;
constexpr double kDustSpreadX = 11, kDustSpreadY = 8;
constexpr int kSplashDrops = 25;
constexpr double kSplashRiseFromInside = -25;

// Where the room's own rules place the player.
constexpr double kSkyX = 147, kSkyY = 246, kShipDecoX = 150, kShipDecoY = 240;
constexpr double kJungleX = 768, kJungleY = 740;
constexpr double kStoneRoomY = 210;
constexpr double kAboveSavePoint = 16;

// Large rooms in which only the blocks around the player take part.
constexpr std::array<std::string_view, 6> kCulledRooms = {
    "room_bridge", "room_jungle", "room_samak", "room_boss6", "room_ice", "room_sea"};
constexpr double kCullHalfW = 240, kCullHalfH = 135;

rt::KindId kind_named(std::string_view name) {
  const rt::KindInfo* k = rt::KindRegistry::global().find(name);
  return k ? k->id : rt::kNoKind;
}

}  // namespace

void O_p::on_create() {
  grav = kGravity;
  movespeed = kWalkSpeed;
  dead_zone = 0.7;
  sprite = s_p_s;
  // One box for every pose, so that turning or landing never pushes into a wall.
  mask = s_p_s;
  globals(ctx()).pldie = 0;
  tele_kind_ = kind_named("tele");
  timer[kTimerPlace] = 1;
  timer[kTimerDoorSound] = kDoorSoundFrames;
  timer[kTimerWriteExp] = kWriteExpFrames;
}

void O_p::on_timer(int n) {
  switch (n) {
    case kTimerPlace:
      place_at_start();
      break;
    case kTimerFreeze:
      movespeed = kWalkSpeed;
      tint = rt::kWhite;
      break;
    case kTimerSplash:
      water_ar = 0;
      break;
    case kTimerDoorSound:
      sfx_door_set = 1;
      break;
    case kTimerLedge:
      jar = 1;
      break;
    case kTimerWriteExp:
      if (sys* s = find_sys(room())) write_keys(*s, {"exp"});
      break;
    default:
      combat_timer(n);
  }
}

// The rules run in order; a later one that applies wins.
void O_p::place_at_start() {
  sys* s = find_sys(room());
  if (!s) return;
  const std::string& name = room().name();

  const std::array<double, 4> points = {s->save_point1, s->save_point2, s->save_point3,
                                        s->save_point4};
  static constexpr std::array<std::string_view, 4> kPointKinds = {"save_point1", "save_point2",
                                                                  "save_point3", "save_point4"};
  for (std::size_t n = 0; n < points.size(); ++n) {
    if (points[n] != 1) continue;
    if (rt::Entity* point = room().first_kind(kind_named(kPointKinds[n]))) {
      x = point->x;
      y = point->y - kAboveSavePoint;
    }
  }
  if (name == "room_sky" && s->item_oil02 == 1) {
    x = kSkyX;
    y = kSkyY;
    if (rt::KindId deco = kind_named("ship_home_deco"); deco != rt::kNoKind)
      room().create_kind(deco, kShipDecoX, kShipDecoY);
    play_music(ctx(), sound_bridge, true);
  }
  if (name == "room_jungle" && s->ev01 == 1 && s->ev02 == 0) {
    x = kJungleX;
    y = kJungleY;
    set_and_write(*s, "ev02", 1);
  }
  if (name == "start_room") {
    x = s->rm_start_x;
    y = s->rm_start_y;
  }
  if (name == "stone_room") {
    x = s->rm_stone_x;
    y = kStoneRoomY;
  }
  jumpsmax = s->player_jump;
}

void O_p::on_step() {
  sys* s = find_sys(room());
  touch_auto_fire();
  input = s ? read_player_inputs(ctx(), *s, dead_zone) : PlayerInputs{};

  move = input.key_left + input.key_right;
  hsp = move * movespeed;

  if (vsp < kFallCap) vsp += grav;
  ground_test();
  jump();
  short_hop();
  vsp = std::max(vsp, -jumpspeed / 2);  // also in the take-off frame

  move_horizontally();
  move_vertically();

  if (pldie_p == 0) {
    face_and_animate();
    weapons_step();
  } else {
    death_step();
  }
  cull_blocks();
  screen_boxes_step();
  mute_sfx_during_fade();
}

bool O_p::on_ground() const { return place_meeting<O_b>(x, y + 1) != nullptr; }

// Walking off a ledge keeps the ground jump for a moment; after that only the
// air jumps remain.
void O_p::ground_test() {
  if (on_ground()) {
    jumps = jumpsmax;
    jjar = 0;
    jar = 0;
    return;
  }
  if (jjar == 0) {
    timer[kTimerLedge] = kLedgeFrames;
    jjar = 1;
  }
  if (jumps == jumpsmax && jar == 1) jumps -= 1;
}

void O_p::jump() {
  if (!input.key_jump || jumps <= 0 || pldie_p != 0) return;
  jumps -= 1;
  vsp = -jumpspeed;
  rt::Random& r = ctx().random;
  for (int i = 0; i < kJumpDust; ++i) {
    const double dx = r.range(-kDustSpreadX, kDustSpreadX);
    const double dy = r.range(-kDustSpreadY, kDustSpreadY);
    room().create<op_jump_ef>(x + dx, y + dy);
  }
  play_sfx(ctx(), sfx_player_jump0);
}

// Letting go of the jump button cuts the rise short. It is read from the keys
// themselves, in every layout and even under the input lock.
void O_p::short_hop() {
  const sys* s = find_sys(room());
  const rt::Input& in = ctx().input;
  const bool released = s ? jump_released(ctx(), *s)
                          : in.key_released(rt::Key::z) || in.key_released(rt::Key::l) ||
                                (in.pad_connected() && in.pad_released(rt::PadButton::face1));
  if (released && vsp < 0) vsp /= 2;
}

void O_p::move_horizontally() {
  double d = hsp;
  if (place_meeting<O_b>(x + d, y)) {
    const double step = d > 0 ? 1 : -1;
    for (int i = 0; i < std::ceil(std::abs(d)) && !place_meeting<O_b>(x + step, y); ++i) x += step;
    // Whole-pixel steps from a fractional place stop short of the wall.
    const double snapped = d > 0 ? std::ceil(x) : std::floor(x);
    if (d != 0 && !place_meeting<O_b>(snapped, y)) x = snapped;
    d = 0;
    hsp = 0;
  }
  x += d;
}

void O_p::move_vertically() {
  if (place_meeting<O_b>(x, y + vsp)) {
    const double step = vsp > 0 ? 1 : -1;
    for (int i = 0; i < std::ceil(std::abs(vsp)) && !place_meeting<O_b>(x, y + step); ++i)
      y += step;
    // Falls are fractions of a pixel per frame, so the whole-pixel steps would
    // leave the player hovering over the floor: close that last fraction.
    const double snapped = vsp > 0 ? std::ceil(y) : std::floor(y);
    if (vsp != 0 && !place_meeting<O_b>(x, snapped)) y = snapped;
    vsp = 0;
  }
  y += vsp;
}

void O_p::face_and_animate() {
  if (move != 0) scale_x = move;
  if (on_ground()) {
    sprite = move != 0 ? s_p_r : s_p_s;
    anim_speed = kRunAnim;
  } else {
    sprite = vsp < 0 ? s_p_ju : s_p_jd;
  }
  lr = scale_x == 1 ? 0 : 1;
}

void O_p::cull_blocks() {
  const std::string& name = room().name();
  if (std::find(kCulledRooms.begin(), kCulledRooms.end(), name) == kCulledRooms.end()) return;
  const rt::Rect near{x - kCullHalfW, y - kCullHalfH, x + kCullHalfW, y + kCullHalfH};
  room().deactivate_outside(rt::kind_of<O_b>(), near);
  room().activate_inside(rt::kind_of<O_b>(), near);
}

// While the room-entry panel covers the screen, effects stay quiet.
void O_p::mute_sfx_during_fade() {
  sys* s = find_sys(room());
  if (!s || s->op_sfx != 0) return;
  s->sfx_set = room().exists<fade_out>() ? 1 : 0;
}

void O_p::on_end_step() {
  if (tele_kind_ != rt::kNoKind && place_meeting_kind(x, y, tele_kind_))
    face_into_screen(tele_kind_);
}

void O_p::face_into_screen(rt::KindId kind) {
  const rt::Entity* first = room().first_kind(kind);
  if (first) sprite = first->x < x ? s_p_back_l : s_p_back_r;
}

void O_p::on_bounce(O_bounce&) { vsp = -jumpspeed; }

void O_p::on_freeze(par_freeze&) {
  tint = kFrozenTint;
  movespeed = kFrozenSpeed;
  timer[kTimerFreeze] = kFreezeFrames;
}

void O_p::on_water(O_water&) {
  if (water_ar == 0) {
    water_ar = 1;
    // Coming from the air the drops start at the player; from under the
    // surface they start above it.
    const double dy = grav == kGravity ? 0 : kSplashRiseFromInside;
    for (int i = 0; i < kSplashDrops; ++i) room().create<water_ef>(x, y + dy);
    play_sfx(ctx(), sfx_boss2_0);
    timer[kTimerSplash] = kSplashFrames;
  }
  grav = kWaterGravity;
}

void O_p::on_water_top(O_water_top&) { grav = kGravity; }

void O_p::on_door(par_door&) { face_into_screen(rt::kind_of<par_door>()); }

const rt::Register<O_p> reg_o_p{"O_p", [](rt::KindBuilder<O_p>& k) {
                                  k.collides<O_bounce>(&O_p::on_bounce);
                                  k.collides<par_freeze>(&O_p::on_freeze);
                                  k.collides<O_water>(&O_p::on_water);
                                  k.collides<O_water_top>(&O_p::on_water_top);
                                  k.collides<par_door>(&O_p::on_door);
                                  k.collides<O_deadly>(&O_p::on_deadly);
                                  declare_combat_contacts(k);
                                }};

}  // namespace game
