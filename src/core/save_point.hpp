#pragma once
// Save points: touching one makes it the place where the player begins the
// next time its room starts. Progress itself is always on disk already; a save
// point records only where to stand.
#include "runtime/entity.hpp"

namespace game {

struct O_p;

struct save_point : rt::Entity {
  double a_set = 0;  // 0 ready to be touched, 1 touched

  void on_create() override;
  void on_player(O_p& p);
  // Which of the four this is, 1 to 4.
  virtual int number() const = 0;
};

template <int N>
struct save_point_n : save_point {
  int number() const override { return N; }
};

struct save_point1 : save_point_n<1> {};
struct save_point2 : save_point_n<2> {};
struct save_point3 : save_point_n<3> {};
struct save_point4 : save_point_n<4> {};

}  // namespace game
