/*
 * Plays the wake-up scene, the first form's fight and its collapse as a chain of entities driven
 * by countdown timers. The scene and the skip past it both end in start_first_form, which makes
 * the body and its controller as a pair. Their shared hit points sit in the globals: the
 * controller fills them and the body hands out a pointer to the same number. Orbs hang on a hub
 * that copies the body's position. On defeat the controller puts bossla_body_ch where the body was
 * before it clears the field, and that entity later creates body2_ch.
 */
#include "bosses/boss_last.hpp"

#include "bosses/boss_last2.hpp"
#include "bosses/sea_arrival.hpp"
#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "player/camera.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_cutulu{"spr_cutulu"};
const rt::SpriteAsset spr_cutulu_fly{"spr_cutulu_fly"};
const rt::SpriteAsset spr_bossla_ani1_star{"spr_bossla_ani1_star"};
const rt::SpriteAsset spr_la_ball{"spr_la_ball"};
const rt::SpriteAsset spr_la_ball_shot{"spr_la_ball_shot"};
const rt::SpriteAsset spr_storm_point{"spr_storm_point"};
const rt::SpriteAsset spr_bossla_storm{"spr_bossla_storm"};
const rt::SpriteAsset spr_lalal{"spr_lalal"};

const BossRecord kLastBossFirstForm{.defeat_flag = nullptr,
                                    .flag_key = nullptr,
                                    .track = &sound_boss0,
                                    .track_end = MusicEnd::stop};

// Where the creature wakes and the first form starts.
constexpr rt::Point kBodyAt{290, 193};
constexpr double kAnim = 0.2;

// The opening.
constexpr int kStarAfter = rt::F * 3 / 2;
constexpr int kBurstAfter = rt::F * 4;
constexpr int kFightAfterBurst = rt::F * 2;
constexpr double kBurstShake = 6;
constexpr int kBurstPuffs = 30;
constexpr double kBurstSpread = 45;
constexpr double kStarRise = 0.8;
constexpr int kStarRingEvery = 5;
constexpr double kStarRingSpeed = 1;

// The first form.
constexpr double kHitPoints = 80;
constexpr double kFollowX = 80, kFollowY = 40;  // closes 1/n of the distance a frame
constexpr int kDriftFor = rt::F * 3, kRiseFor = 40;
constexpr int kFirstStormAfter = rt::F * 3 / 2;
constexpr double kStormEveryMin = 0.2, kStormEveryMax = 1;  // seconds

// The orbs.
constexpr double kOrbAngles[] = {90, 330, 210};
constexpr double kOrbRadius = 50, kOrbTurn = 3;
constexpr int kFirstVolleyAfter = rt::F * 8, kVolleyRest = rt::F * 8;
constexpr double kVolleyShots = 10;
constexpr int kShotEvery = 5;
constexpr double kShotSpeed = 4, kShotTurn = 7, kShotGain = 0.4;
constexpr int kTrailEvery = rt::F / 20;

// The storms.
constexpr double kWarningShrink = 0.007;
constexpr double kStrikeAbove = 64;
constexpr double kStrikeShake = 2;
constexpr double kStrikeEndFrame = 7;

// The hand-over.
constexpr int kShrinkAfter = rt::F * 3;
constexpr double kShrinkStep = 0.02;
// The product comes before the division on purpose: 5 / 2 alone is 2 in integers and would drop
// half a second.
constexpr int kDescentAfter = rt::F * 5 / 2;
constexpr rt::Point kDescentFrom{289, -126};

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

void lock_input(rt::Room& room) {
  if (sys* s = find_sys(room)) s->key_set = kInputLock;
}

void give_input_back(rt::Room& room) {
  if (sys* s = find_sys(room)) s->key_set = s->key_set_fr;
}

// The two belong together: the controller sets the blhp that the body hands out as its hit points.
void start_first_form(rt::Room& room, double x, double y, double sys_x, double sys_y) {
  room.create<bossla_body1>(x, y);
  room.create<bosslast_sys>(sys_x, sys_y);
}

}  // namespace

// --- The creator and the opening ---

