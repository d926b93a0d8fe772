/*
 * Runs a fight against a chain of linked parts that share one pool of hit points, held by the
 * controller. The creator places the head and the controller, and the head then creates its
 * segments in order, so that each can find the part ahead of it. Every frame a part steps toward a
 * position it stored the frame before, so movement passes down the chain with a delay. Wounds on
 * the body or the crown reach the controller through boss_hit_points and on_hurt, and the
 * remaining points decide the speed, the walls and the crown. At the defeat the controller
 * destroys the body, whose parts turn into wreckage.
 */
#include "bosses/boss13.hpp"

#include <algorithm>
#include <cmath>

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/collision.hpp"
#include "runtime/path_follow.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_boss13{"spr_boss13"};
const rt::SpriteAsset spr_boss13_head{"spr_boss13_head"};
const rt::SpriteAsset spr_boss13_b{"spr_boss13_b"};
const rt::SpriteAsset spr_boss13_b10{"spr_boss13_b10"};
const rt::SpriteAsset spr_body_c{"spr_body_c"};
const rt::SpriteAsset spr_boss13_head_mo{"spr_boss13_head_mo"};
const rt::SpriteAsset spr_boss13_mo2_ef{"spr_boss13_mo2_ef"};
const rt::SpriteAsset spr_boss13_well{"spr_boss13_well"};
const rt::SpriteAsset spr_boss13_well_up{"spr_boss13_well_up"};
const rt::SpriteAsset spr_boss13_well_invi{"spr_boss13_well_invi"};
const rt::SpriteAsset spr_boss12_well_ef{"spr_boss12_well_ef"};
const rt::SpriteAsset spr_boss13_die_ef1{"spr_boss13_die_ef1"};
const rt::SpriteAsset spr_boss13_die_ef2{"spr_boss13_die_ef2"};
const rt::SpriteAsset spr_boss13_die_ef3{"spr_boss13_die_ef3"};
const rt::SoundAsset sfx_boss13_s1{"sfx_boss13_s1"};
const rt::SoundAsset sfx_boss13_s2{"sfx_boss13_s2"};
const rt::SoundAsset sfx_boss13_s3{"sfx_boss13_s3"};

// The camera follows the player here, so the text and the panel go by the view.
const BossRecord kBoss13{.defeat_flag = &sys::la1,
                         .flag_key = "la1",
                         .track = &sound_boss13,
                         .track_end = MusicEnd::stop,
                         .restore_timer = boss13_sys::kRestoreTimer};
// The text and the panel are both measured from the view. With the view's top at 100 and a height
// of 200, the text sits at 100 + 80 + 1.5 = 181.5 and the panel at 100 + 80 + 23 = 203.
constexpr double kTextX = 124, kTextDrop = 1.5;
constexpr double kPanelX = 88, kPanelDrop = 23;
constexpr double kViewThird = 2.5;  // the text sits view_h / 2.5 below the view's top

// The chase.
constexpr double kHeadSpeed = 2, kEnragedSpeed = 2.5;
constexpr double kSegmentSpeed = 3;
// The limit itself counts as enraged: at 101 points a wall can still rise, at 100 the head enrages
// and the wall bases refuse. Both sides compare with <=, so they must change together.
constexpr double kEnragedBelow = 100;  // hit points at which walls fall and the crown grows
constexpr double kChainGap = 20;       // pixels between two parts' boxes before one moves
constexpr int kSegments = 10;
constexpr int kPiecelessSegment = 2;
constexpr int kTailSegment = 10;

// Growing the crown.
constexpr int kCrownPuffs = 10;
constexpr double kCrownPuffSpread = 45;
constexpr double kCrownShake = 4;
constexpr int kSparksPerShed = 3;
constexpr double kSparkSpread = 20;
constexpr int kShedEvery = 10;
constexpr double kCrownAnim = 1.3;
// A spark that starts at full scale shrinks by a hundredth each step and so lasts about a hundred
// steps.
constexpr double kSparkSpeed = 1, kSparkShrink = 0.01;

