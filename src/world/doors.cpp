/*
 * Turns a press of the interaction input in front of a door into a change of room. door::on_step
 * checks that the player overlaps the door and that the input is pressed, then calls the door's
 * own use, which reads progress flags in sys, records what has to outlast the room, and ends in
 * leave. Doors that write to the save do so before they call leave. Locked doors answer with a
 * text instead, and timers clear it and decide when it may show again. The arena exits work out
 * from the room's name which boss flag to test, so one kind serves several rooms.
 */
#include "world/doors.hpp"

#include <string>

#include "core/assets.hpp"
#include "core/bindings.hpp"
#include "core/save.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "core/O_p.hpp"
#include "runtime/game.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/audio.hpp"
#include "world/pickups.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_door{"spr_door"};
const rt::SpriteAsset spr_door_locked{"spr_door_locked"};
const rt::SpriteAsset spr_door_la0{"spr_door_la0"};
const rt::SpriteAsset spr_door_la1{"spr_door_la1"};

constexpr double kTypingSpeed = 0.5;
constexpr double kRefusalAbove = 64;
constexpr double kLastRefusalAbove = 32;
constexpr int kRefusalFrames = 80;
constexpr int kLastRefusalFrames = rt::F * 2;
constexpr int kTimerRefusal = 0;
constexpr int kTimerFirstFrame = 1;

// Where the player comes out in the start area and the stone room.
constexpr double kStartFromStoneX = 374, kStartFromStoneY = 178;
constexpr double kStartFromSkyX = 153, kStartFromSkyY = 194;
constexpr double kStoneFromStartX = 122;
constexpr double kStoneFromBridgeX = 340;
// The continue stage of mini-boss 1's room.
constexpr double kMiniBoss1Stage = 7;
// The stages its arena hands back on the way out: home before the first
// flight, the jungle once the home ship has brought the second can over.
constexpr double kHomeStage = 1, kJungleStage = 2;

bool jingle_playing(rt::Context& ctx) { return ctx.audio.is_playing(sfx_boss_clear); }

// The number n of a room "<prefix>n" in [lo, hi], or 0.
int room_number(const std::string& room, const std::string& prefix, int lo, int hi) {
  // rfind with position 0 can match only at the start, so this asks whether the name begins with
  // the prefix.
  if (room.rfind(prefix, 0) != 0) return 0;
  const std::string rest = room.substr(prefix.size());
  // The whole remainder is compared, not its first digit: for 1 to 4, "room_boss3" gives 3, while
  // "room_boss13" and "room_boss_last" give 0.
  for (int n = lo; n <= hi; ++n)
    if (rest == std::to_string(n)) return n;
  return 0;
}

double beaten_in_jungle(const sys& s, int n) {
  const double flags[] = {s.j1esdi, s.j2esdi, s.j3esdi, s.j4esdi};
  // n must be 1 to 4, with no check here. Callers test room_number's result for 0 first, which
  // keeps the index in range.
  return flags[n - 1];
}
double beaten_in_desert(const sys& s, int n) {
  const double flags[] = {s.d1esdi, s.d2esdi, s.d3esdi, s.d4esdi};
  // Arena numbers start at 5 here, so room 6 reads index 1, d2esdi.
  return flags[n - 5];
}
double beaten_at_sea(const sys& s, int n) {
  const double flags[] = {s.la1, s.la2, s.la3};
  // Rooms 13 to 15 map to la1 to la3; n comes from room_number or from a sea door's N.
  return flags[n - 13];
}

}  // namespace

// --- The shared door ---

void door::on_create() {
  par_door::on_create();
  sprite = spr_door;
}

void door::on_step() {
  par_door::on_step();
  sys* s = find_sys(room());
  // The overlap is tested first, so the input is asked about only at the door the player stands in
  // front of. Without a sys the door does nothing.
  if (s && place_meeting<O_p>(x, y) && interaction_pressed(ctx(), *s)) use(*s);
}

void door::leave(const char* target) {
  ctx().game.goto_room(target);
  stop_vibration(ctx());
  play_sfx(ctx(), sfx_door);
}

