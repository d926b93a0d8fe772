/*
 * Two entities share the departure from the jungle. next_stage_event watches the boss flags, holds
 * the controls and the camera, and sets hey_gogo when its timer ends; ship2 waits for that flag,
 * then flies off and changes the room on its own timers. Each looks the other up in the room, so
 * neither keeps a handle.
 */
#include "world/travel_jungle.hpp"

#include "core/assets.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/audio.hpp"
#include "world/travel_scene.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_ship2{"spr_ship2"};
const rt::SpriteAsset spr_ship2_light{"spr_ship2_light"};

constexpr double kJungleBosses = 4;
constexpr double kDesertStage = 3;
constexpr const char* kPowerBack = "The island's power is stabilized!";
constexpr double kTypingSpeed = 0.5;
constexpr double kTextLeft = 32, kTextAbove = 64;
constexpr int kShipGoesAfter = rt::F * 7 / 2;
constexpr int kTimerFirstFrame = 0, kTimerGo = 1;

constexpr double kFlySpeed = 3;
constexpr double kLightsAnim = 0.2;
constexpr int kLeaveAfter = rt::F * 3;
constexpr int kExhaustEvery = 5;
constexpr double kExhaustBehind = 40;
constexpr int kTimerLeave = 0, kTimerExhaust = 2;

double jungle_bosses_beaten(const sys& s) { return s.j1esdi + s.j2esdi + s.j3esdi + s.j4esdi; }

}  // namespace

void next_stage_event::on_create() {
  visible = false;
  hey_gogo = 0;
  hey_view = 0;
  ar_set = 0;
  arm = 0;
  timer[kTimerFirstFrame] = 1;
}

void next_stage_event::on_timer(int n) {
  if (n == kTimerFirstFrame) ar_set = 1;
  if (n == kTimerGo) hey_gogo = 1;
}

// Counted every frame, so the fourth boss's defeat starts the scene as soon
// as its flag is set while this room holds the event.
void next_stage_event::on_step() {
  sys* s = find_sys(room());
  if (ar_set != 1 || !s || jungle_bosses_beaten(*s) != kJungleBosses) return;
  const ship2* sh = room().first<ship2>();
  const double ship_x = sh ? sh->x : x, ship_y = sh ? sh->y : y;
  // Done once: set anew in every frame, the timer would never run out and the message would be
  // opened again each time.
  if (arm == 0) {
    timer[kTimerGo] = kShipGoesAfter;
    show_text(ctx(), kPowerBack, kTypingSpeed, ship_x - kTextLeft, ship_y - kTextAbove);
    write_continue_stage(*s, kDesertStage);
    arm = 1;
  }
  // From here on the steps repeat every frame, so the scene prevails if anything else frees the
  // controls or restarts the music, and the camera keeps up with the moving ship.
  lock_input(*s);
  hide_player(room());
  hey_view = 1;
  if (ctx().audio.is_playing(sound_jungle)) ctx().audio.stop(sound_jungle);
  aim_camera(room(), ship_x, ship_y);
}

void ship2::on_create() {
  sprite = spr_ship2;
  set_aa = 0;
}

void ship2::on_step() {
  const next_stage_event* ev = room().first<next_stage_event>();
  if (!ev || ev->hey_gogo != 1) return;
  // Placed before the set_aa test, so the ship moves in every frame while the lines below that
  // test run once.
  x += kFlySpeed;
  if (set_aa != 0) return;
  set_aa = 1;
  anim_speed = kLightsAnim;
  sprite = spr_ship2_light;
  timer[kTimerLeave] = kLeaveAfter;
  room().destroy_all<text>();
  timer[kTimerExhaust] = 1;
}

void ship2::on_timer(int n) {
  if (n == kTimerExhaust) {
    room().create<expl_red>(x - kExhaustBehind, y);
    play_sfx(ctx(), sfx_mini_expl);
    // Puffs follow every 5 frames until the room changes.
    timer[kTimerExhaust] = kExhaustEvery;
  } else if (n == kTimerLeave) {
    delete_save_points(ctx());
    ctx().game.goto_room("room_samak");
    ctx().achievements.report("NEW_ACHIEVEMENT_1_15");
  }
}

namespace {

const rt::Register<next_stage_event> reg_next_stage_event{"next_stage_event"};
const rt::Register<ship2> reg_ship2{"ship2"};

}  // namespace

}  // namespace game
