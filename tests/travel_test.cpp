// Travel scenes: the launch pads' refusal and boarding, the first ship's fading
// fire and the creature, the ship at home, leaving the jungle, the desert's
// storm and the great ship, leaving the ice; the continue stage each writes
// and the save-point marks deleted on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/sys.hpp"
#include "core/text_box.hpp"
#include "core/O_p.hpp"
#include "player/camera.hpp"
#include "player_world.hpp"
#include "presentation/effects.hpp"
#include "presentation/music.hpp"
#include "runtime/room.hpp"
#include "runtime/services/achievements.hpp"
#include "runtime/services/audio.hpp"
#include "world/story.hpp"
#include "world/travel_desert.hpp"
#include "world/travel_home.hpp"
#include "world/travel_ice.hpp"
#include "world/travel_jungle.hpp"

namespace {

using rt::Key;

// The start height leaves the player just above the floor blocks that start_with places at y 110.
constexpr double kPx = 100, kPy = 100;  // the player, on a floor at y 110
constexpr double kAbsent = -12345;      // what stored() reads for a missing key

// Base for the travel scenes: a room with floor, player and camera, plus a log of game events
// stamped with their frames. A test writes its save first, then calls start_with, then ticks.
// Tests that try several cases call TearDown and SetUp by hand, so each case gets a fresh game and
// save.
struct Travel : testing_world::PlayWorld {
  struct Event {
    std::uint64_t frame;
    std::string line;
  };
  std::vector<Event> events;

  void SetUp() override {
    PlayWorld::SetUp();
    // SetUp also runs between the cases of one test, and the sounds counted for one case must not
    // reach the next.
    events.clear();
    // The numbers are width, height, frame count and origin. Here the origin (24, 11) is the
    // middle of the bottom row, so a pad placed at y 110 stands on the floor line.
    w.sprite("spr_ship_place", 48, 12, 2, 24, 11);
    w.sprite("spr_ship_ar", 14, 24, 2, 7, 23);
    for (const char* s : {"spr_ship", "spr_ship_home", "spr_ship_home_deco", "spr_ice_next"})
      w.sprite(s, 64, 28, 1, 32, 14);
    w.sprite("spr_ship2", 80, 32, 1, 40, 16);
    w.sprite("spr_ship2_light", 80, 32, 2, 40, 16);
    for (const char* s : {"spr_cutul", "spr_cutulu_ha"}) w.sprite(s, 64, 96, 2, 32, 95);
    w.sprite("spr_cutul_fly", 72, 48, 2, 36, 24);
    for (const char* s : {"spr_ship_big", "spr_ship_big_h"}) w.sprite(s, 300, 84, 1, 150, 42);
    w.sprite("spr_ship_big_fly", 300, 84, 2, 150, 42);
    w.sprite("spr_expl", 32, 32, 14, 16, 16);
    w.sprite("spr_expl_red", 28, 28, 14, 14, 14);
    w.sprite("spr_stome", 32, 96, 9, 16, 95);
    for (const char* s : {"sfx_text", "sfx_ship_sr", "sfx_en_fi", "sfx_mini_expl",
                          "sfx_boss_last_bigball", "sfx_big_ship"})
      sound(s);
    sound("sfx_ship_fire", 40);
    for (const char* s : {"sound_jungle", "sound_desert", "sound_ice"}) sound(s, 6000);
  }

