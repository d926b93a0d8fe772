/*
 * Drives rt::IniStore over real files in a scratch folder and checks both the bytes on disk and
 * what a fresh store reads back. The cycle is the same throughout: open loads the file, read and
 * write work on the data held in memory, and close puts changes on disk or returns false with
 * last_error set. Around data.ini the tests follow its companions: the backup, the copy kept of a
 * damaged file, the lock and the staging file. A store that has written keeps other stores from
 * writing, so tests with stores of their own leave the fixture's store_ idle or use another
 * folder.
 */
#include "runtime/services/ini.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns and NUL bytes as they are, which the comparisons with damaged
// files need. A missing file reads as an empty string.
std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates and rewrites the file in place. The stream is a temporary, so it is flushed and closed
// before the next statement runs, and the explicit size lets NUL bytes through.
void write_text(const fs::path& p, std::string_view text) {
  std::ofstream(p, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A scratch save folder per test and a store over it whose events are kept.
class IniTest : public ::testing::Test {
 protected:
  // Test name and process id together keep parallel runs out of each other's folders, and the
  // removal clears what an aborted run with the same id may have left.
  IniTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("coreshard_ini_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    events_.set_sink([this](const std::string& line) { log_.push_back(line); });
    store_.set_location(dir_);
  }
  ~IniTest() override {
    // The overload with an error code does not throw, which a destructor must not do.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // What the next room start would see: a new store over the same file.
  double reread(const fs::path& dir, std::string_view key, double def = -1) const {
    // A log of its own keeps this read out of log_, whose exact lines some tests compare. The
    // store is never closed, and the default of -1 marks a key that was not found.
    rt::EventLog quiet;
    rt::IniStore fresh(quiet);
    fresh.set_location(dir);
    fresh.open();
    return fresh.read("s", key, def);
  }
  double reread(std::string_view key, double def = -1) const { return reread(dir_, key, def); }

  // A failing ASSERT_TRUE returns from this helper only; the calling test runs on with the failure
  // recorded.
  void save(std::string_view key, double value) {
    store_.open();
    store_.write("s", key, value);
    ASSERT_TRUE(store_.close()) << store_.last_error();
  }

  fs::path file() const { return dir_ / "data.ini"; }
  fs::path backup() const { return dir_ / "data.ini.bak"; }

  fs::path dir_;
  rt::EventLog events_;
  std::vector<std::string> log_;
  // Constructed from events_, so it has to be declared after it: members are built in order of
  // declaration and destroyed in reverse.
  rt::IniStore store_{events_};
};

TEST_F(IniTest, NumbersRoundTripBitExactly) {
  const std::vector<double> values = {0,
                                      1,
                                      -1,
                                      200,
                                      1012.5,
                                      0.1,
                                      -0.25,
                                      1.0 / 3,
                                      1e15,
                                      12345678901234567890.0,
                                      1e-7,
                                      std::numeric_limits<double>::min(),
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::lowest()};
  store_.open();
  // Keys as whole strings, not "k" + number: that concatenation trips a false
  // overlap warning of the optimiser.
  auto key = [](std::size_t i) { return std::string(1, 'k').append(std::to_string(i)); };
  // All values go through one open and close, so they also have to get along in a single file.
  for (std::size_t i = 0; i < values.size(); ++i) store_.write("s", key(i), values[i]);
  ASSERT_TRUE(store_.close()) << store_.last_error();

  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    // Comparing the 64 raw bits is stricter than ==, which would let a -0 pass for a 0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(reread(key(i))),
              std::bit_cast<std::uint64_t>(values[i]));
  }
}

TEST_F(IniTest, WritesPlainSortedTextAndNoLeftovers) {
  store_.open();
  // Written in the order b, a, c and expected as a, b, c. Whole numbers carry no decimal point: 3
  // is stored as "3".
  store_.write("s", "b", 0.1);
  store_.write("s", "a", 1012.5);
  store_.write("s", "c", 3);
  const std::string expected = "[s]\na=1012.5\nb=0.1\nc=3\n";
  EXPECT_EQ(store_.serialize(), expected);
  ASSERT_TRUE(store_.close());
  EXPECT_EQ(read_text(file()), expected);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  // The lock file stays after a close. No staging file may remain, and there is no backup because
  // no earlier file existed.
  EXPECT_EQ(names, (std::vector<std::string>{"data.ini", "data.ini.lock"}));
}

TEST_F(IniTest, MissingFileAndMissingKeysReadAsDefaults) {
  store_.open();
  EXPECT_EQ(store_.read("s", "exp_max", 200), 200);
  // The default of 200 handed out above must not become a stored key, or the close below would
  // have something to write.
  EXPECT_TRUE(store_.numbers("s").empty());
  EXPECT_TRUE(store_.close());
  EXPECT_FALSE(fs::exists(file())) << "nothing changed, so nothing is written";

  write_text(file(), "[s]\nexp=5\n");
  // The file appeared after this store's first open found none, so the second open has to look at
  // the disk again.
  store_.open();
  EXPECT_EQ(store_.read("s", "exp", -1), 5);
  EXPECT_EQ(store_.read("s", "tuto", 7), 7);
  // A key belongs to its section: exp exists in [s] but not here.
  EXPECT_EQ(store_.read("other", "exp", 7), 7);
}

TEST_F(IniTest, OnlyWholeFiniteNumbersAreNumbers) {
  const std::vector<std::string> bad = {"",     "abc", "1.5x",     "x1",    "0x10", "inf",
                                        "-inf", "nan", "infinity", "1e999", "1,5",  "\"\"",
                                        "\"1",  "1\"", "1 2",      "--1",   "1e",   "."};
  // Leading zeros do not mean octal (007 is 7), and quotes as well as blanks inside them are
  // dropped, so "\" 2.5 \"" gives 2.5.
  const std::vector<std::pair<std::string, double>> good = {
      {"007", 7}, {"-0.5", -0.5}, {"1e3", 1000}, {"\"1.0\"", 1}, {"\" 2.5 \"", 2.5}, {".5", 0.5}};
  std::string text = "[s]\n";
  for (std::size_t i = 0; i < bad.size(); ++i)
    text += "bad" + std::to_string(i) + "=" + bad[i] + "\n";
  for (std::size_t i = 0; i < good.size(); ++i) {
    text += "good" + std::to_string(i) + " = " + good[i].first + "\n";
  }
  // parse takes the text directly, so no file or backup is involved in this test.
  store_.parse(text);

  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(bad[i]);
    EXPECT_EQ(store_.read("s", "bad" + std::to_string(i), -1), -1);
  }
  std::map<std::string, double> expected;
  for (std::size_t i = 0; i < good.size(); ++i) {
    SCOPED_TRACE(good[i].first);
    EXPECT_EQ(store_.read("s", "good" + std::to_string(i), -1), good[i].second);
    expected["good" + std::to_string(i)] = good[i].second;
  }
  // Bad values must be missing from the listing altogether, not appear in it as 0.
  EXPECT_EQ(store_.numbers("s"), expected);
}

