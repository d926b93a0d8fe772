/*
 * Handles items from waiting to taken, plus the hint and the cloud box that lead to some of them.
 * The item kinds share the pickup lifecycle, which is driven by a constant ItemRecord: the first
 * timer removes an item already held, and contact with the interaction input updates sys, saves
 * the record's keys and opens the notice. The taken item stays alive, invisible, to keep the input
 * locked until its notice removes it. Breaking the cloud creates a falling carrier, which on
 * landing creates the second shield as an ordinary pickup.
 */
#include "world/pickups.hpp"

#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/save.hpp"
#include "core/save_keys.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "core/terrain.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/ini.hpp"
#include "runtime/services/random.hpp"
#include "weapons/projectiles.hpp"
#include "world/item_sprites.hpp"
#include "world/notices.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_item_bos_ef{"spr_item_bos_ef"};
const rt::SpriteAsset spr_sc_box_cloud{"spr_sc_box_cloud"};
const rt::SpriteAsset spr_sc_box_blank{"spr_sc_box_blank"};
const rt::SoundAsset sfx_upg{"sfx_upg"};

constexpr double kMarkerAnim = 0.2;
// A taken item rises over the player's head, where its notice opens.
constexpr double kTakenAbovePlayer = 64;
constexpr double kGuideX = 54, kGuideY = 45;
constexpr double kHintAbovePlayer = 64;
constexpr double kTypingSpeed = 0.5;

constexpr double kCloudAnim = 0.1;
constexpr int kCloudBursts = 10;
constexpr double kCloudBurstSpread = 40;
constexpr int kCarrierStepsPerFrame = 5;
// The carried shield always comes out on the ledge below the cloud.
constexpr double kShieldX = 255, kShieldY = 408;

bool mobile(rt::Os os) { return os == rt::Os::ios || os == rt::Os::android; }

// Writes the record's keys in its order, in one open and close of the file.
void write_record(sys& s, const ItemRecord& r) {
  rt::IniStore& ini = s.ctx().ini;
  ini.open();
  for (const char* key : r.keys)
    if (key) ini.write(kSaveSection, key, find_save_key(key)->ref(s));
  if (!ini.close()) report_save_failure(s.ctx());
}

// These templates turn a member of sys into a plain function, which is what the function pointers
// in ItemRecord can hold. guard returns an address where the others return a reference.
template <double sys::*Field>
double& field(sys& s) {
  return s.*Field;
}
template <std::size_t N>
double& shield(sys& s) {
  return s.shil[N];
}
template <double sys::*Field>
double* guard(sys& s) {
  return &(s.*Field);
}

// A shield's keys include player_hp because taking it changes that value too. A guard listed among
// the keys is saved with its item, so its achievement is not reported again after a restart.
const ItemRecord kOil{&spr_oil, field<&sys::item_oil>, 1, false, {"oil"}, nullptr, nullptr};
const ItemRecord kOil02{&spr_oil, field<&sys::item_oil02>, 1, false, {"oil02"}, nullptr, nullptr};
const ItemRecord kShil0{&spr_shil,
                        shield<0>,
                        1,
                        true,
                        {"shil0", "player_hp", "s_ach3"},
                        guard<&sys::s_ach3>,
                        "NEW_ACHIEVEMENT_1_3"};
const ItemRecord kShil1{&spr_shil, shield<1>, 1, true, {"shil1", "player_hp"}, nullptr, nullptr};
const ItemRecord kShil2{&spr_shil, shield<2>, 1, true, {"shil2", "player_hp"}, nullptr, nullptr};
const ItemRecord kShil3{&spr_shil,
                        shield<3>,
                        1,
                        true,
                        {"shil3", "player_hp", "s_ach5"},
                        guard<&sys::s_ach5>,
                        "NEW_ACHIEVEMENT_1_5"};
const ItemRecord kTelecard{
    &spr_key_tele, field<&sys::item_telecard>, 1, false, {"telecard"}, nullptr, nullptr};
