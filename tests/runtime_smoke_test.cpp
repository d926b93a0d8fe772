/*
 * Runs a one-room game on null audio and window devices to show that a map object becomes a live,
 * stepping entity.
 */
#include <gtest/gtest.h>

#include "runtime/game.hpp"

namespace {

struct Ticker : rt::Entity {
  int steps = 0;
  void on_step() override { ++steps; }
};
// The map object below must use this same string.
const rt::Register<Ticker> reg_ticker{"test_ticker"};

TEST(RuntimeSmoke, RoomRunsFramesAndCreatesMapObjects) {
  rt::AssetBank assets;
  rt::NullAudioDevice audio;
  rt::NullSystemWindow window;
  rt::GameConfig config;
  rt::RoomMap map;
  map.name = "room_a";
  map.objects.push_back({"test_ticker", "", 10, 20});
  config.rooms.push_back(map);
  rt::Game game(std::move(config), assets, audio, window);
  game.start();
  for (int i = 0; i < 3; ++i) game.tick();
  auto* t = game.room().first<Ticker>();
  ASSERT_NE(t, nullptr);
  // Three ticks, three steps: start() adds none.
  EXPECT_EQ(t->steps, 3);
  EXPECT_EQ(t->x, 10);
}

}  // namespace