// How a Python tool's configparser lays out the file, and what editors add to it.
constexpr std::string_view kForeignFile =
    "[s]\n"
    "exp = 120\n"
    "exp_max = 400.0\n"
    "player_hp = \"3\"\n"
    "ratio = 0.1\n"
    "\n";

std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

TEST_F(IniTest, ReadsFilesOtherProgramsWrote) {
  // The last variant also has exp = 1 under [DEFAULT]; the 120 from [s] must win.
  const std::vector<std::string> variants = {
      std::string(kForeignFile),
      with_crlf(kForeignFile),
      "\xEF\xBB\xBF" + std::string(kForeignFile),
      "# edited by hand\n; keep\n\n" + std::string(kForeignFile),
      "[DEFAULT]\nexp = 1\n\n" + std::string(kForeignFile),
  };
  for (const std::string& text : variants) {
    SCOPED_TRACE(text);
    write_text(file(), text);
    // No backup exists yet in this folder, so these values can only have come from the foreign
    // file itself.
    EXPECT_EQ(reread("exp"), 120);
    EXPECT_EQ(reread("exp_max"), 400);
    EXPECT_EQ(reread("player_hp"), 3);
    EXPECT_EQ(reread("ratio"), 0.1);
  }

  write_text(file(), kForeignFile);
  // This save turns the foreign layout into the store's own, so the values it did not touch are
  // read again below.
  save("tuto", 1);
  EXPECT_EQ(reread("tuto"), 1);
  EXPECT_EQ(reread("player_hp"), 3) << "keys we did not write survive our write";
  EXPECT_EQ(reread("ratio"), 0.1);
}

