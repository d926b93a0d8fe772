/*
 * Runs a timed cutscene as a chain of entities in which each one creates the next from its own
 * timer. last_ani_sys checks la_ani and either starts the music at once or locks the input and
 * creates cul_ani1_last, which later creates goto_dd, which makes its orbs and keeps handles to
 * them. From there contacts drive the scene: the marker handlers destroy the orbs through
 * take_orb, and once any_orb finds none left the carrier schedules the end. The lock set by the
 * starter is released in the carrier's kEndTimer, so the chain has to run to that point.
 */
#include "bosses/sea_arrival.hpp"

#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "presentation/effects.hpp"
#include "presentation/music.hpp"
#include "runtime/room.hpp"
#include "runtime/room_map.hpp"
#include "runtime/services/random.hpp"
#include "runtime/types.hpp"
#include "world/travel_scene.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_cul1{"spr_cul1"};
const rt::SpriteAsset spr_cul1_att{"spr_cul1_att"};
const rt::SpriteAsset spr_goto_dd{"spr_goto_dd"};
const rt::SpriteAsset spr_cul_ball_ani{"spr_cul_ball_ani"};
const rt::SpriteAsset spr_cul_ball_ef{"spr_cul_ball_ef"};
const rt::SpriteAsset spr_scul_efff{"spr_scul_efff"};
const rt::SpriteAsset spr_cul_ar1_set{"spr_cul_ar1_set"};
const rt::SpriteAsset spr_cul_ar2_set{"spr_cul_ar2_set"};
const rt::SpriteAsset spr_cul_ar3_set{"spr_cul_ar3_set"};
const rt::SoundAsset sfx_last_ani_s1{"sfx_last_ani_s1"};
const rt::SoundAsset sfx_last_ani_s2{"sfx_last_ani_s2"};

// The scene's starter: the sea's music comes twelve seconds after the
// creature shows, about when the controls are back.
constexpr int kFirstFrame = 1;
constexpr int kMusicAfter = rt::F * 12;
constexpr rt::Point kCreatureAt{672, 192};

// The creature looks on, then strikes and lets the carrier go.
constexpr double kCreatureAnim = 0.17;
// The multiplication comes first so that integer division keeps the fraction: with F at 60, 60 *
// 35 / 10 is 210 frames, while 35 / 10 alone would already be cut to 3.
constexpr int kStrikeAfter = rt::F * 35 / 10;
constexpr int kCarrierAfter = rt::F * 13 / 10;

// The carrier: it eases a sixtieth of the way to its start point each frame for
// two seconds, then sinks until its last orb is gone.
constexpr rt::Point kGlideTo{672, 120};
constexpr double kGlideEasing = 60;
constexpr int kGlideFor = rt::F * 2;
constexpr double kSinkSpeed = 2;
constexpr int kTrailEvery = rt::F * 5 / 100;
constexpr int kEndAfterLastOrb = 40;
// The three angles lie 120 degrees apart, and every orb turns by the same kOrbTurn, so the spacing
// holds while they circle.
constexpr double kTopOrb = 90, kRightOrb = 330, kLeftOrb = 210;

// Where the bursts show, one under each marker, top to bottom.
constexpr rt::Point kFirstBurst{672, 378};
constexpr rt::Point kSecondBurst{672, 512};
constexpr rt::Point kThirdBurst{672, 640};

// The orbs.
constexpr double kOrbTurn = 3;
constexpr double kOrbRadius = 20;
constexpr double kOrbShake = 4;
constexpr int kOrbPuffs = 22;
constexpr double kOrbPuffSpread = 70;

constexpr double kBurstAnim = 0.26;
constexpr double kTrailAnim = 0.12;

}  // namespace

// --- The starter ---

void last_ani_sys::on_create() {
  visible = false;
  timer[kArrivalTimer] = kFirstFrame;
}

