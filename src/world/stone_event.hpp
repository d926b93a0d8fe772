#pragma once
// The stone event of the stone room: on the first visit the main stone
// rumbles, cracks and bursts, an inner stone ringed by four orbiting pieces
// rises out of it, and a flash of light fills the screen. The event is stored
// ("stoneset") half a second into the flash; later visits only start the
// music. The same flash closes several boss fights, and its last form, after
// the final boss, ends the game.
#include "runtime/entity.hpp"

namespace game {

struct O_wall;

struct main_stone : rt::Entity {
  enum Timer : int {
    kWaitTimer = 0,
    kRumbleTimer = 1,
    kCrackTimer = 2,
    kBurstTimer = 3,
    kFastBlastTimer = 4,
    kClearTimer = 5,
    kSlowBlastTimer = 6
  };

  double aa = 0;          // 1 while the rumble lasts
  double aa0 = 0;         // slow explosions made, 0 to 8
  double last_count = 0;  // fast explosions made, 0 to 15

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 private:
  void wait_or_replay();
  void rumble();
  void crack();
  void burst();
  void fast_explosion();
  void clear_up();
  void slow_explosion();
};

// The inner stone: rises slowly, ringed by four pieces, with sparks
// spiralling in on it.
struct stone_reder : rt::Entity {
  enum Timer : int { kSparksTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 private:
  void spiral_sparks();
};

// One of the four pieces circling the inner stone, 90 degrees apart, once
// every 120 frames.
struct stone_pece : rt::Entity {
  enum Timer : int { kSparkTimer = 0 };

  double dir = 0;  // its angle about the inner stone, degrees
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
};

// A spark spiralling in towards the inner stone for 25 frames.
struct tring_ty2 : rt::Entity {
  double dir = 0;  // its angle about the inner stone, degrees
  double ar = 0;   // angle and distance covered per frame
  double dis = 0;  // distance from the inner stone
  void on_create() override;
  void on_step() override;
};

// A fragment of the burst main stone, tumbling until it hits a wall.
struct stone_pe1 : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_wall(O_wall&) { destroy(); }
};

// A glint left where a fragment broke off; it only twinkles.
struct stone_pe2 : rt::Entity {
  void on_create() override;
};

// The desk display: its still frame says whether the stone event has run.
struct desk_view : rt::Entity {
  void on_create() override;
};

// The flash of light: grows to fill the screen in 26 frames, holds until frame
// 70, then collapses into a line and removes itself.
struct flash_light : rt::Entity {
  enum Timer : int { kCollapseTimer = 0 };

  double speedd = 1.5;  // growth per frame
  double aa = 0;        // 1 while collapsing
  void on_create() override;
  void on_step() override;
  void on_draw(rt::Draw& d) override;

  // With flashes reduced, how opaque the flash is drawn: it covers the screen
  // from the start and fades in and out by a capped step a frame, instead of
  // bursting over it and collapsing. Drawing only; the game never reads it.
  double shown = 0;

 protected:
  explicit flash_light(const rt::SpriteAsset& look) : look_(&look) {}

 private:
  const rt::SpriteAsset* look_;
  double hold_y_ = 0;  // where it stood before the collapse moved it
};

// The flash of the stone event and of the bridge boss's, the mid-boss's and
// the redden fight's ends. Ending, it gives the controls back.
struct light_stone : flash_light {
  light_stone();
  void on_timer(int n) override;
  void on_destroy() override;
};

// The flash after the last boss: at frame 70 the save file is deleted and the
// ending begins, so that the game starts again from nothing after it.
struct end_light : flash_light {
  end_light();
  void on_timer(int n) override;
};

}  // namespace game