const ItemRecord kIdcard{&spr_idcard, field<&sys::item_idcard>, 1, false, {"idcard"}, nullptr,
                         nullptr};
// The first weapon's guard is never written, so it reports again after a restart.
const ItemRecord kBallet1{&spr_ballet1,        field<&sys::wepp1>,   1, false, {"wepp1"},
                          guard<&sys::s_ach0>, "NEW_ACHIEVEMENT_1_0"};
const ItemRecord kBallet2{&spr_ballet2,        field<&sys::wepp2>,   1, false, {"wepp2", "s_ach7"},
                          guard<&sys::s_ach7>, "NEW_ACHIEVEMENT_1_7"};
const ItemRecord kBallet3{&spr_ballet3,        field<&sys::wepp3>,   1, false, {"wepp3", "s_ach8"},
                          guard<&sys::s_ach8>, "NEW_ACHIEVEMENT_1_8"};
const ItemRecord kBallet4{&spr_ballet4,        field<&sys::wepp4>,   1, false, {"wepp4", "s_ach9"},
                          guard<&sys::s_ach9>, "NEW_ACHIEVEMENT_1_9"};
// The held value is 3, not 1, because the field is a jump setting and not a yes-or-no flag.
const ItemRecord kJumpGas{&spr_gas, field<&sys::player_jump>, 3, false, {"player_jump"}, nullptr,
                          nullptr};

}  // namespace

void item_bos_ef::on_create() {
  sprite = spr_item_bos_ef;
  anim_speed = kMarkerAnim;
}

// --- The shared lifecycle ---

void pickup::on_create() {
  sprite = *record().look;
  aa = 0;
  timer[kCheckTimer] = 1;
}

// The test is for the exact value, so a player_jump of 2 still counts as not having the gas.
bool pickup::held(sys& s) const {
  const ItemRecord& r = record();
  return r.field(s) == r.held;
}

// Without sys the held test cannot be made, and the item stays and gets its marker as if it were
// not held.
void pickup::on_timer(int n) {
  if (n != kCheckTimer) return;
  sys* s = find_sys(room());
  if (s && held(*s)) {
    destroy();
    return;
  }
  if (has_marker()) room().create<item_bos_ef>(x, y);
}

// The lock is renewed on each step for as long as the taken item exists; the notice ends it by
// destroying the item.
void pickup::on_step() {
  if (aa != 1) return;
  if (sys* s = find_sys(room())) s->key_set = kInputLock;
}

// The order matters here: the item moves first because the notice opens at its position, and the
// state changes before the record is written. With the player at y = 400 the item goes to 336, and
// a default notice puts its text at 304 and its box at 325.
void pickup::on_player(O_p& p) {
  sys* s = find_sys(room());
  if (!s || !interaction_held(ctx(), *s)) return;
  const ItemRecord& r = record();
  x = p.x;
  y = p.y - kTakenAbovePlayer;
  // Hidden but not destroyed, since on_step still has to hold the input; the notice draws the
  // picture instead.
  alpha = 0;
  if (clears_markers()) room().destroy_all<item_bos_ef>();
  r.field(*s) = r.held;
  // Raised before the write below, so a player_hp of 2 is saved as 3 together with the shield.
  if (r.shield) s->player_hp += 1;
  if (r.guard) {
    double& flag = *r.guard(*s);
    // The guard allows one report for as long as it stays set. It is raised before write_record so
    // that the records listing it save the new value.
    if (flag == 0) {
      ctx().achievements.report(r.achievement);
      flag = 1;
    }
  }
  if (is<ballet2>() && mobile(ctx().os)) room().create<guid11>(kGuideX, kGuideY);
  // On disk before the notice shows: leaving the game during it keeps the item.
  write_record(*s, r);
  open_notice();
  play_sfx(ctx(), sfx_upg);
  aa = 1;
}

// --- The items ---

const ItemRecord& oil::record() const { return kOil; }
void oil::open_notice() { room().create<item_oil_set>(x, y); }