void locked_door::on_create() {
  door::on_create();
  // Has to follow door::on_create, which sets the open sprite.
  sprite = spr_door_locked;
  aa = 0;
  timer[kTimerFirstFrame] = 1;
}

void locked_door::on_timer(int n) {
  if (n == kTimerFirstFrame) {
    // The flags are read one frame after creation, not in on_create. The clearing that follows
    // takes every text in the room, not just this door's.
    if (sys* s = find_sys(room())) first_frame(*s);
    room().destroy_all<text>();
  } else if (n == kTimerRefusal) {
    room().destroy_all<text>();
    // A door that does not repeat keeps aa at 1, so it refuses once and then stays silent until it
    // is created anew.
    if (repeats()) aa = 0;
  }
}

void locked_door::refuse(const char* why) {
  // While aa is set, further presses neither stack texts nor restart the timer.
  if (aa != 0) return;
  show_text(ctx(), why, kTypingSpeed, x, y - kRefusalAbove);
  play_sfx(ctx(), sfx_text);
  timer[kTimerRefusal] = kRefusalFrames;
  aa = 1;
}

// --- The door table ---

void goto_stone::use(sys& s) {
  // This kind serves two ways into the stone room. From the bridge it needs boss0_die_set and
  // records nothing; from elsewhere it first stores where the player will come out on returning to
  // the start area.
  if (room().name() == "room_bridge") {
    if (s.boss0_die_set == 1) leave("stone_room");
    return;
  }
  s.rm_start_x = kStartFromStoneX;
  s.rm_start_y = kStartFromStoneY;
  // The fields are set before this call, so that the new values are what gets written.
  write_keys(s, {"rm_start_x", "rm_start_y"});
  leave("stone_room");
}

void goto_start::use(sys& s) {
  set_and_write(s, "rm_stone_x", kStoneFromStartX);
  leave("start_room");
}

void goto_tuto::use(sys&) { leave("room_tuto"); }

void goto_frlab::use(sys& s) {
  set_and_write(s, "tuto", 1);
  leave("room_tele_lab");
}

void goto_sky::use(sys& s) {
  s.rm_start_x = kStartFromSkyX;
  s.rm_start_y = kStartFromSkyY;
  write_keys(s, {"rm_start_x", "rm_start_y"});
  leave("room_sky");
}

void goto_bridge::use(sys& s) {
  set_and_write(s, "rm_stone_x", kStoneFromBridgeX);
  leave("room_bridge");
}

void goto_lab::first_frame(sys& s) {
  // Only the look is settled here. use reads the flag again, so a card gained while in the room
  // opens the door even though it still looks locked.
  if (s.item_idcard == 1) sprite = spr_door;
}

void goto_lab::use(sys& s) {
  if (s.item_idcard == 1)
    leave("room_lab");
  else
    refuse("You need IDcard.");
}

void goto_icelab::on_create() {
  door::on_create();
  sprite = spr_door_locked;
  timer[kTimerFirstFrame] = 1;
}

void goto_icelab::on_timer(int n) {
  if (n != kTimerFirstFrame) return;
  // The locked look lasts one frame and is only a look: use leaves without any condition.
  sprite = spr_door;
  room().destroy_all<text>();
}

void goto_icelab::use(sys&) { leave("room_lab_ice"); }

template <int N>
void jungle_boss_door<N>::first_frame(sys& s) {
  // One flag serves all four doors, so they open together.
  if (s.jungle_boss_door == 1) this->sprite = spr_door;
}

template <int N>
void jungle_boss_door<N>::use(sys& s) {
  if (s.jungle_boss_door == 1)
    this->leave(("room_boss" + std::to_string(N)).c_str());
  else
    this->refuse("locked.");
}

template <int N>
void open_boss_door<N>::use(sys&) {
  this->leave(("room_boss" + std::to_string(N)).c_str());
}

// This door breaks the numbering: it leads to a mini-boss room, not to a "room_boss12".
void goto_boss12::use(sys&) { leave("room_mini_boss2"); }

