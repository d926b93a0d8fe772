/*
 * Carries the shared course of a boss fight, with virtual methods supplying what differs between
 * bosses. The creator reads the defeat flag and builds one of two scenes; in a fight, shots lower
 * the hit points through the parts, and the controller checks them after its own step. At 0 or
 * less the defeat sequence runs again every frame, so its one-time steps guard themselves with a
 * latch or with the saved flag. The announcement then locks the controls and sets a timer, whose
 * firing gives them back.
 */
#include "bosses/framework.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/drawing.hpp"
#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/terrain.hpp"
#include "core/text_box.hpp"
#include "presentation/effects_frame.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"
#include "runtime/services/random.hpp"
#include "world/shards.hpp"
#include "world/stone_event.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_boss_clear_set{"spr_boss_clear_set"};
const rt::SpriteAsset spr_stone_pice{"spr_stone_pice"};

constexpr double kBarX = 90, kBarY = 10;  // from the view's top-left corner
constexpr int kRemainsBlastEvery = 30;

}  // namespace

bool player_alive(rt::Room& room) {
  const O_p* p = room.first<O_p>();
  return p && p->pldie_p == 0;
}

void draw_health_bar(rt::Draw& d, rt::Room& room, double max, double value,
                     const rt::Sprite* fill) {
  if (value <= 0 || !player_alive(room)) return;
  const double x = room.view.x + kBarX, y = room.view.y + kBarY;
  d.sprite(spr_bosshp_bar_box, 0, x, y);
  sprite_gauge_bar_draw(d, fill ? fill : spr_bosshp_bar.get(), 0, max, value, x, y);
}

void sink_onto_stone(rt::Entity& e, int steps) {
  // Looks one pixel ahead before each move, so the entity comes to rest on the block without
  // entering it. With 5 steps, a gap of 3 pixels moves it 3, and a gap of 8 moves it 5 and leaves
  // the rest to the next call.
  for (int i = 0; i < steps && !e.place_meeting<O_b_stoneset>(e.x, e.y + 1); ++i) e.y += 1;
}

void create_core_shard(rt::Room& room, double x, double y) { room.create<stone_fi_boss>(x, y); }

void create_light_stone(rt::Room& room, double x, double y) { room.create<light_stone>(x, y); }

// --- The boss creator ---

void boss_creator::on_create() { timer[kDecideTimer] = 1; }

void boss_creator::on_timer(int n) {
  if (n != kDecideTimer) return;
  sys* s = find_sys(room());
  // The timer is not set again, so without a sys neither scene is built.
  if (!s) return;
  if (s->*defeat_flag() == 0)
    build_fight();
  else
    build_beaten();
}

// --- The boss controller ---

void boss_controller::on_step() {
  fight_step();
  // Tested after the fight step, so damage dealt there counts in the same frame.
  if (hit_points() <= 0) defeat_sequence();
}

void boss_controller::defeat_sequence() {
  clear_hazards();
  // The latch is a reference to the boss's own field, so setting it here lasts into later frames;
  // without it new remains would be placed every frame.
  if (double& latch = remains_latch(); latch == 0) {
    place_remains();
    latch = 1;
  }
  remove_parts();
  announce_victory();
}

void boss_controller::announce_victory() {
  sys* s = find_sys(room());
  const BossRecord& r = record();
  // The flag set just below turns later calls back here, which keeps the shard, the sounds and the
  // text to one time.
  if (!s || s->*r.defeat_flag != 0) return;
  s->*r.defeat_flag = 1;
  if (std::optional<rt::Point> at = shard_point()) create_core_shard(room(), at->x, at->y);
  if (r.track_end == MusicEnd::silence)
    ctx().audio.set_gain(*r.track, 0);
  else
    ctx().audio.stop(*r.track);
  play_sfx(ctx(), sfx_boss_clear);
  if (r.die_cry) play_sfx(ctx(), sfx_boss0_die0);
  s->key_set = kBossInputLock;
  timer[static_cast<std::size_t>(r.restore_timer)] = kBossAnnouncementFrames;
  show_text(ctx(), kBossVictoryText, kBossVictoryTypingSpeed, r.text_x, r.text_y);
  // Besides showing the panel, this marks the next firing of the restore timer as the end of the
  // announcement.
  point = 1;
  // Comes after the flag is set, so the sys handed over already holds the 1.
  write_keys(*s, {r.flag_key, "exp"});
}

