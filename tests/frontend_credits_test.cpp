// The end credits' roll and the restart it ends in.
#include "bosses/credits.hpp"
#include "frontend_world.hpp"

namespace {

using Credits = frontend_testing::FrontWorld;

TEST_F(Credits, TheRollRisesFromItsStartAndRestartsTheGameAfterAMinute) {
  // Saves some progress so that the last check can tell a restart that keeps it from one that
  // clears it.
  write_save("vvv_map=6\n");
  start("room_endcc");
  game::endcc* roll = room().first<game::endcc>();
  ASSERT_NE(roll, nullptr);
  EXPECT_EQ(roll->y, 340);
  // Stops one frame short of the restart, while the roll still exists and can be read. It climbs
  // 0.3 a frame; with F at 60 that is 3599 moves, from 340 to -739.7. The tolerance absorbs the
  // rounding of adding 0.3 so often.
  tick(60 * rt::F - 1);
  ASSERT_EQ(room().name(), "room_endcc");
  EXPECT_NEAR(roll->y, 340 - 0.3 * (60 * rt::F - 1), 1e-6);
  EXPECT_EQ(roll->x, 240);
  tick();
  EXPECT_EQ(room().name(), game->rooms().front().name);
  // A restart, not a reset: the progress stays.
  EXPECT_EQ(s().vvv_map, 6);
}

TEST_F(Credits, TheCreditsPageStandsStill) {
  start("room_credit");
  // Lets the page settle for F frames before the first snapshot, so that movement on entry would
  // not count.
  tick(rt::F);
  std::vector<std::pair<double, double>> before;
  for (const rt::Entity* e : room().entities()) before.emplace_back(e->x, e->y);
  tick(rt::F);
  std::vector<std::pair<double, double>> after;
  for (const rt::Entity* e : room().entities()) after.emplace_back(e->x, e->y);
  EXPECT_EQ(before, after);
  // Backgrounds scroll by their own speeds and are not entities, so comparing entity positions
  // alone would not notice them moving.
  for (const rt::Background& b : room().backgrounds) {
    EXPECT_EQ(b.hspeed, 0);
    EXPECT_EQ(b.vspeed, 0);
  }
}

}  // namespace
