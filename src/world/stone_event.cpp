#include "world/stone_event.hpp"

#include <algorithm>

#include "core/assets.hpp"
#include "core/drawing.hpp"
#include "core/globals.hpp"
#include "core/hud.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "core/terrain.hpp"
#include "player/camera.hpp"
#include "presentation/effects.hpp"
#include "presentation/music.hpp"
#include "presentation/sky.hpp"
#include "presentation/weather.hpp"
#include "runtime/game.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_stone_ty1{"spr_stone_ty1"};
const rt::SpriteAsset spr_stone_ty2{"spr_stone_ty2"};
const rt::SpriteAsset spr_stone_reder{"spr_stone_reder"};
const rt::SpriteAsset spr_stone_pece{"spr_stone_pece"};
const rt::SpriteAsset spr_tring_ty2{"spr_tring_ty2"};
const rt::SpriteAsset spr_stone_pe1{"spr_stone_pe1"};
const rt::SpriteAsset spr_stone_pe2{"spr_stone_pe2"};
const rt::SpriteAsset spr_desk_view{"spr_desk_view"};
const rt::SpriteAsset spr_light_stone{"spr_light_stone"};
const rt::SpriteAsset spr_end_light{"spr_end_light"};

// --- The stone event's pacing ---
constexpr int kRumbleAfter = 30;
// The product is taken before the halving; 5 / 2 on its own is an integer division and would give
// 2.
constexpr int kRumbleFor = rt::F * 5 / 2;
constexpr double kRumbleShake = 1, kCrackShake = 8;
constexpr int kFragments = 10;
constexpr int kFastExplosions = 15, kFastExplosionEvery = 15;
constexpr int kStoredAfterFlash = 30;
constexpr int kSlowExplosions = 8, kSlowExplosionEvery = 40;
constexpr double kInnerStoneX = 222;

// Where the fragments and the fast explosions appear, and the wider box of
// the slow ones (whole pixels, both ends included).
struct Box {
  long long left, right, top, bottom;
};
constexpr Box kBurstBox{193, 275, 74, 187};
constexpr Box kSlowBox{176, 275, 64, 192};

// --- The inner stone and what circles it ---
constexpr double kInnerStoneAnim = 0.2;
constexpr double kInnerStoneRise = 0.1;
constexpr int kSparksEach = 5, kSparksEvery = 10;
constexpr double kPieceOffsets[] = {0, 90, 180, 270};
constexpr double kPieceTurn = 3, kPieceRadius = 20;
constexpr int kPieceSparkEvery = 5;
constexpr double kPieceSparkSpeed = 1;
constexpr double kSpiralAnim = 0.16, kSpiralLimit = 4;
constexpr double kSpiralStepMin = 2, kSpiralStepMax = 4, kSpiralStart = 75;
// The frame index grows by sums of fractions such as 0.16, which land a hair
// below the whole number they mean.
constexpr double kFrameSlack = 1e-9;

// --- Fragments ---
constexpr double kFragmentSpeedMin = 3, kFragmentSpeedMax = 5;
constexpr int kFragmentBursts = 3;
constexpr double kFragmentBurstSpread = 16;
constexpr double kFragmentTurn = 7;
constexpr double kGlintAnim = 0.2;

// --- The flash ---
constexpr int kFlashHold = 70;
constexpr double kFlashSize = 40;  // times its sprite
constexpr double kCollapseDivisor = 10, kCollapseTolerance = 0.01;
// Reduced flashes: the brightness of any pixel changes by at most this much a
// frame, a third of a second from the scene to full white. The collapse lasts
// far longer than that, so the flash has faded out before it is removed.
constexpr double kReducedFlashStep = 1.0 / 20;

double random_direction(rt::Entity& e) { return e.ctx().random.range(0, 360); }

// Draws a single point in the box and hands it to the callback, so that everything created there
// shares it: a fragment and its glint start on the same pixel.
void at_random_point(rt::Room& room, const Box& b, auto&& make) {
  rt::Random& r = room.ctx().random;
  const double px = static_cast<double>(r.whole(b.left, b.right));
  const double py = static_cast<double>(r.whole(b.top, b.bottom));
  make(px, py);
}

