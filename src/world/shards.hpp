#pragma once
// The core shard a beaten boss releases: it drifts off towards a point of its
// room (or after the player, in two arenas), shrinking to nothing in about 200
// frames while it throws off sparks. Shards are not counted: each boss's
// defeat flag stands for its shard.
#include "runtime/entity.hpp"

namespace game {

struct stone_fi_boss : rt::Entity {
  enum Timer : int { kSparkTimer = 0 };

  rt::Handle latest_spark;  // the newest spark, which shrinks with the shard

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 private:
  void throw_spark();
  // Where the shard heads this frame; false when there is nothing to head for.
  bool target(double& tx, double& ty);
};

}  // namespace game