  // `objects` in "room_a", beside the floor, the player and the camera; the
  // rooms the scenes lead to exist.
  rt::Game& start_with(std::vector<rt::MapObject> more) {
    std::vector<rt::MapObject> objects = {object("O_b", 0, 110, 60, 1), object("O_p", kPx, kPy),
                                          object("O_view", 0, 0)};
    // Extra objects keep the caller's order and follow the fixed ones; the test about whether ship
    // or arrival comes first depends on this.
    for (auto& o : more) objects.push_back(o);
    std::vector<rt::RoomMap> rooms = {gameplay_room("room_a", objects, 1000, 400)};
    for (const char* r : {"room_jungle", "room_sky", "room_samak", "room_night_sky", "room_sea"})
      rooms.push_back(gameplay_room(r, {}));
    rt::Game& g = start(std::move(rooms));
    // The first word of each line is cut off, so "sound sfx_text" is what the tests match. A line
    // without a space is kept whole, because npos + 1 wraps to 0. The sink is set after start, so
    // events raised during the start itself are not logged.
    g.events.set_sink([this](const std::string& line) {
      events.push_back({w.game->frame(), line.substr(line.find(' ') + 1)});
    });
    return g;
  }
  // The key is down for exactly one frame, so two calls count as two separate presses.
  void press() {
    key(Key::x, true);
    tick();
    key(Key::x, false);
  }
  std::uint64_t frame() const { return w.game->frame(); }
  int heard(const std::string& sound_name) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
      return e.line == "sound " + sound_name;
    }));
  }
  std::vector<std::uint64_t> frames_of(const std::string& line) const {
    std::vector<std::uint64_t> out;
    for (const Event& e : events)
      if (e.line == line) out.push_back(e.frame);
    return out;
  }
  const rt::Sound* sound_named(const char* name) { return w.assets.sound(name); }
  void play(const char* name) { w.game->audio.play(sound_named(name), 0, true); }
  bool playing(const char* name) { return w.game->audio.is_playing(sound_named(name)); }
  game::O_p& player() { return *room().first<game::O_p>(); }
  game::O_view& view() { return *room().first<game::O_view>(); }
  bool reported(const std::string& id) {
    const auto& r = w.game->achievements.reported();
    return std::find(r.begin(), r.end(), id) != r.end();
  }
  // Ticks until `done` holds, at most `limit` frames; false if it never did.
  template <class Fn>
  bool tick_until(Fn done, int limit) {
    // The condition is tested before each tick, so one that already holds costs no frame. The
    // return asks once more, which also counts a condition met by the very last tick.
    for (int i = 0; i < limit && !done(); ++i) tick();
    return done();
  }
};

// --- The launch pads ---

TEST_F(Travel, APadWithoutOilRefusesForASecondAndAHalfAndIgnoresPressesMeanwhile) {
  struct Case {
    const char* pad;
    double text_y;  // the first pad's notice stands at a fixed height
  };
  // The second pad's notice hangs 70 above the pad, at y 40 here, unlike the first pad's fixed
  // height.
  for (const Case c : {Case{"ship_place", 100}, Case{"ship_home", 110 - 70}}) {
    SCOPED_TRACE(c.pad);
    start_with({object(c.pad, kPx, 110)});
    tick();
    press();
    game::text* notice = room().first<game::text>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->message, "You need oil.");
    EXPECT_EQ(notice->spd, 0.5);
    EXPECT_EQ(notice->x, kPx);
    EXPECT_EQ(notice->y, c.text_y);
    EXPECT_EQ(state().key_set, 4);
    tick(10);
    press();
    EXPECT_EQ(room().count<game::text>(), 1);
    EXPECT_EQ(heard("sfx_text"), 1);
    // Counting the first press as frame 1, the 10 ticks and the second press make 12, so this
    // reaches frame F x 1.5 with the notice still up. The next tick removes it, which shows that
    // the second press did not extend the wait.
    tick(rt::F * 3 / 2 - 12);
    EXPECT_EQ(room().count<game::text>(), 1);
    tick();
    EXPECT_EQ(room().count<game::text>(), 0);
    EXPECT_EQ(state().key_set, 0);
    EXPECT_EQ(player().alpha, 1);
    press();  // ready again
    EXPECT_EQ(room().count<game::text>(), 1);
    // A refused launch must not write a continue stage.
    EXPECT_EQ(stored("vvv_map"), kAbsent);
    TearDown();
    SetUp();
  }
}

