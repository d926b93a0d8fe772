#pragma once
// Boss 13, the sea serpent of the first sea arena: a head leading a chain of
// ten body segments that swims through the air after the player in any
// direction, steering round whatever is solid. While it keeps more than half
// of its 200 hit points, the wall bases of the arena raise a breakable wall
// wherever the creature brushes them; at half it speeds up, every raised wall
// collapses, no new one rises, and a crackling crown grows on its head that
// can be shot as well.
//
// Every part of the body shares one hurt response and one hit colour: a wound
// anywhere reddens the whole creature for that frame. All four weapons hurt it.
//
// The camera follows the player here, so the victory text and the reward
// panel are placed by the view. The defeat runs once, by the controller's own
// latch `sound_aa`.
//
// Harm on contact: the head, the ten segments and the crown hurt the player.
// The walls, the wall bases, the wreckage and the controller do not.
#include "bosses/framework.hpp"
#include "runtime/entity.hpp"

namespace game {

struct boss13;

// --- The creator and the controller ---

// Builds the fight, or nothing for a beaten serpent, and goes either way.
struct boss13_create : boss_creator {
 protected:
  double sys::*defeat_flag() const override { return &sys::la1; }
  void build_fight() override;
  void build_beaten() override { destroy(); }
};

struct boss13_sys : boss_controller {
  enum Timer : int { kRestoreTimer = 0, kPanelTimer = 1 };

  double bhp13m = 200;
  double bhp13 = 200;
  rt::Color body_cc = rt::kWhite;  // the whole creature's colour this frame
  double sound_aa = 0;             // 1 once the defeat has run
  double ayy = 0;                  // the reward panel's y

  double& hit_points() override { return bhp13; }
  double hit_points_max() const override { return bhp13m; }
  const BossRecord& record() const override;
  void on_draw(rt::Draw& d) override;

 protected:
  void defeat_sequence() override;
  void fight_timer(int n) override;
  double& remains_latch() override { return sound_aa; }
};

// The controller of this room, or null (a beaten arena has none).
boss13_sys* boss13_controller(rt::Room& room);

// --- The body ---

// The shared hurt response of the head and every segment: each wound comes
// off `bhp13` and turns the whole creature red for the frame.
struct boss13_par : boss_part {
 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon >= 1 && weapon <= 4; }
  void on_hurt(const Shot&) override;
  // Draws `look` at the part's place, turned to `heading`, in the body colour.
  void draw_body(rt::Draw& d, const rt::Sprite* look, double heading) const;
};

// The head: chases the player's position of the previous frame.
struct boss13 : boss13_par {
  double gotox = 0, gotoy = 0;
  double spd = 2;
  double aa = 0;       // 1 once the crown has grown
  double heading = 0;  // the direction of its last step, which its body shows

  void on_create() override;
  void on_draw(rt::Draw& d) override;
  void on_destroy() override;

 protected:
  void part_step() override;

 private:
  void enrage();
};

// A body segment: trails the entity before it in the chain, keeping a gap.
struct boss13_segment : boss13_par {
  rt::Handle fallow;  // the head, or the segment numbered one lower
  double gotox = 0, gotoy = 0;
  double spd = 3;

  explicit boss13_segment(int number) : number_(number) {}
  int number() const { return number_; }

  void on_create() override;
  void on_draw(rt::Draw& d) override;
  void on_destroy() override;

 protected:
  void part_step() override;

 private:
  int number_;
  rt::Entity* followed();
};

// The ten segments are one kind each, numbered from the head.
template <int N>
struct boss13_segment_of : boss13_segment {
  boss13_segment_of() : boss13_segment(N) {}
};
using boss13_b1 = boss13_segment_of<1>;
using boss13_b2 = boss13_segment_of<2>;
using boss13_b3 = boss13_segment_of<3>;
using boss13_b4 = boss13_segment_of<4>;
using boss13_b5 = boss13_segment_of<5>;
using boss13_b6 = boss13_segment_of<6>;
using boss13_b7 = boss13_segment_of<7>;
using boss13_b8 = boss13_segment_of<8>;
using boss13_b9 = boss13_segment_of<9>;
using boss13_b10 = boss13_segment_of<10>;

// --- The crown, from half hit points ---

// Sits on the head, turned to the player, shedding sparks. A wound on it
// costs the serpent exactly what a wound on the body does.
struct boss13_head_mo : boss_part {
  enum Timer : int { kShedTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_destroy() override;

 protected:
  double* boss_hit_points() override;
  bool hurt_by(int weapon) const override { return weapon >= 1 && weapon <= 4; }
  rt::Color hurt_tint() const override { return kHurtBlue; }
  bool sounds_hurt() override { return false; }
  void on_hurt(const Shot&) override;
  void part_step() override;

 private:
  void shed();
};

// A spark off the crown: drifts off and shrinks away.
struct boss13_mo2_ef : rt::Entity {
  void on_create() override;
  void on_step() override;
};

// --- The walls ---

// A wall base of the arena floor: the serpent's touch raises a wall on it
// while the serpent is above half hit points; once that wall is gone the base
// can raise another.
struct boss13_well : rt::Entity {
  double aa = 0;    // 1 while its wall is up
  double on = 0;    // 1 while it watches its wall
  rt::Handle id_w;  // the raised wall

  void on_create() override;
  void on_step() override;
  void on_body(boss13_par& body);
};

// The raised wall's box: six points of stone that the player's shots chip
// away. It stands in the line of fire; the serpent swims through it.
struct boss13_well_invi : weapon_target {
  double hppa = 6;

  void on_create() override;
  void on_step() override;
  void on_shot(const Shot& s) override;
  void on_destroy() override;
};

// A falling chunk of a collapsed wall.
struct boss12_well_ef : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_outside_room() override { destroy(); }
};

// --- The wreck ---

// A piece of the beaten serpent: flies off spinning and smoking.
struct boj_boss13_die_par : rt::Entity {
  enum Timer : int { kSmokeTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_outside_room() override { destroy(); }
};

struct boss13_die_ef1 : boj_boss13_die_par {  // a segment
  void on_create() override;
};
struct boss13_die_ef2 : boj_boss13_die_par {  // the tail
  void on_create() override;
};
struct boss13_die_ef3 : boj_boss13_die_par {  // the head
  void on_create() override;
};

}  // namespace game
