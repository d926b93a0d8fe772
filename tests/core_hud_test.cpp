// The HUD's level line shows the threshold without its fraction.
#include <gtest/gtest.h>

#include "core/hud.hpp"

namespace {

TEST(CoreHud, LevelLineDropsTheThresholdsFraction) {
  struct Case {
    double hp, exp, max;
    const char* want;
  };
  for (Case c :
       {Case{1, 0, 200, "LV.1 EXP:0/200"}, Case{3, 120, 1012.5, "LV.3 EXP:120/1012"},
        Case{5, 2000, 5125.78125, "LV.5 EXP:2000/5125"}, Case{9, 9998, 9999, "LV.9 EXP:9998/9999"}})
    EXPECT_EQ(game::level_line(c.hp, c.exp, c.max), c.want);
}

}  // namespace