void boss_controller::on_timer(int n) {
  // A boss may use the same timer number during the fight: while point is 0, that number goes on
  // to fight_timer.
  if (n == record().restore_timer && point == 1) {
    restore();
    return;
  }
  fight_timer(n);
}

void boss_controller::restore() {
  restore_after_announcement(room());
  point = 0;
  on_restored();
}

void boss_controller::on_draw(rt::Draw& d) {
  draw_health_bar(d, room(), hit_points_max(), hit_points(), bar_fill());
  if (point == 1) draw_reward_panel(d, record());
}

void restore_after_announcement(rt::Room& room) {
  if (sys* s = find_sys(room)) s->key_set = s->key_set_fr;
  room.destroy_all<text>();
}

void draw_reward_panel(rt::Draw& d, const BossRecord& r) {
  d.sprite(spr_item_box, 0, r.panel_x, r.panel_y);
  d.sprite(spr_stone_pice, 0, r.panel_x, r.panel_y);
}

// --- The parts that projectiles wound ---

void boss_part::on_shot(const Shot& s) {
  if (!hurt_by(s.weapon)) return;
  // When nobody holds the hit points, the wound costs nothing, but the tint, the sound and the
  // reaction still follow.
  if (double* hp = boss_hit_points()) *hp -= s.damage;
  tint = hurt_tint();
  if (sounds_hurt()) play_sfx(ctx(), sfx_boss_hurt);
  on_hurt(s);
}

// The Step comes before the contacts of the same frame, so a part is drawn
// tinted exactly in the frames in which it is hit.
void boss_part::on_step() {
  part_step();
  if (!keeps_hurt_tint()) tint = rt::kWhite;
}

// --- Remains ---

void boss_remains::on_create() {
  sprite = look();
  anim_speed = anim();
  timer[kBlastTimer] = kRemainsBlastEvery;
  // The first explosion comes at creation, and the timer brings the later ones.
  explode();
}

void boss_remains::on_timer(int n) {
  if (n != kBlastTimer) return;
  timer[kBlastTimer] = kRemainsBlastEvery;
  explode();
}

void boss_remains::explode() {
  rt::Random& r = ctx().random;
  const double ox = r.range(-spread_x(), spread_x());
  // Heights grow downward, so subtracting raises the centre: a spread of 10 with blast_above 20
  // gives offsets from -30 to -10.
  const double oy = r.range(-spread_y(), spread_y()) - blast_above();
  room().create<expl>(x + ox, y + oy);
}

void boss_remains::on_step() { sink_onto_stone(*this, sink_steps()); }

// --- Clear markers ---

void clear_marker::on_create() {
  sprite = spr_boss_clear_set;
  // Holds the sprite still, so the frame chosen by on_timer stays.
  anim_speed = 0;
  timer[kShowTimer] = 1;
}

void clear_marker::on_timer(int n) {
  if (n != kShowTimer) return;
  const sys* s = find_sys(room());
  // Without a sys the marker shows the boss as unbeaten.
  frame = s && s->*defeat_flag() != 0 ? 1 : 0;
}

const rt::Register<boss1_clear_set> reg_boss1_clear_set{"boss1_clear_set"};
const rt::Register<boss2_clear_set> reg_boss2_clear_set{"boss2_clear_set"};
const rt::Register<boss3_clear_set> reg_boss3_clear_set{"boss3_clear_set"};
const rt::Register<boss4_clear_set> reg_boss4_clear_set{"boss4_clear_set"};
const rt::Register<boss5_clear_set> reg_boss5_clear_set{"boss5_clear_set"};
const rt::Register<boss6_clear_ser> reg_boss6_clear_ser{"boss6_clear_ser"};
const rt::Register<boss7_clear_set> reg_boss7_clear_set{"boss7_clear_set"};
const rt::Register<boss8_clear_set> reg_boss8_clear_set{"boss8_clear_set"};
const rt::Register<boss9_clear_set> reg_boss9_clear_set{"boss9_clear_set"};
const rt::Register<boss10_clear_set> reg_boss10_clear_set{"boss10_clear_set"};
const rt::Register<boss11_clear_set> reg_boss11_clear_set{"boss11_clear_set"};

}  // namespace game
