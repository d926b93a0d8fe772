// Checks of the generated content: the manifest agrees with its sheets, every
// sprite the game names exists with the frames its behaviour needs, the fonts
// cover every character the game prints, and every PNG is a valid image.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "runtime/assets.hpp"

namespace fs = std::filesystem;

namespace {

// CORESHARD_ASSET_DIR is a macro set outside this code. The manifest, fonts, icons and sheets are
// all looked up below this folder.
const fs::path kAssets = CORESHARD_ASSET_DIR;

// A missing file is reported by name first; the expectation does not stop the function, so parsing
// the unopened stream then throws and ends the test.
nlohmann::json read_json(const fs::path& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << "missing " << file;
  return nlohmann::json::parse(in);
}

// 0 by 0 stands for "not readable as a PNG", so callers test for a width above 0 instead of
// handling an error.
struct PngSize {
  int w = 0, h = 0;
};

// Width and height from the IHDR chunk, which every PNG starts with.
PngSize png_size(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  // The 24 bytes are the 8-byte signature, the chunk's length and type (4 each), then width and
  // height (4 each). A missing or shorter file fails this read.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {};
  // PNG stores numbers with the highest byte first, so the bytes 0, 0, 1, 0 give 256.
  auto be32 = [&](int at) {
    return static_cast<int>(head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]);
  };
  if (head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {};
  return {be32(16), be32(20)};
}

// Sprites the game names, with the fewest frames each may have. An effect
// removed when its frame index reaches n needs more than n frames; a menu
// entry shows frames 0 and 1; a random-frame debris piece needs every frame it
// may pick.
const std::map<std::string, int> kMinFrames = {
    // the player; the back views face a door or screen
    {"s_p_s", 1},
    {"s_p_r", 2},
    {"s_p_ju", 1},
    {"s_p_jd", 1},
    {"s_p_back_l", 1},
    {"s_p_back_r", 1},
    {"spr_o_p_die", 1},
    // the HUD: one panel per weapon state, four layout badges
    {"spr_we_ui0", 1},
    {"spr_we_ui1", 1},
    {"spr_we_ui2", 1},
    {"spr_we_ui3", 1},
    {"spr_we_ui4", 1},
    {"spr_we_ui5", 1},
    {"spr_wp_ui", 4},
    {"spr_shil_ui", 1},
    {"spr_jump_gauge", 1},
    {"spr_ui_ef", 2},
    // boss health bar, fade panel, pause pictures
    {"spr_bosshp_bar_box", 1},
    {"spr_bosshp_bar", 1},
    {"spr_bosshp_bar2", 1},
    {"spr_fade_out", 1},
    {"spr_pp", 1},
    {"spr_pp_mo", 1},
    {"spr_pp_game_pad", 1},
    // a tileset per region, sixteen tiles each
    {"spr_tiles_lab", 16},
    {"spr_tiles_home", 16},
    {"spr_tiles_stone", 16},
    {"spr_tiles_bridge", 16},
    {"spr_tiles_jungle", 16},
    {"spr_tiles_desert", 16},
    {"spr_tiles_night", 16},
    {"spr_tiles_ice", 16},
    {"spr_tiles_sea", 16},
    {"spr_tiles_arena", 16},
    // effects removed when their frame index reaches a limit: more frames than it
    {"spr_expl", 13},
    {"spr_expl1", 4},
    {"spr_expl_red", 13},
    {"spr_stome", 8},
    {"spr_tring", 5},
    {"spr_boss_blood_ef", 5},
    {"spr_stone1_ef", 8},
    {"spr_boss2_egg_ef", 8},
    {"spr_boss2_bl_ef", 4},
    {"spr_o_w1_ef", 18},
    {"spr_o_w3_ef", 7},
    {"spr_o_w3_delete_ef", 7},
    {"spr_stone_title_ef", 5},
    // effects that end with their animation
    {"spr_ice_expl", 2},
    {"spr_ssmak_ex", 2},
    {"spr_ani_cul_ef", 2},
    {"spr_ice_block_ef", 2},
    {"spr_boss_no_ef", 2},
    {"spr_tring_ty3", 2},
    {"spr_w4_ef", 2},
    {"spr_w4_ef0", 2},
    {"spr_w4_ef00", 2},
    {"spr_w4_ef000", 1},
    {"spr_expl_mine", 2},
    {"spr_expl_mine0", 2},
    {"spr_ui_ef", 2},
    {"spr_op_jump_ef", 2},
    {"spr_boss3_stone_ef", 2},
    {"spr_boss7_frie_ef", 2},
    {"spr_broken_bl", 1},
    // pieces that stop at a random frame: every frame they may pick
    {"spr_jungle_ef", 3},
    {"spr_samak_pai", 3},
    {"spr_statue_ef", 3},
    {"spr_statue_ef_big", 3},
    {"spr_water_ef", 4},
    {"spr_water_ef_2", 4},
    {"spr_boss11_ef1", 5},
    {"spr_boss11_ef2", 3},
    {"spr_ef_lvup", 6},
    // shrinking and still effects
    {"spr_boss_no1_ef", 1},
    {"spr_ice_ef_pixel", 1},
    {"spr_shil_gr", 1},
    {"spr_shil_ef", 1},
    {"spr_player_die_ef", 1},
    {"spr_player_die_ef_mini", 1},
    {"spr_lv_up", 1},
    {"spr_o_p_what", 1},
    {"spr_expl_mine0_set", 1},
    {"spr_stone_pe2", 1},
    {"spr_title_star", 1},
    // projectiles: the land mine shows frame 1 once armed
    {"spr_o_w", 1},
    {"spr_o_w2", 2},
    {"spr_o_w3", 1},
    {"spr_o_w3_mini", 1},
    {"spr_o_w4", 1},
    // items, their box and the pickup marker
    {"spr_oil", 1},
    {"spr_shil", 1},
    {"spr_key_tele", 1},
    {"spr_idcard", 1},
    {"spr_ballet1", 1},
    {"spr_ballet2", 1},
    {"spr_ballet3", 1},
    {"spr_ballet4", 1},
    {"spr_gas", 1},
    {"spr_key1", 1},
    {"spr_stone_pice", 1},
    {"spr_item_box", 1},
    {"spr_item_bos_ef", 2},
};

// Both manifest tests read one shared copy of sprites.json. It is parsed once before the first of
// them and must stay unchanged.
class Manifest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { manifest_ = read_json(kAssets / "sprites.json"); }
  static nlohmann::json manifest_;
};
nlohmann::json Manifest::manifest_;

