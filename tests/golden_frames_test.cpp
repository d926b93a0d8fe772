// Whole frames of real rooms and fights, through the real binary, compared
// with the pixels they had before the rasterizer's fast paths: sky layers,
// tiles, plain, mirrored, tinted, translucent and turned sprites, text boxes
// and the HUD. A frame is kept as a hash of its pixels; when a change to the
// art or a room is meant to alter one, the failure message gives the new hash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "run_binary.hpp"
#include "runtime/raster/png.hpp"

namespace {

namespace fs = std::filesystem;

struct GoldenFrame {
  const char* room;
  const char* replay;  // under tests/fixtures/replays; empty for none
  const char* save;
  int at;
  std::uint64_t hash;
};

// FNV-1a over the pixels, row by row, with the size in front.
std::uint64_t pixel_hash(const rt::Image& img) {
  std::uint64_t h = 1469598103934665603ull;
  auto add = [&h](std::uint32_t v) {
    for (int i = 0; i < 4; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 1099511628211ull;
  };
  add(std::uint32_t(img.w));
  add(std::uint32_t(img.h));
  for (std::uint32_t p : img.pixels) add(p);
  return h;
}

std::uint64_t frame_hash(const GoldenFrame& g) {
  const fs::path dir =
      fs::temp_directory_path() / ("coreshard-golden-" + std::string(g.room) + "-" +
                                   std::to_string(::getpid()) + "-" + std::to_string(g.at));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::ofstream(dir / "save/data.ini") << "[s]\n" << g.save;
  std::vector<std::string> args = {"--headless",
                                   "--seed",
                                   "1",
                                   "--room",
                                   g.room,
                                   "--save-dir",
                                   (dir / "save").string(),
                                   "--frames",
                                   std::to_string(g.at + 1),
                                   "--screenshot",
                                   (dir / "shot.png").string(),
                                   "--at",
                                   std::to_string(g.at)};
  if (*g.replay) {
    args.push_back("--replay");
    args.push_back(std::string(CORESHARD_SOURCE_DIR) + "/tests/fixtures/replays/" + g.replay);
  }
  const int status = run_binary::run(args, dir / "out.txt", dir / "err.txt");
  std::uint64_t h = 0;
  if (status == 0) h = pixel_hash(rt::raster::read_png(dir / "shot.png"));
  std::ifstream err(dir / "err.txt");
  const std::string err_text((std::istreambuf_iterator<char>(err)), {});
  EXPECT_EQ(status, 0) << err_text;
  fs::remove_all(dir);
  return h;
}

const char* const kFighter = "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=30\n";

class GoldenFrames : public testing::TestWithParam<GoldenFrame> {};

TEST_P(GoldenFrames, PixelsAsBefore) {
  const GoldenFrame& g = GetParam();
  const std::uint64_t h = frame_hash(g);
  EXPECT_EQ(h, g.hash) << g.room << " frame " << g.at << ": now 0x" << std::hex << h << "ull";
}

INSTANTIATE_TEST_SUITE_P(
    RoomsAndFights, GoldenFrames,
    testing::Values(
        GoldenFrame{"room_jungle", "", "", 90, 0xbbb4c8332a1e10c8ull},
        GoldenFrame{"room_sky", "", "", 90, 0xc1c3659d13a59223ull},
        GoldenFrame{"room_ice", "", "", 90, 0xd8ad65df94da6fcaull},
        GoldenFrame{"room_sea", "", "", 90, 0x58d8306281042be7ull},
        GoldenFrame{"room_lab", "", "", 90, 0x11859da216e97dc5ull},
        GoldenFrame{"room_boss11", "fight_boss11.txt", "wepp1=1\nplayer_hp=30\n", 400,
                    0x277d186884054031ull},
        GoldenFrame{"room_boss11", "fight_boss11.txt", "wepp1=1\nplayer_hp=30\n", 1300,
                    0x6ffe05938a599501ull},
        GoldenFrame{"room_boss10", "dodge_boss10.txt", "wepp1=1\nplayer_hp=30\n", 700,
                    0x45e0e0284a3e5a29ull},
        GoldenFrame{"room_boss15", "fight_boss15.txt", kFighter, 500, 0xf1bc18934f43733cull},
        GoldenFrame{"room_boss7", "fight_boss7.txt", kFighter, 600, 0xa3b8972502b7f614ull}),
    [](const testing::TestParamInfo<GoldenFrame>& p) {
      return std::string(p.param.room) + "_" + std::to_string(p.param.at);
    });

}  // namespace
