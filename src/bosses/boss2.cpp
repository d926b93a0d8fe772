/*
 * Runs the fight with the second boss in a flooded room: its body swims up, leaves, dives back at
 * the player's x and so on, and after a few crossings broods of eggs take its place. O_boss2_sys
 * owns the hit points and the counters that drive this cycle. Bodies report to it through boss2_di
 * when they hand over, and it holds a departed body outside by setting boss2_sta. The block waves
 * of blr_creater run on their own timers and look only at the defeat flag. On defeat the
 * controller swaps bodies and brood for the remains, which hold the camera and the reward panel
 * until the restore timer.
 */
#include "bosses/boss2.hpp"

#include <array>
#include <string>

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/drawing.hpp"
#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/text_box.hpp"
#include "player/camera.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_boss2_body_up{"spr_o_boss2_body_up"};
const rt::SpriteAsset spr_o_boss2_body_d{"spr_o_boss2_body_d"};
const rt::SpriteAsset spr_boss2_kao{"spr_boss2_kao"};
const rt::SpriteAsset spr_boss2_kao2{"spr_boss2_kao2"};
const rt::SpriteAsset spr_o_boss2_egg{"spr_o_boss2_egg"};
const rt::SpriteAsset spr_o_boss2_baby_up{"spr_o_boss2_baby_up"};
const rt::SpriteAsset spr_o_boss2_die{"spr_o_boss2_die"};
const rt::SpriteAsset spr_boss2_bl{"spr_boss2_bl"};
const rt::SpriteAsset spr_boss2_gage{"spr_boss2_gage"};
const rt::SpriteAsset spr_boss2_gage1{"spr_boss2_gage1"};
const rt::SpriteAsset spr_boss2_gage_bar{"spr_boss2_gage_bar"};
const rt::SoundAsset sfx_boss2_la{"sfx_boss2_la"};
const rt::SoundAsset sfx_boss2_da{"sfx_boss2_da"};
const rt::SoundAsset sfx_boss2_1{"sfx_boss2_1"};
const rt::SoundAsset sfx_boss2_2{"sfx_boss2_2"};
const rt::SoundAsset sfx_boss2_wari{"sfx_boss2_wari"};

// Victory text and reward panel sit low in this room, over the pool. The
// controller is gone long before its restore timer (a free one) would fire:
// the remains give the controls back.
const BossRecord kBoss2{.defeat_flag = &sys::j2esdi,
                        .flag_key = "j2esdi",
                        .track = &sound_boss2,
                        .text_y = 190,
                        .panel_y = 211,
                        .restore_timer = O_boss2_sys::kRestoreTimer};

// The room's layers: the boss and its brood swim behind the ground, the
// rising blocks too, until they surface.
constexpr const char* kBodyLayer = "body";
constexpr const char* kBlockLayer = "bl2";

// The cycle.
constexpr int kFirstBody = rt::F * 3 / 2;
// The first body counts when it is made, later ones at each hand-over. In the first cycle the
// stages thus fall on hand-overs 1, 3 and 5, unless the latch delays one, and the fifth starts the
// eggs.
constexpr double kAppearancesPerStage = 2;
constexpr double kEggStage = 3;
constexpr int kStageLatch = 60;
constexpr int kEggs = 15;
constexpr long long kEggXMin = 20, kEggXMax = 459;
constexpr int kEggWaveEvery = rt::F * 3;
constexpr double kEggWavesBeforeComeback = 3;
constexpr int kComebackWait = 300;

// The bodies.
constexpr double kBodySpeed = 3.5;
constexpr double kBodyAnim = 0.23;
constexpr int kTallSplash = 35;
constexpr double kSplashShake = 6;
constexpr double kHurtShake = 2;
constexpr double kSplashBelowSurface = 10;
constexpr int kFaceFrames = 40;
constexpr double kFaceAnim = 0.23;  // the jaw works with the fins