// The walls.
constexpr double kWallStone = 6;
constexpr double kWallHitShake = 2;
constexpr int kRiseBlasts = 4;
constexpr double kRiseSpreadX = 10, kRiseSpreadY = 15;
constexpr int kChunkBlasts = 6;
constexpr double kChunkSpreadX = 10, kChunkTop = -27, kChunkBottom = 17;
constexpr double kChunkShake = 4, kChunkFall = 0.2;

// The wreck.
constexpr double kWreckSpeed = 5, kWreckSpin = 7;
constexpr int kWreckSmokeEvery = 10;

Globals& shared(const rt::Entity& e) { return globals(e.ctx()); }

// The gap between the boxes of two entities; 0 when they touch or overlap.
double box_gap(const rt::Entity& a, const rt::Entity& b) {
  // On each axis at most one of the two differences is positive, and the 0.0 covers overlap on
  // that axis. Boxes 12 apart across and 16 apart down give hypot(12, 16) = 20, which is not more
  // than kChainGap, so a segment at that distance stays put.
  const rt::Rect ra = rt::mask_at(a, a.x, a.y).aabb;
  const rt::Rect rb = rt::mask_at(b, b.x, b.y).aabb;
  const double dx = std::max({0.0, ra.left - rb.right, rb.left - ra.right});
  const double dy = std::max({0.0, ra.top - rb.bottom, rb.top - ra.bottom});
  return std::hypot(dx, dy);
}

// One step toward the target round whatever is solid; the direction of the
// step actually taken, or `heading` when it could not move.
double chase_step(rt::Entity& e, double tx, double ty, double speed, double heading) {
  // The old position is kept because the step may bend round an obstacle: the direction has to
  // come from the movement made, not from the target. Without the equality test a blocked part
  // would have no movement to take a direction from and would lose its last heading.
  const double ox = e.x, oy = e.y;
  rt::step_toward(e, tx, ty, speed);
  if (e.x == ox && e.y == oy) return heading;
  return rt::point_direction(ox, oy, e.x, e.y);
}

// A body part is solid exactly while it lies in the arena's terrain. Its own
// chain does not count: two parts that overlap while one of them is solid
// would otherwise keep each other solid, and so frozen in place, for the rest
// of the fight.
bool in_solid(const rt::Entity& e) {
  return e.place_meeting<O_b>(e.x, e.y) || e.place_meeting<O_bs>(e.x, e.y) ||
         e.place_meeting<O_wall>(e.x, e.y) || e.place_meeting<O_floor>(e.x, e.y) ||
         e.place_meeting<O_side>(e.x, e.y);
}
// Called after a part has moved, so the flag describes its new place and not the one it left.
void mark_solid(rt::Entity& e) { e.solid = in_solid(e); }

template <class T>
T* last_of(rt::Room& room) {
  // The last entity visited wins, and the result is null when the room holds none of the kind.
  T* last = nullptr;
  room.each<T>([&](T& e) { last = &e; });
  return last;
}

// The kind before segment `n` in the chain: the head for the first.
rt::Entity* latest_link(rt::Room& room, int n) {
  // Segment n looks for kind n - 1, so that kind must already be in the room when segment n is
  // created. Any number outside 1 to 10 gives null, and the segment then follows nothing.
  switch (n) {
    case 1:
      return last_of<boss13>(room);
    case 2:
      return last_of<boss13_b1>(room);
    case 3:
      return last_of<boss13_b2>(room);
    case 4:
      return last_of<boss13_b3>(room);
    case 5:
      return last_of<boss13_b4>(room);
    case 6:
      return last_of<boss13_b5>(room);
    case 7:
      return last_of<boss13_b6>(room);
    case 8:
      return last_of<boss13_b7>(room);
    case 9:
      return last_of<boss13_b8>(room);
    case 10:
      return last_of<boss13_b9>(room);
    default:
      return nullptr;
  }
}

