// The parts of the browser backend that are plain C++: the step clock behind
// the page's animation frames, the browser's key names, and the number
// formatting the browser build brings for its C++ library, checked against
// the desktop's own std::to_chars and std::from_chars.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "runtime/backend/web/charconv_compat.hpp"
#include "runtime/backend/web/dom_keys.hpp"
#include "runtime/backend/web/step_clock.hpp"

namespace {

// Steps run over `seconds` of display refreshes `interval_ms` apart.
int steps_over(rt::web::StepClock& clock, double interval_ms, double seconds, double* t,
               int* most = nullptr) {
  // Adding up the steps leaves `*t` at the first refresh not yet run, so a second call with the
  // same clock carries on without a gap in time.
  int total = 0;
  // `end` is worked out once, before `*t` starts to move; the loop then advances the caller's own
  // time.
  for (double end = *t + seconds * 1000; *t < end; *t += interval_ms) {
    const int n = clock.steps_due(*t);
    total += n;
    if (most) *most = std::max(*most, n);
  }
  return total;
}

TEST(WebStepClock, SixtyStepsASecondOnEveryDisplay) {
  // At 30 Hz a refresh lasts 33.3 ms and owes two steps of 16.7 ms. At 59.94 Hz it lasts slightly
  // longer than one step, so now and then a refresh has to run two.
  struct Case {
    double hz;
    int most_per_refresh;
  };
  for (const Case c :
       {Case{60, 1}, Case{59.94, 2}, Case{120, 1}, Case{144, 1}, Case{30, 2}, Case{75, 1}}) {
    // A fresh clock for each rate, so no time owed at one rate counts towards the next.
    rt::web::StepClock clock;
    double t = 1000;
    int most = 0;
    const int steps = steps_over(clock, 1000 / c.hz, 10, &t, &most);
    EXPECT_NEAR(steps, 600, 2) << c.hz << " Hz";
    EXPECT_LE(most, c.most_per_refresh) << c.hz << " Hz";
  }
}

TEST(WebStepClock, AtHalfSpeedEveryOtherRefreshSteps) {
  rt::web::StepClock clock;
  double t = 1000;
  // One second at full speed first, its count unused, so that the rate changes on a clock already
  // running.
  steps_over(clock, 1000 / 60.0, 1, &t);
  clock.set_fps(30);
  int most = 0;
  // Ten seconds at 30 steps a second make 300, spread over about 600 refreshes; `most` shows that
  // no refresh ran two.
  EXPECT_NEAR(steps_over(clock, 1000 / 60.0, 10, &t, &most), 300, 2);
  EXPECT_EQ(most, 1);
}

TEST(WebStepClock, ARefreshAHairEarlyOrLateStillStepsOnce) {
  rt::web::StepClock clock;
  // The first call only gives the clock its starting time, so its result is ignored.
  clock.steps_due(0);
  double t = 0;
  for (int i = 0; i < 120; ++i) {
    // A pair of refreshes takes 17.4 + 15.9 = 33.3 ms, just under two full steps. After 120
    // refreshes the time is 1998 ms where 120 steps need 2000, so a step must also run when its
    // refresh comes slightly early.
    t += i % 2 ? 15.9 : 17.4;
    EXPECT_EQ(clock.steps_due(t), 1) << "refresh " << i;
  }
}

TEST(WebStepClock, CatchesUpAFewStepsButDropsALongGap) {
  rt::web::StepClock clock;
  // The times below are absolute and each result depends on the calls before it, so the order
  // matters.
  clock.steps_due(0);
  EXPECT_EQ(clock.steps_due(50), 3);      // a 50 ms hitch: the frames it owes
  EXPECT_EQ(clock.steps_due(200), 4);     // 150 ms: no more than four at once,
  EXPECT_EQ(clock.steps_due(216.7), 1);   // and the rest is not owed afterwards
  EXPECT_EQ(clock.steps_due(5216.7), 1);  // a hidden tab for five seconds: one step
  EXPECT_EQ(clock.steps_due(5233.4), 1);
}

TEST(WebStepClock, ASlowMachineSlowsDownInsteadOfSnowballing) {
  // Every refresh takes 100 ms (the game itself is that slow): each runs the
  // most it may, and the debt never grows.
  rt::web::StepClock clock;
  double t = 0;
  // The time moves on before each call. 100 ms would owe six steps, two more than the limit of
  // four.
  for (int i = 0; i < 50; ++i) EXPECT_LE(clock.steps_due(t += 100), 4);
  // Had those two been kept each time, about a hundred steps would be waiting here and this
  // refresh would run more than one.
  EXPECT_EQ(clock.steps_due(t + 16.7), 1);
}

TEST(WebKeys, LettersAndDigitsAsPrintedOtherKeysByPlace) {
  struct Case {
    // `key` is what the press prints and `code` is the key's place on the keyboard. A printed
    // Latin letter wins over the place; "!" names no key here, so Digit1 decides.
    const char* key;
    const char* code;
    std::optional<rt::Key> want;
  };
  const std::vector<Case> cases = {
      {"ArrowLeft", "ArrowLeft", rt::Key::left},
      {"ArrowDown", "ArrowDown", rt::Key::down},
      {"z", "KeyZ", rt::Key::z},
      {"Z", "KeyZ", rt::Key::z},       // with Shift
      {"z", "KeyY", rt::Key::z},       // a German keyboard: the key that prints z
      {"я", "KeyZ", rt::Key::z},       // no Latin letters: by place
      {"!", "Digit1", rt::Key::num1},  // Shift+1
      {"7", "Numpad7", rt::Key::num7},
      {"Enter", "NumpadEnter", rt::Key::enter},
      {" ", "Space", rt::Key::space},
      {"Shift", "ShiftRight", rt::Key::shift},
      {"F1", "F1", rt::Key::f1},
      {"F9", "F9", rt::Key::f9},
      {"F12", "F12", rt::Key::f12},
      {"Meta", "MetaLeft", std::nullopt},
      {"Dead", "BracketLeft", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::web::key_from_dom(c.key, c.code), c.want) << c.key << " / " << c.code;
}

TEST(WebPad, StandardButtonsAndTriggersThatDoNotChatter) {
  EXPECT_EQ(rt::web::pad_button_from_standard(0), rt::PadButton::face1);
  EXPECT_EQ(rt::web::pad_button_from_standard(9), rt::PadButton::start);
  EXPECT_EQ(rt::web::pad_button_from_standard(15), rt::PadButton::dpad_right);
  EXPECT_EQ(rt::web::pad_button_from_standard(16), std::nullopt);  // the home button
  EXPECT_EQ(rt::web::pad_button_from_standard(-1), std::nullopt);
  // The first argument is whether the trigger was already down. It goes down above 0.5 and is
  // released below 0.3, so a value wavering between the two keeps its state.
  EXPECT_FALSE(rt::web::trigger_down(false, 0.5));
  EXPECT_TRUE(rt::web::trigger_down(false, 0.51));
  EXPECT_TRUE(rt::web::trigger_down(true, 0.3));
  EXPECT_FALSE(rt::web::trigger_down(true, 0.29));
}

std::string std_text(double v) {
  char buf[64];
  // Without a format, `to_chars` writes the shortest text that reads back as the same double, and
  // fixed notation wins a tie: 0.0001 becomes "1e-04", but 0.00012 stays "0.00012". It adds no
  // terminating zero, hence the string built up to `r.ptr`.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string web_text(double v) {
  char buf[64];
  const auto r = rt::web::shortest_to_chars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(buf, r.ptr);
}

TEST(WebNumbers, WritesWhatTheDesktopWrites) {
  for (const double v : {0.0,
                         -0.0,
                         1.0,
                         -1.5,
                         0.1,
                         0.3,
                         1012.5,
                         2278.125,
                         1.0 / 3,
                         100.0,
                         1e15,
                         1e16,
                         1e21,
                         123456789012345680000.0,
                         1e-4,
                         1e-5,
                         0.00012,
                         5e-324,
                         DBL_MIN,
                         DBL_MAX,
                         1e22,
                         9.5e-7,
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()})
    EXPECT_EQ(web_text(v), std_text(v)) << v;
  // The fixed seed gives the same bit patterns in every run.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bits reach every range of exponents, which evenly spread numbers would hardly do.
    const double v = std::bit_cast<double>(random());
    if (std::isnan(v)) continue;
    ASSERT_EQ(web_text(v), std_text(v)) << std::hexfloat << v;
  }
  std::uniform_real_distribution<double> game_sized(-5000, 5000);
  for (int i = 0; i < 20000; ++i) {
    // Rounding to thousandths gives values with short decimal texts, where a digit too many would
    // show.
    const double v = std::round(game_sized(random) * 1000) / 1000;
    ASSERT_EQ(web_text(v), std_text(v)) << v;
  }
  char small[4];
  // "1012.5" needs six characters and the buffer has four.
  EXPECT_EQ(rt::web::shortest_to_chars(small, small + 4, 1012.5).ec, std::errc::value_too_large);
}

TEST(WebNumbers, ReadsWhatTheDesktopReads) {
  for (const std::string text :
       {"1.5",       "-0",     "0",      "+1",       " 1",
        "1 ",        "0x10",   "-0x1p3", "1e5",      "1E+05",
        "1e400",     "-1e400", "1e-400", "1e-310",   "inf",
        "-Infinity", "nan",    "NaN(1)", ".5",       "5.",
        "-.5",       "1e",     "1e+",    "-",        "",
        "abc",       "12abc",  "00012",  "2278.125", "0.1000000000000000055511151231257827"}) {
    // Both start from the same value, so where a failed read leaves `want` at 42, `got` must be
    // untouched too.
    double want = 42, got = 42;
    const auto w = std::from_chars(text.data(), text.data() + text.size(), want);
    const auto g = rt::web::double_from_chars(text.data(), text.data() + text.size(), got);
    EXPECT_EQ(g.ec, w.ec) << '"' << text << '"';
    // Where reading stops must match as well: "12abc" ends after two characters, and "0x10" after
    // the first zero.
    EXPECT_EQ(g.ptr - text.data(), w.ptr - text.data()) << '"' << text << '"';
    // A NaN never equals itself, so it needs its own check.
    if (std::isnan(want))
      EXPECT_TRUE(std::isnan(got)) << text;
    else
      EXPECT_EQ(got, want) << '"' << text << '"';
  }
}

}  // namespace
