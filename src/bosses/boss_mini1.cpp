/*
 * Runs a mini-boss that waits, charges at the player until it hits a side wall, and waits again.
 * Its hit points are globals: an invisible mask that follows the charger takes the shots and
 * lowers them, and the controller watches them. At half, the controller sets a flag that makes
 * each slam also place marks near the player, which turn into rising blocks. At defeat the
 * controller saves the win and the key, shows the announcement on its own timers and leaves the
 * remains to explode separately.
 */
#include "bosses/boss_mini1.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_bmini1_idle{"spr_bmini1_idle"};
const rt::SpriteAsset spr_bmini1_run{"spr_bmini1_run"};
const rt::SpriteAsset spr_bmini1_mask_on{"spr_bmini1_mask_on"};
const rt::SpriteAsset spr_bmini1_mask_off{"spr_bmini1_mask_off"};
const rt::SpriteAsset spr_bmini1_point{"spr_bmini1_point"};
const rt::SpriteAsset spr_bmini1_block{"spr_bmini1_block"};
const rt::SpriteAsset spr_boss_m1_die{"spr_boss_m1_die"};
const rt::SpriteAsset spr_boss_m1_die_cen{"spr_boss_m1_die_cen"};
const rt::SpriteAsset spr_expl_dust{"spr_expl_dust"};
const rt::SoundAsset sfx_m1_boss_run{"sfx_m1_boss_run"};

// The announcement never ends by the framework's timer: the key's own two
// timers run it, so this slot stays unused.
constexpr int kNoFrameworkRestore = 11;

const BossRecord kMini1{.defeat_flag = &sys::mini1,
                        .flag_key = "mini1",
                        .track = &sound_stone,
                        .track_end = MusicEnd::stop,
                        .restore_timer = kNoFrameworkRestore};

constexpr const char* kVictoryText = "You beat the boss and get a Red Key!";

// The fight.
constexpr double kHitPoints = 60;
// Half of kHitPoints; keep the two in step if either changes.
constexpr double kSecondPatternAt = 30;
constexpr rt::Point kStandAt{272, 173};

// The charger.
constexpr double kAnim = 0.2;
// Unlike the other waits here, these are in seconds and are multiplied by rt::F when the timer is
// set.
constexpr double kFirstWait = 3, kWaitAfterSlam = 2;  // seconds
constexpr double kBaseSpeed = 1;
constexpr double kGather = 0.5;      // speed gained a frame while charging
constexpr double kSlamFriction = 2;  // from the first slam on
constexpr double kSlamShake = 4;
constexpr int kDustEvery = 3;
constexpr int kDustPerPuff = 3;
constexpr double kDustSpread = 35, kDustBelow = 35;
constexpr int kMarksPerSlam = 2;
constexpr double kMarkSpread = 45, kMarkY = 199;

// The marks and the blocks.
constexpr double kMarkAnim = 0.2;
constexpr int kMarkFor = rt::F;
constexpr double kBlockAnim = 0.3;
constexpr double kBlockLift = 0.13;  // upward speed gained a frame
constexpr double kBlockBreakShake = 1;

// The announcement: the text and the key for three seconds, the controls four
// seconds after that.
constexpr int kPanelFor = rt::F * 3;
constexpr int kLockAfterPanel = rt::F * 4;
constexpr double kTypingSpeed = 0.5;
constexpr double kTextX = 124, kTextY = 90;
constexpr double kPanelX = 88, kPanelY = 111;

// The remains.
constexpr double kRemainsAnim = 0.3;
constexpr int kRumbleEvery = 20;
constexpr int kBurstEvery = 30;
constexpr double kBursts = 7;  // re-arms after the first; the eighth ends it
constexpr int kBurstDust = 6, kFinalDust = 18;
constexpr double kRemainsSpread = 45;
constexpr double kBurstShake = 2, kFinalShake = 4;

// The core piece.
constexpr double kCoreThrow = 8, kCoreGravity = 0.2, kCoreSpin = 5;
constexpr int kCoreDust = 5, kCoreDustEvery = 5;
constexpr double kCoreSpread = 32;

// The dust.
constexpr double kDustAnim = 0.25, kDustDrift = 0.3;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

// Null after the defeat has destroyed the charger, so each caller tests it.
boss_m1* charger(const rt::Entity& e) { return e.room().first<boss_m1>(); }

// A mask's Step: onto the charger, or gone with it.
void follow_charger(rt::Entity& mask) {
  // Because a mask removes itself when it finds no charger, the defeat need not destroy the masks.
  if (const boss_m1* b = charger(mask)) {
    mask.x = b->x;
    mask.y = b->y;
  } else {
    mask.destroy();
  }
}

}  // namespace