void bossla_ani1::build_fight() {
  // The lock and the camera hold taken here are undone by bossla_ani1_body in its kGoTimer case,
  // so a change to one side needs the same change on the other.
  lock_input(room());
  room().create<bossla_ani1_body>(kBodyAt.x, kBodyAt.y);
  if (O_view* view = room().first<O_view>()) {
    view->view_mode = 1;
    view->aim_at(kBodyAt.x, kBodyAt.y);
  }
}

// The body takes the same spot as in the scene, while the controller stands at the creator's own
// position. After the scene both stand where the creature was.
void bossla_ani1::build_beaten() { start_first_form(room(), kBodyAt.x, kBodyAt.y, x, y); }

void bossla_ani1_body::on_create() {
  sprite = spr_cutulu;
  anim_speed = kAnim;
  timer[kStarTimer] = kStarAfter;
  timer[kFightTimer] = kBurstAfter;
}

void bossla_ani1_body::on_timer(int n) {
  switch (n) {
    case kStarTimer: {
      const O_p* p = room().first<O_p>();
      // The star moves straight up and ends by touching the creature, so it has to start in the
      // creature's column. Without a player it starts at the creature's own height.
      room().create<bossla_ani1_star>(x, p ? p->y : y);
      play_sfx(ctx(), sfx_stones_light);
      break;
    }
    case kFightTimer:
      shared(*this).shake = kBurstShake;
      scatter<ani_cul_ef>(room(), kBurstPuffs, x, y, {-kBurstSpread, kBurstSpread},
                          {-kBurstSpread, kBurstSpread});
      play_sfx(ctx(), sfx_stone_expl);
      sprite = spr_cutulu_fly;
      timer[kGoTimer] = kFightAfterBurst;
      break;
    case kGoTimer: {
      give_input_back(room());
      if (O_view* view = room().first<O_view>()) view->view_mode = 0;
      start_first_form(room(), x, y, x, y);
      // Stored at the very end of the scene, so a player who leaves the room before this point
      // gets the scene again.
      if (sys* s = find_sys(room())) set_and_write(*s, "ev03", 1);
      destroy();
      break;
    }
  }
}

void bossla_ani1_star::on_create() {
  sprite = spr_bossla_ani1_star;
  anim_speed = kAnim;
  shed_ring();
  timer[kRingTimer] = kStarRingEvery;
}

void bossla_ani1_star::on_timer(int n) {
  if (n != kRingTimer) return;
  shed_ring();
  // A timer has to be set again at each firing; without this line the star would shed one more
  // ring after its first and stop.
  timer[kRingTimer] = kStarRingEvery;
}

void bossla_ani1_star::shed_ring() {
  room().create<tring>(x, y).set_motion(kStarRingSpeed, ctx().random.range(0, 360));
}

void bossla_ani1_star::on_step() { y -= kStarRise; }

// --- The first form ---

const BossRecord& bosslast_sys::record() const { return kLastBossFirstForm; }

// Both values are set at every start, so damage from an earlier attempt does not carry over.
void bosslast_sys::on_create() {
  Globals& g = shared(*this);
  g.blhpm = kHitPoints;
  g.blhp = kHitPoints;
}

double& bosslast_sys::hit_points() { return shared(*this).blhp; }

double bosslast_sys::hit_points_max() const { return shared(*this).blhpm; }

void bosslast_sys::defeat_sequence() {
  ctx().audio.stop(sound_boss0);
  // The position has to be read before the body is destroyed below, because the shrinking form
  // must appear exactly there.
  if (const bossla_body1* body = room().first<bossla_body1>())
    room().create<bossla_body_ch>(body->x, body->y);
  handed_over = 1;
  room().destroy_all<bossla_body1>();
  room().destroy_all<la_ball_shot>();
  // The orbs need their own removal: an orb whose hub is gone merely stops circling and would go
  // on firing from where it stands.
  room().destroy_all<la_ball>();
  room().destroy_all<bossla_ballre>();
  room().destroy_all<bossla_storm>();
  // A warning left alive would still run out and drop a strike after the fight is over.
  room().destroy_all<storm_point>();
  destroy();
}