TEST_F(IniTest, EachSaveKeepsThePreviousFileAsBackup) {
  save("exp", 1);
  // The backup is one save behind: the file holds 2 and the backup 1.
  save("exp", 2);
  EXPECT_EQ(reread("exp"), 2);
  EXPECT_EQ(read_text(backup()), "[s]\nexp=1\n");

  // An emptied file counts as broken, so the next read gives the backup's 1 and not the 2 that was
  // lost.
  write_text(file(), "");
  EXPECT_EQ(reread("exp"), 1);
}

TEST_F(IniTest, BrokenOrHugeFileFallsBackToBackup) {
  const std::string huge_junk(50u << 20, '\x7f');
  // The explicit length of 8 lets the binary sample begin with a NUL. The oversized one starts
  // with a readable exp=5 before its 2,097,152 semicolons, and that 5 must still not be loaded.
  const std::vector<std::pair<std::string, std::string>> broken = {
      {"empty", ""},
      {"blank lines", "\n\n  \n"},
      {"binary junk", std::string("\0\x01\xff[s\n=3", 8)},
      {"no section", "exp=5\nnot an ini file\n"},
      {"50 MB of junk", huge_junk},
      {"valid but oversized", "[s]\nexp=5\n" + std::string(2u << 20, ';')},
  };
  for (const auto& [name, text] : broken) {
    SCOPED_TRACE(name);
    write_text(file(), text);
    // The backup written in the previous round has to go first, or it would answer the check for
    // the empty case.
    fs::remove(backup());
    EXPECT_EQ(reread("exp"), -1) << "no backup: empty data";
    write_text(backup(), "[s]\nexp=7\n");
    EXPECT_EQ(reread("exp"), 7);
  }

  // Not a file at all: opening must neither block on a fifo nor fail on a folder.
  fs::remove(file());
  // A plain open of a fifo for reading waits until someone opens it for writing, which would hang
  // the test here.
  ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
  EXPECT_EQ(reread("exp"), 7);
  fs::remove(file());
  fs::create_directory(file());
  EXPECT_EQ(reread("exp"), 7);
}

TEST_F(IniTest, SavingOverABrokenFileKeepsTheGoodBackup) {
  write_text(file(), "garbage");
  write_text(backup(), "[s]\nexp=7\n");
  // Opening falls back to exp=7 from the backup, and the save adds tuto to that. Rotating the
  // files as usual would push "garbage" over the only good copy, so it goes to data.ini.damaged
  // instead.
  save("tuto", 1);
  EXPECT_EQ(reread("exp"), 7);
  EXPECT_EQ(reread("tuto"), 1);
  EXPECT_EQ(read_text(backup()), "[s]\nexp=7\n");
  EXPECT_EQ(read_text(dir_ / "data.ini.damaged"), "garbage");
}

TEST_F(IniTest, RemovedKeysStayRemovedEvenWithABackup) {
  save("exp", 1);
  save("exp", 2);
  store_.open();
  // The backup still holds a value for exp, so a store that fell back to it would bring the key to
  // life again instead of reading -1.
  store_.remove("s", "exp");
  ASSERT_TRUE(store_.close());
  EXPECT_EQ(reread("exp"), -1)
      << "a file without keys is still a file, not a reason to load the backup";
}

