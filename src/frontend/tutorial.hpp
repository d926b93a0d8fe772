#pragma once
// The tutorial room's picture prompts: each rolls open while the player stands
// in its area and shut when the player leaves, showing the controls of the
// input in use. Desktop builds only.
#include <initializer_list>
#include <string>

#include "core/bindings.hpp"
#include "runtime/entity.hpp"
#include "runtime/types.hpp"

namespace game {

struct sys;

struct tuto_prompt : rt::Entity {
  double aa = 0;  // pixel rows of the picture shown, 0 to 48

  void on_create() override;
  void on_draw(rt::Draw& d) override;

 protected:
  virtual double roll_speed() const { return 0; }  // animation speed of the picture
  virtual rt::Rect trigger() const { return {}; }  // room coordinates
  virtual const rt::Sprite* picture(const sys&) const { return nullptr; }
  // The line under the picture when the player has bound the keys it shows
  // elsewhere: the bound keys and what they do; empty when the picture holds.
  virtual std::string caption(const sys&) const { return {}; }
  std::string bound_caption(const sys& s, std::initializer_list<Action> actions,
                            const char* what) const;
};

struct tuto_move : tuto_prompt {
  double roll_speed() const override;
  rt::Rect trigger() const override;
  const rt::Sprite* picture(const sys& s) const override;
  std::string caption(const sys& s) const override;
};
struct tuto_jump : tuto_prompt {
  double roll_speed() const override;
  rt::Rect trigger() const override;
  const rt::Sprite* picture(const sys& s) const override;
  std::string caption(const sys& s) const override;
};
struct tuto_2jump : tuto_prompt {
  double roll_speed() const override;
  rt::Rect trigger() const override;
  const rt::Sprite* picture(const sys& s) const override;
  std::string caption(const sys& s) const override;
};
struct tuto_lojump : tuto_prompt {
  double roll_speed() const override;
  rt::Rect trigger() const override;
  const rt::Sprite* picture(const sys& s) const override;
  std::string caption(const sys& s) const override;
};
struct tuto_item_door : tuto_prompt {
  double roll_speed() const override;
  rt::Rect trigger() const override;
  const rt::Sprite* picture(const sys& s) const override;
  std::string caption(const sys& s) const override;
};

}  // namespace game
