#pragma once
// The arrival at sea, played once per save: the creature shows itself over the
// water, strikes, and sends a carrier down through the sea with three orbs
// circling it. Each orb bursts against one of three markers of the room, in
// order, the camera riding down with the carrier; then the camera and the
// controls go back to the player. On every later visit only the sea's music
// starts.
//
// Nothing of the scene hurts the player.
#include "runtime/entity.hpp"

namespace game {

struct cul_ar1_set;
struct cul_ar2_set;
struct cul_ar3_set;

// Starts the scene on the first arrival, or only the sea's music.
struct last_ani_sys : rt::Entity {
  enum Timer : int { kArrivalTimer = 0, kMusicTimer = 1 };

  void on_create() override;
  void on_timer(int n) override;
};

// The creature over the sea: it looks on, then strikes and lets the carrier go.
struct cul_ani1_last : rt::Entity {
  enum Timer : int { kStrikeTimer = 0, kCarrierTimer = 1 };

  void on_create() override;
  void on_timer(int n) override;
};

// The carrier of the three orbs. It glides to its start point over the sea,
// then sinks, and loses one orb at each marker it meets.
struct goto_dd : rt::Entity {
  enum Timer : int { kDescentTimer = 0, kEndTimer = 1, kTrailTimer = 2 };
  enum class MoveSet { glide = 0, descend = 1 };

  rt::Handle ball, ball1, ball2;  // the orbs, made at 90, 330 and 210 degrees
  MoveSet move_set = MoveSet::glide;
  double ar = 0;   // bursts made so far, 0 to 3
  double ar1 = 0;  // 1 once the end of the scene is scheduled

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;

  // The markers, each taking its own orb; a burst shows only in its turn.
  void on_marker1(cul_ar1_set&);
  void on_marker2(cul_ar2_set&);
  void on_marker3(cul_ar3_set&);

 private:
  bool any_orb();
};

// An orb circling its carrier.
struct cul_ball_ani : rt::Entity {
  double dir = 0;           // its angle around the carrier, degrees
  rt::Handle carrier = {};  // the carrier it circles

  void on_create() override;
  void on_step() override;
  void on_destroy() override;

  // Stands on the circle around the carrier at its angle.
  void place(const rt::Entity& around);
};

// An orb's trail puff.
struct cul_ball_ef : rt::Entity {
  void on_create() override;
  void on_animation_end() override { destroy(); }
};

// The burst at a marker.
struct scul_efff : rt::Entity {
  void on_create() override;
  void on_animation_end() override { destroy(); }
};

// The three markers the carrier meets on its way down, first to third from the
// top. They stand in the sea and do nothing themselves.
struct cul_ar1_set : rt::Entity {
  void on_create() override;
};
struct cul_ar2_set : rt::Entity {
  void on_create() override;
};
struct cul_ar3_set : rt::Entity {
  void on_create() override;
};

}  // namespace game