TEST_F(IniTest, EveryWriteIsLoggedButOnlyChangesReachTheDisk) {
  events_.set_frame(12);
  save("exp", 5);
  // Any attempt to write the file from here on would fail.
  fs::create_directory(store_.staging_path());
  // The same value again and the removal of a key that is not there change nothing, so close
  // succeeds without touching the blocked staging path.
  store_.open();
  store_.write("s", "exp", 5);
  store_.remove("s", "no_such_key");
  EXPECT_TRUE(store_.close());
  // The first line comes from the save above, the other two from calls that never reached the
  // disk; 12 is the frame set at the start.
  EXPECT_EQ(log_,
            (std::vector<std::string>{"12 save exp=5", "12 save exp=5", "12 delete no_such_key"}));
}

// One way to make a write fail: block sets it up at the staging path and unblock takes it away
// again. With stops_root false the obstacle does not hold for root, and the case is skipped there.
struct Obstacle {
  std::string name;
  std::function<void(const fs::path& staged)> block;
  std::function<void(const fs::path& staged)> unblock;
  bool stops_root = true;
};

TEST_F(IniTest, FailedWriteLeavesTheOldFileAndKeepsTheChange) {
  const std::vector<Obstacle> obstacles = {
      {"staging name taken by a folder", [](const fs::path& f) { fs::create_directory(f); },
       [](const fs::path& f) { fs::remove(f); }},
      {"disk full", [](const fs::path& f) { fs::create_symlink("/dev/full", f); },
       [](const fs::path& f) { fs::remove(f); }},
      {"read-only folder",
       [](const fs::path& f) {
         fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
       },
       [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_all); }, false},
  };
  for (const Obstacle& o : obstacles) {
    SCOPED_TRACE(o.name);
    if (!o.stops_root && ::geteuid() == 0) continue;
    if (o.name == "disk full" && !fs::exists("/dev/full")) continue;
    // A folder apart from dir_, so that taking away its write permission affects this store alone.
    const fs::path folder = dir_ / "case";
    fs::create_directories(folder);
    rt::IniStore store(events_);
    store.set_location(folder);
    store.open();
    store.write("s", "exp", 1);
    ASSERT_TRUE(store.close());
    const std::string old = read_text(folder / "data.ini");

    // The staging path can be asked for before any such file exists, which lets the obstacle be in
    // place before the next save. Writing through a link to /dev/full fails as on a full disk.
    o.block(store.staging_path());
    store.open();
    store.write("s", "exp", 2);
    EXPECT_FALSE(store.close());
    EXPECT_FALSE(store.last_error().empty());
    // The error has to fit on one line.
    EXPECT_EQ(store.last_error().find('\n'), std::string::npos);
    o.unblock(store.staging_path());
    EXPECT_EQ(read_text(folder / "data.ini"), old);

    // Opening again must not reload the old 1 over the unsaved 2. No new write follows: the close
    // alone carries the pending change to disk.
    store.open();
    EXPECT_EQ(store.read("s", "exp", -1), 2) << "the change survives the failed write";
    EXPECT_TRUE(store.close());
    EXPECT_TRUE(store.last_error().empty());
    EXPECT_EQ(reread(folder, "exp"), 2);
    fs::remove_all(folder);
  }
}

TEST_F(IniTest, UnwritableLocationFailsWithoutThrowing) {
  write_text(dir_ / "plain_file", "not a folder");
  // In the first case the folder is itself a plain file, in the second it would have to be made
  // beneath one, so neither can be created.
  for (const fs::path& location : {dir_ / "plain_file", dir_ / "plain_file" / "deeper"}) {
    SCOPED_TRACE(location);
    rt::IniStore store(events_);
    store.set_location(location);
    store.open();
    store.write("s", "exp", 3);
    EXPECT_FALSE(store.close());
    EXPECT_NE(store.last_error().find("plain_file"), std::string::npos) << store.last_error();
    // The value stays readable in memory although it could not be saved.
    EXPECT_EQ(store.read("s", "exp", -1), 3);
  }
  EXPECT_EQ(read_text(dir_ / "plain_file"), "not a folder");
}