// Only ME-1 wounds the charger, and its arena keeps the player (and the
// continue stage) until it is beaten: without the bullet the way in is the
// bullet hint instead.
void goto_mini1::use(sys& s) {
  if (s.wepp1 == 0) {
    // One hint at a time is enough; pressing again while it is there adds nothing.
    if (!room().exists<ballneed_set>()) room().create<ballneed_set>(x, y);
    return;
  }
  s.vvv_map = kMiniBoss1Stage;
  // s_ach2 is saved with the stage below, so the achievement is reported on the first entry only.
  if (s.s_ach2 == 0) {
    ctx().achievements.report("NEW_ACHIEVEMENT_1_2");
    s.s_ach2 = 1;
  }
  write_keys(s, {"vvv_map", "s_ach2"});
  leave("room_mini_boss1");
}

template <int N>
void sea_boss_door<N>::on_create() {
  door::on_create();
  // The unbeaten look is set first and stands when there is no sys. The flag only changes the
  // look; use lets the player in either way.
  this->sprite = spr_door_la0;
  if (const sys* s = find_sys(this->room()); s && beaten_at_sea(*s, N) == 1)
    this->sprite = spr_door_la1;
}

template <int N>
void sea_boss_door<N>::use(sys&) {
  this->leave(("room_boss" + std::to_string(N)).c_str());
}

void goto_bosslast::on_step() {
  // The base step goes first because it may call use and set iii; the lock below then takes hold
  // in the same step.
  door::on_step();
  if (iii == 1)
    if (sys* s = find_sys(room())) s->key_set = kInputLock;
}

void goto_bosslast::use(sys& s) {
  // The flags are summed, so with each at 0 or 1 only all three beaten bosses give 3.
  if (s.la1 + s.la2 + s.la3 == 3) {
    ctx().audio.stop(sound_sea);
    leave("room_boss_last");
    return;
  }
  iii = 1;
  show_text(ctx(), "You are not ready yet.", kTypingSpeed, x, y - kLastRefusalAbove);
  // ar lets only the first press start the timer. Later presses add boxes but cannot lengthen the
  // hold.
  if (ar == 0) {
    timer[kTimerRefusal] = kLastRefusalFrames;
    ar = 1;
  }
}

void goto_bosslast::on_timer(int n) {
  if (n != kTimerRefusal) return;
  // iii has to be cleared, or the next on_step would lock the input again right after key_set is
  // restored below.
  iii = 0;
  ar = 0;
  if (sys* s = find_sys(room())) s->key_set = s->key_set_fr;
  room().destroy_all<text>();
}

// --- The arena exits: only in their own rooms, only once the jingle is over ---

void goto_jungle::use(sys& s) {
  const std::string& here = room().name();
  // The lab's exit is the plain case: no boss and no jingle to wait for.
  if (here == "room_lab") {
    leave("room_jungle");
    return;
  }
  // In "room_boss2" n is 2 and j2esdi decides. In a room outside 1 to 4, n is 0 and the press does
  // nothing; that test also has to come before the flag lookup.
  const int n = room_number(here, "room_boss", 1, 4);
  if (n != 0 && beaten_in_jungle(s, n) == 1 && !jingle_playing(ctx())) leave("room_jungle");
}

// The arena's continue stage is for the fight. Leaving the beaten arena puts
// the stage back where the journey stands, so that a death at home, or in the
// jungle after the home ship's return (which the shield's notice ends without
// a stage of its own), does not bring the player back here and home, from
// where the way to the jungle may already be used up.
void goto_stone0::use(sys& s) {
  if (room().name() != "room_mini_boss1" || s.mini1 != 1) return;
  // The stage is chosen by item_oil02 and written before leaving, replacing the one goto_mini1
  // stored on the way in.
  s.vvv_map = s.item_oil02 == 1 ? kJungleStage : kHomeStage;
  write_keys(s, {"vvv_map"});
  leave("stone_room");
}

void goto_samak::use(sys& s) {
  // The same scheme for rooms 5 to 8: "room_boss7" is tested against d3esdi.
  const int n = room_number(room().name(), "room_boss", 5, 8);
  if (n != 0 && beaten_in_desert(s, n) == 1 && !jingle_playing(ctx())) leave("room_samak");
}