// Each segment draws a little further back than the one before it, so the
// head rides on top of its chain.
template <class T>
void add_segment(const boss13& head, int n) {
  // A greater depth lies further back: the first segment is moved back by 1 and the tail by 10,
  // while the crown later takes 1 off to lie over the head.
  create_beside<T>(head, head.x, head.y).depth += n;
}

}  // namespace

// --- The creator ---

void boss13_create::build_fight() {
  // The head is created before the controller, so neither the head's on_create nor the segments'
  // may count on finding one. The parts look the controller up again at each use and check for
  // null.
  room().create<boss13>(x, y);
  room().create<boss13_sys>(x, y);
  destroy();
}

// --- The controller ---

boss13_sys* boss13_controller(rt::Room& room) { return room.first<boss13_sys>(); }

const BossRecord& boss13_sys::record() const { return kBoss13; }

void boss13_sys::defeat_sequence() {
  // The latch lets the sequence run once; remains_latch hands the same field to the base class.
  if (sound_aa != 0) return;
  sys* s = find_sys(room());
  const rt::View& v = room().view;
  point = 1;
  timer[kPanelTimer] = 1;
  // The head's position has to be read before the body is destroyed below, because the shard
  // appears there. Without a head it falls back to the controller's own place.
  const boss13* head = room().first<boss13>();
  create_core_shard(room(), head ? head->x : x, head ? head->y : y);
  // The flag is set before write_keys is given the same object, so the beaten state is in place
  // when the keys are written. Without a sys object the saving and the input lock are skipped, but
  // the rest of the defeat still runs.
  if (s) s->la1 = 1;
  ctx().audio.stop(sound_boss13);
  if (s) write_keys(*s, {"la1", "exp"});
  // Each part leaves its piece; the crown goes by itself once the head is gone.
  room().destroy_all<boss13_par>();
  play_sfx(ctx(), sfx_boss_clear);
  play_sfx(ctx(), sfx_tuto_portal);
  play_sfx(ctx(), sfx_stone_expl);
  if (s) s->key_set = kBossInputLock;
  // fight_timer ignores this timer; kBoss13 names it as the restore timer.
  timer[kRestoreTimer] = kBossAnnouncementFrames;
  show_text(ctx(), kBossVictoryText, kBossVictoryTypingSpeed, v.x + kTextX,
            v.y + v.h / kViewThird + kTextDrop);
  sound_aa = 1;
}

// Fixes the panel's height once, from the view at the moment the timer fires, whereas on_draw
// reads the view's left edge anew on each draw.
void boss13_sys::fight_timer(int n) {
  if (n != kPanelTimer) return;
  const rt::View& v = room().view;
  ayy = v.y + v.h / kViewThird + kPanelDrop;
}

void boss13_sys::on_draw(rt::Draw& d) {
  draw_health_bar(d, room(), bhp13m, bhp13);
  if (point != 1) return;
  // A local copy takes the panel's position, since that depends on the view and the shared record
  // is constant.
  BossRecord at = kBoss13;
  at.panel_x = room().view.x + kPanelX;
  at.panel_y = ayy;
  draw_reward_panel(d, at);
}

// --- The body ---

double* boss13_par::boss_hit_points() {
  // Hands out the address of the controller's own field, so a wound on any part lowers the same
  // total. The pointer is null while there is no controller.
  boss13_sys* c = boss13_controller(room());
  return c ? &c->bhp13 : nullptr;
}

void boss13_par::on_hurt(const Shot&) {
  // The colour stays red until the head's next step sets it back to white.
  if (boss13_sys* c = boss13_controller(room())) c->body_cc = kHurtRed;
}

void boss13_par::draw_body(rt::Draw& d, const rt::Sprite* look, double heading) const {
  const boss13_sys* c = boss13_controller(room());
  d.sprite(look, frame, x, y, 1, 1, heading, c ? c->body_cc : rt::kWhite, alpha);
}