TEST_F(IniTest, CreatesAMissingFolder) {
  // Neither level exists yet, so both have to be made by the time the save is done.
  const fs::path nested = dir_ / "a" / "b";
  store_.set_location(nested);
  save("exp", 4);
  EXPECT_EQ(reread(nested, "exp"), 4);
}

TEST_F(IniTest, DeleteFileRemovesFileAndBackupAndLogsOneLine) {
  save("exp", 1);
  save("exp", 2);
  ASSERT_TRUE(fs::exists(backup()));
  store_.open();
  // Left unsaved on purpose: the delete has to drop this 3 together with what was loaded.
  store_.write("s", "exp", 3);
  // Clears the lines of the saves so that only the delete's own line is compared. Its 0 is the
  // frame, which this test never sets.
  log_.clear();
  store_.delete_file();
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_FALSE(fs::exists(backup()));
  EXPECT_EQ(log_, std::vector<std::string>{"0 delete file data.ini"});
  EXPECT_EQ(store_.read("s", "exp", -1), -1) << "nothing read before the delete lingers";
  EXPECT_TRUE(store_.close());
  EXPECT_FALSE(fs::exists(file())) << "an unsaved write does not bring the file back";
}

// A store keeps what it holds while the file is the one it last read or
// wrote; any change by someone else between two opens is read as ever, with
// the backup behind a file that is gone or damaged.
TEST_F(IniTest, AChangeByAnotherProgramBetweenTwoOpensIsRead) {
  // One outside change made between two opens of the same store. from_backup tells whether a load
  // problem must be reported, and saves is false where the thing in the file's place cannot be
  // read and the store has to refuse to write.
  struct Edit {
    std::string name;
    std::function<void(const fs::path& file)> make;
    double exp;  // what opens after it
    bool from_backup;
    bool saves = true;
  };
  const std::vector<Edit> edits = {
      // Same inode, same size: only the times, and the bytes, tell.
      {"rewritten in place, same size", [](const fs::path& f) { write_text(f, "[s]\nexp=7\n"); }, 7,
       false},
      {"replaced by a rename",
       [](const fs::path& f) {
         // f is const, so += works on a copy and gives data.ini.theirs in the same folder, which
         // the rename then moves over data.ini.
         write_text(fs::path(f) += ".theirs", "[s]\nexp=8\ntuto=1\n");
         fs::rename(fs::path(f) += ".theirs", f);
       },
       8, false},
      {"deleted", [](const fs::path& f) { fs::remove(f); }, 1, true},
      {"cut short", [](const fs::path& f) { write_text(f, "[s]\nexp="); }, 1, true},
      {"a fifo in its place",
       [](const fs::path& f) {
         fs::remove(f);
         ::mkfifo(f.c_str(), 0644);
       },
       1, true, false},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    const fs::path folder = dir_ / "case";
    fs::create_directories(folder);
    rt::EventLog quiet;
    rt::IniStore store(quiet);
    store.set_location(folder);
    // Two saves leave 2 in the file and 1 in the backup, so an expected 1 below shows that the
    // backup was loaded and not the data still in memory.
    for (double exp : {1, 2}) {
      store.open();
      store.write("s", "exp", exp);
      ASSERT_TRUE(store.close());
    }
    // Opened once more without a change, so the store holds the file as it last knew it when the
    // edit comes.
    store.open();
    EXPECT_EQ(store.read("s", "exp", -1), 2);
    store.close();

    e.make(folder / "data.ini");
    store.open();
    EXPECT_EQ(store.read("s", "exp", -1), e.exp);
    const std::optional<rt::IniStore::LoadProblem> problem = store.take_load_problem();
    EXPECT_EQ(problem.has_value(), e.from_backup);
    if (problem) {
      EXPECT_EQ(problem->loaded, rt::IniStore::Fallback::backup);
    }
    // Writes a key other than exp, so that the exp read back afterwards shows which data the save
    // was built on.
    store.write("s", "bgm_set", 1);
    EXPECT_EQ(store.close(), e.saves) << "a file that cannot be read is never overwritten";
    if (e.saves) {
      EXPECT_EQ(reread(folder, "exp"), e.exp) << "the next save builds on what was read";
    }
    fs::remove_all(folder);
  }
}