// Eggs and young.
constexpr double kEggRiseMin = 1, kEggRiseMax = 2;
constexpr double kEggAnim = 0.1;  // a slow wobble
constexpr int kHatchSplash = 5;
constexpr double kEggBurstShake = 0.5;
constexpr double kBabyAnim = 0.2;
constexpr long long kBabyRiseMin = 3, kBabyRiseMax = 6;

// The gauge and the block waves.
constexpr int kWaveEvery = rt::F * 9;
// The gauge holds 9 and loses 0.5 per tick, so it empties in 18 ticks, or rt::F * 9 frames when
// rt::F is even. That is exactly kWaveEvery; change one of these values and the bar no longer runs
// out with the wave.
constexpr int kGaugeTickEvery = rt::F / 2;
constexpr double kGaugeTick = 0.5;
constexpr int kGaugeFlash = 60;
constexpr int kWaveSoundsEvery = 10;
constexpr double kWaveSmallSounds = 6;
constexpr double kBlockStartY = 375;
// Six groups of three adjoining blocks. With blocks 16 wide, each group covers 48 pixels and
// leaves a gap of 32: 16 to 64, then 96 to 144.
constexpr std::array<double, 18> kBlockXs = {16,  32,  48,  96,  112, 128, 176, 192, 208,
                                             256, 272, 288, 336, 352, 368, 416, 432, 448};

// The rising block.
constexpr double kPlatformY = 160;
// Both bands must be wider than one step of kBlockSpeed, or a block could jump over them. Starting
// at 375 and moving by 3, it stands at 198, 195, 192, 189 and 186 inside the clearing band and
// reaches the platform band at 165.
constexpr double kPlatformBandLo = 155, kPlatformBandHi = 165;
constexpr double kClearBandLo = 186, kClearBandHi = 200;
constexpr double kBlockSpeed = 3;
constexpr int kBubblesEvery = 5;
constexpr int kBlockSplash = 25;

// The end.
constexpr double kRemainsY = 318;
constexpr int kRemainsFirstBlast = 5, kRemainsBlastEvery = 20;
constexpr int kRemainsBlasts = 4;
// The multiplication comes first, which keeps the half: rt::F * (5 / 2) would give only twice
// rt::F.
constexpr int kRemainsSinkAfter = rt::F * 5 / 2;
constexpr int kRemainsRestore = rt::F * 5;
constexpr double kRemainsShake = 0.5;
constexpr rt::Point kSafeFloorAt{0, 284};
constexpr double kBlockSize = 16;
constexpr double kPanelDepth = -50;
constexpr int kLiftAtMost = 32;

// The water, as the surface marker draws it.
constexpr rt::Color kWaterColour = rt::rgb(42, 110, 138);
constexpr rt::Color kSurfaceColour = rt::rgb(94, 192, 216);
constexpr double kWaterAlpha = 0.45, kSurfaceAlpha = 0.8;

// If the room lacks the layer, the depth stays as it was. Code that shifts or copies the depth
// must do so after this call.
void on_layer(rt::Entity& e, const char* layer) {
  if (std::optional<double> d = e.room().layer_depth(layer)) e.depth = *d;
}

// Splashes start just under the surface; a room without its marker splashes
// where the splasher is.
double splash_y(rt::Room& room, double fallback) {
  const water_out_set* surface = room.first<water_out_set>();
  return (surface ? surface->y : fallback) + kSplashBelowSurface;
}

// Null once the controller has destroyed itself on defeat, so callers test the result.
O_boss2_sys* controller(rt::Room& room) { return room.first<O_boss2_sys>(); }

void destroy_brood(rt::Room& room) {
  room.destroy_all<O_boss2_egg>();
  room.destroy_all<O_boss2_baby_up>();
}

// A solid block that appears where the player is would hold it fast inside:
// the player is lifted onto it instead.
void lift_player_out_of(rt::Room& room, const rt::Entity& block) {
  // Goes up one pixel at a time and stops at the first free spot, or after kLiftAtMost pixels even
  // if still stuck. The test is by kind, so a neighbouring block of the same kind also pushes the
  // player up.
  O_p* p = room.first<O_p>();
  if (!p) return;
  for (int i = 0; i < kLiftAtMost && p->place_meeting_kind(p->x, p->y, block.kind()); ++i)
    p->y -= 1;
}

}  // namespace