const ItemRecord& oil02::record() const { return kOil02; }
void oil02::open_notice() { room().create<item_oil02_set>(x, y); }

const ItemRecord& shil0::record() const { return kShil0; }
void shil0::open_notice() { room().create<shil0_set>(x, y); }
void shil0::on_step() {
  pickup::on_step();
  // Looks for markers in the whole room, so one over any other item also holds this back. aa0
  // limits it to a single re-creation.
  if (aa0 == 0 && !room().exists<item_bos_ef>()) {
    room().create<item_bos_ef>(x, y);
    aa0 = 1;
  }
}

const ItemRecord& shil1::record() const { return kShil1; }
void shil1::open_notice() { room().create<shil1_set>(x, y); }

// Replaces the shared version without starting kCheckTimer, so on_timer never tests whether the
// shield is held or adds a second marker.
void shil2::on_create() {
  sprite = *record().look;
  aa = 0;
  room().create<item_bos_ef>(x, y);
}
const ItemRecord& shil2::record() const { return kShil2; }
void shil2::open_notice() { room().create<shil2_set>(x, y); }

const ItemRecord& shil3::record() const { return kShil3; }
void shil3::open_notice() {
  // on_player has no test of aa, so it can run again while contact and input last; this keeps such
  // repeats from stacking notices.
  if (ii == 1) return;
  room().create<shil3_set>(x, y);
  ii = 1;
}

const ItemRecord& telecard::record() const { return kTelecard; }
void telecard::open_notice() { room().create<item_tele_set>(x, y); }

const ItemRecord& idcard::record() const { return kIdcard; }
void idcard::open_notice() { room().create<idcard_set>(x, y); }

const ItemRecord& ballet1::record() const { return kBallet1; }
void ballet1::open_notice() { room().create<ballet1_set>(x, y); }

const ItemRecord& ballet2::record() const { return kBallet2; }
void ballet2::open_notice() { room().create<ballet2_set>(x, y); }

const ItemRecord& ballet3::record() const { return kBallet3; }
void ballet3::open_notice() { room().create<ballet3_set>(x, y); }

const ItemRecord& ballet4::record() const { return kBallet4; }
void ballet4::open_notice() { room().create<ballet4_set>(x, y); }

const ItemRecord& jump_gas::record() const { return kJumpGas; }
void jump_gas::open_notice() { room().create<gas_set>(x, y); }

// --- The bullet hint ---

void ballneed_set::on_create() {
  sys* s = find_sys(room());
  const O_p* p = room().first<O_p>();
  // With no player in the room the hint falls back to its own position.
  const double px = p ? p->x : x, py = p ? p->y : y;
  show_text(ctx(), "Find the bullet", kTypingSpeed, px, py - kHintAbovePlayer);
  play_sfx(ctx(), sfx_text);
  if (s) s->key_set = kInputLock;
  timer[kCloseTimer] = rt::F;
}

// The lock was set once on creation, with no on_step to renew it, so handing key_set back here is
// enough to end it.
void ballneed_set::on_timer(int n) {
  if (n != kCloseTimer) return;
  room().destroy_all<text>();
  if (sys* s = find_sys(room())) s->key_set = s->key_set_fr;
  destroy();
}

// --- The cloud box and its carrier ---

void sc_box_cloud::on_create() {
  sprite = spr_sc_box_cloud;
  anim_speed = kCloudAnim;
  timer[kCheckTimer] = 1;
}

void sc_box_cloud::on_timer(int n) {
  if (n != kCheckTimer) return;
  const sys* s = find_sys(room());
  // Destroying the cloud here still goes through on_destroy, so a held shield also brings its
  // achievement up to date.
  if (s && s->shil[1] == 1) destroy();
}

