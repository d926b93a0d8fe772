#pragma once
// The thirteen items that open the way onward, the marker over a waiting item,
// the "Find the bullet" hint, and the cloud box that hides the second shield.
//
// An item waits, marked, until the player touches it and gives the interaction
// input; then it records itself in the game state and the save file at once,
// keeps the player's input locked for as long as it exists, and opens its
// notice (notices.hpp), which removes it.
#include <array>

#include "runtime/entity.hpp"

namespace game {

struct O_p;
struct sys;
struct o_w2;
struct o_w3_mini;

// The marker that bobs over a waiting item. It only shows its sprite.
struct item_bos_ef : rt::Entity {
  void on_create() override;
};

// The land-mine guide of the touch pad, shown once the mine is taken.
struct guid11 : rt::Entity {};

// What every item records when it is taken.
struct ItemRecord {
  const rt::SpriteAsset* look;
  double& (*field)(sys&);           // the state field that says the item is held
  double held;                      // its value once held
  bool shield;                      // a shield also raises the level by one
  std::array<const char*, 3> keys;  // written in this order; unused entries are null
  double* (*guard)(sys&);           // the achievement's guard, or null
  const char* achievement;
};

// The shared lifecycle. Each item kind names its record and its notice.
struct pickup : rt::Entity {
  enum Timer : int { kCheckTimer = 0 };

  double aa = 0;  // 0 waiting, 1 collected

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_player(O_p& p);

  virtual const ItemRecord& record() const = 0;
  virtual void open_notice() = 0;
  virtual bool has_marker() const { return true; }
  // Taking an item clears every marker in the room; the carried shield does not.
  virtual bool clears_markers() const { return true; }

 protected:
  bool held(sys& s) const;
};

struct oil : pickup {
  const ItemRecord& record() const override;
  void open_notice() override;
};
// The second can has no marker of its own.
struct oil02 : pickup {
  const ItemRecord& record() const override;
  void open_notice() override;
  bool has_marker() const override { return false; }
};
// The first shield brings its marker back once after any item clears them.
struct shil0 : pickup {
  double aa0 = 0;  // 1 once the marker has been re-created
  const ItemRecord& record() const override;
  void open_notice() override;
  void on_step() override;
};
// The shield the cloud box's carrier drops: no marker, and taking it leaves
// the other markers alone.
struct shil1 : pickup {
  const ItemRecord& record() const override;
  void open_notice() override;
  bool has_marker() const override { return false; }
  bool clears_markers() const override { return false; }
};
// The redden encounter's shield: its creator decides whether it is still
// there, so it has no held test and is marked from the start.
struct shil2 : pickup {
  void on_create() override;
  const ItemRecord& record() const override;
  void open_notice() override;
};
// Opens a single notice however many frames its rule runs.
struct shil3 : pickup {
  double ii = 0;  // 1 once the notice is open
  const ItemRecord& record() const override;
  void open_notice() override;
};
struct telecard : pickup {
  const ItemRecord& record() const override;
  void open_notice() override;
};
struct idcard : pickup {
  const ItemRecord& record() const override;
  void open_notice() override;
};
struct ballet1 : pickup {
  const ItemRecord& record() const override;
  void open_notice() override;
};
struct ballet2 : pickup {
  const ItemRecord& record() const override;
  void open_notice() override;
};
struct ballet3 : pickup {
  const ItemRecord& record() const override;
  void open_notice() override;
};
struct ballet4 : pickup {
  const ItemRecord& record() const override;
  void open_notice() override;
};
struct jump_gas : pickup {
  const ItemRecord& record() const override;
  void open_notice() override;
};

// "Find the bullet": the player's fire input with no weapon in the first rooms.
struct ballneed_set : rt::Entity {
  enum Timer : int { kCloseTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw&) override {}
};

// A cloud that a land mine or an X-ZERO bullet breaks open, dropping the
// carrier of the second shield.
struct sc_box_cloud : rt::Entity {
  enum Timer : int { kCheckTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_destroy() override;
  void on_mine(o_w2&) { break_open(); }
  void on_x_zero(o_w3_mini&) { break_open(); }

 private:
  void break_open();
};

// Falls five pixels a frame and lets the shield out where it lands.
struct sc_box_blank : rt::Entity {
  double ai = 0;  // 1 once the shield is out
  void on_create() override;
  void on_step() override;
};

}  // namespace game