void bossla_body1::on_create() {
  sprite = spr_cutulu_fly;
  anim_speed = kAnim;
  ii = 0;
  timer[kFollowTimer] = kDriftFor;
  timer[kStormTimer] = kFirstStormAfter;
  // One hub is enough, since it creates the three orbs itself.
  room().create<bossla_ballre>(x, y);
  if (music_on(ctx()) && !ctx().audio.is_playing(sound_boss0)) play_music(ctx(), sound_boss0);
}

double* bossla_body1::boss_hit_points() { return &shared(*this).blhp; }

void bossla_body1::part_step() {
  if (const O_p* p = room().first<O_p>()) {
    // The step shrinks with the distance, so the body nears the player without overshooting. At
    // 160 pixels it moves 2 sideways and, while ii is 1, 4 vertically.
    x += (p->x - x) / kFollowX;
    if (ii == 1) y += (p->y - y) / kFollowY;
  }
}

void bossla_body1::on_timer(int n) {
  switch (n) {
    // kFollowTimer and kFollowEndTimer set each other in turn. In the 40 frames between them the
    // body closes about 64% of its height difference to a player who stands still, as 0.975 to the
    // power of 40 is about 0.36.
    case kFollowTimer:
      ii = 1;
      timer[kFollowEndTimer] = kRiseFor;
      break;
    case kFollowEndTimer:
      ii = 0;
      timer[kFollowTimer] = kDriftFor;
      break;
    case kStormTimer: {
      // With no player there is no warning, but the timer below is set all the same, so the storms
      // resume once there is one.
      if (const O_p* p = room().first<O_p>()) room().create<storm_point>(p->x, p->y);
      const double seconds = ctx().random.range(kStormEveryMin, kStormEveryMax);
      timer[kStormTimer] = static_cast<int>(rt::F * seconds);
      break;
    }
  }
}

void bossla_ballre::on_create() {
  for (double a : kOrbAngles) {
    la_ball& orb = room().create<la_ball>(x, y);
    orb.dir = a;
    // The orb keeps a handle and looks the hub up each frame, so a destroyed hub gives a failed
    // lookup and not a dangling pointer.
    orb.hub = handle();
  }
}

void bossla_ballre::on_step() {
  if (const bossla_body1* body = room().first<bossla_body1>()) {
    x = body->x;
    y = body->y;
  }
}

void la_ball::on_create() {
  sprite = spr_la_ball;
  anim_speed = kAnim;
  cc = 0;
  timer[kVolleyTimer] = kFirstVolleyAfter;
  timer[kTrailTimer] = kTrailEvery;
}

void la_ball::on_step() {
  // At 3 degrees a frame a circle takes 120 frames. All three orbs turn alike, so they keep their
  // 120 degree spacing.
  dir += kOrbTurn;
  if (const rt::Entity* h = room().get<bossla_ballre>(hub)) {
    x = h->x + rt::lengthdir_x(kOrbRadius, dir);
    y = h->y + rt::lengthdir_y(kOrbRadius, dir);
  }
}

void la_ball::on_timer(int n) {
  switch (n) {
    case kTrailTimer:
      room().create<cul_ball_ef>(x, y);
      timer[kTrailTimer] = kTrailEvery;
      break;
    case kVolleyTimer: {
      // Shots leave 5 frames apart until cc is 10; the eleventh firing makes no shot and starts
      // the rest. kRestTimer then clears cc, without which the next volley would end before its
      // first shot.
      if (cc >= kVolleyShots) {
        timer[kRestTimer] = kVolleyRest;
        break;
      }
      const O_p* p = room().first<O_p>();
      // With no player to aim at, the shot goes straight down.
      const double bearing = p ? rt::point_direction(x, y, p->x, p->y) : 270;
      room().create<la_ball_shot>(x, y).set_motion(kShotSpeed, bearing);
      cc += 1;
      timer[kVolleyTimer] = kShotEvery;
      break;
    }
    case kRestTimer:
      cc = 0;
      timer[kVolleyTimer] = 1;
      break;
  }
}

void la_ball_shot::on_create() {
  sprite = spr_la_ball_shot;
  room().create<ani_cul_ef>(x, y);
  if (sfx_on(ctx())) {
    play_sfx(ctx(), sfx_boss15_fire);
    // The second form plays the same sound at a gain of 0.5, so the gain is set anew with each
    // shot.
    ctx().audio.set_gain(sfx_boss15_fire, kShotGain);
  }
}