TEST_F(Travel, BoardingTheFirstShipWritesStageTwoAndRepeatsOnlyHarmlessSteps) {
  write_save("oil=1\nvvv_map=1\n");
  start_with(
      {object("ship_place", kPx, 110), object("ship", 150, 80), object("ship_ar", 200, 110)});
  tick();
  // The bridge sound is started by hand so that boarding has something to silence.
  play("sound_bridge");
  press();
  EXPECT_EQ(stored("vvv_map"), 2);
  EXPECT_EQ(room().first<game::ship_place>()->frame, 1);
  EXPECT_EQ(room().first<game::ship_ar>()->frame, 1);
  EXPECT_EQ(w.game->audio.gain(sound_named("sound_bridge")), 0);
  EXPECT_TRUE(playing("sound_bridge"));  // silenced, not stopped
  EXPECT_EQ(player().alpha, 0);
  EXPECT_EQ(state().key_set, 4);
  EXPECT_EQ(room().count<game::expl>(), 18);  // the engines fire in this frame
  // These presses fall inside the running scene. A repeated launch would show up as more than 18
  // explosions or a second boarding sound.
  for (int i = 0; i < 3; ++i) {
    tick(5);
    press();
  }
  EXPECT_EQ(heard("sfx_ship_sr"), 1);  // the player was visible only the first time
  EXPECT_EQ(room().count<game::expl>(), 18);
  EXPECT_EQ(state().key_set, 4);
}

// After the ship has left the room its fire, still started every 5 frames,
// fades in 25 steps 2 frames apart; F x 2.5 after it left the ship is gone,
// the creature rises, and F x 4.3 later the player is in the jungle.
TEST_F(Travel, TheFirstShipsFireFadesAfterItLeavesAndTheCreatureFollows) {
  write_save("oil=1\n");
  start_with({object("ship_place", kPx, 110), object("ship", 150, 80)});
  tick();
  press();
  game::ship* sh = room().first<game::ship>();
  const double start_y = sh->y;
  // The press took one tick itself, so the ship makes its first move of 2 pixels F x 1.5 frames
  // after it.
  tick(rt::F * 3 / 2);
  EXPECT_EQ(sh->y, start_y - 2);  // rising from here on
  ASSERT_TRUE(tick_until([&] { return sh->ani1 == 1; }, 200));
  // The frame counter has already moved on when the tick returns, so the event belongs to the
  // frame before.
  const std::uint64_t left = frame() - 1;  // the frame in which it left

  const rt::Sound* fire = sound_named("sfx_ship_fire");
  // Only changes of the gain are recorded, starting with the full 1 of the leaving frame. The 25
  // values run 1, 0.96, 0.92 and so on down to 0.04, as the fade ends one step above silence.
  std::vector<double> gains = {w.game->audio.gain(fire)};
  for (int i = 1; i < rt::F * 5 / 2; ++i) {
    tick();
    if (w.game->audio.gain(fire) != gains.back()) gains.push_back(w.game->audio.gain(fire));
    // 0.08 is 1 - 0.04 x 23, the last value but one. Checking it at this frame pins the speed of
    // the fade, which the list of values alone would not.
    if (i == 48) {
      EXPECT_NEAR(gains.back(), 0.08, 1e-9);
    }
  }
  ASSERT_EQ(gains.size(), 25u);
  for (std::size_t k = 0; k < gains.size(); ++k) EXPECT_NEAR(gains[k], 1 - 0.04 * k, 1e-9) << k;
  EXPECT_TRUE(room().exists<game::ship>());

  tick();  // F x 2.5 after it left
  EXPECT_FALSE(room().exists<game::ship>());
  game::cutul* creature = room().first<game::cutul>();
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(creature->x, 358);
  EXPECT_EQ(creature->y, 160);
  EXPECT_EQ(creature->scale_y, 0.02);  // it grows from its first Step
  const std::vector<std::uint64_t> fired = frames_of("sound sfx_ship_fire");
  ASSERT_FALSE(fired.empty());
  // The last firing lies within the final 5 frames before the ship goes, so the fade lowers the
  // volume without stopping the repeats.
  EXPECT_LE(fired.back(), left + rt::F * 5 / 2);
  EXPECT_GT(fired.back(), left + rt::F * 5 / 2 - 5);
  // The creature grows by 0.02 a frame: 0.02 after its first Step, and 49 more make 50 x 0.02 = 1.
  tick(49);
  EXPECT_EQ(creature->scale_y, 1);
  EXPECT_EQ(frames_of("sound sfx_ship_fire").size(), fired.size());
  // With the 49 ticks above this makes F x 4.3 - 1 frames, one short of the room change.
  tick(rt::F * 2 + rt::F * 23 / 10 - 50);
  EXPECT_EQ(room().name(), "room_a");
  tick();
  EXPECT_EQ(room().name(), "room_jungle");
  EXPECT_EQ(stored("vvv_map"), 2);
}