// --- Room markers ---

void water_out_set::on_draw(rt::Draw& d) {
  const double w = room().width(), h = room().height();
  d.rect_color(0, y, w, h, kWaterColour, kWaterAlpha);
  // Drawn after the water so that the one-pixel surface line lies on top of it.
  d.rect_color(0, y, w, y + 1, kSurfaceColour, kSurfaceAlpha);
}

// --- The creator and the controller ---

void boss2_sys_creater::build_fight() { room().create<O_boss2_sys>(x, y); }

const BossRecord& O_boss2_sys::record() const { return kBoss2; }

void O_boss2_sys::on_create() { timer[kFirstBodyTimer] = kFirstBody; }

void O_boss2_sys::fight_step() {
  // scc keeps stages at least kStageLatch frames apart. Hand-overs made meanwhile are not lost:
  // boss2_di keeps growing and is only reset when the next stage is taken.
  if (boss2_di >= kAppearancesPerStage && scc == 0) {
    scc = 1;
    timer[kStageTimer] = kStageLatch;
    stage += 1;
    boss2_di = 0;
  }
  if (stage == kEggStage) {
    // From here on a body that leaves the room waits outside instead of handing over. sccc lets
    // one wave through per kEggWaveTimer period, although this branch runs in every step of the
    // stage.
    boss2_sta = 1;
    if (sccc == 0) {
      rt::Random& r = ctx().random;
      for (int i = 0; i < kEggs; ++i)
        room().create<O_boss2_egg>(static_cast<double>(r.whole(kEggXMin, kEggXMax)), y);
      timer[kEggWaveTimer] = kEggWaveEvery;
      sccc = 1;
    }
  }
  // In the frame the third wave's wait ends, the step above has already laid
  // a fourth wave.
  if (boss2_sta1 == kEggWavesBeforeComeback) {
    // Releases any waiting body, which hands over on its next step. This block repeats while
    // boss2_sta1 stays at 3, so hand-overs in that time are wiped from boss2_di; scccc keeps the
    // comeback timer from being restarted each time.
    boss2_sta = 0;
    stage = 0;
    boss2_di = 0;
    if (scccc == 0) {
      timer[kComebackTimer] = kComebackWait;
      scccc = 1;
    }
  }
}

void O_boss2_sys::fight_timer(int n) {
  switch (n) {
    case kFirstBodyTimer:
      room().create<O_boss2_body_up>(x, y);
      boss2_di += 1;
      break;
    case kStageTimer:
      scc = 0;
      break;
    case kEggWaveTimer:
      sccc = 0;
      boss2_sta1 += 1;
      break;
    case kComebackTimer:
      scccc = 0;
      // The wave count must return to zero here, since the test in fight_step is for exactly 3 and
      // a count left higher would never end the next egg stage.
      boss2_sta1 = 0;
      room().create<O_boss2_body_up>(x, y);  // one more body, not counted
      break;
    default:
      break;
  }
}

void O_boss2_sys::defeat_sequence() {
  announce_victory();
  if (die2 == 0) {
    double at_x = x;
    // The remains take the x of a living body, a rising one first, so this must be read before the
    // bodies are destroyed below. With no body in the room the controller's own x serves.
    if (const auto* up = room().first<O_boss2_body_up>())
      at_x = up->x;
    else if (const auto* d = room().first<O_boss2_body_d>())
      at_x = d->x;
    room().create<O_boss2_die>(at_x, kRemainsY);
    die2 = 1;
  }
  room().destroy_all<O_boss2_body_up>();
  room().destroy_all<O_boss2_body_d>();
  destroy_brood(room());
  destroy();
}

// --- The bodies ---

double* boss2_body::boss_hit_points() {
  // Both kinds of body share the controller's hit points, so damage carries over from one body to
  // the next.
  O_boss2_sys* c = controller(room());
  return c ? &c->boss2hp : nullptr;
}