// --- The creator ---

void m1_creater::build_fight() {
  room().create<m1_sys>(x, y);
  room().create<boss_m1>(kStandAt.x, kStandAt.y);
}

// --- The controller ---

const BossRecord& m1_sys::record() const { return kMini1; }

// The hit points are globals and outlive this object, so they must be refilled here, or a new
// fight would start with what the last one left.
void m1_sys::on_create() {
  Globals& g = shared(*this);
  g.bmi1hpm = kHitPoints;
  g.bmi1hp = kHitPoints;
  pat2 = 0;
  point = 0;
}

// A reference to the same global that bmini1_mask_on lowers, so wounds show up here without any
// message between the two.
double& m1_sys::hit_points() { return shared(*this).bmi1hp; }

double m1_sys::hit_points_max() const { return shared(*this).bmi1hpm; }

void m1_sys::fight_step() {
  // Set and not cleared during the fight: the second pattern stays on once reached.
  if (hit_points() <= kSecondPatternAt) pat2 = 1;
}

void m1_sys::defeat_sequence() {
  sys* s = find_sys(room());
  // mini1 is the latch. It is set to 1 below, so further calls return here and the remains, text
  // and save happen once.
  if (!s || s->mini1 != 0) return;
  ctx().audio.stop(sound_stone);
  // Must come before the charger is destroyed at the end, since the remains take its position.
  if (boss_m1* b = charger(*this)) room().create<boss_m1_die>(b->x, b->y);
  s->mini1 = 1;
  s->key_set = kBossInputLock;
  // `point` is 1 while the key panel shows; testing it keeps a running panel timer from being
  // restarted.
  if (point == 0) {
    timer[kPanelTimer] = kPanelFor;
    point = 1;
  }
  show_text(ctx(), kVictoryText, kTypingSpeed, kTextX, kTextY);
  // Set before write_keys, which is given the key's name but not its value.
  s->item_key1 = 1;
  write_keys(*s, {"mini1", "item_key1", "exp"});
  room().destroy_all<bmini1_block>();
  room().destroy_all<bmini1_point>();
  room().destroy_all<boss_m1>();
}

// Two timers in a chain: after three seconds the text and the key picture go, and that step arms
// the second, which gives the controls back four seconds later. The player is thus locked for
// seven seconds in all.
void m1_sys::fight_timer(int n) {
  switch (n) {
    case kPanelTimer:
      room().destroy_all<text>();
      // Hides the key picture in on_draw. It can't bring the panel back, because mini1 already
      // stops defeat_sequence.
      point = 0;
      timer[kRestoreTimer] = kLockAfterPanel;
      break;
    case kRestoreTimer:
      if (sys* s = find_sys(room())) s->key_set = s->key_set_fr;
      break;
  }
}

void m1_sys::on_draw(rt::Draw& d) {
  draw_health_bar(d, room(), hit_points_max(), hit_points());
  if (point == 1) {
    d.sprite(spr_item_box, 0, kPanelX, kPanelY);
    d.sprite(spr_key1, 0, kPanelX, kPanelY);
  }
}

// --- The charger ---

void boss_m1::on_create() {
  sprite = spr_bmini1_idle;
  // The masks are separate objects because the shape that takes shots differs from the charger's
  // own; each copies the charger's position every step.
  room().create<bmini1_mask_on>(x, y);
  room().create<bmini1_mask_off>(x, y);
  re_att = kFirstWait;
  dir = 0;
  ch_dir = 0;
  sped = kBaseSpeed;
  ii = 0;
  pat = 0;
  timer[kChargeTimer] = static_cast<int>(re_att * rt::F);
  anim_speed = kAnim;
}

void boss_m1::on_timer(int n) {
  switch (n) {
    case kChargeTimer:
      // Straight at the player; from right under it, on the way it went last.
      if (const O_p* p = room().first<O_p>()) {
        // With the player at exactly the same x, or absent, neither branch runs and the last
        // direction is kept. On the first charge that is dir 0 with ch_dir 0, so it runs right.
        if (p->x < x) {
          dir = 180;
          ch_dir = -1;
        } else if (p->x > x) {
          dir = 0;
          ch_dir = 1;
        }
      }
      pat = 1;
      timer[kDustTimer] = 1;
      play_sfx(ctx(), sfx_m1_boss_run);
      break;
    case kDustTimer:
      // A slam sets pat to 0, so the dust stops here by not re-arming its timer.
      if (pat != 1) break;
      for (int i = 0; i < kDustPerPuff; ++i) {
        const double dx = ctx().random.range(-kDustSpread, kDustSpread);
        room().create<expl_dust>(x + dx, y + kDustBelow);
      }
      timer[kDustTimer] = kDustEvery;
      break;
  }
}