void boss13::on_create() {
  sprite = spr_boss13;
  // Without a player the head targets its own position and so has nowhere to go.
  if (const O_p* p = room().first<O_p>()) {
    gotox = p->x;
    gotoy = p->y;
  } else {
    gotox = x;
    gotoy = y;
  }
  spd = kHeadSpeed;
  aa = 0;
  // The order matters: each segment looks up the one numbered below it while it is being created,
  // and copies its speed from the second on.
  add_segment<boss13_b1>(*this, 1);
  add_segment<boss13_b2>(*this, 2);
  add_segment<boss13_b3>(*this, 3);
  add_segment<boss13_b4>(*this, 4);
  add_segment<boss13_b5>(*this, 5);
  add_segment<boss13_b6>(*this, 6);
  add_segment<boss13_b7>(*this, 7);
  add_segment<boss13_b8>(*this, 8);
  add_segment<boss13_b9>(*this, 9);
  add_segment<boss13_b10>(*this, kSegments);
}

void boss13::part_step() {
  boss13_sys* c = boss13_controller(room());
  // The check comes before the step, so the higher speed already applies in the frame that finds
  // the points at 100 or less.
  if (c && c->bhp13 <= kEnragedBelow) enrage();
  heading = chase_step(*this, gotox, gotoy, spd, heading);
  // The new target is stored only after the step, which keeps the head one frame behind the
  // player. If the player is gone, the last known position remains the target.
  if (const O_p* p = room().first<O_p>()) {
    gotox = p->x;
    gotoy = p->y;
  }
  mark_solid(*this);
  // Only the head turns the colour back to white, once per step and for the whole creature.
  if (c) c->body_cc = rt::kWhite;
}

// Below half: faster, the walls come down for good, and once the crown grows.
void boss13::enrage() {
  // This runs on every step while the points are low. The speed and the removal of the walls are
  // simply repeated; everything after the test of aa happens once, or a new crown would appear
  // each frame.
  spd = kEnragedSpeed;
  room().destroy_all<boss13_well_invi>();
  if (aa != 0) return;
  scatter<ani_cul_ef>(room(), kCrownPuffs, x, y, {-kCrownPuffSpread, kCrownPuffSpread},
                      {-kCrownPuffSpread, kCrownPuffSpread});
  shared(*this).shake = kCrownShake;
  create_beside<boss13_head_mo>(*this, x, y).depth -= 1;  // over the head
  aa = 1;
}

void boss13::on_draw(rt::Draw& d) {
  draw_body(d, spr_boss13, heading);
  // The body shows the direction of the last step, while the head sprite drawn over it looks at
  // the player. With no player both use the same heading.
  double at_player = heading;
  if (const O_p* p = room().first<O_p>()) at_player = rt::point_direction(x, y, p->x, p->y);
  const boss13_sys* c = boss13_controller(room());
  d.sprite(spr_boss13_head, 1, x, y, 1, 1, at_player, c ? c->body_cc : rt::kWhite, alpha);
}

// The crown needs no call here: it destroys itself when its own step finds no head.
void boss13::on_destroy() { room().create<boss13_die_ef3>(x, y); }

rt::Entity* boss13_segment::followed() { return room().get(fallow); }

void boss13_segment::on_create() {
  sprite = number_ == kTailSegment ? spr_boss13_b10.get() : spr_boss13_b.get();
  rt::Entity* f = latest_link(room(), number_);
  if (f) fallow = f->handle();
  // Without a part to follow, the segment targets its own position.
  gotox = f ? f->x : x;
  gotoy = f ? f->y : y;
  // The first takes its own speed; every later one copies the one it follows.
  const auto* ahead = f && number_ > 1 ? static_cast<const boss13_segment*>(f) : nullptr;
  // The cast is valid only from the second segment on, because the first follows the head, which
  // is not a boss13_segment. The copied speed hands 3 down the chain, more than the head's 2 or
  // 2.5, so the segments can keep up.
  spd = ahead ? ahead->spd : kSegmentSpeed;
}