void boss2_body::on_hurt(const Shot&) { globals(ctx()).shake = kHurtShake; }

// The splash flag limits this to one splash per body, however many frames the contact lasts.
void boss2_body::throw_splash() {
  if (splash != 0) return;
  play_sfx(ctx(), sfx_boss2_0);
  play_sfx(ctx(), sfx_boss2_3);
  const double sy = splash_y(room(), y);
  for (int i = 0; i < kTallSplash; ++i) room().create<water_ef_2>(x, sy);
  globals(ctx()).shake = kSplashShake;
  splash = 1;
}

void boss2_body::on_face_zone(O_boss2_face_zone&) {
  if (face != 0) return;
  show_face();
  face = 1;
}

void boss2_body::on_block(broken_bl& b) { b.shatter(true); }

void boss2_body::on_outside_room() {
  outside = 1;
  hand_over();
}

// A body kept waiting outside tries again in every frame.
void boss2_body::part_step() {
  if (outside == 1) hand_over();
}

// There are three outcomes: during the egg stage the body stays and waits; with a controller it
// makes its counterpart, counts it and goes; without one it just goes, and the cycle ends. The
// player's x is read at this moment, so a body that waited still comes out where the player is
// now.
void boss2_body::hand_over() {
  O_boss2_sys* c = controller(room());
  if (c && c->boss2_sta != 0) return;
  if (c) {
    const O_p* p = room().first<O_p>();
    create_counterpart(*c, p ? p->x : x);
    c->boss2_di += 1;
  }
  destroy();
}

// Every rising body sweeps away the eggs and young still in the room, so the extra wave laid at
// the end of the egg stage lasts only until the next riser appears.
void O_boss2_body_up::on_create() {
  sprite = spr_o_boss2_body_up;
  anim_speed = kBodyAnim;
  on_layer(*this, kBodyLayer);
  vel_y -= kBodySpeed;
  destroy_brood(room());
  play_sfx(ctx(), sfx_boss2_la);
}

void O_boss2_body_up::on_water(O_water&) { throw_splash(); }

void O_boss2_body_up::create_counterpart(O_boss2_sys&, double player_x) {
  room().create<O_boss2_body_d>(player_x, 0);
}

// The face's on_create has already run when body is assigned, so it cannot use the handle there;
// the face first needs it in on_step.
void O_boss2_body_up::show_face() { room().create<boss2_kao>(x, y).body = handle(); }

void O_boss2_body_d::on_create() {
  sprite = spr_o_boss2_body_d;
  anim_speed = kBodyAnim;
  on_layer(*this, kBodyLayer);
  vel_y += kBodySpeed;
  play_sfx(ctx(), sfx_boss2_da);
}

void O_boss2_body_d::on_water_top(O_water_top&) { throw_splash(); }

// Rises from the controller's y, the same height the first body starts from, while diving bodies
// start at the top of the room.
void O_boss2_body_d::create_counterpart(O_boss2_sys& c, double player_x) {
  room().create<O_boss2_body_up>(player_x, c.y);
}

void O_boss2_body_d::show_face() { room().create<boss2_kao2>(x, y).body = handle(); }

// --- The faces ---

void boss2_face::start(const rt::Sprite* look) {
  sprite = look;
  anim_speed = kFaceAnim;
  timer[kGoneTimer] = kFaceFrames;
  // on_layer overwrites the depth, so the shift by one has to follow it.
  on_layer(*this, kBodyLayer);
  depth -= 1;  // over its body
}

void boss2_face::on_timer(int n) {
  if (n == kGoneTimer) destroy();
}

// It keeps to the body that made it; with a second body in play, the other
// one's face is not this one's business.
void boss2_face::on_step() {
  const rt::Entity* b = room().get(body);
  if (!b) {
    destroy();
    return;
  }
  // Only y is copied: the bodies move straight up or down, and the face was made at their x.
  y = b->y;
}

