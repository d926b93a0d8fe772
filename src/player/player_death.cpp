/*
 * Plays the player's death and runs the check that can call for it. Creating o_p_die shakes the
 * camera, throws the figure up and creates player_die_ef at the same point, which in turn creates
 * the flying player_die_ef_mini pieces. ch_ob works apart from these: its step moves it onto the
 * first O_p, and its wall contact raises that player's pldie_p without creating a figure itself.
 */
#include "player/player_death.hpp"

#include "core/globals.hpp"
#include "core/save.hpp"
#include "core/sys.hpp"
#include "core/O_p.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"
#include "core/terrain.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_o_p_die{"spr_o_p_die"};
const rt::SpriteAsset spr_player_die_ef{"spr_player_die_ef"};
const rt::SpriteAsset spr_player_die_ef_mini{"spr_player_die_ef_mini"};

constexpr double kFigureAnim = 0.2;
// Directions are in degrees with 90 straight up, so the figure leaves within 20 degrees of the
// vertical.
constexpr double kFigureDirMin = 70, kFigureDirMax = 110, kFigureSpeed = 4;
constexpr double kFigureGravity = 0.1;
constexpr double kDeathShake = 7;

constexpr double kBurstShrink = 0.03;
constexpr int kPieces = 15;
constexpr double kPieceSpeedMin = 1, kPieceSpeedMax = 3, kPieceSpin = 10, kPieceShrink = 0.01;

// The crush check's own box: a few pixels at the player's middle, so that only
// a player pushed well into a wall touches it.
constexpr int kCrushBox = 4;
rt::Sprite crush_box() {
  rt::Sprite s;
  s.name = "ch_ob";
  s.w = kCrushBox;
  s.h = kCrushBox;
  s.origin_x = kCrushBox / 2;
  s.origin_y = kCrushBox / 2;
  // The last column and row are inclusive, 4 - 1 = 3. With the origin at 2, the box reaches 2
  // pixels to one side of the player's position and 1 pixel to the other.
  s.bbox = {0, 0, kCrushBox - 1, kCrushBox - 1};
  return s;
}
// Must outlive every ch_ob, since mask holds its address and not a copy.
const rt::Sprite kCrushMask = crush_box();

}  // namespace

void o_p_die::on_create() {
  sprite = spr_o_p_die;
  anim_speed = kFigureAnim;
  rt::Random& r = ctx().random;
  set_motion(kFigureSpeed, r.range(kFigureDirMin, kFigureDirMax));
  globals(ctx()).shake = kDeathShake;
  room().create<player_die_ef>(x, y);
  // Only the exp key is written, and nothing at all in a room without a sys.
  if (sys* s = find_sys(room())) write_keys(*s, {"exp"});
}

void o_p_die::on_step() {
  gravity = kFigureGravity;
  gravity_dir = rt::kDown;
}

void player_die_ef::on_create() {
  sprite = spr_player_die_ef;
  shrink = kBurstShrink;
  angle = ctx().random.range(0, 360);
  for (int i = 0; i < kPieces; ++i) room().create<player_die_ef_mini>(x, y);
}

void player_die_ef_mini::on_create() {
  sprite = spr_player_die_ef_mini;
  shrink = kPieceShrink;
  rt::Random& r = ctx().random;
  // Drawn in its own statement: as two arguments of one call, direction and speed could be drawn
  // in either order.
  const double dir = r.range(0, 360);
  set_motion(r.range(kPieceSpeedMin, kPieceSpeedMax), dir);
}

void player_die_ef_mini::every_step() { angle += kPieceSpin; }

void ch_ob::on_create() {
  mask = &kCrushMask;
  visible = false;
}

void ch_ob::on_step() {
  if (const O_p* p = room().first<O_p>()) {
    x = p->x;
    y = p->y;
  }
}

void ch_ob::on_wall(O_wall&) {
  if (O_p* p = room().first<O_p>()) p->pldie_p = 1;
}

const rt::Register<o_p_die> reg_o_p_die{"o_p_die"};
const rt::Register<player_die_ef> reg_player_die_ef{"player_die_ef"};
const rt::Register<player_die_ef_mini> reg_player_die_ef_mini{"player_die_ef_mini"};
// on_wall overrides nothing in the base, so this registration is what ties it to O_wall; without
// it, contact would have no effect.
const rt::Register<ch_ob> reg_ch_ob{
    "ch_ob", [](rt::KindBuilder<ch_ob>& k) { k.collides<O_wall>(&ch_ob::on_wall); }};

}  // namespace game