void goto_ice::use(sys& s) {
  // The jingle is checked before the room, so it holds back the ice lab's exit as well.
  if (jingle_playing(ctx())) return;
  const std::string& here = room().name();
  // Each arena is paired with its own flag, so a boss beaten elsewhere does not open this exit.
  // The ice lab needs none.
  const bool open = (here == "room_boss9" && s.i1esdi == 1) ||
                    (here == "room_boss10" && s.i2esdi == 1) ||
                    (here == "room_boss11" && s.i3esdi == 1) ||
                    (here == "room_mini_boss2" && s.mini2 == 1) || here == "room_lab_ice";
  if (open) leave("room_ice");
}

void goto_sea::use(sys& s) {
  // Rooms 13 to 15 use the flags that also decide the sea doors' look and open the last door.
  const int n = room_number(room().name(), "room_boss", 13, 15);
  if (n != 0 && beaten_at_sea(s, n) == 1 && !jingle_playing(ctx())) leave("room_sea");
}

// --- Registration ---

const rt::Register<goto_stone, par_door> reg_goto_stone{"goto_stone"};
const rt::Register<goto_start, par_door> reg_goto_start{"goto_start"};
const rt::Register<goto_tuto, par_door> reg_goto_tuto{"goto_tuto"};
const rt::Register<goto_frlab, par_door> reg_goto_frlab{"goto_frlab"};
const rt::Register<goto_sky, par_door> reg_goto_sky{"goto_sky"};
const rt::Register<goto_bridge, par_door> reg_goto_bridge{"goto_bridge"};
const rt::Register<goto_lab, par_door> reg_goto_lab{"goto_lab"};
const rt::Register<goto_icelab, par_door> reg_goto_icelab{"goto_icelab"};
// The door templates' members are defined in this file, so the numbered kinds built on them have
// to be registered here, where those definitions can be instantiated.
const rt::Register<goto_boss1, par_door> reg_goto_boss1{"goto_boss1"};
const rt::Register<goto_boss2, par_door> reg_goto_boss2{"goto_boss2"};
const rt::Register<goto_boss3, par_door> reg_goto_boss3{"goto_boss3"};
const rt::Register<goto_boss4, par_door> reg_goto_boss4{"goto_boss4"};
const rt::Register<goto_boss5, par_door> reg_goto_boss5{"goto_boss5"};
const rt::Register<goto_boss6, par_door> reg_goto_boss6{"goto_boss6"};
const rt::Register<goto_boss7, par_door> reg_goto_boss7{"goto_boss7"};
const rt::Register<goto_boss8, par_door> reg_goto_boss8{"goto_boss8"};
const rt::Register<goto_boss9, par_door> reg_goto_boss9{"goto_boss9"};
const rt::Register<goto_boss10, par_door> reg_goto_boss10{"goto_boss10"};
const rt::Register<goto_boss11, par_door> reg_goto_boss11{"goto_boss11"};
const rt::Register<goto_boss12, par_door> reg_goto_boss12{"goto_boss12"};
const rt::Register<goto_mini1, par_door> reg_goto_mini1{"goto_mini1"};
const rt::Register<goto_boss13, par_door> reg_goto_boss13{"goto_boss13"};
const rt::Register<goto_boss14, par_door> reg_goto_boss14{"goto_boss14"};
const rt::Register<goto_boss15, par_door> reg_goto_boss15{"goto_boss15"};
const rt::Register<goto_bosslast, par_door> reg_goto_bosslast{"goto_bosslast"};
const rt::Register<goto_jungle, par_door> reg_goto_jungle{"goto_jungle"};
const rt::Register<goto_stone0, par_door> reg_goto_stone0{"goto_stone0"};
const rt::Register<goto_samak, par_door> reg_goto_samak{"goto_samak"};
const rt::Register<goto_ice, par_door> reg_goto_ice{"goto_ice"};
const rt::Register<goto_sea, par_door> reg_goto_sea{"goto_sea"};

}  // namespace game