void boss2_kao::on_create() { start(spr_boss2_kao); }
void boss2_kao2::on_create() { start(spr_boss2_kao2); }

// --- Eggs and young ---

void O_boss2_egg::on_create() {
  sprite = spr_o_boss2_egg;
  anim_speed = kEggAnim;
  on_layer(*this, kBodyLayer);
  // Each egg draws its own speed, so a wave laid in one row reaches the surface spread out over
  // time.
  vel_y -= ctx().random.range(kEggRiseMin, kEggRiseMax);
}

// The young one takes the egg's place exactly; the egg's own burst and shake come from on_destroy,
// set off by the destroy() at the end.
void O_boss2_egg::on_water_top(O_water_top&) {
  vel_y = 0;
  room().create<O_boss2_baby_up>(x, y);
  const double sy = splash_y(room(), y);
  for (int i = 0; i < kHatchSplash; ++i) room().create<water_ef>(x, sy);
  play_sfx(ctx(), sfx_boss2_1);
  destroy();
}

void O_boss2_egg::on_destroy() {
  room().create<boss2_egg_ef>(x, y);
  globals(ctx()).shake = kEggBurstShake;
}

void O_boss2_egg::on_block(broken_bl& b) { b.shatter(true); }

void O_boss2_baby_up::on_create() {
  sprite = spr_o_boss2_baby_up;
  anim_speed = kBabyAnim;
  on_layer(*this, kBodyLayer);
  vel_y -= static_cast<double>(ctx().random.whole(kBabyRiseMin, kBabyRiseMax));
  play_sfx(ctx(), sfx_boss2_2);
}

void O_boss2_baby_up::on_block(broken_bl& b) { b.shatter(false); }

// --- The block waves ---

void blr_creater::on_create() {
  timer[kWaveTimer] = kWaveEvery;
  timer[kTickTimer] = kGaugeTickEvery;
  barmax = 9;
  barhp = 9;
  ani0 = 0;
  mini_s = 0;
}

void blr_creater::on_timer(int n) {
  switch (n) {
    case kTickTimer:
      barhp -= kGaugeTick;
      timer[kTickTimer] = kGaugeTickEvery;
      break;
    case kWaveTimer: {
      // Once the boss is beaten this leaves before the timer is set again, which ends the waves
      // for good. A room without sys keeps getting them.
      const sys* s = find_sys(room());
      if (s && s->j2esdi != 0) break;
      timer[kWaveTimer] = kWaveEvery;
      mini_s = 0;
      for (double bx : kBlockXs) room().create<boss2_bl>(bx, kBlockStartY);
      play_sfx(ctx(), sfx_boss2_wari);
      ani0 = 1;
      timer[kFlashTimer] = kGaugeFlash;
      timer[kSoundTimer] = kWaveSoundsEvery;
      break;
    }
    case kFlashTimer:
      ani0 = 0;
      break;
    case kSoundTimer:
      // Six small blasts, then the thump; with sound effects off, none of it.
      if (!sfx_on(ctx())) break;
      // The blasts fall 10 to 60 frames after the wave starts and the thump at 70. That is also
      // how long a block needs for the 210 pixels from 375 to 165. The thump does not set the
      // timer again, so the chain ends there.
      if (mini_s < kWaveSmallSounds) {
        play_sfx(ctx(), sfx_mini_expl);
        timer[kSoundTimer] = kWaveSoundsEvery;
        mini_s += 1;
      } else {
        play_sfx(ctx(), sfx_boss_jump);
      }
      break;
    default:
      break;
  }
}

void blr_creater::on_draw(rt::Draw& d) {
  d.sprite(ani0 == 0 ? spr_boss2_gage : spr_boss2_gage1, 0, x, y);
  const sys* s = find_sys(room());
  if (s && s->j2esdi != 0) return;
  sprite_gauge_bar_draw(d, spr_boss2_gage_bar, 0, barmax, barhp, x, y);
  // The refill happens here and not in the timer, so the empty bar is drawn once before it jumps
  // back to full.
  if (barhp <= 0) barhp = barmax;
}