TEST_F(Travel, TheShipAtHomeIsOnlyADecorationAfterTheFirstShield) {
  write_save("ev01=1\noil02=1\n");
  start_with({object("ship_home", 300, 110)});
  tick();
  EXPECT_FALSE(room().exists<game::ship_home>());
  game::ship_home_deco* deco = room().first<game::ship_home_deco>();
  ASSERT_NE(deco, nullptr);
  EXPECT_EQ(deco->x, 300);
  EXPECT_EQ(deco->y, 110);
}

TEST_F(Travel, TheShipAtHomeTakesOffOnceAndSinksAwayToTheSky) {
  write_save("oil02=1\n");
  start_with({object("ship_home", kPx, 110)});
  tick();
  play("sound_jungle");
  w.game->audio.set_gain(sound_named("sfx_ship_fire"), 0.04);  // as the first ship left it
  press();
  EXPECT_FALSE(playing("sound_jungle"));
  EXPECT_EQ(room().count<game::expl>(), 3);
  EXPECT_EQ(player().alpha, 0);
  // Four turns of 4 ticks and a press are 20 frames, and the 10 ticks below bring the scene to
  // frame 30, where the engines fire.
  for (int i = 0; i < 4; ++i) {  // presses during the scene start nothing anew
    tick(4);
    press();
  }
  EXPECT_EQ(room().count<game::expl>(), 3);
  EXPECT_EQ(heard("sfx_ship_sr"), 1);
  game::ship_home* sh = room().first<game::ship_home>();
  tick(10);  // 30 frames after the first press
  EXPECT_EQ(room().count<game::expl>(), 5);
  // The gain had been left at 0.04, so this launch must set it back to 1 or its fire would hardly
  // be heard.
  EXPECT_EQ(w.game->audio.gain(sound_named("sfx_ship_fire")), 1);
  EXPECT_EQ(heard("sfx_ship_fire"), 1);
  EXPECT_EQ(sh->aac, 1);
  const double y = sh->y;
  tick(20);
  // The ship sinks half a pixel a frame, since y grows downwards, and the engine sound comes again
  // within these 20 frames.
  EXPECT_EQ(sh->y, y + 10);
  EXPECT_EQ(heard("sfx_ship_fire"), 2);
  // 50 frames have passed since the first press, so this stops at F x 3.5 - 1 and the next tick
  // changes the room.
  tick(rt::F * 7 / 2 - 51);
  EXPECT_EQ(room().name(), "room_a");
  tick();
  EXPECT_EQ(room().name(), "room_sky");
  EXPECT_EQ(stored("vvv_map"), kAbsent);  // the home island is no continue stage
}

// --- Leaving the jungle ---