void throw_ring_spark(rt::Entity& from) {
  from.room().create<tring>(from.x, from.y).set_motion(kPieceSparkSpeed, random_direction(from));
}

// Stands `e` `dist` pixels from the inner stone at angle `dir`; where there is
// no inner stone, `e` stays put.
void place_about_inner_stone(rt::Entity& e, double dist, double dir) {
  if (const stone_reder* inner = e.room().first<stone_reder>()) {
    e.x = inner->x + rt::lengthdir_x(dist, dir);
    e.y = inner->y + rt::lengthdir_y(dist, dir);
  }
}

// Finds a kind by its registered name, so its type need not be declared here. An unknown name
// gives kNoKind, which the caller must test for before using the id.
rt::KindId kind_named(std::string_view name) {
  const rt::KindInfo* k = rt::KindRegistry::global().find(name);
  return k ? k->id : rt::kNoKind;
}

}  // namespace

// --- The main stone ---

void main_stone::on_create() {
  timer[kWaitTimer] = 1;
  aa = 0;
  aa0 = 0;
  last_count = 0;
  const sys* s = find_sys(room());
  sprite = s && s->stoneset != 0 ? spr_stone_ty2 : spr_stone_ty1;
}

void main_stone::on_timer(int n) {
  switch (n) {
    case kWaitTimer:
      wait_or_replay();
      break;
    case kRumbleTimer:
      rumble();
      break;
    case kCrackTimer:
      crack();
      break;
    case kBurstTimer:
      burst();
      break;
    case kFastBlastTimer:
      fast_explosion();
      break;
    case kClearTimer:
      clear_up();
      break;
    case kSlowBlastTimer:
      slow_explosion();
      break;
    default:
      break;
  }
}

void main_stone::on_step() {
  // Asked for again on every step of the rumble. crack() has to clear aa as well as set its own
  // shake of 8, or the next step would put it back to 1.
  if (aa == 1) globals(ctx()).shake = kRumbleShake;
}

void main_stone::wait_or_replay() {
  sys* s = find_sys(room());
  if (s && s->stoneset != 0) {
    sprite = spr_stone_ty2;
    room().create<bgm_stone>(x, y);
    return;
  }
  sprite = spr_stone_ty1;
  timer[kRumbleTimer] = kRumbleAfter;
  // Nobody leaves the room before the flash has ended and given the controls back.
  if (s) s->key_set = 4;
}

void main_stone::rumble() {
  aa = 1;
  timer[kCrackTimer] = kRumbleFor;
}

void main_stone::crack() {
  aa = 0;
  sprite = spr_stone_ty2;
  globals(ctx()).shake = kCrackShake;
  if (desk_view* desk = room().first<desk_view>()) desk->frame = 1;
  timer[kBurstTimer] = 1;
  timer[kSlowBlastTimer] = 1;
}

void main_stone::burst() {
  for (int i = 0; i < kFragments; ++i)
    at_random_point(room(), kBurstBox, [&](double px, double py) {
      room().create<stone_pe1>(px, py);
      room().create<stone_pe2>(px, py);
    });
  play_sfx(ctx(), sfx_stone_expl);
  play_sfx(ctx(), sfx_stones_light);
  room().create<stone_reder>(kInnerStoneX, room().height() / 2);
  timer[kFastBlastTimer] = 1;
}

void main_stone::fast_explosion() {
  if (last_count < kFastExplosions) {
    at_random_point(room(), kBurstBox, [&](double px, double py) { room().create<expl>(px, py); });
    play_sfx(ctx(), sfx_mini_expl);
    timer[kFastBlastTimer] = kFastExplosionEvery;
    last_count += 1;
    return;
  }
  const stone_reder* inner = room().first<stone_reder>();
  room().create<light_stone>(inner ? inner->x : kInnerStoneX,
                             inner ? inner->y : room().height() / 2);
  timer[kClearTimer] = kStoredAfterFlash;
}

