/*
 * Runs the short pause after an item is taken. A notice opens its text on creation, draws the item
 * in a box and waits for one timer, which calls close(), then after(), then destroys the notice.
 * The kinds differ only in the virtual methods they supply, and sys carries the input lock that
 * close() releases.
 */
#include "world/notices.hpp"

#include "core/assets.hpp"
#include "core/save.hpp"
#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "runtime/services/draw.hpp"
#include "world/item_sprites.hpp"
#include "world/pickups.hpp"

namespace game {
namespace {

constexpr double kTypingSpeed = 0.5;
constexpr double kBoxDx = -32;
// In front of the room, behind the text boxes.
constexpr double kNoticeDepth = -40;

// The continue stage of the ice field.
constexpr double kIceStage = 5;

}  // namespace

void item_notice::on_create() {
  depth = kNoticeDepth;
  // The virtual calls pick the text, offset and duration of the actual kind. From y = 200 the
  // default text opens at 168 with the box at 189; item_oil02_set puts them at 232 and 253.
  show_text(ctx(), message(), kTypingSpeed, x, y + text_dy());
  timer[kCloseTimer] = frames();
}

void item_notice::on_timer(int n) {
  if (n != kCloseTimer) return;
  close();
  after();
  destroy();
}

// Removing the item belongs with the release: a taken item locks key_set again on each step while
// it exists, so the controls would not stay free without it.
void item_notice::close() {
  if (sys* s = find_sys(room())) s->key_set = s->key_set_fr;
  room().destroy_all<text>();
  remove_item();
}

void item_notice::on_draw(rt::Draw& d) {
  // Both use the same point, so the box has to be drawn first or it would cover the item.
  d.sprite(spr_item_box, 0, x + kBoxDx, y + box_dy());
  d.sprite(item_sprite(), 0, x + kBoxDx, y + box_dy());
}

const rt::Sprite* item_oil_set::item_sprite() const { return spr_oil; }
const rt::Sprite* item_oil02_set::item_sprite() const { return spr_oil; }
const rt::Sprite* shil0_set::item_sprite() const { return spr_shil; }
const rt::Sprite* shil1_set::item_sprite() const { return spr_shil; }
const rt::Sprite* shil2_set::item_sprite() const { return spr_shil; }
const rt::Sprite* shil3_set::item_sprite() const { return spr_shil; }
const rt::Sprite* item_tele_set::item_sprite() const { return spr_key_tele; }
const rt::Sprite* idcard_set::item_sprite() const { return spr_idcard; }
const rt::Sprite* ballet1_set::item_sprite() const { return spr_ballet1; }
const rt::Sprite* ballet2_set::item_sprite() const { return spr_ballet2; }
const rt::Sprite* ballet3_set::item_sprite() const { return spr_ballet3; }
const rt::Sprite* ballet4_set::item_sprite() const { return spr_ballet4; }
const rt::Sprite* gas_set::item_sprite() const { return spr_gas; }

// Silences everything before the usual closing, ahead of the room change in after().
void shil0_set::close() {
  ctx().audio.stop_all();
  item_notice::close();
}

// Only here is the first shield's story flag set: leaving the game during the
// notice keeps the shield but not the trip to the jungle.
void shil0_set::after() {
  if (sys* s = find_sys(room())) set_and_write(*s, "ev01", 1);
  ctx().game.goto_room("room_jungle");
}

// Replaces the base version without calling it, so the text and the shield are still there when
// after() runs. That relies on after() leaving the room: if it stayed, the shield would go on
// locking the input.
void shil2_set::close() {
  if (sys* s = find_sys(room())) s->key_set = s->key_set_fr;
}

void shil2_set::after() {
  if (sys* s = find_sys(room())) set_and_write(*s, "vvv_map", kIceStage);
  ctx().game.goto_room("room_ice");
}

// close() has already done the full clean-up by now, so only the room change is left.
void gas_set::after() { ctx().game.goto_room("room_sea"); }

const rt::Register<item_oil_set> reg_item_oil_set{"item_oil_set"};
const rt::Register<item_oil02_set> reg_item_oil02_set{"item_oil02_set"};
const rt::Register<shil0_set> reg_shil0_set{"shil0_set"};
const rt::Register<shil1_set> reg_shil1_set{"shil1_set"};
const rt::Register<shil2_set> reg_shil2_set{"shil2_set"};
const rt::Register<shil3_set> reg_shil3_set{"shil3_set"};
const rt::Register<item_tele_set> reg_item_tele_set{"item_tele_set"};
const rt::Register<idcard_set> reg_idcard_set{"idcard_set"};
const rt::Register<ballet1_set> reg_ballet1_set{"ballet1_set"};
const rt::Register<ballet2_set> reg_ballet2_set{"ballet2_set"};
const rt::Register<ballet3_set> reg_ballet3_set{"ballet3_set"};
const rt::Register<ballet4_set> reg_ballet4_set{"ballet4_set"};
const rt::Register<gas_set> reg_gas_set{"gas_set"};

}  // namespace game