TEST_F(Travel, TheFourthJungleBossStartsTheDepartureWhichDeletesTheSavePointMarks) {
  // Three of the four bosses are already beaten and one save point is marked, so the scene waits
  // for the last flag alone.
  write_save("j1esdi=1\nj2esdi=1\nj3esdi=1\nvvv_map=2\npoint2=1\n");
  start_with({object("next_stage_event", 0, 0), object("ship2", 300, 150)});
  play("sound_jungle");
  tick(5);
  EXPECT_EQ(room().count<game::text>(), 0);
  EXPECT_EQ(state().key_set, 0);
  EXPECT_EQ(view().view_mode, 0);

  // The flag is set in the running game, not in the save, so the departure has to notice it while
  // the room is being played.
  state().j4esdi = 1;  // as the boss's defeat sets it
  tick();
  game::text* t = room().first<game::text>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->message, "The island's power is stabilized!");
  EXPECT_EQ(t->x, 300 - 32);
  EXPECT_EQ(t->y, 150 - 64);
  EXPECT_EQ(stored("vvv_map"), 3);
  EXPECT_EQ(state().key_set, 4);
  EXPECT_EQ(player().alpha, 0);
  EXPECT_FALSE(playing("sound_jungle"));
  EXPECT_EQ(view().view_mode, 1);
  // 240 and 135 are half of the 480 x 270 view, which puts the ship in the middle of the screen.
  EXPECT_EQ(view().px, 300 - 240);
  EXPECT_EQ(view().py, 150 - 135);

  game::ship2* sh = room().first<game::ship2>();
  // The ship holds still for F x 3.5 frames after the scene starts, then moves 3 pixels a frame;
  // the notice is gone by its first move.
  tick(rt::F * 7 / 2 - 1);
  EXPECT_EQ(sh->x, 300);
  tick();
  EXPECT_EQ(sh->x, 303);
  EXPECT_EQ(room().count<game::text>(), 0);
  tick(10);
  EXPECT_EQ(view().px, sh->x - 3 - 240);  // the camera goes with it, aimed before it moves
  EXPECT_GE(room().count<game::expl_red>(), 2);
  // The marks outlive the flight and are deleted with the change of room, so both moments are
  // checked.
  EXPECT_EQ(stored("point2"), 1);
  // Counted from the ship's first move, these ticks end at F x 3 - 1.
  tick(rt::F * 3 - 11);
  EXPECT_EQ(room().name(), "room_a");
  tick();
  EXPECT_EQ(room().name(), "room_samak");
  EXPECT_TRUE(reported("NEW_ACHIEVEMENT_1_15"));
  for (const char* k : {"point1", "point2", "point3", "point4"}) EXPECT_EQ(stored(k), kAbsent);
  EXPECT_EQ(stored("vvv_map"), 3);
}

// --- The desert ---