// settings.ini is written in turn by the settings page and the run's timer,
// each through a store of its own: one that lets go of the lock after its
// write must not lock the other out for the rest of the session.
TEST_F(IniTest, StoresThatLetGoOfTheLockWriteTheSameFileInTurn) {
  rt::EventLog quiet;
  rt::IniStore page(quiet), timer(quiet);
  // Both stores share one folder, file name and section, so only the lock decides whose turn it
  // is.
  for (rt::IniStore* s : {&page, &timer}) {
    s->set_location(dir_, "settings.ini", "settings");
    s->allow_more_sections();
  }
  // The second round matters: by then each store finds a file that the other has written since its
  // own last save.
  for (int round = 1; round <= 2; ++round) {
    page.open();
    page.write("settings", "master_volume", round);
    ASSERT_TRUE(page.close()) << round;
    // Without this the page would go on holding the lock, and the timer's close would fail as the
    // second store's does in ASecondProcessOnTheFolderReadsButRefusesToWrite.
    page.release_lock();
    timer.open();
    timer.write("settings", "timer_frames", 100 * round);
    ASSERT_TRUE(timer.close()) << round;
    timer.release_lock();
  }
  page.open();
  // The last round left 2 and 100 * 2 = 200. Both survive only if each open picked up the other
  // store's key before writing.
  EXPECT_EQ(page.read("settings", "master_volume", 0), 2);
  EXPECT_EQ(page.read("settings", "timer_frames", 0), 200);
  page.close();
}

// A good file of a later version (an unknown key among ours) and what a crash,
// a bit flip or a foreign tool can make of it. None of the damaged ones may be
// loaded over the backup or pushed into it.
constexpr std::string_view kGoodFile = "[s]\nbgm_set=1\nexp=9\nexp_max=450\nlater_key=3\ntuto=1\n";

TEST_F(IniTest, AFileIsTrustedOnlyAsTheStoreWritesIt) {
  EXPECT_TRUE(rt::IniStore::trusted(kGoodFile, "s"));
  const std::string good(kGoodFile);
  // All but a few are made from the good text. Dropping 8 characters removes the last line
  // "tuto=1" and both line ends around it, so the text stops at "later_key=3" with no newline;
  // offset 10 is the t of bgm_set, which becomes a NUL.
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {"cut mid-line", good.substr(0, good.size() - 8)},
      {"header case", "[S]" + good.substr(3)},
      {"unclosed header", "[s\n" + good.substr(4)},
      {"one NUL byte", good.substr(0, 10) + std::string(1, '\0') + good.substr(11)},
      {"CRLF", with_crlf(good)},
      {"spaces", "[s]\nexp = 9\n"},
      {"a key twice", good + "exp=1\n"},
      {"a key twice in a row", "[s]\nexp=1\nexp=1\n"},
      {"a second header", good + "[s]\nexp=1\n"},
      {"not a number", "[s]\nexp=nine\n"},
      {"blank line", good + "\n"},
      {"key above the header", "exp=1\n" + good},
      {"empty", ""},
  };
  for (const auto& [name, text] : damaged) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(rt::IniStore::trusted(text, "s"));
    write_text(file(), text);
    write_text(backup(), "[s]\nexp=7\n");
    // The copy kept in the previous round must not stand in for the one this round has to make.
    fs::remove(dir_ / "data.ini.damaged");

    rt::EventLog quiet;
    rt::IniStore store(quiet);
    store.set_location(dir_);
    store.open();
    EXPECT_EQ(store.read("s", "exp", -1), 7) << "the backup opens";
    const std::optional<rt::IniStore::LoadProblem> problem = store.take_load_problem();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->loaded, rt::IniStore::Fallback::backup);
    EXPECT_NE(problem->detail.find("damaged"), std::string::npos) << problem->detail;
    // Taking the problem also clears it, so a second call comes back empty.
    EXPECT_FALSE(store.take_load_problem()) << "told once";
    store.write("s", "tuto", 2);
    ASSERT_TRUE(store.close()) << store.last_error();

    EXPECT_EQ(read_text(backup()), "[s]\nexp=7\n") << "the good backup stays";
    EXPECT_EQ(read_text(dir_ / "data.ini.damaged"), text) << "the damaged file is kept aside";
    // The saved file is the backup's exp=7 plus the new tuto. Neither bgm_set nor later_key from
    // the damaged text may slip in.
    EXPECT_EQ(read_text(file()), "[s]\nexp=7\ntuto=2\n");
  }
}

