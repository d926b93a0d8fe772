#pragma once
// The camera: moves the room's view after the player with a smooth lag, holds
// still in single-screen rooms, goes to scene targets, zooms in on the
// player's death and jitters by the global screen shake.
#include "runtime/entity.hpp"
#include "runtime/kind.hpp"
#include "runtime/room_map.hpp"

namespace game {

struct O_view : rt::Entity {
  enum Timer : int { kStrikeTimer = 0, kBurstTimer = 1, kHandBackTimer = 2 };

  // 0 follows the player; 1 goes to the scene target (px, py). Scenes set it
  // to 1 with a target to show something, and back to 0 to give the view back.
  double view_mode = 0;
  double px = 0, py = 0;  // target top-left corner of the view, room pixels
  double ar = 0;          // guards the bridge opening's timer

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;

  // Puts the target where the view would show (cx, cy) in its middle.
  void aim_at(double cx, double cy);

  // --- The bridge opening and the bridge guardian's end (camera_bridge.cpp). ---
  void bridge_opening();
  void bridge_opening_timer(int n);

 private:
  // True when it zoomed (and so held the view inside the room).
  bool death_zoom();
  void clamp_to_room();
  void clamp_to_room(rt::Point& corner);  // a view's top-left corner
  bool clamped_room();

  bool framed_ = false;                          // the first step has put the view on the player
  rt::KindId death_kind_ = rt::kNoKind;          // the player's falling death figure
  rt::KindId last_boss_end_kind_ = rt::kNoKind;  // the last boss's destruction
};

}  // namespace game
