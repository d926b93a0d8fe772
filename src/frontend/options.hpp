#pragma once
// The options room: the desktop list of settings with an indicator beside each
// row, the reset question, the phone's four buttons and the version text.
// Every change is written to the save file at once.
#include "runtime/entity.hpp"

namespace game {

struct sys;

// The options controller.
struct option_set : rt::Entity {
  enum Timer : int { kFullScreenGuardTimer = 0 };

  int op_but = 0;       // highlighted row, 0 to 6
  double fu_count = 0;  // 1 for 20 frames after a full-screen switch

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw& d) override;

 private:
  void confirm(sys& s);
  void switch_full_screen(sys& s);
  void step_layout(sys& s);
  void show_highlight();
};

// Row labels (the back row is goto_main, of the title menu). They stand still;
// frame 1 while highlighted.
struct option_label : rt::Entity {
  void on_create() override;

 protected:
  virtual const rt::Sprite* label() const { return nullptr; }
};
struct bgm_set : option_label {
  const rt::Sprite* label() const override;
};
struct sfx_set : option_label {
  const rt::Sprite* label() const override;
};
struct full_screan : option_label {
  const rt::Sprite* label() const override;
};
struct key_ty : option_label {
  const rt::Sprite* label() const override;
};
struct vr_set : option_label {
  const rt::Sprite* label() const override;
};
struct save_reset : option_label {
  const rt::Sprite* label() const override;
};

// Indicators: a still frame that shows the current value.
struct option_indicator : rt::Entity {
  void on_create() override;
  // After the controller's Step, so that a change shows in the same frame.
  void on_end_step() override;

 protected:
  virtual const rt::Sprite* picture() const { return nullptr; }
  // The frame for the current settings, or kKeepFrame to leave it as it is.
  static constexpr double kKeepFrame = -1;
  virtual double shown_frame(const sys&) const { return kKeepFrame; }
};
struct bgmset_bu : option_indicator {
  const rt::Sprite* picture() const override;
  double shown_frame(const sys& s) const override;
};
struct sfxset_bu : option_indicator {
  const rt::Sprite* picture() const override;
  double shown_frame(const sys& s) const override;
};
struct screan_full_set_gr : option_indicator {
  const rt::Sprite* picture() const override;
  double shown_frame(const sys& s) const override;
};
struct key_set_gr : option_indicator {
  const rt::Sprite* picture() const override;
  double shown_frame(const sys& s) const override;
};
struct key_ty_ui : option_indicator {
  const rt::Sprite* picture() const override;
  double shown_frame(const sys& s) const override;
};
struct vv_set_pp : option_indicator {
  const rt::Sprite* picture() const override;
  double shown_frame(const sys& s) const override;
};

// The reset question; it stands still at the centre of the room.
struct qreset : rt::Entity {
  void on_create() override;
  void on_step() override;
};

// Phone buttons, tapped.
struct mo_bgm : rt::Entity {
  enum Timer : int { kShowTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_mouse_pressed() override;
};
struct mo_sfx : rt::Entity {
  enum Timer : int { kShowTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_mouse_pressed() override;
};
struct mo_padr : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_mouse_pressed() override;
};
struct mo_padl : rt::Entity {
  void on_create() override;
  void on_step() override;
  void on_mouse_pressed() override;
};

// Toggles the effects setting: sfx_set and op_sfx change together.
void toggle_sound_effects(sys& s);

}  // namespace game
