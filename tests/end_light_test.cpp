// The last light of the game, as drawn in the last arena: it whitens the
// whole screen, the HUD included (as the stone's light does), and with
// flashes reduced it still fades in over the HUD instead of bursting.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "arena_world.hpp"
#include "runtime/room.hpp"
#include "world/stone_event.hpp"

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// The weapon panel's corner of the screen, where the HUD is drawn whatever
// the camera does.
constexpr int kPanelLeft = 16, kPanelTop = 16, kPanelRight = 48, kPanelBottom = 60;

int channel_sum(std::uint32_t p) {
  return int(p & 0xFF) + int(p >> 8 & 0xFF) + int(p >> 16 & 0xFF);
}

struct EndLight : arena_testing::ArenaWorld {
  // The last arena on a later visit, the first form fighting, the HUD up and
  // the room-entry fade gone.
  void open_arena(bool reduce) {
    write_save(
        "wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\nplayer_hp=6\nexp=150\nexp_max=2278.125\n"
        "player_jump=3\nla1=1\nla2=1\nla3=1\nmini2=1\nev03=1\n");
    start("room_boss_last");
    game->settings.reduce_flashes = reduce;
    game->draw.set_enabled(true);
    step(60);
  }
  const rt::Canvas& canvas() { return game->draw.canvas(); }
  std::uint32_t at(int x, int y) {
    return canvas().pixels()[std::size_t(y) * canvas().width() + x];
  }
  // The panel's pixels that are not white already.
  std::vector<std::pair<int, int>> coloured_panel_pixels() {
    std::vector<std::pair<int, int>> out;
    for (int y = kPanelTop; y <= kPanelBottom; ++y)
      for (int x = kPanelLeft; x <= kPanelRight; ++x)
        if (at(x, y) != kOpaqueWhite) out.emplace_back(x, y);
    return out;
  }
  template <class Light = game::end_light>
  void light() {
    const game::O_p& p = player();
    room().create<Light>(p.x, p.y);
  }
  template <class Light>
  int not_white_at_full_size() {
    open_arena(false);
    EXPECT_FALSE(coloured_panel_pixels().empty());
    light<Light>();
    step(30);  // grown past the screen, not yet collapsing
    EXPECT_NE(find<Light>(), nullptr);
    int not_white = 0;
    for (int y = 0; y < canvas().height(); ++y)
      for (int x = 0; x < canvas().width(); ++x) not_white += at(x, y) != kOpaqueWhite;
    return not_white;
  }
};

TEST_F(EndLight, AtFullSizeEveryPixelIsWhiteTheHudAsWell) {
  EXPECT_EQ(not_white_at_full_size<game::end_light>(), 0);
}

// The stone's light, at the ends of the other fights, is drawn the same way.
TEST_F(EndLight, TheStonesLightWhitensTheHudToo) {
  EXPECT_EQ(not_white_at_full_size<game::light_stone>(), 0);
}

TEST_F(EndLight, ReducedItFadesInOverTheHudAndEndsAsWhite) {
  open_arena(true);
  const std::vector<std::pair<int, int>> panel = coloured_panel_pixels();
  ASSERT_FALSE(panel.empty());
  std::vector<int> before;
  for (const auto& [x, y] : panel) before.push_back(channel_sum(at(x, y)));
  light();
  step(10);  // half way through the fade-in
  int paler = 0, white = 0;
  for (std::size_t i = 0; i < panel.size(); ++i) {
    const std::uint32_t now = at(panel[i].first, panel[i].second);
    paler += channel_sum(now) > before[i];
    white += now == kOpaqueWhite;
  }
  EXPECT_EQ(paler, int(panel.size()));
  EXPECT_EQ(white, 0);
  step(20);  // the fade-in is over
  for (const auto& [x, y] : panel) EXPECT_EQ(at(x, y), kOpaqueWhite) << x << "," << y;
}

}  // namespace