TEST_F(Manifest, EverySheetExistsAndEveryFrameLiesInsideItsSheet) {
  const auto& sheets = manifest_.at("sheets");
  // With no sheets the loop below would pass without checking anything.
  ASSERT_FALSE(sheets.empty());
  std::vector<PngSize> sizes;
  for (const auto& s : sheets) {
    // A sprite refers to its sheet by position in this list, so a size is pushed for an unreadable
    // file too; skipping it would shift every later index.
    sizes.push_back(png_size(kAssets / s.get<std::string>()));
    EXPECT_GT(sizes.back().w, 0) << s << " is not a PNG";
  }
  for (const auto& [name, s] : manifest_.at("sprites").items()) {
    SCOPED_TRACE(name);
    int sheet = s.at("sheet"), w = s.at("w"), h = s.at("h");
    // These two stop the test instead of just noting a failure, because the index is used on sizes
    // below.
    ASSERT_GE(sheet, 0);
    ASSERT_LT(sheet, static_cast<int>(sizes.size()));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    ASSERT_FALSE(s.at("frames").empty());
    for (const auto& f : s.at("frames")) {
      int x = f.at(0), y = f.at(1);
      // The right and bottom edges are exclusive here: a frame 16 wide at x 48 just fits a sheet
      // 64 wide, and one at x 49 does not.
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= sizes[sheet].w && y + h <= sizes[sheet].h)
          << "frame at " << x << "," << y;
    }
    const auto& b = s.at("bbox");
    // The box is left, top, right, bottom with both ends included, so a sprite 16 wide allows a
    // right edge of 15 at most. A right edge left of the left one means an empty box, which has no
    // bounds to check.
    if (b.at(2) >= b.at(0)) {
      EXPECT_TRUE(b.at(0) >= 0 && b.at(1) >= 0 && b.at(2) < w && b.at(3) < h) << "bbox " << b;
    }
    EXPECT_EQ(s.at("origin").size(), 2u);
  }
}