void last_ani_sys::on_timer(int n) {
  switch (n) {
    case kArrivalTimer: {
      sys* s = find_sys(room());
      // Without a sys entity neither the scene nor the music starts, and no timer is set again.
      if (!s) break;
      if (s->la_ani != 0) {
        room().create<bgm_sea>(x, y);
        break;
      }
      lock_input(*s);
      // Written as the scene starts, so that leaving during it does not bring
      // it back.
      set_and_write(*s, "la_ani", 1);
      room().create<cul_ani1_last>(kCreatureAt.x, kCreatureAt.y);
      aim_camera(room(), kCreatureAt.x, kCreatureAt.y);
      // The creature waits 3.5 seconds, the carrier comes 1.3 later and glides for 2, so sinking
      // starts about 6.8 seconds in and the music about 5.2 seconds after that.
      timer[kMusicTimer] = kMusicAfter;
      break;
    }
    case kMusicTimer:
      room().create<bgm_sea>(x, y);
      break;
  }
}

// --- The creature ---

void cul_ani1_last::on_create() {
  sprite = spr_cul1;
  anim_speed = kCreatureAnim;
  timer[kStrikeTimer] = kStrikeAfter;
}

void cul_ani1_last::on_timer(int n) {
  switch (n) {
    case kStrikeTimer:
      sprite = spr_cul1_att;
      // The strike has to start at its first image, not at whatever image the idle animation had
      // reached.
      frame = 0;
      play_sfx(ctx(), sfx_last_ani_s1);
      timer[kCarrierTimer] = kCarrierAfter;
      break;
    case kCarrierTimer:
      room().create<goto_dd>(x, y);
      break;
  }
}

// --- The carrier and its orbs ---

void goto_dd::on_create() {
  sprite = spr_goto_dd;
  // The angle and the carrier are set after creation, so the orb is placed here once more by hand;
  // otherwise it would sit at the carrier's centre until its first step.
  const auto orb_at = [this](double dir) {
    cul_ball_ani& orb = room().create<cul_ball_ani>(x, y);
    orb.dir = dir;
    orb.carrier = handle();
    orb.place(*this);
    return orb.handle();
  };
  ball = orb_at(kTopOrb);
  ball1 = orb_at(kRightOrb);
  ball2 = orb_at(kLeftOrb);
  move_set = MoveSet::glide;
  ar = 0;
  ar1 = 0;
  timer[kDescentTimer] = kGlideFor;
  // The first trail puffs come one frame after creation; later ones follow at kTrailEvery.
  timer[kTrailTimer] = 1;
}

bool goto_dd::any_orb() {
  // The handles are never cleared, so this relies on the lookup giving null for an orb that has
  // been destroyed.
  return room().get<cul_ball_ani>(ball) || room().get<cul_ball_ani>(ball1) ||
         room().get<cul_ball_ani>(ball2);
}

void goto_dd::on_step() {
  if (move_set == MoveSet::glide) {
    // Each step covers a sixtieth of what is left, so the carrier slows down and never quite
    // arrives. From y 192 the first step is 72 / 60 = 1.2, and after 120 steps about 9.6 of the 72
    // remain; sinking starts from there.
    x += (kGlideTo.x - x) / kGlideEasing;
    y += (kGlideTo.y - y) / kGlideEasing;
    return;
  }
  // The camera is aimed on every step of the descent, and still after the last orb, when y no
  // longer changes. During the glide it stays where the starter put it.
  aim_camera(room(), x, y);
  if (any_orb()) {
    y += kSinkSpeed;
  } else if (ar1 == 0) {
    // Latches the end: without it every later step would set the timer back to 40 and the scene
    // would not finish.
    ar1 = 1;
    timer[kEndTimer] = kEndAfterLastOrb;
  }
}

void goto_dd::on_timer(int n) {
  switch (n) {
    case kDescentTimer:
      move_set = MoveSet::descend;
      break;
    case kTrailTimer:
      for (rt::Handle h : {ball, ball1, ball2})
        if (const cul_ball_ani* orb = room().get<cul_ball_ani>(h))
          room().create<cul_ball_ef>(orb->x, orb->y);
      timer[kTrailTimer] = kTrailEvery;
      break;
    case kEndTimer:
      // The camera and the input go back before the carrier destroys itself. The creature has no
      // end of its own and is removed here.
      camera_follows_player(room());
      if (sys* s = find_sys(room())) give_input_back(*s);
      room().destroy_all<cul_ani1_last>();
      destroy();
      break;
  }
}

