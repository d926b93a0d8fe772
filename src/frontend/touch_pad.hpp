#pragma once
// The touch pad of phone builds: each button is a touch area that holds a
// keyboard key while touched, so the player, the pause and the auto-fire
// toggle read it through the keys of layout 0. Drawn over everything in
// screen space. The pad creator also places the player's interaction marker,
// on every build.
#include "runtime/entity.hpp"
#include "runtime/services/input.hpp"

namespace game {

struct pad_creater : rt::Entity {
  void on_create() override;
};

// What every pad button shares.
struct key_parent : rt::Entity {
  int vk_id = -1;  // the registered touch area
  double left_b = 1, right_b = 1, jump_b = 1, shot_b = 1, in_b = 1, a_b = 1;

  ~key_parent() override;  // the touch area goes with the button, room change or not
  void on_create() override;
  void on_step() override;
  void on_draw_gui(rt::Draw& d) override;

 protected:
  virtual const rt::Sprite* button_sprite() const { return nullptr; }
  // This frame's opacity, kept in the button's own field.
  virtual double update_opacity() { return 1; }
  bool key_down() const;  // from the frame of the press to the frame before the release
  rt::Key key = rt::Key::count;
  double shown_alpha = 1;
};

struct o_pad_left : key_parent {
  const rt::Sprite* button_sprite() const override;
  double update_opacity() override;
};
struct o_pad_right : key_parent {
  const rt::Sprite* button_sprite() const override;
  double update_opacity() override;
};
struct o_pad_up : key_parent {
  const rt::Sprite* button_sprite() const override;
  double update_opacity() override;
};
struct o_pad_shot : key_parent {
  const rt::Sprite* button_sprite() const override;
  double update_opacity() override;
};
struct o_pad_a : key_parent {
  const rt::Sprite* button_sprite() const override;
};
struct o_pad_in : key_parent {
  const rt::Sprite* button_sprite() const override;
  double update_opacity() override;
};
struct mo_pu : key_parent {
  const rt::Sprite* button_sprite() const override;
};

}  // namespace game
