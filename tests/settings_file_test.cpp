// settings.ini: every field and binding read back as written, keys and
// sections of others kept, values out of range read as the defaults with one
// warning, and what the file says reaching the sound device and the window.
#include "core/settings_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frontend_world.hpp"
#include "runtime/services/ini.hpp"

namespace {

namespace fs = std::filesystem;
using game::Action;

// A game, not started, on devices that keep what they are told.
struct DeviceGame {
  rt::NullAudioDevice audio;
  rt::NullSystemWindow window;
  // Members are destroyed in reverse order, so the game goes before the two devices its
  // constructor was handed. Keep it declared after them.
  std::unique_ptr<rt::Game> g;
  DeviceGame() {
    frontend_testing::shipped_assets().resolve_declared();
    g = std::make_unique<rt::Game>(game::make_config(frontend_testing::shipped_rooms()),
                                   frontend_testing::shipped_assets(), audio, window);
  }
  rt::Game& game() { return *g; }
};

// Each test works in a temporary directory named after itself, so tests of this suite do not see
// one another's settings.ini. SetUp also empties the directory first, because a run killed before
// TearDown leaves its files behind.
struct SettingsFile : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / (std::string("coreshard-settings-") + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The unnamed stream is closed at the end of this statement, so the whole text is on disk before
  // the test reads it.
  void write(const std::string& text) { std::ofstream(dir / "settings.ini") << text; }
  // Returns the file's whole text, or an empty string when the file cannot be opened.
  std::string text() {
    std::ifstream in(dir / "settings.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(SettingsFile, EveryFieldAndBindingReadsBackFromATrustedFile) {
  // Master volume 3, scale 2, fullscreen, shake 40 and speed 70 all differ from the defaults seen
  // in the out-of-range test below (10, 0, off, 100 and 100). A field lost in writing or reading
  // would therefore show.
  rt::Settings st;
  st.master_volume = 3;
  st.music_volume = 0;
  st.effects_volume = 9;
  st.window_scale = 2;
  st.fullscreen = true;
  st.vsync = true;
  st.shake_percent = 40;
  st.reduce_flashes = true;
  st.pause_on_focus_loss = false;
  st.game_speed_percent = 70;
  st.show_timer = true;
  st.timer_excludes_fades = true;
  game::Bindings b;
  b.key(Action::jump) = rt::Key::c;
  b.key(Action::left) = rt::Key::left;  // a key without a letter's code
  b.key(Action::pause) = rt::Key::f5;
  b.button(Action::fire) = rt::PadButton::shoulder_l;
  ASSERT_TRUE(game::write_settings_file(dir, st, b));

  const std::string t = text();
  EXPECT_TRUE(t.starts_with("[settings]\n")) << t;
  EXPECT_NE(t.find("[keys]\n"), std::string::npos);
  // Bindings are stored as numbers: Key::c is written as 67, the character code of a capital C.
  EXPECT_NE(t.find("jump=67\n"), std::string::npos) << t;
  // The last argument admits further sections. Without it the [keys] section alone would make the
  // store refuse this text, as the last test shows.
  EXPECT_TRUE(rt::IniStore::trusted(t, "settings", nullptr, true)) << t;

  const game::SettingsRead r = game::read_settings_file(dir);
  EXPECT_TRUE(r.bad.empty());
  EXPECT_EQ(r.problem, "");
  EXPECT_EQ(r.settings.master_volume, 3);
  EXPECT_EQ(r.settings.music_volume, 0);
  EXPECT_EQ(r.settings.effects_volume, 9);
  EXPECT_EQ(r.settings.window_scale, 2);
  EXPECT_TRUE(r.settings.fullscreen && r.settings.vsync && r.settings.reduce_flashes);
  EXPECT_FALSE(r.settings.pause_on_focus_loss);
  EXPECT_EQ(r.settings.shake_percent, 40);
  EXPECT_EQ(r.settings.game_speed_percent, 70);
  EXPECT_TRUE(r.settings.show_timer && r.settings.timer_excludes_fades);
  // Goes through all actions, not just the four changed above, so a binding left at its default
  // must come back unchanged too.
  for (std::size_t i = 0; i < game::kActionCount; ++i) {
    EXPECT_EQ(r.bindings.keys[i], b.keys[i]) << i;
    EXPECT_EQ(r.bindings.pad[i], b.pad[i]) << i;
  }
}

TEST_F(SettingsFile, KeysAndSectionsOfOthersStayThroughAWrite) {
  // One foreign key sits inside the game's own section and one in a foreign section, since the
  // write could lose either separately. The volume of 4 is there to be replaced by the default,
  // 10.
  write("[settings]\nmaster_volume=4\nnot_ours=12\n[timer]\nrun_a=3600\n");
  ASSERT_TRUE(game::write_settings_file(dir, rt::Settings{}, game::Bindings{}));
  const std::string t = text();
  EXPECT_NE(t.find("not_ours=12\n"), std::string::npos) << t;
  // Header and key are searched for as one string, so the key must still stand directly under its
  // own section.
  EXPECT_NE(t.find("[timer]\nrun_a=3600\n"), std::string::npos) << t;
  EXPECT_NE(t.find("master_volume=10\n"), std::string::npos) << t;
  // Trusted as it stands: no backup or damaged copy is needed to read it.
  const game::SettingsRead r = game::read_settings_file(dir);
  EXPECT_EQ(r.problem, "");
  EXPECT_FALSE(fs::exists(dir / "settings.ini.damaged"));
}

TEST_F(SettingsFile, ValuesOutOfRangeReadAsTheirDefaultsAndAreSaidOnce) {
  write(
      "[settings]\nmaster_volume=11\nmusic_volume=4\nwindow_scale=-1\ngame_speed_percent=40\n"
      "fullscreen=2\nshake_percent=55.5\nvsync=1\n[keys]\njump=999\nfire=7\nleft=74\n"
      "[pad]\nfire=40\nswitch=5\n");
  const game::SettingsRead r = game::read_settings_file(dir);
  EXPECT_EQ(r.settings.master_volume, 10);
  EXPECT_EQ(r.settings.music_volume, 4);
  EXPECT_EQ(r.settings.window_scale, 0);
  EXPECT_EQ(r.settings.game_speed_percent, 100);
  EXPECT_FALSE(r.settings.fullscreen);
  // 55.5 is not cut to 55: a fraction is refused like a value out of range, and the default 100
  // takes its place.
  EXPECT_EQ(r.settings.shake_percent, 100);
  EXPECT_TRUE(r.settings.vsync);
  // A refused code leaves the action with no key at all in the bindings read, while the valid
  // left=74 (a capital J) beside it is kept.
  EXPECT_FALSE(r.bindings.key(Action::jump));
  EXPECT_FALSE(r.bindings.key(Action::fire));  // 7 is no key's code
  EXPECT_EQ(r.bindings.key(Action::left), rt::Key::j);
  EXPECT_FALSE(r.bindings.button(Action::fire));
  EXPECT_EQ(r.bindings.button(Action::switch_weapon), rt::PadButton::shoulder_l);
  // The eight are master_volume, window_scale, game_speed_percent, fullscreen, shake_percent, jump
  // and fire under [keys], and fire under [pad]. The other four entries are valid and must not be
  // counted.
  EXPECT_EQ(r.bad.size(), 8u);

  // The game is built before the capture starts, so that only what load_settings prints is
  // counted.
  DeviceGame world;
  ::testing::internal::CaptureStderr();
  game::load_settings(world.game(), dir);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // One newline means one warning line for all eight bad values; the two checks after it look for
  // the first and the last of them, named as section.key.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("settings.master_volume"), std::string::npos) << said;
  EXPECT_NE(said.find("pad.fire"), std::string::npos) << said;
}

// A line that is not a number spoils the file as a whole; what can be read
// of every section still is, and the store says what happened.
TEST_F(SettingsFile, ADamagedFileKeepsWhatCanBeReadOfEverySection) {
  // The bad line stands between the two good ones, so reading must neither drop what came before
  // it nor stop there and miss the [keys] section.
  write("[settings]\nmaster_volume=6\nvsync=loud\n[keys]\njump=67\n");
  const game::SettingsRead r = game::read_settings_file(dir);
  EXPECT_EQ(r.settings.master_volume, 6);
  EXPECT_EQ(r.bindings.key(Action::jump), rt::Key::c);
  EXPECT_NE(r.problem.find("damaged"), std::string::npos) << r.problem;
}

TEST_F(SettingsFile, LoadingSetsTheSoundLevelsTheWindowAndTheFocusPause) {
  write(
      "[settings]\nmaster_volume=5\nmusic_volume=4\neffects_volume=10\nwindow_scale=3\n"
      "vsync=1\npause_on_focus_loss=0\n");
  DeviceGame world;
  ::testing::internal::CaptureStderr();
  game::load_settings(world.game(), dir);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // Volumes count in tenths and the master scales both: music is 5/10 * 4/10 = 0.2, effects 5/10 *
  // 10/10 = 0.5.
  EXPECT_DOUBLE_EQ(world.audio.music_volume, 0.5 * 0.4);
  EXPECT_DOUBLE_EQ(world.audio.effects_volume, 0.5);
  EXPECT_EQ(world.window.scale(), 3);
  EXPECT_TRUE(world.window.vsync());
  EXPECT_FALSE(world.window.fullscreen());
  rt::Input& in = world.game().input;
  // The event is handed in first and the frame begun after it, and only then is the input asked.
  // The loss is still reported with the setting off; the setting only says whether it should pause
  // the game.
  in.handle({rt::InputEvent::Type::focus_lost});
  in.begin_frame();
  EXPECT_TRUE(in.focus_lost());
  EXPECT_FALSE(in.pauses_on_focus_loss());
}

// The store's further sections are the settings file's alone: the save file
// still trusts its one section only.
TEST_F(SettingsFile, OnlyAStoreOfSeveralSectionsTrustsMoreThanItsOwn) {
  const std::string text = "[settings]\na=1\n[keys]\na=2\n[pad]\nb=3\n";
  EXPECT_TRUE(rt::IniStore::trusted(text, "settings", nullptr, true));
  EXPECT_FALSE(rt::IniStore::trusted(text, "settings"));
  // Even with several sections allowed, a section that appears twice is refused, and so, in the
  // next check, is a file whose own section is not the first.
  EXPECT_FALSE(
      rt::IniStore::trusted("[settings]\na=1\n[keys]\n[keys]\n", "settings", nullptr, true));
  EXPECT_FALSE(rt::IniStore::trusted("[keys]\na=1\n[settings]\n", "settings", nullptr, true));

  rt::EventLog events;
  rt::IniStore store(events);
  store.set_location(dir, "settings.ini", "settings");
  store.allow_more_sections();
  store.open();
  // Written in the reverse of the expected order. Sorting by name alone would put settings last,
  // after keys and pad, so the store has to place its own section specially. The key "a" in two
  // sections also shows that they do not share values.
  store.write("pad", "b", 3);
  store.write("keys", "a", 2);
  store.write("settings", "a", 1);
  // Its own section first, whatever the order of the names.
  EXPECT_EQ(store.serialize(), "[settings]\na=1\n[keys]\na=2\n[pad]\nb=3\n");
  ASSERT_TRUE(store.close());
  // A second store reads the file from disk, so the 3 below cannot come from the first one's
  // memory, nor from the fallback of 0. It has to allow more sections as well before it opens the
  // file.
  rt::IniStore again(events);
  again.set_location(dir, "settings.ini", "settings");
  again.allow_more_sections();
  again.open();
  EXPECT_EQ(again.take_load_problem(), std::nullopt);
  EXPECT_EQ(again.read("pad", "b", 0), 3);
}

}  // namespace