void boss13_segment::part_step() {
  // A segment whose leader is gone neither moves nor updates its solid flag.
  rt::Entity* f = followed();
  if (!f) return;
  // The heading is only drawn, toward the followed part; stepping keeps it.
  if (box_gap(*this, *f) > kChainGap) chase_step(*this, gotox, gotoy, spd, 0);
  // Stored after the step, so the segment heads for where its leader was one frame ago, although
  // the gap is measured from where the leader is now.
  gotox = f->x;
  gotoy = f->y;
  mark_solid(*this);
}

void boss13_segment::on_draw(rt::Draw& d) {
  rt::Entity* f = room().get(fallow);
  // With no leader the distance is 0, so the link shrinks to nothing and only the body is seen.
  const double fx = f ? f->x : x, fy = f ? f->y : y;
  const double toward = rt::point_direction(x, y, fx, fy);
  const rt::Sprite* link = spr_body_c;
  // The width is a divisor, so it must be above zero. With 48 pixels to span and a link 16 wide,
  // the stretch is 3.
  if (link && link->w > 0) {
    const double stretch = rt::point_distance(x, y, fx, fy) / link->w;
    d.sprite(link, 0, x, y, stretch, 1, toward);
  }
  draw_body(d, sprite, toward);
}

void boss13_segment::on_destroy() {
  // A whole serpent leaves ten pieces: one from the head, one from the tail and eight from
  // segments 1 and 3 to 9.
  if (number_ == kPiecelessSegment) return;
  if (number_ == kTailSegment)
    room().create<boss13_die_ef2>(x, y);
  else
    room().create<boss13_die_ef1>(x, y);
}

// --- The crown ---

double* boss13_head_mo::boss_hit_points() {
  // The crown derives from boss_part and not from boss13_par, so it needs its own way to the
  // shared points. For the same reason destroying boss13_par leaves it alone, and its touch does
  // not raise walls.
  boss13_sys* c = boss13_controller(room());
  return c ? &c->bhp13 : nullptr;
}

void boss13_head_mo::on_create() {
  sprite = spr_boss13_head_mo;
  shed();
  timer[kShedTimer] = kShedEvery;
  play_sfx(ctx(), sfx_boss13_s3);
  play_sfx(ctx(), sfx_boss13_s1);
  anim_speed = kCrownAnim;
}

void boss13_head_mo::shed() {
  scatter<boss13_mo2_ef>(room(), kSparksPerShed, x, y, {-kSparkSpread, kSparkSpread},
                         {-kSparkSpread, kSparkSpread});
}

void boss13_head_mo::on_timer(int n) {
  if (n != kShedTimer) return;
  shed();
  play_sfx(ctx(), sfx_boss13_s3);
  // The timer has to be set again each time, or the shedding would end after this burst.
  timer[kShedTimer] = kShedEvery;
}

void boss13_head_mo::part_step() {
  const boss13* head = room().first<boss13>();
  // The crown outlives the body until its next step, then goes with a last scatter of puffs from
  // on_destroy. The return keeps the missing head from being read.
  if (!head) {
    destroy();
    return;
  }
  x = head->x;
  y = head->y;
  if (const O_p* p = room().first<O_p>()) angle = rt::point_direction(x, y, p->x, p->y);
}

void boss13_head_mo::on_hurt(const Shot&) {
  // The crown plays its own hurt sound because sounds_hurt returns false for it. The body still
  // turns red, while the crown's own tint is kHurtBlue.
  play_sfx(ctx(), sfx_boss13_s2);
  if (boss13_sys* c = boss13_controller(room())) c->body_cc = kHurtRed;
}

void boss13_head_mo::on_destroy() {
  scatter<ani_cul_ef>(room(), kCrownPuffs, x, y, {-kCrownPuffSpread, kCrownPuffSpread},
                      {-kCrownPuffSpread, kCrownPuffSpread});
}

void boss13_mo2_ef::on_create() {
  sprite = spr_boss13_mo2_ef;
  set_motion(kSparkSpeed, ctx().random.range(0, 360));
}