TEST_F(Manifest, EveryNamedSpriteHasTheFramesItsBehaviourNeeds) {
  const auto& sprites = manifest_.at("sprites");
  for (const auto& [name, least] : kMinFrames) {
    // Stops at the first missing name, since at() on the next line would throw for it.
    ASSERT_TRUE(sprites.contains(name)) << name << " is missing";
    EXPECT_GE(sprites.at(name).at("frames").size(), static_cast<size_t>(least)) << name;
  }
}

// The font characters of every text the game draws with each font, and of the
// quoted texts in general for the text-box font.
struct FontNeed {
  // The key of the font in fonts.json.
  const char* font;
  std::string chars;
};
// Each string is only a pool of characters. Order and repeats do not matter, so new game text can
// be appended as it is; a character absent here is not checked.
const FontNeed kFontNeeds[] = {
    {"fnt",
     "No bullet ME-1 Bullet Land mine X-ZERO Bullet MI-DX Bullet LV.0123456789 EXP:/ "
     "- BGM - Design Graphic Made by Program SFX Special thanks Test Thank you for playing "
     "Translation Start ver 1.0.2.5 Press the Enter key to skip Start [A] [K] [X] confirm "
     "navigate with Up Arrow and Down Arrow on the menu W key S kwy Options Credits Exit"},
    {"fnt_box",
     "You got the oil. shield. Teleport IDcard. ME-1 Bullet Land mine X-ZERO MI-DX Jump gas "
     "Find the bullet You beat the boss and get a core shard! Red Key! All doors unlocked.. "
     "Checking ID card... Come on, we're going home. I'm sorry for not believing in you. "
     "People who only see one side of things engage in quarrels and disputes. "
     "So everything you said was true. The island's power is stabilized! You are not ready yet. "
     "You need IDcard. You need a red key. You need oil. You use the red key! You're safe now. "
     "locked. 0123456789 ?()"},
};

// Reads a text font description: the glyph codes are returned, and the image named by its page
// line goes into `page`. With several page lines the last one wins; with none, `page` keeps what
// the caller passed.
std::set<int> font_chars(const fs::path& fnt, fs::path& page) {
  std::ifstream in(fnt);
  EXPECT_TRUE(in) << "missing " << fnt;
  std::set<int> ids;
  for (std::string line; std::getline(in, line);) {
    // The prefix is 8 characters long and atoi stops at the first non-digit, so "char id=65 x=3"
    // gives 65. A "chars count=" line does not match, because an s follows "char".
    if (line.rfind("char id=", 0) == 0) ids.insert(std::atoi(line.c_str() + 8));
    // The value starts 6 characters after the match, past file=" itself, and ends at the next
    // quote. In page id=0 file="a.png" the match is at 10 and the closing quote at 21, so 21 - 10
    // - 6 = 5 characters are taken. The name is relative to the font file's folder.
    if (auto at = line.find("file=\""); line.rfind("page", 0) == 0 && at != std::string::npos)
      page = fnt.parent_path() / line.substr(at + 6, line.find('"', at + 6) - at - 6);
  }
  return ids;
}

TEST(Fonts, EachListedFontCoversTheCharactersTheGameDrawsWithIt) {
  auto fonts = read_json(kAssets / "fonts.json").at("fonts");
  for (const FontNeed& need : kFontNeeds) {
    SCOPED_TRACE(need.font);
    ASSERT_TRUE(fonts.contains(need.font));
    fs::path page;
    auto ids = font_chars(kAssets / fonts.at(need.font).at("file").get<std::string>(), page);
    // If the description named no page, the path is still empty, cannot be opened and gives width
    // 0, so that case fails here too.
    EXPECT_GT(png_size(page).w, 0) << "page " << page;
    for (char c : need.chars) EXPECT_TRUE(ids.count(c)) << "no glyph '" << c << "'";
  }
}