TEST_F(IniTest, WithoutABackupWhatCanBeReadOpensAndSavesClean) {
  struct Case {
    std::string name, text;
    double exp;  // what opens; -1 for nothing
    rt::IniStore::Fallback loaded;
  };
  // Recovered means that keys could still be read under [s]: the cut file lacks only its last
  // newline and still gives 9. [S] is a different section, so nothing of it is loaded, and the
  // file over 1 MB is not used although it begins well.
  const std::vector<Case> cases = {
      {"cut mid-line", "[s]\nexp=9\ntuto=1", 9, rt::IniStore::Fallback::recovered},
      {"unclosed header after the keys", "[s]\nexp=9\n[s\nzz=1\n", 9,
       rt::IniStore::Fallback::recovered},
      {"header case", "[S]\nexp=9\n", -1, rt::IniStore::Fallback::nothing},
      {"binary", std::string("\x7f\0\x01[s]", 6), -1, rt::IniStore::Fallback::nothing},
      {"over 1 MB", "[s]\nexp=9\n" + std::string(2u << 20, ';'), -1,
       rt::IniStore::Fallback::nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(backup());
    write_text(file(), c.text);
    rt::EventLog quiet;
    {
      // The inner block destroys this store before the next ones write to the same file, since a
      // store that has written shuts others out while it lives.
      rt::IniStore store(quiet);
      store.set_location(dir_);
      store.open();
      EXPECT_EQ(store.read("s", "exp", -1), c.exp);
      const auto problem = store.take_load_problem();
      ASSERT_TRUE(problem);
      EXPECT_EQ(problem->loaded, c.loaded);
      store.write("s", "bgm_set", 1);
      ASSERT_TRUE(store.close());
    }
    const std::string saved = read_text(file());
    EXPECT_TRUE(rt::IniStore::trusted(saved, "s")) << saved;
    EXPECT_EQ(reread("bgm_set"), 1) << "what is written reads back";
    // The whole damaged file is kept aside, the large one included; its length is enough to show
    // that nothing was cut off.
    EXPECT_EQ(read_text(dir_ / "data.ini.damaged").size(), c.text.size());

    // Saving again and again neither grows the file nor brings the damage back.
    for (int i = 0; i < 3; ++i) {
      rt::IniStore again(quiet);
      again.set_location(dir_);
      again.open();
      // The first save replaced the damaged text, so later opens have no problem left to report.
      EXPECT_FALSE(again.take_load_problem());
      again.write("s", "bgm_set", i);
      ASSERT_TRUE(again.close());
    }
    // The values 0, 1 and 2 have one digit like the 1 saved first, so the size has to stay the
    // same to the byte.
    EXPECT_EQ(read_text(file()).size(), saved.size());
  }
}

TEST_F(IniTest, KeysAreExactlyWhatTheFileSays) {
  // Another program's upper-case key is a different key, kept, never merged.
  write_text(file(), "[s]\nBGM_SET=0\nbgm_set=1\n");
  EXPECT_EQ(reread("bgm_set"), 1);
  EXPECT_EQ(reread("BGM_SET"), 0);
  save("bgm_set", 0);
  // Only the lower-case key changes. Upper-case letters sort before lower-case ones, which keeps
  // BGM_SET first.
  EXPECT_EQ(read_text(file()), "[s]\nBGM_SET=0\nbgm_set=0\n");
}

TEST_F(IniTest, AFileThatCannotBeReadIsNeverOverwritten) {
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"a folder in its place", [this] { fs::create_directory(file()); }},
      {"no read permission",
       [this] {
         write_text(file(), kGoodFile);
         fs::permissions(file(), fs::perms::none);
       }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    if (name == "no read permission" && ::geteuid() == 0) continue;  // root reads anything
    // remove_all also clears the folder that the first case puts in the file's place.
    fs::remove_all(file());
    write_text(backup(), "[s]\nexp=7\n");
    make();
    rt::EventLog quiet;
    rt::IniStore store(quiet);
    store.set_location(dir_);
    store.open();
    EXPECT_EQ(store.read("s", "exp", -1), 7);
    const auto problem = store.take_load_problem();
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->unreadable);
    // The refusal is known as soon as the file has been opened, before any write is tried.
    EXPECT_FALSE(store.write_refusal().empty());
    store.write("s", "exp", 8);
    EXPECT_FALSE(store.close());
    EXPECT_NE(store.last_error().find("cannot read"), std::string::npos) << store.last_error();
    // Deleting is refused as well: both the file and its backup must still be there afterwards.
    store.delete_file();
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_EQ(read_text(backup()), "[s]\nexp=7\n");
    // Gives the permissions back so that the next round and the cleanup find an ordinary entry.
    fs::permissions(file(), fs::perms::owner_all);
  }
}

