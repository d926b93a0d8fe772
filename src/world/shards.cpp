#include "world/shards.hpp"

#include <algorithm>

#include "core/O_p.hpp"
#include "presentation/effects.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_stone_fi_boss{"spr_stone_fi_boss"};

constexpr double kShardAnim = 0.2;
constexpr double kSparkSpeed = 1;
constexpr int kSparkEvery = 5;
constexpr double kDrift = 1;  // pixels per frame
constexpr double kShrink = 0.005;
// Sums of 0.005 land a hair off the whole number they mean.
constexpr double kScaleSlack = 1e-9;

// The water boss's arena sends its shard to the middle of the pool's far
// side; the two last sea arenas let it follow the player.
constexpr double kBoss2TargetX = 279, kBoss2TargetY = 133;

}  // namespace

void stone_fi_boss::on_create() {
  sprite = spr_stone_fi_boss;
  anim_speed = kShardAnim;
  throw_spark();
  timer[kSparkTimer] = 1;
}

void stone_fi_boss::on_timer(int n) {
  if (n != kSparkTimer) return;
  throw_spark();
  timer[kSparkTimer] = kSparkEvery;
}

void stone_fi_boss::throw_spark() {
  tring& spark = room().create<tring>(x, y);
  spark.set_motion(kSparkSpeed, ctx().random.range(0, 360));
  latest_spark = spark.handle();
}

bool stone_fi_boss::target(double& tx, double& ty) {
  const std::string& name = room().name();
  if (name == "room_boss13" || name == "room_boss15") {
    const O_p* player = room().first<O_p>();
    if (!player) return false;
    tx = player->x;
    ty = player->y;
  } else if (name == "room_boss2") {
    tx = kBoss2TargetX;
    ty = kBoss2TargetY;
  } else {
    tx = 0;
    ty = 0;
  }
  return true;
}

void stone_fi_boss::on_step() {
  // Straight at the target, never past it, so that it settles there rather
  // than shaking about it.
  if (double tx, ty; target(tx, ty)) {
    const double dist = rt::point_distance(x, y, tx, ty);
    const double dir = rt::point_direction(x, y, tx, ty);
    const double step = std::min(kDrift, dist);
    x += rt::lengthdir_x(step, dir);
    y += rt::lengthdir_y(step, dir);
  }

  scale_x -= kShrink;
  scale_y = scale_x;
  if (tring* spark = room().get<tring>(latest_spark)) {
    spark->scale_x -= kShrink;
    spark->scale_y -= kShrink;
  }
  if (scale_x <= kScaleSlack) destroy();
}

const rt::Register<stone_fi_boss> reg_stone_fi_boss{"stone_fi_boss"};

}  // namespace game
