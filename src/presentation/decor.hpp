#pragma once
// Decor without game rules: drifting clouds, motes around the player, the
// bird that flies off when touched, animated props and the bobbing pieces
// behind the fifteenth boss. None of it changes the game state.
#include "runtime/entity.hpp"

namespace game {

struct O_p;

// A cloud drifting sideways that comes back in on the far side of the room.
struct drifting_cloud : rt::Entity {
  void on_create() override;
  void on_outside_room() override;

 protected:
  drifting_cloud(const rt::SpriteAsset& look, double drift) : look_(&look), drift_(drift) {}

 private:
  const rt::SpriteAsset* look_;
  double drift_;  // added to vel_x at creation
};
struct cloud1 : drifting_cloud {
  cloud1();
};
struct cloud2 : drifting_cloud {
  cloud2();
};
struct cloud3 : drifting_cloud {
  cloud3();
};

// Sets motes going: one somewhere in the view at once, then one near the
// player every F x 1.
struct brid_creater : rt::Entity {
  enum Timer : int { kMoteTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
};

// A mote that drifts, grows in, and after F x 5 shrinks away.
struct brid : rt::Entity {
  enum Timer : int { kFadeTimer = 0 };

  double sped = 0.005;  // growth per frame
  double m_sped = 0.4;  // drift speed
  double aa = 0;        // 0 growing, 1 shrinking
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_outside_room() override { destroy(); }
};

// A perching bird; touched by the player, it flies off as hi_la0.
struct hi_la : rt::Entity {
  void on_create() override;
  void on_player(O_p&);
};

// The bird flying away up and to the left, gone F x 5 after it leaves the room.
struct hi_la0 : rt::Entity {
  enum Timer : int { kGoneTimer = 0 };

  double ar = 0;  // 1 once its removal timer is set
  void on_create() override;
  void on_outside_room() override;
  void on_timer(int n) override;
};

// Props that only animate.
struct animated_prop : rt::Entity {
  void on_create() override;

 protected:
  animated_prop(const rt::SpriteAsset& look, double speed) : look_(&look), speed_(speed) {}

 private:
  const rt::SpriteAsset* look_;
  double speed_;  // anim_speed
};
struct pen1 : animated_prop {  // a waddling penguin
  pen1();
};
struct bosster : animated_prop {  // a booster's flame
  bosster();
};
struct room_lab : animated_prop {  // the lab's machine
  room_lab();
};
struct sm_fro_r : animated_prop {  // a small ship's whirring rotor
  sm_fro_r();
};
struct ice_deco_light : animated_prop {  // an ice lamp glowing and dimming
  ice_deco_light();
};

// A small propeller turning 20 degrees every frame.
struct sm_fro_aa : rt::Entity {
  void on_create() override;
  void on_step() override;
};

// A piece of the fifteenth boss's background: one still frame at a random
// angle, bobbing by a pixel every 40 frames, starting upward at its own phase.
struct boss15_backr : rt::Entity {
  enum Timer : int { kBobTimer = 0 };

  double ar_ii = 0;  // 1: the next bob goes down
  void on_create() override;
  void on_timer(int n) override;
};

}  // namespace game
