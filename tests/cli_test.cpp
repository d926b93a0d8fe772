// The coreshard command line: the parser's table of good and bad command lines,
// the state dump, and the built binary run headless end to end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/state_dump.hpp"
#include "run_binary.hpp"
#include "test_world.hpp"

namespace {

namespace fs = std::filesystem;
using app::Options;

// The variant holds either the parsed options or the text of one error, so the tests tell success
// from failure by which alternative comes back.
std::variant<Options, std::string> parse(const std::vector<std::string_view>& args) {
  return app::parse_command_line(args);
}

// Each case pairs a command line with a lambda that looks only at the fields that line should
// change. The empty command line comes first and pins the defaults.
TEST(CliParse, AcceptsEveryOption) {
  struct Case {
    std::vector<std::string_view> args;
    std::function<void(const Options&)> check;
  };
  const std::vector<Case> cases = {
      {{},
       [](const Options& o) {
         EXPECT_EQ(o.action, Options::Action::run);
         EXPECT_FALSE(o.headless);
         EXPECT_FALSE(o.frames);
         EXPECT_FALSE(o.seed);
         EXPECT_EQ(o.os, rt::Os::linux);
         EXPECT_FALSE(o.phone_profile());
       }},
      {{"--headless", "--frames", "10", "--frames", "0"},
       [](const Options& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(o.frames, 0u);  // the last one counts
       }},
      {{"--room", "room_tuto", "--save-dir", "/tmp/s", "--seed", "18446744073709551615"},
       [](const Options& o) {
         EXPECT_EQ(o.room, "room_tuto");
         EXPECT_EQ(o.save_dir, fs::path("/tmp/s"));
         // This is 2^64 - 1, the largest value 64 unsigned bits can hold. The table of rejected
         // lines tries the next number up, so the two cases together fix the limit.
         EXPECT_EQ(o.seed, 18446744073709551615u);
       }},
      {{"--platform", "android", "--gamepad"},
       [](const Options& o) {
         EXPECT_EQ(o.os, rt::Os::android);
         EXPECT_TRUE(o.phone_profile());
         EXPECT_TRUE(o.gamepad);
       }},
      {{"--platform", "ios"}, [](const Options& o) { EXPECT_TRUE(o.phone_profile()); }},
      {{"--platform", "windows"}, [](const Options& o) { EXPECT_EQ(o.os, rt::Os::windows); }},
      {{"--platform", "macos"}, [](const Options& o) { EXPECT_FALSE(o.phone_profile()); }},
      {{"--replay", "in.txt", "--record", "out.txt", "--dump-state", "-", "--log-events"},
       [](const Options& o) {
         EXPECT_EQ(o.replay, fs::path("in.txt"));
         EXPECT_EQ(o.record, fs::path("out.txt"));
         EXPECT_EQ(o.dump_state, fs::path("-"));
         EXPECT_TRUE(o.log_events);
       }},
      {{"--frames", "5", "--screenshot", "shot.png", "--at", "4"},
       [](const Options& o) {
         EXPECT_EQ(o.screenshot, fs::path("shot.png"));
         EXPECT_EQ(o.screenshot_at, 4u);
       }},
      {{"--help"}, [](const Options& o) { EXPECT_EQ(o.action, Options::Action::help); }},
      // Asking for help is never an error, whatever follows it.
      {{"--help", "--bogus"}, [](const Options& o) { EXPECT_EQ(o.action, Options::Action::help); }},
      {{"--headless", "--version"},
       [](const Options& o) { EXPECT_EQ(o.action, Options::Action::version); }},
  };
  for (const Case& c : cases) {
    auto result = parse(c.args);
    std::string line;
    // Each argument is followed by a space, so the text ends in one ("--frames 10 ") and the
    // failure messages below add none of their own.
    for (std::string_view a : c.args) line += std::string(a) + " ";
    // A rejected line is reported and skipped, so the rest of the table still runs. Without the
    // `continue`, std::get<Options> below would throw on a variant that holds the error text.
    if (auto* error = std::get_if<std::string>(&result)) {
      ADD_FAILURE() << line << "-> " << *error;
      continue;
    }
    // The lambdas don't know which command line they check; the trace adds it to any failure
    // raised inside them.
    SCOPED_TRACE(line);
    c.check(std::get<Options>(result));
  }
}

// The messages are compared whole, so a change of wording in the parser has to be made here too.
TEST(CliParse, RejectsBadCommandLinesWithAMessage) {
  struct Case {
    std::vector<std::string_view> args;
    std::string message;
  };
  // A following word that starts with "--" is not taken as a value: `--room --headless` lacks one.
  // `-1` after `--frames` is taken, and then fails as a number. With `--frames 10` the frames are
  // 0 to 9, so `--at 9` would be the last to fit and 10 is refused.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unknown option --bogus (see --help)"},
      {{"-h"}, "unknown option -h (see --help)"},
      {{"--frames=10"}, "unknown option --frames=10 (see --help)"},
      {{"room_tuto"}, "unexpected argument \"room_tuto\" (see --help)"},
      {{"--frames"}, "--frames needs a value"},
      {{"--room", "--headless"}, "--room needs a value"},
      {{"--save-dir", ""}, "--save-dir needs a value"},
      {{"--frames", "ten"}, "--frames needs a whole number of 0 or more, not \"ten\""},
      {{"--frames", "-1"}, "--frames needs a whole number of 0 or more, not \"-1\""},
      {{"--frames", "1.5"}, "--frames needs a whole number of 0 or more, not \"1.5\""},
      {{"--frames", "+3"}, "--frames needs a whole number of 0 or more, not \"+3\""},
      {{"--seed", "18446744073709551616"},
       "--seed needs a whole number of 0 or more, not \"18446744073709551616\""},
      {{"--at", "x", "--screenshot", "a.png"}, "--at needs a whole number of 0 or more, not \"x\""},
      {{"--platform", "amiga"},
       "--platform takes linux, windows, macos, android or ios, not \"amiga\""},
      {{"--platform", "Linux"},
       "--platform takes linux, windows, macos, android or ios, not \"Linux\""},
      {{"--at", "3"}, "--at needs --screenshot FILE"},
      {{"--screenshot", "a.png"}, "--screenshot needs --at N (the frame to write)"},
      {{"--frames", "10", "--screenshot", "a.png", "--at", "10"},
       "--at 10 is past the last frame of --frames 10 (frames count from 0)"},
      {{"--replay", "run.txt", "--record", "run.txt"},
       "--record would overwrite the --replay file run.txt"},
  };
  for (const Case& c : cases) {
    auto result = parse(c.args);
    std::string line;
    for (std::string_view a : c.args) line += std::string(a) + " ";
    const std::string* error = std::get_if<std::string>(&result);
    // This has to be an ASSERT, because the next line dereferences `error`, which is null when the
    // parser accepted the line.
    ASSERT_NE(error, nullptr) << line << "was accepted";
    EXPECT_EQ(*error, c.message) << line;
  }
}