// Acts only while charging. During the wait it leaves the motion alone, so the rebound and
// friction from on_side can play out.
void boss_m1::on_step() {
  if (pat == 1) {
    // Uses the gathered speed before adding to it: 1, then 1.5, then 2 pixels a frame. Setting it
    // anew each step also keeps friction from building up over a charge.
    set_motion(sped + ii, dir);
    sprite = spr_bmini1_run;
    scale_x = dir == 180 ? 1 : -1;
    // Looks one pixel ahead, the sign coming from ch_dir. While it would touch an O_point_dd the
    // speed holds instead of growing, which caps how fast it reaches the wall.
    if (!place_meeting<O_point_dd>(x + ch_dir, y)) ii += kGather;
  }
  tint = rt::kWhite;
}

// Ends the charge. pat must be 0 before the next step, or on_step would overwrite the reversed
// velocity set at the end; ii goes back to 0 so the next charge builds up from the base speed.
void boss_m1::on_side(O_side&) {
  pat = 0;
  ii = 0;
  friction = kSlamFriction;
  shared(*this).shake = kSlamShake;
  sprite = spr_bmini1_idle;
  re_att = kWaitAfterSlam;
  timer[kChargeTimer] = static_cast<int>(re_att * rt::F);
  if (sfx_on(ctx())) {
    ctx().audio.stop(sfx_m1_boss_run);
    play_sfx(ctx(), sfx_boss_jump);
  }
  const m1_sys* controller = room().first<m1_sys>();
  const O_p* p = room().first<O_p>();
  // Marks need the second pattern and a living target: their x is within 45 pixels of the player
  // at the moment of the slam, while their height is fixed.
  if (controller && controller->pat2 == 1 && p) {
    for (int i = 0; i < kMarksPerSlam; ++i) {
      const double dx = ctx().random.range(-kMarkSpread, kMarkSpread);
      room().create<bmini1_point>(p->x + dx, kMarkY);
    }
  }
  // Back out of the wall the motion took it into, then off it the other way,
  // so that one slam is one contact.
  x = xprevious;
  // Example: hitting the wall at 10 pixels a frame sends it back at 10, and friction of 2 stops it
  // in about five frames.
  vel_x = -vel_x;
}

// --- The masks ---

void bmini1_mask_on::on_create() {
  // Sets the collision shape alone; the object is not drawn.
  mask = spr_bmini1_mask_on;
  visible = false;
}

void bmini1_mask_on::on_step() { follow_charger(*this); }

// Every frame of contact with an ME-1 shot; the shot goes on contact, so it
// is one point a shot. The weapon's damage field does not count here.
void bmini1_mask_on::on_shot(const Shot& s) {
  if (s.weapon != 1) return;
  // The flash goes on the charger, as this mask is invisible. The charger's on_step clears it.
  if (boss_m1* b = charger(*this)) b->tint = kHurtRed;
  play_sfx(ctx(), sfx_boss_hurt);
  // The amount taken is wepp1 from sys. Without a sys object the hit still flashes and sounds but
  // costs nothing.
  if (const sys* st = find_sys(room())) shared(*this).bmi1hp -= st->wepp1;
}

void bmini1_mask_off::on_create() {
  mask = spr_bmini1_mask_off;
  visible = false;
}

void bmini1_mask_off::on_step() { follow_charger(*this); }

// --- The marks and the blocks ---

void bmini1_point::on_create() {
  sprite = spr_bmini1_point;
  play_sfx(ctx(), sfx_boss1_point);
  anim_speed = kMarkAnim;
  timer[kRiseTimer] = kMarkFor;
}

void bmini1_point::on_timer(int n) {
  if (n != kRiseTimer) return;
  // Passes the mark's depth on, so the block is drawn in the same layer as the mark it replaces.
  room().create_kind(rt::kind_of<bmini1_block>(), x, y, nullptr, depth);
  destroy();
}

void bmini1_block::on_create() {
  sprite = spr_bmini1_block;
  room().create<expl>(x, y);
  play_sfx(ctx(), sfx_boss4_swing);
  anim_speed = kBlockAnim;
}

// The speed builds up steadily: after ten steps the block rises at 1.3 pixels a frame.
void bmini1_block::on_step() { vel_y -= kBlockLift; }

void bmini1_block::on_side(O_side&) {
  // Touching several O_side objects in one frame can call this again after destroy(); the test
  // keeps it to one shake and one puff.
  if (!alive()) return;
  shared(*this).shake = kBlockBreakShake;
  room().create<expl_dust>(x, y);
  destroy();
}

// --- The remains and the core piece ---

