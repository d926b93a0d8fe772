// The game-state entity and the save file: loading, level-ups, the gamepad
// check, and the writers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_setup.hpp"
#include "core/globals.hpp"
#include "core/rooms.hpp"
#include "core/save.hpp"
#include "core/sys.hpp"
#include "test_world.hpp"

namespace {

namespace fs = std::filesystem;

// A fixture that runs the game-state entity against a real data.ini in a temporary folder. A test
// writes the save first and then calls start(), since the values are loaded while the game starts.
// After that it changes fields or ticks the world, and compares the fields in memory with what
// stored() reads back through the game's own store. Event lines collect in log.
struct CoreState : ::testing::Test {
  testing_world::World w;
  fs::path dir;
  std::vector<std::string> log;

  void SetUp() override {
    // The test's own name is part of the folder name, so tests in one run do not see each other's
    // saves.
    dir = fs::temp_directory_path() /
          ("coreshard-core-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left behind; an old data.ini would
    // spoil the tests that expect defaults.
    fs::remove_all(dir);
    fs::create_directories(dir);
    rt::Sound lvup;
    lvup.name = "sfx_lvup";
    lvup.length_frames = 30;
    w.assets.add_sound(lvup);
    w.assets.resolve_declared();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Replaces the whole file, so keys from an earlier call are gone. The body is key=value lines
  // under [s], the section stored() reads.
  void write_save(const std::string& body) { std::ofstream(dir / "data.ini") << "[s]\n" << body; }

  // Starts a game whose only room holds sys (and o_global_vv), optionally with a pad.
  game::sys& start(bool pad = false, const std::string& room_name = "room_a") {
    auto room = testing_world::World::room(room_name);
    rt::MapObject s;
    s.kind = "sys";
    rt::MapObject g;
    g.kind = "o_global_vv";
    room.objects = {g, s};
    rt::GameConfig config = game::make_config({room});
    w.game = std::make_unique<rt::Game>(std::move(config), w.assets, w.audio, w.window);
    w.game->draw.set_enabled(false);
    // The sink, the save folder and the pad must be in place before start(): tests read loaded
    // fields and the pad's effect as soon as it returns, without a tick.
    w.game->events.set_sink([this](const std::string& line) { log.push_back(line); });
    w.game->ini.set_location(dir);
    if (pad) w.game->input.handle({rt::InputEvent::Type::pad_connect});
    w.game->input.begin_frame();
    w.game->start();
    // The reference belongs to this game, so another call to start() replaces the game and leaves
    // it dangling.
    return *game::find_sys(w.room());
  }
  double stored(const std::string& key) {
    w.game->ini.open();
    // -12345 stands for a missing key, which tells a deleted key from one written as 0.
    const double v = w.game->ini.read("s", key, -12345);
    w.game->ini.close();
    return v;
  }
};

TEST_F(CoreState, AnEmptySaveAreaStartsANewGame) {
  game::sys& s = start();
  EXPECT_EQ(s.pl_expl_max, 200);
  EXPECT_EQ(s.player_jump, 2);
  EXPECT_EQ(s.player_hp, 1);
  EXPECT_EQ(s.pl_hp, 1);
  EXPECT_EQ(s.key_set, 0);
  EXPECT_EQ(s.key_set_in, 88);
  EXPECT_EQ(s.vvv_map, 0);
  EXPECT_EQ(s.wd3, 0.5);
  EXPECT_EQ(s.rm_start_x, 254);
  EXPECT_EQ(s.rm_stone_x, 153);
}

// The save sets only key_set_fr, yet key_set follows it to 1 and key_set_in becomes 75 instead of
// the default 88. In the same way player_hp=3 also fills pl_hp.
TEST_F(CoreState, StoredValuesLoadAndTheActiveLayoutDefaultsToTheChosenOne) {
  write_save("key_set_fr=1\nplayer_hp=3\nwd1=3\nshil2=1\nexp=120.5\nrm_start_x=374\n");
  game::sys& s = start();
  EXPECT_EQ(s.key_set, 1);
  EXPECT_EQ(s.key_set_in, 75);
  EXPECT_EQ(s.player_hp, 3);
  EXPECT_EQ(s.pl_hp, 3);
  EXPECT_EQ(s.wd1, 3);
  EXPECT_EQ(s.shil[2], 1);
  EXPECT_EQ(s.pl_expl, 120.5);
  EXPECT_EQ(s.rm_start_x, 374);
}

TEST_F(CoreState, WithoutAGamepadTheStoredPadButtonsAreWrittenAsZero) {
  write_save("shot=3\ncha=4\n");
  game::sys& s = start(false);
  EXPECT_EQ(s.shot_gpad, 0);
  EXPECT_EQ(stored("shot"), 0);
  EXPECT_EQ(stored("cha"), 0);
  EXPECT_EQ(game::globals(w.game->ctx()).padg, 0);
}

// The loaded 3 survives the start, and the first tick replaces it with the button of layout 2.
// Buttons are kept as the enum value plus one.
TEST_F(CoreState, AConnectedGamepadKeepsThemAndDrawingSetsThemFromTheLayout) {
  write_save("shot=3\ncha=4\nkey_set_fr=2\n");
  game::sys& s = start(true);
  EXPECT_EQ(s.pad_gg, 1);
  EXPECT_EQ(s.shot_gpad, 3);
  w.tick();  // the Draw handler detects the pad again
  EXPECT_EQ(s.shot_gpad, static_cast<double>(rt::PadButton::face3) + 1);
  EXPECT_EQ(s.cha_gpad, static_cast<double>(rt::PadButton::face4) + 1);
  EXPECT_EQ(game::globals(w.game->ctx()).padg, 1);
}

TEST_F(CoreState, LevelThresholdsGrowThenStayAt9999AndExcessIsDiscarded) {
  game::sys& s = start();
  // Each threshold is 2.25 times the last: 200 gives 450, then 1012.5. After 5125.78125 the
  // product would be about 11533, so it is held at 9999 and stays there.
  const double thresholds[] = {200, 450, 1012.5, 2278.125, 5125.78125, 9999, 9999};
  for (int level = 0; level < 6; ++level) {
    SCOPED_TRACE(level);
    EXPECT_DOUBLE_EQ(s.pl_expl_max, thresholds[level]);
    // Overshoots by 30, so an excess carried over to the next level would show as 30 instead of 0
    // after the tick.
    s.pl_expl = s.pl_expl_max + 30;
    w.tick();
    EXPECT_EQ(s.pl_expl, 0);
    EXPECT_DOUBLE_EQ(s.pl_expl_max, thresholds[level + 1]);
    EXPECT_EQ(s.player_hp, level + 2);
  }
  EXPECT_EQ(stored("player_hp"), 7);
  EXPECT_EQ(stored("exp_max"), 9999);
  EXPECT_EQ(s.pl_hp, 1);  // the new shields come with the next room
  // Exactly the threshold levels up too; one short of it does not.
  s.pl_expl = 9998;
  w.tick();
  EXPECT_EQ(s.player_hp, 7);
  s.pl_expl = 9999;
  w.tick();
  EXPECT_EQ(s.player_hp, 8);
}

TEST_F(CoreState, TheLevelUpSoundPlaysWithSoundEffectsOff) {
  write_save("sfx_set=1\n");
  game::sys& s = start();
  s.pl_expl = 200;
  w.tick();
  // The whole line is compared, so its leading 0 has to match too.
  EXPECT_NE(std::find(log.begin(), log.end(), "0 sound sfx_lvup"), log.end());
}

TEST_F(CoreState, WritersWriteTheirKeysAndDeletingMakesThemReadAsDefaults) {
  write_save("point1=1\npoint3=1\n");
  game::sys& s = start();
  game::set_and_write(s, "oil", 1);
  EXPECT_EQ(s.item_oil, 1);
  EXPECT_EQ(stored("oil"), 1);
  // Deleting removes the keys instead of zeroing them, so both read as the missing-key marker
  // although the save held 1.
  game::delete_save_points(w.game->ctx());
  EXPECT_EQ(stored("point1"), -12345);
  EXPECT_EQ(stored("point3"), -12345);
  EXPECT_THROW(game::set_and_write(s, "no_such_key", 1), std::logic_error);
}

TEST_F(CoreState, AnUnwritableSaveAreaIsReportedOnceAndTheGameGoesOn) {
  // A save folder that is really a file cannot be written, even by root.
  const fs::path blocked = dir / "blocked";
  std::ofstream(blocked) << "x";
  game::sys& s = start();
  // Moved only after the start, so loading is unaffected and just the two writes fail. They share
  // one notice, and the item is still set in memory.
  w.game->ini.set_location(blocked / "inner");
  game::set_and_write(s, "oil", 1);
  game::set_and_write(s, "idcard", 1);
  EXPECT_EQ(w.room().count<game::save_notice>(), 1);
  EXPECT_EQ(s.item_idcard, 1);
  w.tick();
}

TEST_F(CoreState, ValuesReadAreBoundedBeforeTheGameUsesThem) {
  struct Case {
    const char* line;
    double game::sys::*field;
    double want;
  };
  // The field checked need not be the key's namesake: player_hp is checked through pl_hp, and
  // key_set_fr=7 through key_set, to show that derived values use the bounded number.
  const Case cases[] = {
      {"player_hp=2147483648", &game::sys::pl_hp, 99},  // the shield row's counter overflowed
      {"player_hp=-5", &game::sys::player_hp, 0},
      {"exp=10000000", &game::sys::pl_expl, 9999},
      {"exp_max=0", &game::sys::pl_expl_max, 200},  // would level up every frame
      {"vvv_map=1e308", &game::sys::vvv_map, 99},   // cast to int by the continue
      {"key_set_fr=-1e300", &game::sys::key_set_fr, 0},
      {"key_set_fr=7", &game::sys::key_set, 3},  // the active layout follows the bounded one
      {"rm_start_x=1e300", &game::sys::rm_start_x, 1048576},
      {"mini2=2.5", &game::sys::mini2, 1},
      {"s_ach3=-1", &game::sys::s_ach3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    write_save(std::string(c.line) + "\n");
    game::sys& s = start();
    EXPECT_EQ(s.*c.field, c.want);
  }
}

TEST_F(CoreState, ADamagedSaveIsToldOnceWithWhatWasLoaded) {
  std::ofstream(dir / "data.ini.bak") << "[s]\nexp=40\n";
  // The length of 20 is needed because the text holds a NUL byte: built from the pointer alone,
  // the string would end after wepp1=1.
  const std::string one_nul("[s]\nexp=90\nwepp1=1\0\n", 20);
  std::ofstream(dir / "data.ini").write(one_nul.data(), 20);
  testing::internal::CaptureStderr();
  game::sys& s = start();
  w.game->ini.open();  // a second read in the same run says nothing more
  w.game->ini.close();
  game::report_load_problem(w.game->ctx());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(s.pl_expl, 40);
  EXPECT_NE(err.find("loaded the backup"), std::string::npos) << err;
  // The first and last match being at the same place means the message was printed exactly once.
  EXPECT_EQ(err.find("loaded the backup"), err.rfind("loaded the backup")) << err;
  ASSERT_EQ(w.room().count<game::save_notice>(), 1);
  EXPECT_STREQ(w.room().first<game::save_notice>()->line, "Save damaged: the backup was loaded.");
}
}  // namespace

namespace {

struct CoreFade : CoreState {};

TEST_F(CoreFade, APanelHoldsThenSlidesAndGoesInItsFortyNinthSlidingFrame) {
  start();
  auto& panel = w.room().create<game::fade_out>(0, 0);
  // The panel is looked up by handle because the reference is no longer valid once the panel is
  // gone.
  const rt::Handle h = panel.handle();
  for (int tick = 1; tick <= 19; ++tick) {
    w.tick();
    ASSERT_EQ(panel.x, 0) << "tick " << tick;
  }
  w.tick();  // the first sliding frame
  EXPECT_EQ(panel.x, -10);
  // 48 sliding frames of 10 pixels reach -480, exactly the view's width; the next one passes it
  // and removes the panel.
  w.tick(47);
  ASSERT_NE(w.room().get(h), nullptr);
  EXPECT_EQ(panel.x, -480);  // not yet more than a view's width to the left
  w.tick();
  EXPECT_EQ(w.room().get(h), nullptr);
}

TEST_F(CoreFade, TheSecondJungleArenaLocksInputFor65Frames) {
  // Layout 1 differs from the default 0, so the last check shows that the player's own layout
  // returns after the lock value 4.
  write_save("key_set_fr=1\n");
  game::sys& s = start(false, "room_boss2");
  w.room().create<game::fade_out>(0, 0);
  EXPECT_EQ(s.key_set, 4);
  w.tick(64);
  EXPECT_EQ(s.key_set, 4);
  w.tick();
  EXPECT_EQ(s.key_set, 1);
}

TEST_F(CoreFade, EnteringTheJungleLabDeletesTheSavePoints) {
  write_save("point2=1\n");
  // The test creates no panel itself; starting in this room both deletes the points and brings the
  // fade.
  start(false, "room_lab");
  EXPECT_EQ(stored("point2"), -12345);
  EXPECT_TRUE(w.room().exists<game::fade_out>());
}

TEST(CoreContinue, EveryStageHasItsRoomAndUnknownStagesStartOver) {
  const char* want[] = {"room_tuto",  "start_room",      "room_jungle",
                        "room_samak", "room_night_sky",  "room_ice",
                        "room_sea",   "room_mini_boss1", "room_boss_redden"};
  for (int stage = 0; stage < 9; ++stage) EXPECT_STREQ(game::continue_room(stage), want[stage]);
  EXPECT_STREQ(game::continue_room(9), "room_tuto");
  // A fractional stage is not truncated: 2.5 gives the first room, not stage 2's room_jungle.
  EXPECT_STREQ(game::continue_room(2.5), "room_tuto");
  EXPECT_STREQ(game::continue_room(-1), "room_tuto");
}

}  // namespace
