#pragma once
// The statues on the bridge: they stand in the bridge boss's way and shatter
// when it runs into them; once the boss is beaten no statue stands.
#include "runtime/entity.hpp"

namespace game {

struct par_statue : rt::Entity {
  enum Timer : int { kCheckTimer = 0 };

  // The bridge boss's kind, looked up by name at creation (the boss may be
  // absent from a build of the game's parts).
  rt::KindId boss_kind = rt::kNoKind;

  void on_create() override;
  void on_timer(int n) override;
  // The boss is tested after every move has been made, as a collision would be.
  void on_end_step() override;

 protected:
  // The burst and the stones it leaves.
  virtual void shatter();
};

// The big statue: a wider burst and more stones.
struct par_statue_big : par_statue {
  void on_create() override;

 protected:
  void shatter() override;
};

}  // namespace game