namespace {

// Takes the marker's orb if it is still there; shows the marker's burst only
// when the markers above it have shown theirs.
void take_orb(goto_dd& dd, rt::Handle orb, double turn, rt::Point burst) {
  // A contact repeats in every frame of overlap, so the orb may already be gone.
  if (cul_ball_ani* o = dd.room().get<cul_ball_ani>(orb)) o->destroy();
  // This also keeps a burst from repeating: the first marker's burst moves ar from 0 to 1, and its
  // next contact finds 1 where it expects 0. A marker met too early still takes its orb, but ar
  // does not move.
  if (dd.ar != turn) return;
  dd.room().create<scul_efff>(burst.x, burst.y);
  dd.ar = turn + 1;
}

}  // namespace

// The orbs go in the order left, right, top, the reverse of the order in which on_create makes
// them.
void goto_dd::on_marker1(cul_ar1_set&) { take_orb(*this, ball2, 0, kFirstBurst); }
void goto_dd::on_marker2(cul_ar2_set&) { take_orb(*this, ball1, 1, kSecondBurst); }
void goto_dd::on_marker3(cul_ar3_set&) { take_orb(*this, ball, 2, kThirdBurst); }

void cul_ball_ani::on_create() { sprite = spr_cul_ball_ani; }

void cul_ball_ani::place(const rt::Entity& around) {
  x = around.x + rt::lengthdir_x(kOrbRadius, dir);
  y = around.y + rt::lengthdir_y(kOrbRadius, dir);
}

void cul_ball_ani::on_step() {
  dir += kOrbTurn;
  // The angle advances even without a carrier, but the orb then keeps its last position. At 3
  // degrees a frame a full circle takes 120 frames.
  if (const goto_dd* dd = room().get<goto_dd>(carrier)) place(*dd);
}

void cul_ball_ani::on_destroy() {
  globals(ctx()).shake = kOrbShake;
  rt::Random& r = ctx().random;
  // The puffs scatter over a square reaching 70 to each side of the orb, not over a circle.
  for (int i = 0; i < kOrbPuffs; ++i) {
    const double dx = r.range(-kOrbPuffSpread, kOrbPuffSpread);
    const double dy = r.range(-kOrbPuffSpread, kOrbPuffSpread);
    room().create<ani_cul_ef>(x + dx, y + dy);
  }
}

void cul_ball_ef::on_create() {
  sprite = spr_cul_ball_ef;
  anim_speed = kTrailAnim;
}

void scul_efff::on_create() {
  sprite = spr_scul_efff;
  anim_speed = kBurstAnim;
  play_sfx(ctx(), sfx_last_ani_s2);
  play_sfx(ctx(), sfx_boss_jump);
}

// --- The markers ---

void cul_ar1_set::on_create() { sprite = spr_cul_ar1_set; }
void cul_ar2_set::on_create() { sprite = spr_cul_ar2_set; }
void cul_ar3_set::on_create() { sprite = spr_cul_ar3_set; }

namespace {

const rt::Register<last_ani_sys> reg_last_ani_sys{"last_ani_sys"};
const rt::Register<cul_ani1_last> reg_cul_ani1_last{"cul_ani1_last"};
// These contacts are what leads to take_orb. Without them the orbs would stay, any_orb would
// remain true and the carrier would keep sinking with the input locked.
const rt::Register<goto_dd> reg_goto_dd{"goto_dd", [](rt::KindBuilder<goto_dd>& k) {
                                          k.collides<cul_ar1_set>(&goto_dd::on_marker1);
                                          k.collides<cul_ar2_set>(&goto_dd::on_marker2);
                                          k.collides<cul_ar3_set>(&goto_dd::on_marker3);
                                        }};
const rt::Register<cul_ball_ani> reg_cul_ball_ani{"cul_ball_ani"};
const rt::Register<cul_ball_ef> reg_cul_ball_ef{"cul_ball_ef"};
const rt::Register<scul_efff> reg_scul_efff{"scul_efff"};
const rt::Register<cul_ar1_set> reg_cul_ar1_set{"cul_ar1_set"};
const rt::Register<cul_ar2_set> reg_cul_ar2_set{"cul_ar2_set"};
const rt::Register<cul_ar3_set> reg_cul_ar3_set{"cul_ar3_set"};

}  // namespace

}  // namespace game