TEST_F(Travel, TheFirstDesertArrivalStormsTheGreatShipAndGivesTheControlsBack) {
  start_with({object("samak_ani", 0, 0), object("ship_big", 465, 213)});
  tick();
  // The arrival is saved in the scene's first frame, not at its end.
  EXPECT_EQ(stored("samak_ani"), 1);
  EXPECT_EQ(state().key_set, 4);
  EXPECT_EQ(view().view_mode, 1);
  // The camera is centred on (484, 189), the spot where the flying creature appears F x 3 frames
  // later.
  EXPECT_EQ(view().px, 484 - 240);
  EXPECT_EQ(view().py, 189 - 135);
  tick(rt::F * 3);
  game::cutul_fly* first = room().first<game::cutul_fly>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, 484);
  EXPECT_EQ(first->y, 189);
  // The creature disappears during the loop below, which would leave the pointer dangling. The
  // handle can be looked up each frame and gives null once it is gone.
  const rt::Handle fly = first->handle();

  const rt::Sprite* wreck = w.assets.sprite("spr_ship_big_h");
  game::ship_big* big = room().first<game::ship_big>();
  // A strike can stay in the room for several frames, so each is counted once by its id.
  std::set<std::uint32_t> seen;
  int strikes = 0;
  double last_count = 0;
  // The limit of 20 ends the loop if the strikes run on past the 15 expected.
  while (room().exists<game::cutul_fly>() && strikes < 20) {
    tick();
    room().each<game::stome>([&](game::stome& s) {
      if (!seen.insert(s.id()).second) return;
      ++strikes;
      EXPECT_EQ(s.xstart, std::floor(s.xstart));
      // The sprite is 300 x 84 with its origin at (150, 42), so at (465, 213) the ship covers x
      // 315 to 614 and y 171 to 254. The accepted area lies within that, so strikes start on the
      // ship.
      EXPECT_TRUE(s.xstart >= 317 && s.xstart <= 614 && s.ystart >= 174 && s.ystart <= 252)
          << s.xstart << "," << s.ystart;
    });
    const game::cutul_fly* f = room().get<game::cutul_fly>(fly);
    if (f && f->storm_count != last_count) {
      last_count = f->storm_count;
      // The ship turns into a wreck at the eighth count of the storm, neither earlier nor only at
      // the end.
      EXPECT_EQ(big->sprite == wreck, last_count >= 8) << last_count;
    }
  }
  EXPECT_EQ(strikes, 15);
  EXPECT_EQ(stored("vvv_map"), kAbsent);  // arriving is not leaving
  EXPECT_EQ(state().key_set, 0);
  EXPECT_EQ(view().view_mode, 0);
  EXPECT_TRUE(room().exists<game::bgm_samak>());
}

TEST_F(Travel, ARevisitShowsTheWreckAtOnceAndStartsTheDesertMusicOnlyIfSilent) {
  for (bool music_playing : {false, true}) {
    SCOPED_TRACE(music_playing);
    write_save("samak_ani=1\n");
    start_with({object("samak_ani", 0, 0), object("ship_big", 465, 213)});
    if (music_playing) play("sound_desert");
    tick();
    game::ship_big* big = room().first<game::ship_big>();
    EXPECT_EQ(big->sprite, w.assets.sprite("spr_ship_big_h"));
    EXPECT_EQ(room().exists<game::bgm_samak>(), !music_playing);
    EXPECT_TRUE(playing("sound_desert"));
    std::set<std::uint32_t> seen;
    // Explosions made by the first tick are noted here, so just the later ones count as fresh.
    room().each<game::expl>([&](game::expl& e) { seen.insert(e.id()); });
    int fresh = 0;
    for (int i = 0; i < 90; ++i) {
      tick();
      room().each<game::expl>([&](game::expl& e) {
        if (!seen.insert(e.id()).second) return;
        ++fresh;
        EXPECT_TRUE(e.xstart >= 317 && e.xstart <= 614 && e.ystart >= 174 && e.ystart <= 252);
      });
    }
    EXPECT_EQ(fresh, 3);  // one every 30 frames
    EXPECT_FALSE(room().exists<game::cutul_fly>());
    EXPECT_EQ(state().key_set, 0);
    TearDown();
    SetUp();
  }
}

