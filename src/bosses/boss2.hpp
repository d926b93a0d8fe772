#pragma once
// Boss 2, the water diver: a finned body that bursts up out of the pool at
// the player and, once it has left through the top of the room, plunges back
// down from the top at the player again. After every six appearances it
// stays away while four waves of eggs rise to the surface and hatch into
// young that fly straight up; then it comes back, with a second body soon
// after. On its own nine-second clock a gauge raises a row of stone blocks
// out of the water, which become breakable platforms until the next wave
// clears them. Weapons 1 and 2 hurt it. Beaten, the controller goes at once
// and the remains finish the defeat: they hold the camera while they sink,
// lay a safe floor over the pool and give the controls back.
//
// Harm on contact: the rising and the diving body, the eggs and the young
// hurt the player. The faces, the gauge, the rising blocks, the platforms,
// the remains, the reward panel and the room's markers do not.
//
// Platforms: the two bodies and the eggs break a platform they touch and
// shake the screen; the young break it without a shake.
#include "bosses/framework.hpp"
#include "core/terrain.hpp"

namespace game {

struct broken_bl;

// --- Room markers ---

// Its y is the water surface; it draws the water from there down.
struct water_out_set : rt::Entity {
  void on_draw(rt::Draw& d) override;
};
// Where a body passing through shows its face.
struct O_boss2_face_zone : terrain_block {};

// --- The creator and the controller ---

struct boss2_sys_creater : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::j2esdi; }
  void build_fight() override;
  void build_beaten() override {}
};

struct O_boss2_sys : boss_controller {
  double boss2hp_max = 80;
  double boss2hp = 80;
  double boss2_di = 0;    // appearances since `stage` last went up
  double stage = 0;       // pairs of appearances; 3 starts the egg phase
  double boss2_sta = 0;   // 1 while bodies that leave must wait outside
  double boss2_sta1 = 0;  // egg waves laid in this phase
  double scc = 0;         // 1 for 60 frames after `stage` went up
  double sccc = 0;        // 1 while an egg wave's wait runs
  double scccc = 0;       // 1 while the comeback body's wait runs
  double die2 = 0;        // 1 once the remains are placed

  void on_create() override;
  double& hit_points() override { return boss2hp; }
  double hit_points_max() const override { return boss2hp_max; }
  const BossRecord& record() const override;

  enum Timer : int {
    kFirstBodyTimer = 0,
    kStageTimer = 1,
    kEggWaveTimer = 2,
    kComebackTimer = 3,
    // Named in the record, never started: the remains end this announcement.
    kRestoreTimer = 4,
  };

 protected:
  void fight_step() override;
  void fight_timer(int n) override;
  double& remains_latch() override { return die2; }
  // The remains, not the controller, finish this defeat.
  void defeat_sequence() override;
};

// --- The bodies ---

// What both bodies share: a straight run through the room at 3.5 pixels a
// frame, one splash, one face, the wound that sticks, and the hand-over to
// the other body once this one has left the room.
struct boss2_body : boss_part {
  double splash = 0;   // 1 once it has splashed
  double face = 0;     // 1 once it has shown its face
  double outside = 0;  // 1 once it has left the room

  void on_outside_room() override;
  void on_face_zone(O_boss2_face_zone&);
  void on_block(broken_bl&);

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon == 1 || weapon == 2; }
  rt::Color hurt_tint() const override { return kHurtOrange; }
  bool keeps_hurt_tint() const override { return true; }
  void on_hurt(const Shot&) override;
  void part_step() override;
  void throw_splash();
  // Leaves the room for good unless the egg phase keeps it waiting outside.
  void hand_over();
  virtual void create_counterpart(O_boss2_sys& c, double player_x) = 0;
  virtual void show_face() = 0;
};

struct O_boss2_body_up : boss2_body {
  void on_create() override;
  void on_water(O_water&);

 protected:
  void create_counterpart(O_boss2_sys& c, double player_x) override;
  void show_face() override;
};

struct O_boss2_body_d : boss2_body {
  void on_create() override;
  void on_water_top(O_water_top&);

 protected:
  void create_counterpart(O_boss2_sys& c, double player_x) override;
  void show_face() override;
};

// --- The faces ---

// Shown on the body that made it for 40 frames, at its height.
struct boss2_face : rt::Entity {
  enum Timer : int { kGoneTimer = 0 };

  rt::Handle body;
  void on_timer(int n) override;
  void on_step() override;

 protected:
  void start(const rt::Sprite* look);
};
struct boss2_kao : boss2_face {
  void on_create() override;
};
struct boss2_kao2 : boss2_face {
  void on_create() override;
};

// --- Eggs and young ---

struct O_boss2_egg : par_enemy {
  void on_create() override;
  void on_destroy() override;
  void on_water_top(O_water_top&);
  void on_block(broken_bl&);
};

struct O_boss2_baby_up : par_enemy {
  void on_create() override;
  void on_outside_room() override { destroy(); }
  void on_block(broken_bl&);
};

// --- The block waves ---

// The gauge that counts nine seconds down, then raises a row of blocks.
struct blr_creater : rt::Entity {
  double barmax = 9;
  double barhp = 9;
  double ani0 = 0;    // 1 for 60 frames after a wave: the gauge flashes
  double mini_s = 0;  // small explosion sounds played for this wave

  void on_create() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw& d) override;

  enum Timer : int { kWaveTimer = 0, kFlashTimer = 1, kTickTimer = 2, kSoundTimer = 3 };
};

// A block rising out of the water, which becomes a platform.
struct boss2_bl : rt::Entity {
  enum Timer : int { kBubbleTimer = 0 };

  double splash = 0;  // 1 once it has splashed
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_water(O_water&);

 private:
  void throw_bubble();
};

// --- The end ---

struct O_boss2_die : boss_remains {
  enum Timer : int { kBlastTimer = 0, kSinkTimer = 1, kRestoreTimer = 2 };

  double down = 0;  // 1 once it sinks

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 protected:
  const rt::Sprite* look() const override;
  double spread_x() const override { return 25; }
  double spread_y() const override { return 70; }
  double blast_above() const override { return 70; }
  double anim() const override { return 0.23; }
};

// The reward panel, drawn low in this room.
struct draw_box : rt::Entity {
  void on_create() override;
  void on_draw(rt::Draw& d) override;
};

// The floor laid over the pool at the defeat, so that the way out is dry
// ground.
struct safe_bl : O_b {
  void on_create() override;
  void on_draw(rt::Draw& d) override;
};

}  // namespace game