void boss2_bl::on_create() {
  sprite = spr_boss2_bl;
  // The layer is set before the first bubble because the bubble copies the block's depth.
  on_layer(*this, kBlockLayer);
  throw_bubble();
  timer[kBubbleTimer] = kBubblesEvery;
}

void boss2_bl::on_timer(int n) {
  if (n != kBubbleTimer) return;
  throw_bubble();
  timer[kBubbleTimer] = kBubblesEvery;
}

// The block hangs from its top-left corner; its bubbles come from its middle.
void boss2_bl::throw_bubble() {
  room().create<boss2_bl_ef>(x + kBlockSize / 2, y + kBlockSize / 2).depth = depth;
}

// Motion comes after the Step, so both bands are tested where the block
// stood at the end of the last frame.
void boss2_bl::on_step() {
  if (y >= kPlatformBandLo && y <= kPlatformBandHi) {
    y = kPlatformY;
    // The moving block is replaced by a broken_bl, the kind that the bodies, eggs and young
    // shatter on contact. It is put at exactly kPlatformY, since the band is entered at 165 and
    // not at 160.
    broken_bl& platform = room().create<broken_bl>(x, y);
    platform.depth = depth;
    lift_player_out_of(room(), platform);
    destroy();
    return;
  }
  vel_x = 0;
  // Heads for the platform height from either side: up from below, down from above.
  vel_y = y > kPlatformY ? -kBlockSpeed : kBlockSpeed;
  // Removes the previous wave's platforms shortly before the new ones form. The blocks of a wave
  // rise in step, so none of them is still in this band when another turns into a platform.
  if (y >= kClearBandLo && y <= kClearBandHi) room().destroy_all<broken_bl>();
}

void boss2_bl::on_water(O_water&) {
  if (splash != 0) return;
  splash = 1;
  const double sy = splash_y(room(), y);
  // The drops get the block layer's depth when the room has that layer; otherwise they keep their
  // own.
  const std::optional<double> layer = room().layer_depth(kBlockLayer);
  for (int i = 0; i < kBlockSplash; ++i) {
    water_ef& drop = room().create<water_ef>(x, sy);
    if (layer) drop.depth = *layer;
  }
}

// --- The end ---

const rt::Sprite* O_boss2_die::look() const { return spr_o_boss2_die; }

void O_boss2_die::on_create() {
  boss_remains::on_create();  // the look and a first blast
  on_layer(*this, kBodyLayer);
  timer[kBlastTimer] = kRemainsFirstBlast;
  // Starts at 1 because the base has made one blast already, which brings the opening to four like
  // every later round.
  for (int i = 1; i < kRemainsBlasts; ++i) explode();
  down = 0;
  timer[kSinkTimer] = kRemainsSinkAfter;
  if (O_view* v = room().first<O_view>()) v->view_mode = 1;
  room().create<safe_bl>(kSafeFloorAt.x, kSafeFloorAt.y);
  create_core_shard(room(), x, y);
  room().create<draw_box>(0, 0);
  timer[kRestoreTimer] = kRemainsRestore;
}

void O_boss2_die::on_timer(int n) {
  switch (n) {
    case kBlastTimer:
      // Once the remains sink the timer is not set again, so the round already pending is the
      // last.
      if (down == 0) timer[kBlastTimer] = kRemainsBlastEvery;
      for (int i = 0; i < kRemainsBlasts; ++i) explode();
      break;
    case kSinkTimer:
      down = 1;
      break;
    case kRestoreTimer:
      restore_after_announcement(room());
      room().destroy_all<draw_box>();
      if (O_view* v = room().first<O_view>()) v->view_mode = 0;
      break;
    default:
      break;
  }
}

// The remains shake the screen until they sink, then drop one pixel per step. The camera target is
// refreshed each time so that the view follows them down.
void O_boss2_die::on_step() {
  if (down == 1)
    y += 1;
  else
    globals(ctx()).shake = kRemainsShake;
  if (O_view* v = room().first<O_view>()) {
    v->px = x;
    v->py = y;
  }
}

