#pragma once
// Item notices: the item in a box with a line of text above it. While one is
// open the item it belongs to keeps the input locked; when its time is up it
// gives the controls back, closes the text, removes the item and runs its
// after-rule (three of them move the player on to another room).
#include "runtime/assets.hpp"
#include "runtime/entity.hpp"
#include "runtime/room.hpp"

namespace game {

struct item_notice : rt::Entity {
  enum Timer : int { kCloseTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw& d) override;

  virtual const char* message() const = 0;
  virtual const rt::Sprite* item_sprite() const = 0;
  virtual int frames() const { return rt::F * 2; }
  // Where the text opens and where the box sits, from the notice's position.
  virtual double text_dy() const { return -32; }
  virtual double box_dy() const { return -11; }
  // Hands the controls back and removes the text and the item.
  virtual void close();
  virtual void after() {}

 protected:
  virtual void remove_item() = 0;
};

template <class Item>
struct notice_for : item_notice {
 protected:
  void remove_item() override { room().template destroy_all<Item>(); }
};

struct oil;
struct oil02;
struct shil0;
struct shil1;
struct shil2;
struct shil3;
struct telecard;
struct idcard;
struct ballet1;
struct ballet2;
struct ballet3;
struct ballet4;
struct jump_gas;

struct item_oil_set : notice_for<oil> {
  const char* message() const override { return "You got the oil."; }
  const rt::Sprite* item_sprite() const override;
};
// The second can is taken from above, so its notice opens below it.
struct item_oil02_set : notice_for<oil02> {
  const char* message() const override { return "You got the oil."; }
  const rt::Sprite* item_sprite() const override;
  double text_dy() const override { return 32; }
  double box_dy() const override { return 53; }
};
// The first shield ends the start area: silence, the story flag, the jungle.
struct shil0_set : notice_for<shil0> {
  const char* message() const override { return "You got the shield."; }
  const rt::Sprite* item_sprite() const override;
  void close() override;
  void after() override;
};
struct shil1_set : notice_for<shil1> {
  const char* message() const override { return "You got the shield."; }
  const rt::Sprite* item_sprite() const override;
};
// The redden shield leaves for the ice; the room change removes the rest.
struct shil2_set : notice_for<shil2> {
  const char* message() const override { return "You got the shield."; }
  const rt::Sprite* item_sprite() const override;
  void close() override;
  void after() override;
};
struct shil3_set : notice_for<shil3> {
  const char* message() const override { return "You got the shield."; }
  const rt::Sprite* item_sprite() const override;
  int frames() const override { return rt::F; }
};
struct item_tele_set : notice_for<telecard> {
  const char* message() const override { return "You got the Teleport IDcard."; }
  const rt::Sprite* item_sprite() const override;
};
struct idcard_set : notice_for<idcard> {
  const char* message() const override { return "You got the IDcard."; }
  const rt::Sprite* item_sprite() const override;
};
struct ballet1_set : notice_for<ballet1> {
  const char* message() const override { return "You got the ME-1 Bullet"; }
  const rt::Sprite* item_sprite() const override;
};
struct ballet2_set : notice_for<ballet2> {
  const char* message() const override { return "You got the Land mine"; }
  const rt::Sprite* item_sprite() const override;
};
struct ballet3_set : notice_for<ballet3> {
  const char* message() const override { return "You got the X-ZERO Bullet"; }
  const rt::Sprite* item_sprite() const override;
};
struct ballet4_set : notice_for<ballet4> {
  const char* message() const override { return "You got the MI-DX Bullet"; }
  const rt::Sprite* item_sprite() const override;
};
// The extra jump comes with the next player, in the sea.
struct gas_set : notice_for<jump_gas> {
  const char* message() const override { return "You got the Jump gas"; }
  const rt::Sprite* item_sprite() const override;
  void after() override;
};

}  // namespace game