TEST_F(IniTest, ASecondProcessOnTheFolderReadsButRefusesToWrite) {
  // This save makes store_ the holder of the folder's lock, and it stays the holder to the end of
  // the test.
  save("exp", 1);
  // With the process id in the name, two processes never stage into the same file.
  EXPECT_NE(store_.staging_path().string().find(std::to_string(::getpid())), std::string::npos);
  {
    rt::EventLog quiet;
    rt::IniStore second(quiet);
    second.set_location(dir_);
    second.open();
    EXPECT_EQ(second.read("s", "exp", -1), 1);
    second.write("s", "exp", 2);
    EXPECT_FALSE(second.close());
    // Both stores live in this process, so the holder named in the message is the test's own id.
    // Reading worked; only the write is turned down.
    EXPECT_NE(second.last_error().find("another copy of the game (process " +
                                       std::to_string(::getpid()) + ")"),
              std::string::npos)
        << second.last_error();
    // The second store may not delete either, and the 1 saved by the holder must survive.
    second.delete_file();
    EXPECT_EQ(reread("exp"), 1);
  }
  save("exp", 3);
  EXPECT_EQ(reread("exp"), 3) << "the holder goes on saving";
}

TEST_F(IniTest, StagingFilesOfAKilledProcessAreCleanedByTheNextHolder) {
  // 4242 plays the process that died between staging and renaming. Leftovers for data.ini and its
  // backup are both covered.
  write_text(dir_ / "data.ini.4242.tmp", "[s]\nexp=1\n");
  write_text(dir_ / "data.ini.bak.4242.tmp", "[s]\nexp=1\n");
  write_text(dir_ / "settings.ini.4242.tmp", "other file");
  save("exp", 1);
  EXPECT_FALSE(fs::exists(dir_ / "data.ini.4242.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "data.ini.bak.4242.tmp"));
  // Staging files of another ini file do not belong to this store and have to stay.
  EXPECT_TRUE(fs::exists(dir_ / "settings.ini.4242.tmp"));
}

}  // namespace