// Over the water, like the victory text beside it.
void draw_box::on_create() { depth = kPanelDepth; }

void draw_box::on_draw(rt::Draw& d) { draw_reward_panel(d, kBoss2); }

// The width is set before the lift so that the player is tested against the whole floor: a room
// 480 wide gives a scale of 30. Visibility and depth are set after the base's on_create so that
// they override what it may have chosen.
void safe_bl::on_create() {
  O_b::on_create();
  scale_x = room().width() / kBlockSize;
  visible = true;
  on_layer(*this, kBlockLayer);
  lift_player_out_of(room(), *this);
}

void safe_bl::on_draw(rt::Draw& d) {
  // The floor is one stretched entity, but it is drawn as a row of unstretched block sprites, one
  // every 16 pixels.
  for (double bx = x; bx < x + scale_x * kBlockSize; bx += kBlockSize)
    d.sprite(spr_boss2_bl, 0, bx, y);
}

// --- Registration ---

const rt::Register<water_out_set> reg_water_out_set{"water_out_set"};
const rt::Register<O_boss2_face_zone> reg_o_boss2_face_zone{"O_boss2_face_zone"};
const rt::Register<boss2_sys_creater> reg_boss2_sys_creater{"boss2_sys_creater"};
const rt::Register<O_boss2_sys> reg_o_boss2_sys{"O_boss2_sys"};

// Contacts shared by both bodies; each adds its own water contact below. The handlers belong to
// boss2_body, and a pointer to a base member converts to one of the derived class.
template <class Body>
void body_contacts(rt::KindBuilder<Body>& k) {
  join_group(k, TargetGroup::weapons_1_and_2);
  k.template collides<O_boss2_face_zone>(&boss2_body::on_face_zone);
  k.template collides<broken_bl>(&boss2_body::on_block);
}
const rt::Register<O_boss2_body_up, par_enemy> reg_o_boss2_body_up{
    "O_boss2_body_up", [](rt::KindBuilder<O_boss2_body_up>& k) {
      body_contacts(k);
      k.collides<O_water>(&O_boss2_body_up::on_water);
    }};
const rt::Register<O_boss2_body_d, par_enemy> reg_o_boss2_body_d{
    "O_boss2_body_d", [](rt::KindBuilder<O_boss2_body_d>& k) {
      body_contacts(k);
      k.collides<O_water_top>(&O_boss2_body_d::on_water_top);
    }};
const rt::Register<boss2_face> reg_boss2_face{"boss2_face"};
const rt::Register<boss2_kao, boss2_face> reg_boss2_kao{"boss2_kao"};
const rt::Register<boss2_kao2, boss2_face> reg_boss2_kao2{"boss2_kao2"};
const rt::Register<O_boss2_egg, par_enemy> reg_o_boss2_egg{
    "O_boss2_egg", [](rt::KindBuilder<O_boss2_egg>& k) {
      k.collides<O_water_top>(&O_boss2_egg::on_water_top);
      k.collides<broken_bl>(&O_boss2_egg::on_block);
    }};
const rt::Register<O_boss2_baby_up, par_enemy> reg_o_boss2_baby_up{
    "O_boss2_baby_up",
    [](rt::KindBuilder<O_boss2_baby_up>& k) { k.collides<broken_bl>(&O_boss2_baby_up::on_block); }};
const rt::Register<blr_creater> reg_blr_creater{"blr_creater"};
const rt::Register<boss2_bl> reg_boss2_bl{
    "boss2_bl", [](rt::KindBuilder<boss2_bl>& k) { k.collides<O_water>(&boss2_bl::on_water); }};
const rt::Register<O_boss2_die> reg_o_boss2_die{"O_boss2_die"};
const rt::Register<draw_box> reg_draw_box{"draw_box"};
const rt::Register<safe_bl, O_b> reg_safe_bl{"safe_bl",
                                             [](rt::KindBuilder<safe_bl>& k) { k.solid(); }};

}  // namespace game
