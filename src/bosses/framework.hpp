#pragma once
#include "core/bindings.hpp"
// What every boss fight shares, written once: the creator that decides one
// frame after the room starts whether the boss is still alive, the controller
// with its hit points, health bar, defeat sequence, victory announcement and
// restore step, the hurt response of the parts that projectiles can wound, the
// remains that sink onto the stone floor, and the clear markers.
//
// A boss module derives its kinds from these and fills in what is its own:
//
//   struct O_boss1_sys : boss_controller {
//     double boss1_hpmax = 80, boss1_hp = 80, die1 = 0;    // its own names
//     double& hit_points() override { return boss1_hp; }
//     ...
//     void clear_hazards() override;   // every frame after the defeat
//     void place_remains() override;   // once
//   };
//
// Only the defeat flags persist: hit points, phases and counters live in the
// room's entities, so a fight that is left or lost starts afresh.
#include <optional>

#include "core/sys.hpp"
#include "runtime/assets.hpp"
#include "runtime/entity.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"
#include "runtime/room_map.hpp"
#include "runtime/types.hpp"
#include "weapons/targets.hpp"

namespace game {

inline constexpr double kBossInputLock = kInputLock;
// The announcement keeps the controls for five seconds.
inline constexpr int kBossAnnouncementFrames = rt::F * 5;
inline constexpr const char* kBossVictoryText = "You beat the boss and get a core shard!";
inline constexpr double kBossVictoryTypingSpeed = 0.5;

// Hurt tints of the boss parts.
inline constexpr rt::Color kHurtRed = rt::rgb(255, 0, 0);
inline constexpr rt::Color kHurtOrange = rt::rgb(243, 142, 79);
inline constexpr rt::Color kHurtBlue = rt::rgb(0, 0, 255);

// How a boss's track ends at its defeat.
enum class MusicEnd {
  silence,  // gain 0 at once; the track keeps running unheard
  stop,
};

// What a boss module tells the framework about its defeat.
struct BossRecord {
  double sys::*defeat_flag;  // 0 alive, 1 beaten
  const char* flag_key;      // its save key
  const rt::SoundAsset* track;
  MusicEnd track_end = MusicEnd::silence;
  double text_x = 124, text_y = 90;    // the victory text
  double panel_x = 88, panel_y = 111;  // the reward panel
  int restore_timer = 0;               // the controller's timer that ends the announcement
  bool die_cry = true;                 // sfx_boss0_die0 sounds with the clear jingle
};

// True while the player of this room is alive. A room without a player has
// nobody to show a health bar to.
bool player_alive(rt::Room& room);

// The boss health bar at the top of the view: its box, then the fill for
// value / max. Nothing while the boss is at 0 or below or the player is dying.
void draw_health_bar(rt::Draw& d, rt::Room& room, double max, double value,
                     const rt::Sprite* fill = nullptr);

// Creates T on the room's named layer (at the default depth where the room
// has no such layer), or where `by` draws, so a boss's forms and pieces take
// their place among the arena's layers.
template <class T>
T& create_on(rt::Room& room, const char* layer, double x, double y) {
  return static_cast<T&>(
      room.create_kind(rt::kind_of<T>(), x, y, nullptr, room.layer_depth(layer)));
}
template <class T>
T& create_beside(const rt::Entity& by, double x, double y) {
  return static_cast<T&>(by.room().create_kind(rt::kind_of<T>(), x, y, nullptr, by.depth));
}

// Moves `e` down one pixel at a time, at most `steps` times, while no stone
// floor block lies one pixel below it.
void sink_onto_stone(rt::Entity& e, int steps);

// The end of a victory announcement: the controls back, the text gone. A boss
// whose remains outlive its controller ends the announcement from them.
void restore_after_announcement(rt::Room& room);
// The reward panel (the core shard in its box) at the record's panel point.
void draw_reward_panel(rt::Draw& d, const BossRecord& r);

// The kinds other parts of the game own, created at the one place each is
// needed: the core shard that drifts off, and the flash of light.
void create_core_shard(rt::Room& room, double x, double y);
void create_light_stone(rt::Room& room, double x, double y);

// --- The boss creator ---

// One frame after the room starts it reads the defeat flag and builds the
// fight or the beaten scene.
struct boss_creator : rt::Entity {
  enum Timer : int { kDecideTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_draw(rt::Draw&) override {}

 protected:
  virtual double sys::*defeat_flag() const = 0;
  virtual void build_fight() = 0;
  virtual void build_beaten() = 0;
};

// --- The boss controller ---

struct boss_controller : rt::Entity {
  double point = 0;  // 1 while the reward panel is shown

