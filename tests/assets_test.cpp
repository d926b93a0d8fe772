/*
 * Tests the loading of an asset folder into a bank, using a small folder built in the temp
 * directory. The good case writes the folder, loads it and compares sprites, sounds and font with
 * the JSON it came from. The broken cases write the same folder, damage one thing and expect an
 * error whose text names the place and the problem. A last test loads twice, the second time from
 * a damaged folder, and looks for the first load's content.
 */
#include "runtime/assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "runtime/raster/png.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The parent folders come first because an output stream does not create them. The stream is a
// temporary, so the file is flushed and closed when the statement ends and can be read at once.
void write_file(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void write_png(const fs::path& file, int w, int h) {
  fs::create_directories(file.parent_path());
  std::vector<std::uint32_t> px(std::size_t(w) * h);
  // Opaque pixels that carry their own index in the low bits, so a test can tell which pixel it
  // got: index 1 is 0xFF000001.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | std::uint32_t(i);
  ASSERT_TRUE(rt::raster::write_png(file, w, h, px.data()));
}

// An asset folder as the content pipeline writes it, held as editable JSON so
// each broken case changes one thing before writing it out.
struct AssetFolder {
  fs::path dir;
  // The sprites differ on purpose. spr_b has two frames side by side on the second sheet, while
  // spr_a has one frame and a box whose right and bottom are -1, which stands for an empty box.
  // Box edges are inclusive: 23 is the last row of a sprite 24 high.
  json sprites = {{"sheets", json::array({"sprites/sheet0.png", "sprites/sheet1.png"})},
                  {"sprites",
                   {{"spr_b",
                     {{"sheet", 1},
                      {"w", 16},
                      {"h", 24},
                      {"origin", {8, 24}},
                      {"bbox", {2, 4, 13, 23}},
                      {"frames", {{0, 0}, {16, 0}}}}},
                    {"spr_a",
                     {{"sheet", 0},
                      {"w", 4},
                      {"h", 4},
                      {"origin", {0, 0}},
                      {"bbox", {0, 0, -1, -1}},
                      {"frames", {{4, 4}}}}}}}};
  // The lengths are picked for rounding. At 60 frames a second and 44100 Hz a frame is 735
  // samples, so 736 just spills into a second frame; 441000 samples are ten seconds; 0 samples
  // tests the lower limit.
  json sounds = {
      {"sounds",
       {{"sfx_b",
         {{"file", "sounds/sfx_b.wav"}, {"samples", 736}, {"rate", 44100}, {"music", false}}},
        {"sound_a",
         {{"file", "music/sound_a.ogg"}, {"samples", 441000}, {"rate", 44100}, {"music", true}}},
        {"sfx_c",
         {{"file", "sounds/sfx_c.wav"}, {"samples", 0}, {"rate", 22050}, {"music", false}}}}}};
  json fonts = {{"fonts", {{"fnt", {{"file", "fonts/fnt.fnt"}}}}}};
  std::string fnt =
      "info face=\"Coreshard Pixel\" size=-8 bold=0\n"
      "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1 packed=0\n"
      "page id=0 file=\"fnt_0.png\"\n"
      "chars count=2\n"
      "char id=65 x=0 y=0 width=5 height=7 xoffset=0 yoffset=1 xadvance=6 page=0 chnl=15\n"
      "char id=32   x=5 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\n"
      "kernings count=1\n"
      "kerning first=65 second=65 amount=-1\n";

  // Only picks the path and clears it; nothing exists on disk until write(), so a test may edit
  // the JSON members first.
  AssetFolder() {
    // Unique per run: other runs of the suite may share the temp folder.
    dir =
        fs::temp_directory_path() / ("coreshard_assets_" + std::to_string(std::random_device{}()) +
                                     "_" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
  }
  ~AssetFolder() { fs::remove_all(dir); }

  void write() {
    // The sizes leave no slack: spr_a at (4, 4) ends exactly at the edge of the 8 by 8 sheet, and
    // the two frames of spr_b fill 32 by 24. Shrinking a sheet would break the good case.
    write_png(dir / "sprites/sheet0.png", 8, 8);
    write_png(dir / "sprites/sheet1.png", 32, 24);
    write_png(dir / "fonts/fnt_0.png", 16, 16);
    // Four bytes are enough for the sounds, as the tests need the files to exist but not to
    // decode; the lengths come from sounds.json.
    write_file(dir / "sounds/sfx_b.wav", "RIFF");
    write_file(dir / "sounds/sfx_c.wav", "RIFF");
    write_file(dir / "music/sound_a.ogg", "OggS");
    write_file(dir / "fonts/fnt.fnt", fnt);
    write_file(dir / "sprites.json", sprites.dump());
    write_file(dir / "sounds.json", sounds.dump());
    write_file(dir / "fonts.json", fonts.dump());
  }
};

TEST(AssetsLoad, ReadsTheThreeManifests) {
  AssetFolder folder;
  folder.write();
  rt::AssetBank bank;
  bank.load(folder.dir);

  const rt::Sprite* b = bank.sprite("spr_b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->w, 16);
  EXPECT_EQ(b->h, 24);
  EXPECT_EQ(b->origin_x, 8);
  EXPECT_EQ(b->origin_y, 24);
  EXPECT_EQ(b->bbox.left, 2);
  EXPECT_EQ(b->bbox.bottom, 23);
  ASSERT_EQ(b->frame_count(), 2);
  EXPECT_EQ(b->frames[1].x, 16);
  ASSERT_EQ(bank.sheets().size(), 3u);  // two sprite sheets and the font page
  // A sprite's sheet is an index into the bank's own list. Width 32 shows that it leads to the
  // second sheet, and pixel 1 shows that colour channels and pixel order survived the PNG round
  // trip.
  EXPECT_EQ(bank.sheets()[std::size_t(b->sheet)].w, 32);
  EXPECT_EQ(bank.sheets()[std::size_t(b->sheet)].pixels[1], 0xFF000001u);
  EXPECT_TRUE(bank.sprite("spr_a")->bbox.empty());

  // Sounds in name order, lengths in frames rounded up and never 0.
  ASSERT_EQ(bank.sounds().size(), 3u);
  // Expected order and frame count: 736 / 735 rounds up to 2, 0 is raised to 1, and 441000 / 735
  // is 600. The manifest lists sfx_c last, so the order must come from sorting.
  const std::pair<const char*, int> order[] = {{"sfx_b", 2}, {"sfx_c", 1}, {"sound_a", 600}};
  for (int i = 0; i < 3; ++i) {
    const rt::Sound& s = *bank.sounds()[std::size_t(i)];
    EXPECT_EQ(s.name, order[i].first);
    EXPECT_EQ(s.index, i);
    EXPECT_EQ(s.length_frames, order[i].second) << s.name;
  }
  EXPECT_TRUE(bank.sound("sound_a")->music);
  EXPECT_EQ(bank.sound("sfx_b")->file, folder.dir / "sounds/sfx_b.wav");

  const rt::Font* f = bank.font("fnt");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->size, 8);
  EXPECT_EQ(f->line_height, 10);
  EXPECT_EQ(f->base, 8);
  // The font page shares the sheet list with the sprites; 16 is the width of the page, unlike the
  // 8 and 32 of the sprite sheets.
  EXPECT_EQ(bank.sheets()[std::size_t(f->sheet)].w, 16);
  ASSERT_NE(f->glyph('A'), nullptr);
  EXPECT_EQ(f->glyph('A')->w, 5);
  EXPECT_EQ(f->glyph('A')->yoffset, 1);
  EXPECT_EQ(f->glyph(' ')->xadvance, 3);
  // A character that the descriptor does not list gives null, not a substitute glyph.
  EXPECT_EQ(f->glyph('B'), nullptr);
}

TEST(AssetsLoad, AcceptsEmptyManifests) {
  AssetFolder folder;
  folder.sprites = {{"sheets", json::array()}, {"sprites", json::object()}};
  folder.sounds = {{"sounds", json::object()}};
  folder.fonts = {{"fonts", json::object()}};
  // The images, sounds and descriptor are still written, but no manifest refers to them, so they
  // must not turn up in the bank.
  folder.write();
  rt::AssetBank bank;
  bank.load(folder.dir);
  EXPECT_TRUE(bank.sheets().empty());
  EXPECT_TRUE(bank.sounds().empty());
}

struct BrokenCase {
  const char* name;
  std::function<void(AssetFolder&)> damage;  // after the folder is written
  std::vector<std::string> message;          // each must appear in the error
};

// Writes out the text files again after a member was edited. The damage is done after write(), so
// without this call an edit would stay in memory and the load would succeed.
void rewrite(AssetFolder& f) {
  write_file(f.dir / "sprites.json", f.sprites.dump());
  write_file(f.dir / "sounds.json", f.sounds.dump());
  write_file(f.dir / "fonts.json", f.fonts.dump());
  write_file(f.dir / "fonts/fnt.fnt", f.fnt);
}

json& sprite_a(AssetFolder& f) { return f.sprites["sprites"]["spr_a"]; }

void replace_in_fnt(AssetFolder& f, const std::string& from, const std::string& to) {
  // Changes the first match only, which for "x=0 y=0" is the glyph for 65. If the text is not
  // found, replace() throws std::out_of_range, so a case that no longer fits the descriptor fails
  // instead of testing nothing.
  f.fnt.replace(f.fnt.find(from), from.size(), to);
  rewrite(f);
}

// One row per fault, with the message parts kept short so that wording around them may change. In
// the glyph row, x 12 plus width 5 makes 17, one past the 16-pixel page.
const BrokenCase kBroken[] = {
    {"no sprites.json",
     [](AssetFolder& f) { fs::remove(f.dir / "sprites.json"); },
     {"sprites.json", "not found"}},
    {"no sounds.json",
     [](AssetFolder& f) { fs::remove(f.dir / "sounds.json"); },
     {"sounds.json", "not found"}},
    {"no fonts.json",
     [](AssetFolder& f) { fs::remove(f.dir / "fonts.json"); },
     {"fonts.json", "not found"}},
    {"bad JSON",
     [](AssetFolder& f) { write_file(f.dir / "sounds.json", "{\"sounds\": {"); },
     {"sounds.json", "not valid JSON"}},
    {"no sprites object",
     [](AssetFolder& f) {
       f.sprites.erase("sprites");
       rewrite(f);
     },
     {"sprites.json", "missing \"sprites\""}},
    {"sprite without w",
     [](AssetFolder& f) {
       sprite_a(f).erase("w");
       rewrite(f);
     },
     {"sprites.json", "sprite \"spr_a\"", "missing \"w\""}},
    {"origin not a pair",
     [](AssetFolder& f) {
       sprite_a(f)["origin"] = json::array({1});
       rewrite(f);
     },
     {"sprite \"spr_a\"", "\"origin\""}},
    {"fractional size",
     [](AssetFolder& f) {
       sprite_a(f)["h"] = 2.5;
       rewrite(f);
     },
     {"sprite \"spr_a\"", "\"h\" must be a whole number"}},
    {"frame outside its sheet",
     [](AssetFolder& f) {
       // Frame 0 fits; frame 1 starts at x 5 and is 4 wide, so it would end at 9 on a sheet 8
       // wide. The message must therefore name frame 1.
       sprite_a(f)["frames"] = {{0, 0}, {5, 0}};
       rewrite(f);
     },
     {"sprite \"spr_a\"", "frame 1 at (5, 0)", "outside", "sprites/sheet0.png"}},
    {"no frames",
     [](AssetFolder& f) {
       sprite_a(f)["frames"] = json::array();
       rewrite(f);
     },
     {"sprite \"spr_a\"", "\"frames\""}},
    {"sheet index past the list",
     [](AssetFolder& f) {
       // The folder has sheets 0 and 1, so 2 is the first index past the end.
       sprite_a(f)["sheet"] = 2;
       rewrite(f);
     },
     {"sprite \"spr_a\"", "sheet 2"}},
    {"bbox outside the frame",
     [](AssetFolder& f) {
       // With inclusive edges, the last column of a sprite 4 wide is 3; a right edge of 4 is one
       // too far.
       sprite_a(f)["bbox"] = {0, 0, 4, 3};
       rewrite(f);
     },
     {"sprite \"spr_a\"", "\"bbox\""}},
    {"missing sheet",
     [](AssetFolder& f) { fs::remove(f.dir / "sprites/sheet1.png"); },
     {"sprites.json", "sheet 1", "sheet1.png", "not found"}},
    {"sheet that is no PNG",
     [](AssetFolder& f) { write_file(f.dir / "sprites/sheet0.png", "GIF89a...."); },
     {"sheet 0", "sheet0.png", "not a readable PNG"}},
    {"sound file missing",
     [](AssetFolder& f) { fs::remove(f.dir / "sounds/sfx_c.wav"); },
     {"sounds.json", "sound \"sfx_c\"", "sfx_c.wav", "not found"}},
    {"sound without rate",
     [](AssetFolder& f) {
       f.sounds["sounds"]["sfx_b"].erase("rate");
       rewrite(f);
     },
     {"sound \"sfx_b\"", "missing \"rate\""}},
    {"music flag not a boolean",
     [](AssetFolder& f) {
       // In JSON the number 1 is not the boolean true, and the loader must not convert it.
       f.sounds["sounds"]["sfx_b"]["music"] = 1;
       rewrite(f);
     },
     {"sound \"sfx_b\"", "\"music\""}},
    {"font descriptor missing",
     [](AssetFolder& f) { fs::remove(f.dir / "fonts/fnt.fnt"); },
     {"fonts.json", "font \"fnt\"", "fnt.fnt", "not found"}},
    {"font without common line",
     [](AssetFolder& f) { replace_in_fnt(f, "common lineHeight=10", "commons lineHeight=10"); },
     {"font \"fnt\"", "fnt.fnt", "\"common\""}},
    {"font field not a number",
     [](AssetFolder& f) { replace_in_fnt(f, "xadvance=6", "xadvance=six"); },
     {"font \"fnt\"", "fnt.fnt:5", "xadvance"}},
    {"glyph outside its page",
     [](AssetFolder& f) { replace_in_fnt(f, "x=0 y=0", "x=12 y=0"); },
     {"font \"fnt\"", "char 65", "fnt_0.png"}},
    {"font of two pages",
     [](AssetFolder& f) { replace_in_fnt(f, "pages=1", "pages=2"); },
     {"font \"fnt\"", "one page"}},
    {"font page missing",
     [](AssetFolder& f) { fs::remove(f.dir / "fonts/fnt_0.png"); },
     {"font \"fnt\"", "fnt_0.png", "not found"}},
};

class AssetsBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(AssetsBroken, FailsNamingTheProblem) {
  AssetFolder folder;
  folder.write();
  GetParam().damage(folder);
  rt::AssetBank bank;
  try {
    bank.load(folder.dir);
    // Reached only if the load did not throw. An exception of another type than std::runtime_error
    // is not caught below and fails the test too.
    FAIL() << "loaded";
  } catch (const std::runtime_error& e) {
    for (const std::string& part : GetParam().message)
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos)
          << "\"" << part << "\" not in: " << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, AssetsBroken, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<BrokenCase>& param) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "no sprites.json" becomes "no_sprites_json". Names must
                           // stay distinct after this replacement.
                           std::string name;
                           for (const char* p = param.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(AssetsLoad, AFailedLoadLeavesTheBankAsItWas) {
  AssetFolder folder;
  folder.write();
  rt::AssetBank bank;
  bank.load(folder.dir);
  // The other two manifests stay readable, so a loader that replaced the bank's content piece by
  // piece could be caught by the checks below.
  fs::remove(folder.dir / "fonts.json");
  EXPECT_THROW(bank.load(folder.dir), std::runtime_error);
  EXPECT_NE(bank.sprite("spr_a"), nullptr);
  EXPECT_NE(bank.font("fnt"), nullptr);
  EXPECT_EQ(bank.sounds().size(), 3u);
}

}  // namespace