void sc_box_cloud::break_open() {
  rt::Random& random = ctx().random;
  for (int i = 0; i < kCloudBursts; ++i) {
    // Drawing both offsets into locals fixes the order of the random calls, which C++ leaves open
    // between function arguments. Each axis gets its own offset, so the bursts fill a square
    // reaching 40 pixels to each side.
    const double a = random.range(-kCloudBurstSpread, kCloudBurstSpread);
    const double b = random.range(-kCloudBurstSpread, kCloudBurstSpread);
    room().create<expl>(x + a, y + b);
  }
  play_sfx(ctx(), sfx_player_hurt);
  room().create<sc_box_blank>(x, y);
  destroy();
}

// Whether broken or cleared at room start because the shield is held.
void sc_box_cloud::on_destroy() {
  sys* s = find_sys(room());
  if (!s) return;
  if (s->s_ach4 == 0) {
    ctx().achievements.report("NEW_ACHIEVEMENT_1_4");
    s->s_ach4 = 1;
  }
  // Outside the test, so the guard is written again even when it was already set.
  write_keys(*s, {"s_ach4"});
}

void sc_box_blank::on_create() {
  sprite = spr_sc_box_blank;
  ai = 0;
}

void sc_box_blank::on_step() {
  // Moves one pixel at a time so that it stops exactly on the ground, where a single jump of five
  // could end inside a block. With three free pixels below, three passes move it and the fourth
  // finds the block and releases the shield in the same frame.
  for (int i = 0; i < kCarrierStepsPerFrame; ++i) {
    if (!place_meeting<O_b>(x, y + 1)) {
      y += 1;
    } else if (ai == 0) {
      room().create<shil1>(kShieldX, kShieldY);
      destroy();
      // The return ends this step's loop, and ai refuses a second shield should the step run
      // again.
      ai = 1;
      return;
    }
  }
}

// --- Registration ---

template <class Item>
void declare_item(rt::KindBuilder<Item>& k) {
  // Each item kind is registered with the same handler; what differs between them comes from the
  // virtual methods it calls.
  k.template collides<O_p>(&pickup::on_player);
}

const rt::Register<item_bos_ef> reg_item_bos_ef{"item_bos_ef"};
const rt::Register<guid11> reg_guid11{"guid11"};
const rt::Register<oil> reg_oil{"oil", declare_item<oil>};
const rt::Register<oil02> reg_oil02{"oil02", declare_item<oil02>};
const rt::Register<shil0> reg_shil0{"shil0", declare_item<shil0>};
const rt::Register<shil1> reg_shil1{"shil1", declare_item<shil1>};
const rt::Register<shil2> reg_shil2{"shil2", declare_item<shil2>};
const rt::Register<shil3> reg_shil3{"shil3", declare_item<shil3>};
const rt::Register<telecard> reg_telecard{"telecard", declare_item<telecard>};
const rt::Register<idcard> reg_idcard{"idcard", declare_item<idcard>};
const rt::Register<ballet1> reg_ballet1{"ballet1", declare_item<ballet1>};
const rt::Register<ballet2> reg_ballet2{"ballet2", declare_item<ballet2>};
const rt::Register<ballet3> reg_ballet3{"ballet3", declare_item<ballet3>};
const rt::Register<ballet4> reg_ballet4{"ballet4", declare_item<ballet4>};
const rt::Register<jump_gas> reg_jump_gas{"jump_gas", declare_item<jump_gas>};
const rt::Register<ballneed_set> reg_ballneed_set{"ballneed_set"};
const rt::Register<sc_box_cloud> reg_sc_box_cloud{"sc_box_cloud",
                                                  [](rt::KindBuilder<sc_box_cloud>& k) {
                                                    // Both handlers ignore the projectile and call
                                                    // break_open, so a further weapon that should open
                                                    // the cloud needs its own entry here.
                                                    k.collides<o_w2>(&sc_box_cloud::on_mine);
                                                    k.collides<o_w3_mini>(&sc_box_cloud::on_x_zero);
                                                  }};
const rt::Register<sc_box_blank> reg_sc_box_blank{"sc_box_blank"};

}  // namespace game
