#pragma once
// The title scene: the title stone drops in, eight pieces of ground fly to
// their places around it, the title text drops in and the menu slides up,
// paced by ground_creater in the intro room; ground2_creater builds all of it
// at once in "room_title_main". Stars are scattered over the sky meanwhile.
#include "runtime/entity.hpp"

namespace game {

// The piece rule: glide toward the home point (xx, yy) by the generator's
// easing divisor, or stand on it in "room_title_main".
struct ground_par : rt::Entity {
  double xx = 0, yy = 0;
  void on_step() override;

 protected:
  void home(const rt::Sprite* s, double hx, double hy);
};

struct gr1 : ground_par {
  void on_create() override;
};
struct gr2 : ground_par {
  void on_create() override;
};
struct gr3 : ground_par {
  void on_create() override;
};
struct gr4 : ground_par {
  void on_create() override;
};
struct gr5 : ground_par {
  void on_create() override;
};
struct gr6 : ground_par {
  void on_create() override;
};
struct gr7 : ground_par {
  void on_create() override;
};
struct gr8 : ground_par {
  void on_create() override;
};
struct title_text : ground_par {
  void on_create() override;
};

// The title stone, with sparkles that spiral into it.
struct stone_title : ground_par {
  enum Timer : int { kSparkleTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;

 private:
  void sparkle();
};

struct stone_title_ef : rt::Entity {
  rt::Handle stone;
  double dir = 0;        // degrees around the stone
  double turn_rate = 0;  // degrees per frame, also the pixels it closes in by
  double distance = 50;  // from the stone
  void on_create() override;
  void on_step() override;
};

// A star that twinkles once and goes out.
struct title_star : rt::Entity {
  void on_create() override;
  void on_animation_end() override { destroy(); }
};

struct ground_creater : rt::Entity {
  double move_speed = 35;    // easing divisor of the pieces
  double create_speed = 30;  // frames between pieces
  double star_speed = 10;    // frames between stars
  double count = -1;         // the next step of the assembly

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 private:
  void create_step();
};

struct ground2_creater : rt::Entity {
  double move_speed = 35;
  double star_speed = 10;

  void on_create() override;
  void on_timer(int n) override;
};

}  // namespace game