// ---- The state dump of a game built in code. ----

struct DumpProp : rt::Entity {};
// The string is the name that the room's object list uses below to place a DumpProp, and the one
// the dump shows as its "kind".
const rt::Register<DumpProp> reg_dump_prop{"dump_prop"};

// The process id keeps test processes that run at the same time out of each other's folders.
// Within one process, a second call with the same name wipes what the first one left there.
fs::path fresh_dir(const std::string& name) {
  fs::path dir =
      fs::path(testing::TempDir()) / ("coreshard_" + name + "_" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left behind. A folder that doesn't
  // exist is no error for remove_all.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(CliStateDump, ListsTheRoomItsEntitiesSoundsSaveAndAchievements) {
  const fs::path dir = fresh_dir("dump");
  // The stream is a temporary that closes at the end of this statement, so the whole file is on
  // disk before the game is built.
  std::ofstream(dir / "data.ini") << "[s]\nexp=12\nlevel=2.5\n";

  testing_world::World world;
  const rt::Sprite* sprite = world.sprite("spr_prop", 8, 8, 3);
  rt::Sound sound;
  sound.name = "sfx_hum";
  sound.length_frames = 600;
  const rt::Sound* hum = &world.assets.add_sound(sound);

  rt::GameConfig config;
  rt::RoomMap room = testing_world::World::room("room_dump", 960, 270);
  room.objects.push_back({"dump_prop", "", 16, 32});
  room.objects.push_back({"dump_prop", "", 48, 64});
  config.rooms.push_back(room);
  config.dump_state = [](rt::Game& g, nlohmann::json& sys, nlohmann::json& globals) {
    // After the game has ended there is no room to count in, so "sys" stays empty while "globals"
    // is still filled. The second half of the test relies on that difference.
    if (!g.ended()) sys["shields"] = g.room().count<DumpProp>();
    globals["shake"] = 0.5;
  };
  // `config` is moved from here, so hooks and rooms must be added before this line. `world` is
  // declared earlier and is therefore destroyed after the game that uses its assets, audio and
  // window.
  rt::Game game(std::move(config), world.assets, world.audio, world.window);
  game.ini.set_location(dir);
  game.draw.set_enabled(false);
  game.start();
  auto& props = game.room().entities();
  // An ASSERT, since props[0] and props[1] are indexed right below.
  ASSERT_EQ(props.size(), 2u);
  props[0]->sprite = sprite;
  props[0]->frame = 2;
  // With no animation speed the frame set above stays at 2 through the tick, which is what the
  // dump is expected to show.
  props[0]->anim_speed = 0;
  props[0]->alpha = 0.25;
  props[0]->depth = -10;
  props[0]->visible = false;
  // The id is read from the entity rather than written as a number, so the test doesn't depend on
  // how ids are handed out.
  const std::uint32_t first_id = props[0]->id();
  props[1]->destroy();  // removed: no longer in the dump
  game.audio.play(hum, 0, true);
  game.audio.set_gain(hum, 0.5);
  // Reported with 3 before 0 on purpose: the dump must keep the order of the reports, not sort the
  // names.
  game.achievements.report("NEW_ACHIEVEMENT_1_3");
  game.achievements.report("NEW_ACHIEVEMENT_1_0");
  // The view is 480 wide, so it then spans x 100 to 580, inside the 960 wide room. The room is
  // just as high as the view, 270, which leaves y at 0.
  game.room().view.x = 100;
  game.tick();

  // In these brace lists, a list of pairs that start with a string becomes an object, and one more
  // pair of braces around it makes an array. That is why "entities" and "sounds" are nested one
  // level deeper than "view". Object keys are kept sorted, so the order written here doesn't
  // matter.
  const nlohmann::json expected = {
      {"frame", 1},
      {"room", "room_dump"},
      {"sys", {{"shields", 1}}},
      {"globals", {{"shake", 0.5}}},
      {"save", {{"exp", 12.0}, {"level", 2.5}}},
      {"entities",
       {{{"kind", "dump_prop"},
         {"id", first_id},
         {"x", 16.0},
         {"y", 32.0},
         {"sprite", "spr_prop"},
         {"frame", 2.0},
         {"alpha", 0.25},
         {"visible", false},
         {"depth", -10.0}}}},
      {"sounds", {{{"name", "sfx_hum"}, {"gain", 0.5}, {"loop", true}}}},
      {"achievements", {"NEW_ACHIEVEMENT_1_3", "NEW_ACHIEVEMENT_1_0"}},
      {"view", {{"x", 100.0}, {"y", 0.0}, {"w", 480.0}, {"h", 270.0}}},
      {"devices",
       {{"music_volume", 1.0},
        {"effects_volume", 1.0},
        {"window_scale", 0},
        {"fullscreen", false},
        {"vsync", false}}},
  };
  // Comparing text is stricter than comparing values: 16 and 16.0 are equal as JSON numbers but
  // print differently. So the literals above need their ".0" wherever the dump writes a
  // floating-point number.
  EXPECT_EQ(app::dump_state(game).dump(2), expected.dump(2));

  // Once the game has ended there is no room to show, but every key is there
  // and the globals, which outlive rooms, still show.
  game.end();
  game.tick();
  const nlohmann::json ended = app::dump_state(game);
  EXPECT_TRUE(ended["room"].is_null());
  EXPECT_TRUE(ended["view"].is_null());
  EXPECT_EQ(ended["entities"], nlohmann::json::array());
  // An empty object rather than null: the hook skipped "sys" because the game had ended.
  EXPECT_EQ(ended["sys"], nlohmann::json::object());
  EXPECT_EQ(ended["globals"], expected["globals"]);
  EXPECT_EQ(ended["save"], expected["save"]);
  fs::remove_all(dir);
}

// ---- The built binary, run headless with the real content. ----

struct Outcome {
  int exit_code = -1;
  std::string out, err;
  // A final newline adds no extra line: "a\n" gives one line, "a\n\n" gives two and empty text
  // gives none. The tests that want exactly one line of error output count on this.
  std::vector<std::string> err_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

// A file that can't be opened gives an empty string rather than an error, so callers check the
// content they get.
std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test works in a folder named after itself, which holds the save folders, the captured
// output and any files the test writes.
class CliRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fresh_dir(testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // googletest also calls this when an ASSERT has ended the test body early, so the folder goes
  // away after failures too.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }

  // Runs the binary with `args` and, unless `env` replaces it, this process's environment.
  Outcome run(const std::vector<std::string>& args, const std::vector<std::string>* env = nullptr) {
    // Every run of a test uses these same two files, so their text is copied into the Outcome
    // before another run can replace it.
    const fs::path out = path("stdout.txt"), err = path("stderr.txt");
    Outcome r;
    r.exit_code =
        env ? run_binary::run_with_env(args, *env, out, err) : run_binary::run(args, out, err);
    r.out = read_text(out);
    r.err = read_text(err);
    return r;
  }

  // A headless run with its own save folder `save` (created fresh).
  Outcome run_headless(std::vector<std::string> args, const std::string& save = "save") {
    // Runs within one test would otherwise start from the save the previous one left, and the
    // comparison of dumps needs equal starting points.
    fs::remove_all(path(save));
    // Inserted in front, so that a case ending in a bare option, such as `--frames` without its
    // value, still ends the command line there.
    args.insert(args.begin(), {"--headless", "--save-dir", path(save).string()});
    return run(args);
  }

  fs::path dir_;
};

TEST_F(CliRun, DumpsTheStateAsJsonWithEveryKey) {
  const Outcome r = run_headless({"--frames", "10", "--dump-state", "-"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The dump shares standard output with anything else the program prints, and parse throws on
  // extra text, so this also shows that nothing but the JSON was written.
  const nlohmann::json state = nlohmann::json::parse(r.out);
  for (const char* k :
       {"frame", "room", "sys", "globals", "save", "entities", "sounds", "achievements", "view"})
    EXPECT_TRUE(state.contains(k)) << k;
  // Ten frames, numbered 0 to 9, have run, so the counter stands at 10.
  EXPECT_EQ(state["frame"], 10);
  EXPECT_TRUE(state["room"].is_string());
  EXPECT_TRUE(state["entities"].is_array());
  for (const nlohmann::json& e : state["entities"])
    for (const char* k : {"kind", "id", "x", "y", "sprite", "frame", "alpha", "visible", "depth"})
      EXPECT_TRUE(e.contains(k)) << k << " in " << e.dump();
  for (const char* k : {"x", "y", "w", "h"}) EXPECT_TRUE(state["view"].contains(k)) << k;
}

TEST_F(CliRun, SameSeedAndReplayGiveTheSameDumpAndARecordingReplaysIt) {
  const std::string script = CORESHARD_SOURCE_DIR "/tests/fixtures/replays/walk_and_fire.txt";
  // Each run starts from an empty save folder of its own.
  auto run_script = [&](const std::string& replay, const std::string& dump,
                        std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--frames",  "240",      "--seed", "42",           "--room",
                                     "room_tuto", "--replay", replay,   "--dump-state", path(dump)};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome r = run_headless(args);
    // An EXPECT, because the ASSERT macros return without a value and can't be used in a lambda
    // that returns a string.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return read_text(path(dump));
  };
  // This run replays the script and records at the same time. The recording is the input of the
  // third run, so this one must come first.
  const std::string first = run_script(script, "a.json", {"--record", path("rec.txt")});
  // A missing dump file reads as empty text, and without this check three missing files would
  // compare as equal.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(run_script(script, "b.json"), first);
  EXPECT_EQ(run_script(path("rec.txt"), "c.json"), first);
}

TEST_F(CliRun, BadCommandLinesExitWithCode2AndOneLine) {
  std::ofstream(path("bad_replay.txt")) << "0 down right\n\n3 hold z\n";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // /dev/zero never ends, so it has to be refused for what it is, not after reading it. The paths
  // are only named here; huge_replay.txt is made below, before the loop runs.
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--frames"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--platform", "amiga"}, "amiga"},
      {{"--at", "3"}, "--at"},
      {{"--room", "no_such_room"}, "no_such_room"},
      {{"--replay", path("missing.txt")}, "missing.txt"},
      {{"--replay", path("bad_replay.txt")}, "line 3"},
      {{"--replay", dir_.string()}, "is not a regular file"},
      {{"--replay", "/dev/zero"}, "is not a regular file"},
      {{"--replay", path("huge_replay.txt")}, "larger than 64 MB"},
      {{"--record", dir_.string()}, "is not a regular file"},
  };
  // Sparse: a size past the cap without the disk to hold it.
  std::ofstream(path("huge_replay.txt")).close();
  // 64 << 20 is 67,108,864 bytes, so the file is one byte over the limit.
  fs::resize_file(path("huge_replay.txt"), (64u << 20) + 1);
  for (const Case& c : cases) {
    const Outcome r = run_headless(c.args);
    SCOPED_TRACE(c.args.front() + " " + (c.args.size() > 1 ? c.args[1] : ""));
    // Code 2 also covers well-formed options that name an unusable room or file. A save folder
    // that can't be created gives 1 instead, as a later test checks.
    EXPECT_EQ(r.exit_code, 2) << r.err;
    const std::vector<std::string> lines = r.err_lines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_TRUE(lines[0].starts_with("coreshard: ")) << lines[0];
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CliRun, AnyKeyASaveHoldsDumpsAndAStrangeSaveIsToldOnStderr) {
  // This test calls run() directly, because run_headless() would delete the save folder prepared
  // here.
  fs::create_directories(path("save"));
  // The bytes ff fe are not valid UTF-8, while c3 af is the valid encoding of one accented letter.
  // JSON text must be UTF-8, so the first key can't go into the dump as it stands, yet the run
  // must still succeed and keep "exp".
  std::ofstream(path("save/data.ini")) << "[s]\nexp=12\n\xff\xfe=3\nna\xc3\xafve=4\n";
  const Outcome r = run(
      {"--headless", "--frames", "2", "--save-dir", path("save").string(), "--dump-state", "-"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const nlohmann::json state = nlohmann::json::parse(r.out);
  EXPECT_EQ(state["save"]["exp"], 12);
  EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
}

TEST_F(CliRun, ASaveFolderThatCannotBeMadeStopsTheStart) {
  // A regular file stands where the parent folder would have to be, so creating a_file/save fails
  // whatever the user's permissions are.
  std::ofstream(path("a_file")) << "not a folder";
  const Outcome r = run({"--headless", "--frames", "1", "--save-dir", path("a_file/save")});
  EXPECT_EQ(r.exit_code, 1);
  const std::vector<std::string> lines = r.err_lines();
  ASSERT_EQ(lines.size(), 1u) << r.err;
  EXPECT_NE(lines[0].find("a_file/save"), std::string::npos) << lines[0];
}

TEST_F(CliRun, TheSaveAreaDefaultsToTheUserDataFolder) {
  // This list replaces the whole environment. Both variables point into the test's folder, which
  // keeps the run away from the real user's data, and the test creates neither folder itself.
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + path("data").string(),
                                        "HOME=" + path("home").string()};
  const Outcome r = run({"--headless", "--frames", "2"}, &env);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(fs::is_directory(path("data/coreshard")));
}

TEST_F(CliRun, WritesTheScreenshotOfTheAskedFrame) {
  // Frame 1 is the second of the three frames 0, 1 and 2, so the picture is asked for in the
  // middle of the run, not at its end.
  const Outcome r =
      run_headless({"--frames", "3", "--screenshot", path("shot.png").string(), "--at", "1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string png = read_text(path("shot.png"));
  ASSERT_GE(png.size(), 8u);
  // These eight bytes are the signature that opens every PNG file; the picture itself is not
  // compared.
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(CliRun, LogsEventsAsTheyHappen) {
  // The dump goes to a file here, which leaves standard output to the event lines.
  const Outcome r = run_headless({"--frames", "3", "--log-events", "--dump-state", path("s.json")});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The dump names the room at the end of the run. It can stand for the first room only while
  // three frames are too few to leave it.
  const nlohmann::json state = nlohmann::json::parse(read_text(path("s.json")));
  // The first event of every run is entering its first room, before frame 0 runs.
  EXPECT_TRUE(r.out.starts_with("0 room " + state["room"].get<std::string>() + "\n")) << r.out;
}

TEST_F(CliRun, HelpAndVersionPrintAndExit0) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
  // The help has to say that frames count from 0, since `--at` depends on it.
  EXPECT_NE(help.out.find("frame 0 is the first frame"), std::string::npos);
  const Outcome version = run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(version.out.starts_with("coreshard ")) << version.out;
}

}  // namespace