// The pieces and the inner stone have no end of their own and would circle and rise on without
// this. At 30 frames the flash has already finished its 26 frames of growth.
void main_stone::clear_up() {
  room().destroy_all<tring>();
  room().destroy_all<tring_ty2>();
  room().destroy_all<stone_pece>();
  room().destroy_all<stone_reder>();
  if (sys* s = find_sys(room())) set_and_write(*s, "stoneset", 1);
}

void main_stone::slow_explosion() {
  if (aa0 >= kSlowExplosions) return;
  aa0 += 1;
  at_random_point(room(), kSlowBox, [&](double px, double py) { room().create<expl1>(px, py); });
  timer[kSlowBlastTimer] = kSlowExplosionEvery;
  play_sfx(ctx(), sfx_stone_ship_ex);
}

// --- The inner stone ---

void stone_reder::on_create() {
  sprite = spr_stone_reder;
  anim_speed = kInnerStoneAnim;
  for (double offset : kPieceOffsets) room().create<stone_pece>(x, y).dir += offset;
  spiral_sparks();
  timer[kSparksTimer] = kSparksEvery;
}

void stone_reder::on_timer(int n) {
  if (n != kSparksTimer) return;
  spiral_sparks();
  timer[kSparksTimer] = kSparksEvery;
}

// Five sparks every 10 frames, each lasting 25, keep ten to fifteen about the stone at a time.
void stone_reder::spiral_sparks() {
  for (int i = 0; i < kSparksEach; ++i) room().create<tring_ty2>(x, y);
}

void stone_reder::on_step() { y -= kInnerStoneRise; }

void stone_pece::on_create() {
  sprite = spr_stone_pece;
  dir = 0;
  throw_ring_spark(*this);
  timer[kSparkTimer] = 1;
}

void stone_pece::on_timer(int n) {
  if (n != kSparkTimer) return;
  throw_ring_spark(*this);
  timer[kSparkTimer] = kPieceSparkEvery;
}

void stone_pece::on_step() {
  dir += kPieceTurn;
  place_about_inner_stone(*this, kPieceRadius, dir);
}

void tring_ty2::on_create() {
  sprite = spr_tring_ty2;
  anim_speed = kSpiralAnim;
  dir = ctx().random.range(0, 360);
  ar = ctx().random.range(kSpiralStepMin, kSpiralStepMax);
  dis = kSpiralStart;
}

void tring_ty2::on_step() {
  if (frame + kFrameSlack >= kSpiralLimit) {
    destroy();
    return;
  }
  // The same ar turns the spark in degrees and draws it in by pixels. Over 25 frames an ar of 3
  // brings dis from 75 to 0; 2 stops it about 25 short, and 4 takes dis below zero, which carries
  // the spark out on the far side.
  dir += ar;
  dis -= ar;
  place_about_inner_stone(*this, dis, dir);
}

// --- Fragments ---

void stone_pe1::on_create() {
  sprite = spr_stone_pe1;
  // One shard shape per frame: each fragment keeps its own.
  frame = static_cast<double>(
      ctx().random.whole(0, spr_stone_pe1 ? spr_stone_pe1->frame_count() - 1 : 0));
  // Without this the animation would run on through the other shapes.
  anim_speed = 0;
  set_motion(ctx().random.range(kFragmentSpeedMin, kFragmentSpeedMax), random_direction(*this));
  scatter<expl>(room(), kFragmentBursts, x, y, {-kFragmentBurstSpread, kFragmentBurstSpread},
                {-kFragmentBurstSpread, kFragmentBurstSpread});
}

// The sign is drawn anew each step, so the fragment jitters by 7 degrees either way and does not
// spin steadily.
void stone_pe1::on_step() { angle += kFragmentTurn * ctx().random.choose(-1.0, 1.0); }

void stone_pe2::on_create() {
  sprite = spr_stone_pe2;
  anim_speed = kGlintAnim;
}