void boss_m1_die::on_create() {
  sprite = spr_boss_m1_die;
  anim_speed = kRemainsAnim;
  count = 0;
  set_1 = 0;
  timer[kBurstTimer] = 1;
  timer[kRumbleTimer] = 1;
}

void boss_m1_die::on_timer(int n) {
  switch (n) {
    case kRumbleTimer:
      // With sound effects off the rumble stops for good.
      if (sfx_on(ctx()) && set_1 == 0) {
        play_sfx(ctx(), sfx_mini_expl);
        timer[kRumbleTimer] = kRumbleEvery;
      }
      break;
    case kBurstTimer:
      scatter<expl_dust>(room(), kBurstDust, x, y, {-kRemainsSpread, kRemainsSpread},
                         {-kRemainsSpread, kRemainsSpread});
      shared(*this).shake = kBurstShake;
      // Bursts one to seven raise count from 0 to 7 and re-arm; the eighth finds 7 and arms the
      // final blast for the next frame. First to eighth take 210 frames.
      if (count < kBursts) {
        count += 1;
        timer[kBurstTimer] = kBurstEvery;
      } else {
        timer[kFinalTimer] = 1;
      }
      break;
    case kFinalTimer:
      // Stops the rumble from re-arming should its timer come due after this point.
      set_1 = 1;
      play_sfx(ctx(), sfx_boss0_die0);
      scatter<expl_dust>(room(), kFinalDust, x, y, {-kRemainsSpread, kRemainsSpread},
                         {-kRemainsSpread, kRemainsSpread});
      room().create<boss_m1_die_cen>(x, y);
      shared(*this).shake = kFinalShake;
      destroy();
      break;
  }
}

void boss_m1_die_cen::on_create() {
  sprite = spr_boss_m1_die_cen;
  // Thrown up at 8 and pulled down by 0.2 a frame, the piece climbs for about 40 frames, some 160
  // pixels, before it falls.
  vel_y = -kCoreThrow;
  gravity = kCoreGravity;
  gravity_dir = rt::kDown;
  scatter<expl_dust>(room(), kCoreDust, x, y, {-kCoreSpread, kCoreSpread},
                     {-kCoreSpread, kCoreSpread});
  timer[kDustTimer] = kCoreDustEvery;
}

void boss_m1_die_cen::on_timer(int n) {
  if (n != kDustTimer) return;
  scatter<expl_dust>(room(), kCoreDust, x, y, {-kCoreSpread, kCoreSpread},
                     {-kCoreSpread, kCoreSpread});
  timer[kDustTimer] = kCoreDustEvery;
}

// A full turn takes 72 frames.
void boss_m1_die_cen::on_step() { angle += kCoreSpin; }

// --- The dust ---

void expl_dust::on_create() {
  sprite = spr_expl_dust;
  anim_speed = kDustAnim;
  // Each puff drifts slowly in a direction of its own, so several created at one spot spread
  // apart.
  set_motion(kDustDrift, ctx().random.range(0, 360));
}

// --- Registration ---

const rt::Register<m1_creater> reg_m1_creater{"m1_creater"};
const rt::Register<m1_sys> reg_m1_sys{"m1_sys"};
// This collision is what ends a charge: without on_side, pat would stay 1 and the charger would
// keep accelerating.
const rt::Register<boss_m1, par_enemy> reg_boss_m1{
    "boss_m1", [](rt::KindBuilder<boss_m1>& k) { k.collides<O_side>(&boss_m1::on_side); }};
// The group brings weapon 1's shots to this mask; on_shot tests the weapon again before it counts
// a wound.
const rt::Register<bmini1_mask_on> reg_bmini1_mask_on{
    "bmini1_mask_on",
    [](rt::KindBuilder<bmini1_mask_on>& k) { join_group(k, TargetGroup::weapon_1); }};
// Joins no target group, unlike bmini1_mask_on.
const rt::Register<bmini1_mask_off> reg_bmini1_mask_off{"bmini1_mask_off"};
const rt::Register<bmini1_point> reg_bmini1_point{"bmini1_point"};
const rt::Register<bmini1_block, par_enemy> reg_bmini1_block{
    "bmini1_block",
    [](rt::KindBuilder<bmini1_block>& k) { k.collides<O_side>(&bmini1_block::on_side); }};
// The charger's step tests for this kind when it decides whether to go on gathering speed.
const rt::Register<O_point_dd> reg_o_point_dd{"O_point_dd"};
const rt::Register<boss_m1_die> reg_boss_m1_die{"boss_m1_die"};
const rt::Register<boss_m1_die_cen> reg_boss_m1_die_cen{"boss_m1_die_cen"};
const rt::Register<expl_dust> reg_expl_dust{"expl_dust"};

}  // namespace game