void boss13_mo2_ef::on_step() {
  scale_x -= kSparkShrink;
  scale_y -= kSparkShrink;
  // Both scales shrink by the same amount, so testing one is enough for a spark that starts out
  // evenly scaled.
  if (scale_x <= 0) destroy();
}

// --- The walls ---

void boss13_well::on_create() {
  sprite = spr_boss13_well;
  anim_speed = 0;
  aa = 0;
  on = 0;
}

// In a beaten arena there is no controller, and nothing raises a wall.
void boss13_well::on_body(boss13_par&) {
  const boss13_sys* c = boss13_controller(room());
  // Several parts can touch the base while its wall stands; aa lets only the first raise one.
  if (aa != 0 || !c || c->bhp13 <= kEnragedBelow) return;
  aa = 1;
  on = 1;
  scatter<expl>(room(), kRiseBlasts, x, y, {-kRiseSpreadX, kRiseSpreadX},
                {-kRiseSpreadY, kRiseSpreadY});
  sprite = spr_boss13_well_up;
  // The handle lets on_step notice that the wall is gone, however it went.
  id_w = room().create<boss13_well_invi>(x, y).handle();
}

void boss13_well::on_step() {
  // Shots and the enraged head both end the wall, and either way the base returns to its flat
  // sprite and is ready again. Once the points are at the limit, on_body keeps it flat.
  if (on != 1 || room().get(id_w)) return;
  on = 0;
  aa = 0;
  sprite = spr_boss13_well;
}

void boss13_well_invi::on_create() {
  sprite = spr_boss13_well_invi;
  // The base shows the raised wall with its own sprite; this entity only supplies the box that
  // stops shots.
  visible = false;
  hppa = kWallStone;
}

void boss13_well_invi::on_shot(const Shot& s) {
  if (s.weapon < 1 || s.weapon > 4) return;
  // The stone may drop below zero here, and the collapse waits for on_step, so several shots in
  // one frame still cause a single collapse. Two shots of 3 damage use up the 6 points.
  hppa -= s.damage;
  shared(*this).shake = kWallHitShake;
  play_sfx(ctx(), sfx_ship_fire);
}

void boss13_well_invi::on_step() {
  if (hppa > 0) return;
  // This sound belongs to a wall that was shot down. When the enraged head removes the walls this
  // line is passed over, but on_destroy still drops the chunk.
  play_sfx(ctx(), sfx_stone_expl);
  destroy();
}

void boss13_well_invi::on_destroy() { room().create<boss12_well_ef>(x, y); }

void boss12_well_ef::on_create() {
  sprite = spr_boss12_well_ef;
  // The blasts spread unevenly about the spot, from 27 above to 17 below.
  scatter<expl>(room(), kChunkBlasts, x, y, {-kChunkSpreadX, kChunkSpreadX},
                {kChunkTop, kChunkBottom});
  shared(*this).shake = kChunkShake;
}

void boss12_well_ef::on_step() {
  gravity = kChunkFall;
  gravity_dir = rt::kDown;
}

// --- The wreck ---

void boj_boss13_die_par::on_create() {
  set_motion(kWreckSpeed, ctx().random.range(0, 360));
  timer[kSmokeTimer] = kWreckSmokeEvery;
}

void boj_boss13_die_par::on_timer(int n) {
  if (n != kSmokeTimer) return;
  room().create<expl>(x, y);
  // Set again each time so that the smoke trail lasts as long as the piece does.
  timer[kSmokeTimer] = kWreckSmokeEvery;
}

// At 7 degrees a step a full turn takes a little over 51 steps.
void boj_boss13_die_par::on_step() { angle += kWreckSpin; }

void boss13_die_ef1::on_create() {
  // The override replaces the base version, so it must call it, or the piece would neither fly nor
  // smoke.
  boj_boss13_die_par::on_create();
  sprite = spr_boss13_die_ef1;
}

