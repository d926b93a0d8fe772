// The pacer's wait: how much of it is slept and how much spun.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/backend/sdl/frame_pacer.hpp"

TEST(SdlFrameSleep, SleepsUntilAMillisecondBeforeTheDeadline) {
  using rt::sdl::sleep_micros;
  struct Case {
    const char* what;
    std::uint64_t now, due, per_second, expected_us;
  };
  const Case cases[] = {
      {"a whole frame at a nanosecond clock", 0, 16'666'667, 1'000'000'000, 15'666},
      {"a whole frame at a millisecond clock", 100, 116, 1000, 15'000},
      {"at a clock that does not divide into microseconds", 0, 10'000'000, 3'579'545, 2'792'651},
      {"just over the spin", 0, 1'001'000, 1'000'000'000, 1},
      {"within the spin", 0, 999'000, 1'000'000'000, 0},
      {"exactly the spin", 0, 1'000'000, 1'000'000'000, 0},
      {"due now", 500, 500, 1'000'000'000, 0},
      {"already late", 900, 500, 1'000'000'000, 0},
      {"no clock", 0, 1000, 0, 0},
      // Readings far into a long session at a fine clock must not overflow.
      {"late in a long run", 0xFFFF'FFFF'0000'0000ull, 0xFFFF'FFFF'0000'0000ull + 16'666'667,
       1'000'000'000, 15'666},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sleep_micros(c.now, c.due, c.per_second), c.expected_us) << c.what;
  EXPECT_EQ(sleep_micros(0, 16'666'667, 1'000'000'000, 2000), 14'666u) << "a longer spin";
}