void la_ball_shot::on_step() { angle += kShotTurn; }

// --- The storms ---

void storm_point::on_create() { sprite = spr_storm_point; }

void storm_point::on_step() {
  scale_x -= kWarningShrink;
  scale_y -= kWarningShrink;
  // Both scales lose the same amount, so testing one will do. After 142 frames 0.006 of the full
  // size is left, and frame 143 takes it below zero.
  if (scale_x > 0) return;
  // land() is virtual: storm_point2 keeps this countdown and changes just what appears at its end.
  land();
  destroy();
}

void storm_point::land() { room().create<bossla_storm>(x, y - kStrikeAbove); }

void storm_point2::land() { room().create<lalal>(x, y - kStrikeAbove); }

void lalal::on_create() {
  sprite = spr_lalal;
  anim_speed = kAnim;
}

void bossla_storm::on_create() {
  sprite = spr_bossla_storm;
  anim_speed = kAnim;
  shared(*this).shake = kStrikeShake;
  play_sfx(ctx(), sfx_boss_last_bigball);
}

void bossla_storm::on_step() {
  // frame grows by fractions, so it may never equal 7 exactly; hence >= and not ==.
  if (frame >= kStrikeEndFrame) destroy();
}

// --- The hand-over ---

void bossla_body_ch::on_create() {
  sprite = spr_cutulu_fly;
  anim_speed = kAnim;
  timer[kShrinkTimer] = kShrinkAfter;
}

void bossla_body_ch::on_timer(int n) {
  switch (n) {
    case kShrinkTimer:
      // on_step does nothing until aa is 1, which is what keeps the form still before this.
      aa = 1;
      play_sfx(ctx(), sfx_en_fi);
      break;
    case kDescentTimer:
      room().create<body2_ch>(kDescentFrom.x, kDescentFrom.y);
      destroy();
      break;
  }
}

void bossla_body_ch::on_step() {
  if (aa != 1) return;
  // From full height this takes about 50 frames.
  scale_y -= kShrinkStep;
  if (scale_y > 0) return;
  // on_step keeps running while the descent timer counts, so the height is pinned at zero each
  // frame; a negative scale would show the sprite upside down.
  scale_y = 0;
  // Without this latch the timer would be set afresh every frame and never run out.
  if (aaa == 0) {
    aaa = 1;
    timer[kDescentTimer] = kDescentAfter;
  }
}

// --- Registration ---

const rt::Register<bossla_ani1> reg_bossla_ani1{"bossla_ani1"};
const rt::Register<bossla_ani1_body> reg_bossla_ani1_body{"bossla_ani1_body"};
const rt::Register<bossla_ani1_star> reg_bossla_ani1_star{
    "bossla_ani1_star", [](rt::KindBuilder<bossla_ani1_star>& k) {
      k.collides<bossla_ani1_body>(&bossla_ani1_star::on_creature);
    }};
const rt::Register<bosslast_sys> reg_bosslast_sys{"bosslast_sys"};
// The kinds registered here with par_enemy are the ones that hurt on contact: the body, the orbs,
// their shots and the strikes. The body alone joins a weapon target group.
const rt::Register<bossla_body1, par_enemy> reg_bossla_body1{
    "bossla_body1",
    [](rt::KindBuilder<bossla_body1>& k) { join_group(k, TargetGroup::all_weapons_w4_absorbed); }};
const rt::Register<bossla_ballre> reg_bossla_ballre{"bossla_ballre"};
const rt::Register<la_ball, par_enemy> reg_la_ball{"la_ball"};
const rt::Register<la_ball_shot, par_enemy> reg_la_ball_shot{"la_ball_shot"};
const rt::Register<storm_point> reg_storm_point{"storm_point"};
const rt::Register<storm_point2, storm_point> reg_storm_point2{"storm_point2"};
const rt::Register<lalal> reg_lalal{"lalal"};
const rt::Register<bossla_storm, par_enemy> reg_bossla_storm{"bossla_storm"};
const rt::Register<bossla_body_ch> reg_bossla_body_ch{"bossla_body_ch"};

}  // namespace game