  void on_step() final;
  void on_timer(int n) final;
  void on_draw(rt::Draw& d) override;

  // The boss's own fields, by its own names.
  virtual double& hit_points() = 0;
  virtual double hit_points_max() const = 0;
  virtual const BossRecord& record() const = 0;

 protected:
  // The fight itself, in every frame before the controller's defeat steps.
  virtual void fight_step() {}
  virtual void fight_timer(int /*n*/) {}
  // The defeat sequence, in every frame at 0 hit points or less, in this
  // order: clear_hazards, then once place_remains, then remove_parts, then
  // once per save the victory announcement.
  virtual void clear_hazards() {}
  virtual void place_remains() {}
  virtual void remove_parts() {}
  // The once-latch that keeps place_remains to one call (the boss's `die1`).
  virtual double& remains_latch() = 0;
  // Where the announcement puts the core shard; none when the remains make it.
  virtual std::optional<rt::Point> shard_point() { return std::nullopt; }
  // After the announcement: what the boss gives back besides the controls.
  virtual void on_restored() {}
  virtual const rt::Sprite* bar_fill() const { return nullptr; }

  // A boss whose defeat runs in another order replaces the sequence and
  // still calls the announcement, which keeps itself to once per save.
  virtual void defeat_sequence();
  void announce_victory();

 private:
  void restore();
};

// --- The parts that projectiles wound ---

// A boss part hurts the player on contact (it is of the harmful kind) and
// takes the damage of the weapons its boss is weak to. Join it to the target
// group of those weapons at registration (join_group in weapons/targets.hpp).
struct boss_part : par_enemy {
  void on_shot(const Shot& s) final;
  void on_step() final;

 protected:
  // The hit points this part's wounds come off, or null once nobody holds them.
  virtual double* boss_hit_points() = 0;
  virtual bool hurt_by(int weapon) const { return weapon == 1; }
  virtual rt::Color hurt_tint() const { return kHurtRed; }
  // The part's own reaction to a wound, after the damage, tint and sound.
  virtual void on_hurt(const Shot&) {}
  // Whether this wound sounds; a part may hold its hurt sound back for a while.
  virtual bool sounds_hurt() { return true; }
  // The part's own Step; the part is white again after it unless it keeps its tint.
  virtual void part_step() {}
  virtual bool keeps_hurt_tint() const { return false; }
};

// --- Remains ---

// What is left of a beaten boss: it sinks onto the stone floor at up to
// `sink_steps` pixels a frame and throws an explosion every 30 frames.
struct boss_remains : rt::Entity {
  enum Timer : int { kBlastTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;

 protected:
  virtual const rt::Sprite* look() const = 0;
  virtual double spread_x() const = 0;
  virtual double spread_y() const = 0;
  // How far above the remains' position the explosions centre.
  virtual double blast_above() const { return 0; }
  virtual double anim() const { return 0.1; }
  virtual int sink_steps() const { return 5; }
  void explode();
};

// --- Clear markers ---

// Somewhere in the world, one frame after it appears, shows frame 1 if its
// boss is beaten and frame 0 if not. It never animates by itself.
struct clear_marker : rt::Entity {
  enum Timer : int { kShowTimer = 0 };

  void on_create() override;
  void on_timer(int n) override;

 protected:
  virtual double sys::*defeat_flag() const = 0;
};

template <double sys::*Flag>
struct clear_marker_of : clear_marker {
 protected:
  double sys::*defeat_flag() const override { return Flag; }
};

struct boss1_clear_set : clear_marker_of<&sys::j1esdi> {};
struct boss2_clear_set : clear_marker_of<&sys::j2esdi> {};
struct boss3_clear_set : clear_marker_of<&sys::j3esdi> {};
struct boss4_clear_set : clear_marker_of<&sys::j4esdi> {};
struct boss5_clear_set : clear_marker_of<&sys::d1esdi> {};
struct boss6_clear_ser : clear_marker_of<&sys::d2esdi> {};
struct boss7_clear_set : clear_marker_of<&sys::d3esdi> {};
struct boss8_clear_set : clear_marker_of<&sys::d4esdi> {};
struct boss9_clear_set : clear_marker_of<&sys::i1esdi> {};
struct boss10_clear_set : clear_marker_of<&sys::i2esdi> {};
struct boss11_clear_set : clear_marker_of<&sys::i3esdi> {};
// The ice mini-boss's marker (registered beside that boss).
struct redden_clear_set : clear_marker_of<&sys::mini2> {};

}  // namespace game