// The great ship's engines quicken from every 55 frames to every 10; they are
// heard with sound effects off, and not at all with the music off.
TEST_F(Travel, TheGreatShipLeavesForTheNightSkyItsEnginesQuickeningWithTheMusic) {
  // Besides the four bosses, sfx_set=1 turns the sound effects off. The engine sounds must be
  // heard all the same, since they go by the music setting.
  write_save("d1esdi=1\nd2esdi=1\nd3esdi=1\nd4esdi=1\nsfx_set=1\nvvv_map=3\n");
  start_with({object("ship_big", 465, 213)});
  play("sound_desert");
  tick();
  // Within the first tick the standing ship is replaced by a flying one at the same place.
  EXPECT_FALSE(room().exists<game::ship_big>());
  game::ship_big_fly* fly = room().first<game::ship_big_fly>();
  ASSERT_NE(fly, nullptr);
  EXPECT_EQ(fly->x, 465);
  EXPECT_EQ(stored("vvv_map"), 4);
  EXPECT_EQ(state().key_set, 4);
  EXPECT_EQ(player().alpha, 0);
  EXPECT_FALSE(playing("sound_desert"));
  EXPECT_EQ(view().view_mode, 1);

  tick(9 * 30);
  EXPECT_EQ(fly->anim_speed, 1);  // nine steps of 0.1, no tenth
  EXPECT_EQ(fly->move_up, 0);
  // The rise starts 300 frames after the first tick, then moves half a pixel a frame: 5 pixels in
  // the 10 ticks below.
  tick(30);
  EXPECT_EQ(fly->move_up, 1);
  const double y = fly->y;
  tick(10);
  EXPECT_EQ(fly->y, y - 5);
  // With the 10 ticks above this is F x 5 - 1 frames after the rise began, one short of the room
  // change.
  tick(rt::F * 5 - 11);
  EXPECT_EQ(room().name(), "room_a");

  const std::vector<std::uint64_t> plays = frames_of("sound sfx_big_ship");
  // Eleven gaps need twelve plays. The gap shrinks by 5 each time until it reaches 10 and then
  // stays there, so the twelfth play comes 335 frames after the first.
  ASSERT_GE(plays.size(), 12u);
  const std::vector<std::uint64_t> gaps_wanted = {55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 10};
  for (std::size_t i = 0; i < gaps_wanted.size(); ++i)
    EXPECT_EQ(plays[i + 1] - plays[i], gaps_wanted[i]) << i;
  tick();
  EXPECT_EQ(room().name(), "room_night_sky");
  EXPECT_TRUE(reported("NEW_ACHIEVEMENT_1_16"));

  TearDown();
  SetUp();
  write_save("d1esdi=1\nd2esdi=1\nd3esdi=1\nd4esdi=1\nbgm_set=1\n");
  start_with({object("ship_big", 465, 213)});
  // With the music on, 400 frames would hold more than twelve engine sounds, so a count of zero
  // shows the setting and not a run that was too short.
  tick(400);
  EXPECT_TRUE(room().exists<game::ship_big_fly>());
  EXPECT_EQ(heard("sfx_big_ship"), 0);
}

TEST_F(Travel, TheDesertMusicStaysStoppedWhenTheGreatShipLeavesWhicheverComesFirst) {
  // The arrival object starts the desert music when none is playing, and the departing ship stops
  // it. Both orders are tried because either object may act first in the room, and the music must
  // be off after each.
  for (bool ship_first : {false, true}) {
    SCOPED_TRACE(ship_first);
    write_save("samak_ani=1\nd1esdi=1\nd2esdi=1\nd3esdi=1\nd4esdi=1\n");
    const rt::MapObject arrival = object("samak_ani", 0, 0), big = object("ship_big", 465, 213);
    start_with(ship_first ? std::vector{big, arrival} : std::vector{arrival, big});
    tick(2);
    EXPECT_TRUE(room().exists<game::ship_big_fly>());
    EXPECT_FALSE(playing("sound_desert"));
    TearDown();
    SetUp();
  }
}

TEST_F(Travel, TheGreatShipWaitsForAllFourDesertBosses) {
  write_save("d1esdi=1\nd2esdi=1\nd4esdi=1\n");
  start_with({object("ship_big", 465, 213)});
  tick(5);
  EXPECT_TRUE(room().exists<game::ship_big>());
  EXPECT_FALSE(room().exists<game::ship_big_fly>());
  EXPECT_EQ(state().key_set, 0);
}

// --- Leaving the ice ---