TEST(Icons, EverySizeIsASquarePngOfThatSize) {
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    // A missing icon reads as 0 by 0 and so fails both checks.
    PngSize s = png_size(kAssets / "icons" / ("coreshard-" + std::to_string(size) + ".png"));
    EXPECT_EQ(s.w, size);
    EXPECT_EQ(s.h, size);
  }
}

TEST(Images, EveryGeneratedPngPassesIdentify) {
  // The decoder is an outside program, so a machine without it skips this test and does not fail
  // it.
  if (std::system("identify -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick";
  int checked = 0;
  for (const char* dir : {"sprites", "fonts", "icons", "tiles"})
    for (const auto& e : fs::directory_iterator(kAssets / dir)) {
      if (e.path().extension() != ".png") continue;
      // The option makes warnings count as failures in the exit code. The single quotes keep a
      // path with spaces in one piece.
      std::string cmd = "identify -regard-warnings '" + e.path().string() + "' > /dev/null 2>&1";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << e.path();
      ++checked;
    }
  // Folders without a single PNG would otherwise pass.
  EXPECT_GT(checked, 0);
}

TEST(Content, TheRuntimeLoadsTheGeneratedAssetsAndFindsEveryNameTheGameUses) {
  rt::AssetBank bank;
  // Catching the exception here puts the loader's own message in the failure.
  try {
    bank.load(kAssets);
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  // Must stop on null, as the next check dereferences the sprite; the font check below is fatal
  // for the same reason.
  ASSERT_NE(bank.sprite("s_p_s"), nullptr);
  // The loaded count is compared with the manifest read afresh, so the test holds however many
  // frames the sheet gets.
  EXPECT_EQ(
      bank.sprite("s_p_s")->frame_count(),
      static_cast<int>(read_json(kAssets / "sprites.json")["sprites"]["s_p_s"]["frames"].size()));
  ASSERT_NE(bank.font("fnt_box"), nullptr);
  EXPECT_NE(bank.font("fnt_box")->glyph('?'), nullptr);
  std::vector<std::string> missing;
  // Each unresolved entry starts with its kind and a space. Only sprites and fonts count here;
  // entries of other kinds are passed over.
  for (const std::string& name : bank.resolve_declared())
    if (name.rfind("sprite ", 0) == 0 || name.rfind("font ", 0) == 0) missing.push_back(name);
  EXPECT_TRUE(missing.empty()) << "first missing: " << (missing.empty() ? "" : missing[0]) << " ("
                               << missing.size() << " in all)";
}

// The generator itself, run as the build runs it, on small sources.
class Generator : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("coreshard_artgen_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "pal");
    // Defines the two colours the sources below draw with, k and y. The temporary stream closes at
    // the end of the statement, so the file is complete before the generator starts.
    std::ofstream(dir_ / "pal" / "p.pal") << "k 000000 outline\ny ffee00 yellow\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs a command of the generator; returns its exit code and keeps its messages.
  int run(const std::string& args) {
    // The tool is expected beside the asset folder's parent, under tools/art, so it must be built
    // before these tests run.
    fs::path tool = kAssets.parent_path() / "tools" / "art" / "coreshard_artgen";
    std::string cmd =
        "'" + tool.string() + "' " + args + " > '" + (dir_ / "log").string() + "' 2>&1";
    // The log is overwritten by each run, so log_ holds the messages of the latest command only.
    // Error output is joined to it, since the redirection to the file comes first.
    int rc = std::system(cmd.c_str());
    std::ifstream in(dir_ / "log");
    log_.assign(std::istreambuf_iterator<char>(in), {});
    // std::system returns a wait status, not the exit code itself. -1 means no normal exit, which
    // no test here accepts.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  // Writes the source as f.spr, the name error messages quote, and has it turned into f.frames,
  // the input of a later pack command.
  int family(const std::string& source) {
    std::ofstream(dir_ / "f.spr") << source;
    return run("family '" + (dir_ / "f.spr").string() + "' '" + (dir_ / "pal").string() + "' '" +
               (fs::path(CORESHARD_SOURCE_DIR) / "content" / "fonts").string() + "' '" +
               (dir_ / "f.frames").string() + "'");
  }

  fs::path dir_;
  std::string log_;
};

// Sprite a is 4 by 4 with two frames. Its first frame fills columns and rows 1 to 2 and its second
// only the pixel at 2,2.
TEST_F(Generator, PacksAFamilyWithDefaultOriginBoundsAndMirroredCopies) {
  ASSERT_EQ(
      family("palette p\nsprite a\nframe\n....\n.ky.\n.yy.\n....\n\nframe\n....\n....\n..k.\n....\n"
             "\nmirror b of a\nsprite c origin=0,3 bbox=0,0,1,1\nframe\nyy\nyy\n"),
      0)
      << log_;
  // Packing needs the f.frames file of the step before and writes sprites.json into the same
  // folder.
  ASSERT_EQ(run("pack '" + dir_.string() + "' '" + (dir_ / "f.frames").string() + "'"), 0) << log_;
  auto sprites = read_json(dir_ / "sprites.json").at("sprites");
  // No origin was given, so it falls in the middle: 4 / 2 = 2 both ways.
  EXPECT_EQ(sprites.at("a").at("origin"), nlohmann::json({2, 2}));
  EXPECT_EQ(sprites.at("a").at("bbox"), nlohmann::json({1, 1, 2, 2}));  // over both frames
  EXPECT_EQ(sprites.at("a").at("frames").size(), 2u);
  // Mirroring maps column x to 3 - x, so columns 1 to 2 become 2 to 1 and the box stays the same.
  EXPECT_EQ(sprites.at("b").at("bbox"), nlohmann::json({1, 1, 2, 2}));
  // A given origin is kept as written, even below the image, which has only rows 0 and 1.
  EXPECT_EQ(sprites.at("c").at("origin"), nlohmann::json({0, 3}));
  EXPECT_EQ(sprites.at("c").at("bbox"), nlohmann::json({0, 0, 1, 1}));
}

TEST_F(Generator, RejectsBrokenSourcesNamingTheLine) {
  struct Case {
    const char* source;
    const char* message;
  } cases[] = {
      {"palette p\nsprite a\nframe\nkk\nkkk\n", "f.spr:5: grid row is 3 wide"},
      {"palette p\nsprite a\nframe\nkq\n", "has no colour 'q'"},
      {"sprite a\nframe\nkk\n", "no palette chosen"},
      {"palette p\nrecipe a spark size=5 colors=yk sise=3\n", "does not use sise"},
      {"palette p\nrecipe a sparkle\n", "no recipe named sparkle"},
      {"palette p\nsprite a\nframe\nk\n\nsprite a\nframe\ny\n", "a defined twice"},
      {"palette p\nmirror b of a\n", "no earlier sprite named a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Exactly 1 is required, so a tool that cannot be started or ends abnormally does not pass as
    // a rejection.
    EXPECT_EQ(family(c.source), 1);
    EXPECT_NE(log_.find(c.message), std::string::npos) << log_;
  }
}

TEST(Content, GeneratedAssetsStayUnderTheSizeBudget) {
  // Adds up file sizes through all subfolders, in bytes; the limit is 40 * 1024 * 1024 = 41943040,
  // and reaching it exactly already fails.
  std::uintmax_t total = 0;
  for (const char* dir : {"sprites", "fonts", "icons", "tiles"})
    for (const auto& e : fs::recursive_directory_iterator(kAssets / dir))
      if (e.is_regular_file()) total += e.file_size();
  EXPECT_LT(total, 40u * 1024 * 1024);
}

}  // namespace