void desk_view::on_create() {
  sprite = spr_desk_view;
  anim_speed = 0;
  const sys* s = find_sys(room());
  frame = s && s->stoneset != 0 ? 1 : 0;
}

// --- The flash ---

void flash_light::on_create() {
  // A light whitens the whole screen, the HUD as well; the room-entry fade
  // and the touch pad stay over it.
  depth = kHudDepth - 1;
  sprite = *look_;
  hold_y_ = y;
  speedd = 1.5;
  timer[kCollapseTimer] = kFlashHold;
  aa = 0;
  anim_speed = 0;
  frame = 0;
  play_sfx(ctx(), sfx_boss0_die0);
}

void flash_light::on_step() {
  if (scale_x < kFlashSize) {
    scale_x += speedd;
    scale_y += speedd;
  }
  if (aa == 1) {
    frame = 1;
    y = room().height() / 2;
    scale_y = follow_smooth(scale_y, 0, kCollapseDivisor, kCollapseTolerance);
  }
  if (scale_y <= 0) destroy();
  const double target = aa == 1 ? 0 : 1;
  shown = std::clamp(target, shown - kReducedFlashStep, shown + kReducedFlashStep);
}

void flash_light::on_draw(rt::Draw& d) {
  if (!ctx().game.settings.reduce_flashes) {
    draw_self(d);
    return;
  }
  // Where it held, at its full size, however far the collapse has gone.
  d.sprite(sprite, 0, x, hold_y_, kFlashSize, kFlashSize, 0, tint, alpha * shown);
}

light_stone::light_stone() : flash_light(spr_light_stone) {}

void light_stone::on_timer(int n) {
  if (n != kCollapseTimer) return;
  aa = 1;
  // The redden arena turns into the snowy ice field as the light goes.
  if (room().name() == "room_boss_redden") {
    if (const rt::KindId red_sky = kind_named("redden_sky"); red_sky != rt::kNoKind)
      room().destroy_all_kind(red_sky);
    room().create<snow_creater>(0, 0);
    room().create<ice_sky>(0, 0);
  }
}

void light_stone::on_destroy() {
  const std::string& name = room().name();
  // The redden fight gives the controls back by its own sequence.
  if (name == "room_boss_redden") return;
  if (sys* s = find_sys(room())) set_and_write(*s, "key_set", s->key_set_fr);
  if (name == "room_bridge") {
    if (O_view* camera = room().first<O_view>()) camera->timer[O_view::kHandBackTimer] = 1;
    // The bridge boss's remains only turn the track down; one copy is enough.
    if (music_on(ctx()) && !ctx().audio.is_playing(sound_bridge)) play_music(ctx(), sound_bridge);
  }
  if (name == "stone_room") room().create<bgm_stone>(x, y);
}

end_light::end_light() : flash_light(spr_end_light) {}

void end_light::on_timer(int n) {
  if (n != kCollapseTimer) return;
  // The game is complete: it starts again from nothing after the ending.
  ctx().ini.delete_file();
  ctx().game.goto_room("room_ending");
}

const rt::Register<main_stone> reg_main_stone{"main_stone"};
const rt::Register<stone_reder> reg_stone_reder{"stone_reder"};
const rt::Register<stone_pece> reg_stone_pece{"stone_pece"};
const rt::Register<tring_ty2> reg_tring_ty2{"tring_ty2"};
// Hitting a wall is a fragment's only end apart from leaving with the room, and on_wall() is
// reached through this registration.
const rt::Register<stone_pe1> reg_stone_pe1{
    "stone_pe1", [](rt::KindBuilder<stone_pe1>& k) { k.collides<O_wall>(&stone_pe1::on_wall); }};
const rt::Register<stone_pe2> reg_stone_pe2{"stone_pe2"};
const rt::Register<desk_view> reg_desk_view{"desk_view"};
const rt::Register<light_stone> reg_light_stone{"light_stone"};
const rt::Register<end_light> reg_end_light{"end_light"};

}  // namespace game