void boss13_die_ef2::on_create() {
  boj_boss13_die_par::on_create();
  sprite = spr_boss13_die_ef2;
}

void boss13_die_ef3::on_create() {
  boj_boss13_die_par::on_create();
  sprite = spr_boss13_die_ef3;
}

// --- Registration ---

namespace {

template <class T>
void wounded_by_all(rt::KindBuilder<T>& k) {
  join_group(k, TargetGroup::all_weapons);
}

const rt::Register<boss13_create> reg_boss13_create{"boss13_create"};
const rt::Register<boss13_sys> reg_boss13_sys{"boss13_sys"};
// The head and the segments name this kind as their parent; the defeat and the wall bases address
// the whole body through it.
const rt::Register<boss13_par, par_enemy> reg_boss13_par{"boss13_par", &wounded_by_all<boss13_par>};
const rt::Register<boss13, boss13_par> reg_boss13{"boss13", &wounded_by_all<boss13>};
const rt::Register<boss13_b1, boss13_par> reg_boss13_b1{"boss13_b1", &wounded_by_all<boss13_b1>};
const rt::Register<boss13_b2, boss13_par> reg_boss13_b2{"boss13_b2", &wounded_by_all<boss13_b2>};
const rt::Register<boss13_b3, boss13_par> reg_boss13_b3{"boss13_b3", &wounded_by_all<boss13_b3>};
const rt::Register<boss13_b4, boss13_par> reg_boss13_b4{"boss13_b4", &wounded_by_all<boss13_b4>};
const rt::Register<boss13_b5, boss13_par> reg_boss13_b5{"boss13_b5", &wounded_by_all<boss13_b5>};
const rt::Register<boss13_b6, boss13_par> reg_boss13_b6{"boss13_b6", &wounded_by_all<boss13_b6>};
const rt::Register<boss13_b7, boss13_par> reg_boss13_b7{"boss13_b7", &wounded_by_all<boss13_b7>};
const rt::Register<boss13_b8, boss13_par> reg_boss13_b8{"boss13_b8", &wounded_by_all<boss13_b8>};
const rt::Register<boss13_b9, boss13_par> reg_boss13_b9{"boss13_b9", &wounded_by_all<boss13_b9>};
const rt::Register<boss13_b10, boss13_par> reg_boss13_b10{"boss13_b10",
                                                          &wounded_by_all<boss13_b10>};
// Registered under par_enemy and outside the body's kind, yet in the same weapon group, so all
// weapons can reach it.
const rt::Register<boss13_head_mo, par_enemy> reg_boss13_head_mo{"boss13_head_mo",
                                                                 &wounded_by_all<boss13_head_mo>};
const rt::Register<boss13_mo2_ef> reg_boss13_mo2_ef{"boss13_mo2_ef"};
const rt::Register<boss13_well> reg_boss13_well{"boss13_well", [](rt::KindBuilder<boss13_well>& k) {
                                                  k.collides<boss13_par>(&boss13_well::on_body);
                                                }};
// Shots clink off the stone and chip it. The serpent swims through its own
// walls: they are the player's obstacle, a shield across the line of fire.
const rt::Register<boss13_well_invi> reg_boss13_well_invi{
    "boss13_well_invi",
    [](rt::KindBuilder<boss13_well_invi>& k) { join_group(k, TargetGroup::general_deflector); }};
const rt::Register<boss12_well_ef> reg_boss12_well_ef{"boss12_well_ef"};
const rt::Register<boj_boss13_die_par> reg_boj_boss13_die_par{"boj_boss13_die_par"};
const rt::Register<boss13_die_ef1, boj_boss13_die_par> reg_boss13_die_ef1{"boss13_die_ef1"};
const rt::Register<boss13_die_ef2, boj_boss13_die_par> reg_boss13_die_ef2{"boss13_die_ef2"};
const rt::Register<boss13_die_ef3, boj_boss13_die_par> reg_boss13_die_ef3{"boss13_die_ef3"};

}  // namespace

}  // namespace game