TEST_F(Travel, TheIceIsLeftOnceItsBossesAndTheMiniBossAreBeaten) {
  struct Case {
    const char* beaten;
    bool leaves;
  };
  // The second case differs just by the missing mini2, so the three bosses alone must not start
  // the departure.
  for (const Case c : {Case{"i1esdi=1\ni2esdi=1\ni3esdi=1\nmini2=1\n", true},
                       Case{"i1esdi=1\ni2esdi=1\ni3esdi=1\n", false}}) {
    SCOPED_TRACE(c.leaves);
    write_save(std::string(c.beaten) + "vvv_map=5\npoint3=1\n");
    start_with({object("ice_next", 200, 150)});
    play("sound_ice");
    tick();
    game::ice_next* craft = room().first<game::ice_next>();
    EXPECT_EQ(craft->go, c.leaves ? 1 : 0);
    EXPECT_EQ(stored("vvv_map"), c.leaves ? 6 : 5);
    EXPECT_EQ(playing("sound_ice"), !c.leaves);
    EXPECT_EQ(state().key_set, c.leaves ? 4 : 0);
    EXPECT_EQ(player().alpha, c.leaves ? 0 : 1);
    tick(10);
    // The craft already moves in the frame that starts the scene, so after ten more ticks it has
    // made 11 moves of 3 pixels, from 200 to 233.
    EXPECT_EQ(craft->x, c.leaves ? 200 + 3 * 11 : 200);
    if (c.leaves) {
      // Here the camera is aimed after the craft has moved, so there is no 3 pixel lag as with the
      // ship that leaves the jungle.
      EXPECT_EQ(view().px, craft->x - 240);
      EXPECT_EQ(heard("sfx_mini_expl"), 2);
    }
    tick(rt::F * 5 - 11);
    EXPECT_EQ(room().name(), "room_a");
    // The save-point mark is still there in the last frame before the change and goes with it;
    // without a departure it stays.
    EXPECT_EQ(stored("point3"), 1);
    tick();
    EXPECT_EQ(room().name(), c.leaves ? "room_sea" : "room_a");
    EXPECT_EQ(stored("point3"), c.leaves ? kAbsent : 1);
    EXPECT_EQ(reported("NEW_ACHIEVEMENT_1_17"), c.leaves);
    TearDown();
    SetUp();
  }
}

// --- The story flags ---

TEST_F(Travel, AStoryFlagIsWrittenTheMomentItIsSetAndOnlyOnce) {
  write_save("ev01=1\n");
  start_with({});
  game::sys& s = state();
  EXPECT_TRUE(game::jungle_arrival_due(s));
  // The result tells whether this call set the flag: true the first time, false when it was
  // already set, as the second call on ev02 shows.
  EXPECT_TRUE(game::mark_happened(s, game::StoryFlag::ev02));
  EXPECT_EQ(stored("ev02"), 1);
  EXPECT_FALSE(game::jungle_arrival_due(s));
  EXPECT_FALSE(game::mark_happened(s, game::StoryFlag::ev02));
  EXPECT_FALSE(game::happened(s, game::StoryFlag::ev03));
  EXPECT_TRUE(game::mark_happened(s, game::StoryFlag::ev03));
  EXPECT_EQ(stored("ev03"), 1);
  EXPECT_EQ(stored("ev01"), 1);
}

TEST_F(Travel, TheJungleArrivalIsDueOnlyAfterTheFirstShieldAndOnce) {
  struct Case {
    const char* save;
    bool due;
  };
  // The four saves are the four combinations of ev01 and ev02. The arrival is due for just one of
  // them, ev01 set and ev02 not.
  for (const Case c : {Case{"", false}, Case{"ev01=1\n", true}, Case{"ev01=1\nev02=1\n", false},
                       Case{"ev02=1\n", false}}) {
    SCOPED_TRACE(c.save);
    write_save(c.save);
    start_with({});
    EXPECT_EQ(game::jungle_arrival_due(state()), c.due);
    TearDown();
    SetUp();
  }
}

}  // namespace
