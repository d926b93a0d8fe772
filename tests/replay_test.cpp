// Input scripts: what they mean, what --record writes, and that a recording
// replays into the very input the game saw.
#include "app/replay.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/input_recorder.hpp"
#include "app/main_loop.hpp"
#include "runtime/backend/backend.hpp"
#include "runtime/services/random.hpp"
#include "test_world.hpp"

namespace {

using Type = rt::InputEvent::Type;
using rt::Key;
using rt::PadButton;

std::string describe(const rt::InputEvent& e) {
  std::ostringstream s;
  s << "type " << static_cast<int>(e.type) << " key " << static_cast<int>(e.key) << " button "
    << static_cast<int>(e.button) << " value " << e.value << " at " << e.x << "," << e.y;
  return s.str();
}

std::string describe(const app::Script& script) {
  std::string out;
  for (const app::ScriptedEvent& s : script)
    out += std::to_string(s.frame) + ": " + describe(s.event) + "\n";
  return out;
}

rt::InputEvent key(Type t, Key k) { return {t, k}; }
rt::InputEvent pad(Type t, PadButton b) {
  rt::InputEvent e{t};
  e.button = b;
  return e;
}
rt::InputEvent stick(double v) {
  rt::InputEvent e{Type::pad_axis};
  e.value = v;
  return e;
}
rt::InputEvent pointer(Type t, double x, double y) {
  rt::InputEvent e{t};
  e.x = x;
  e.y = y;
  return e;
}

app::Script parse_ok(const std::string& text) {
  auto parsed = app::parse_script(text);
  if (auto* error = std::get_if<std::string>(&parsed)) ADD_FAILURE() << text << ": " << *error;
  return std::get_if<app::Script>(&parsed) ? std::get<app::Script>(parsed) : app::Script{};
}

TEST(ReplayScript, ParsesEachInputAndVerb) {
  struct Case {
    std::string text;
    app::Script expected;
  };
  const std::vector<Case> cases = {
      {"0 down left", {{0, key(Type::key_down, Key::left)}}},
      {"12 up enter", {{12, key(Type::key_up, Key::enter)}}},
      {"5 tap z", {{5, key(Type::key_down, Key::z)}, {6, key(Type::key_up, Key::z)}}},
      {"1 down f2", {{1, key(Type::key_down, Key::f2)}}},
      {"1 down 7", {{1, key(Type::key_down, Key::num7)}}},
      {"3 down pad:a", {{3, pad(Type::pad_down, PadButton::face1)}}},
      {"3 down pad:b", {{3, pad(Type::pad_down, PadButton::face2)}}},
      {"3 down pad:x", {{3, pad(Type::pad_down, PadButton::face3)}}},
      {"3 up pad:y", {{3, pad(Type::pad_up, PadButton::face4)}}},
      {"3 down pad:rt", {{3, pad(Type::pad_down, PadButton::trigger_r)}}},
      {"3 down pad:start", {{3, pad(Type::pad_down, PadButton::start)}}},
      {"3 tap pad:left",
       {{3, pad(Type::pad_down, PadButton::dpad_left)},
        {4, pad(Type::pad_up, PadButton::dpad_left)}}},
      {"2 down stick:-0.5", {{2, stick(-0.5)}}},
      {"2 up stick:0.7", {{2, stick(0)}}},
      {"2 tap stick:1", {{2, stick(1)}, {3, stick(0)}}},
      {"4 down pad:connect", {{4, {Type::pad_connect}}}},
      // A moment, not a button: nothing to release a frame later.
      {"4 tap pad:disconnect", {{4, {Type::pad_disconnect}}}},
      {"4 up pad:connect", {{4, {Type::pad_connect}}}},
      {"7 down mouse:12.5,30", {{7, pointer(Type::mouse_down, 12.5, 30)}}},
      {"7 tap mouse:-1,2",
       {{7, pointer(Type::mouse_down, -1, 2)}, {8, pointer(Type::mouse_up, -1, 2)}}},
      {"# a comment\n\n  3\tdown x   # and another\r\n", {{3, key(Type::key_down, Key::x)}}},
      {"", {}},
      // Sorted by frame; a tap's release comes before the next frame's own lines,
      // so a tap followed by a press reads as a fresh press.
      {"6 down z\n5 tap z\n5 down x",
       {{5, key(Type::key_down, Key::z)},
        {5, key(Type::key_down, Key::x)},
        {6, key(Type::key_up, Key::z)},
        {6, key(Type::key_down, Key::z)}}},
  };
  for (const Case& c : cases) {
    const app::Script got = parse_ok(c.text);
    EXPECT_EQ(describe(got), describe(c.expected)) << "script: " << c.text;
  }
}

TEST(ReplayScript, NamesTheLineOfAnError) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"0 down left\nfoo", "line 2: expected FRAME down|up|tap INPUT"},
      {"0 down", "line 1: expected FRAME down|up|tap INPUT"},
      {"1 down left extra", "line 1: expected FRAME down|up|tap INPUT"},
      {"x down left", "line 1: bad frame number \"x\""},
      {"-1 down left", "line 1: bad frame number \"-1\""},
      {"1.5 down left", "line 1: bad frame number \"1.5\""},
      {"18446744073709551614 tap left",
       "line 1: a tap in frame 18446744073709551614 has no next frame"},
      {"\n\n1 press left", "line 3: expected down, up or tap, not \"press\""},
      {"1 down banana", "line 1: unknown input \"banana\""},
      {"1 down LEFT", "line 1: unknown input \"LEFT\""},
      {"1 down pad:zz", "line 1: unknown pad button \"pad:zz\""},
      {"1 down stick:2", "line 1: the stick takes a value from -1 to 1, not \"2\""},
      {"1 down stick:", "line 1: the stick takes a value from -1 to 1, not \"\""},
      {"1 down mouse:3", "line 1: the mouse takes a point X,Y, not \"3\""},
      {"1 down mouse:a,b", "line 1: the mouse takes a point X,Y, not \"a,b\""},
      {"1 down mouse:1,2,3", "line 1: the mouse takes a point X,Y, not \"1,2,3\""},
  };
  for (const Case& c : cases) {
    auto parsed = app::parse_script(c.text);
    const std::string* error = std::get_if<std::string>(&parsed);
    ASSERT_NE(error, nullptr) << "script: " << c.text;
    EXPECT_EQ(*error, c.message) << "script: " << c.text;
  }
}

TEST(ReplayScript, FormattedLinesReadBackAsTheSameEvent) {
  const std::vector<std::pair<rt::InputEvent, std::string>> cases = {
      {key(Type::key_down, Key::space), "9 down space"},
      {key(Type::key_up, Key::num0), "9 up 0"},
      {pad(Type::pad_down, PadButton::shoulder_r), "9 down pad:rb"},
      {pad(Type::pad_up, PadButton::select), "9 up pad:back"},
      {stick(-0.123456789), "9 down stick:-0.123456789"},
      {stick(0), "9 down stick:0"},
      {{Type::pad_connect}, "9 down pad:connect"},
      {{Type::pad_disconnect}, "9 down pad:disconnect"},
      {pointer(Type::mouse_down, 240, 135.25), "9 down mouse:240,135.25"},
      {pointer(Type::mouse_up, 0.1, 1e-7), "9 up mouse:0.1,1e-07"},
  };
  for (const auto& [event, line] : cases) {
    EXPECT_EQ(app::format_script_line(9, event), line);
    EXPECT_EQ(describe(parse_ok(line)), describe(app::Script{{9, event}})) << line;
  }
  EXPECT_THROW(app::format_script_line(0, {Type::touch_down}), std::invalid_argument);
}

TEST(ReplayPlayer, FeedsEachFrameItsOwnEventsAndDropsPastOnes) {
  app::ReplayPlayer player(parse_ok("0 down z\n2 down x\n3 down c\n"));
  rt::Input input;
  player.feed(1, input);  // frame 0 was never asked for: its press is dropped
  input.begin_frame();
  EXPECT_FALSE(input.key_held(Key::z));
  player.feed(2, input);
  input.begin_frame();
  EXPECT_TRUE(input.key_pressed(Key::x));
  EXPECT_FALSE(input.key_held(Key::c));
}

// Everything the game can read of its input in one frame.
std::string frame_state(const rt::Input& in) {
  std::string s;
  for (std::size_t i = 0; i < rt::kKeyCount; ++i) {
    const auto k = static_cast<Key>(i);
    s += in.key_pressed(k) ? 'P' : '.';
    s += in.key_held(k) ? 'H' : '.';
    s += in.key_released(k) ? 'R' : '.';
  }
  s += '|';
  for (std::size_t i = 0; i < rt::kPadButtonCount; ++i) {
    const auto b = static_cast<PadButton>(i);
    s += in.pad_pressed(b) ? 'P' : '.';
    s += in.pad_held(b) ? 'H' : '.';
    s += in.pad_released(b) ? 'R' : '.';
  }
  std::ostringstream rest;
  rest << "|pad " << in.pad_connected() << " stick " << in.pad_axis_raw() << " mouse "
       << in.mouse_held() << in.mouse_pressed() << " " << in.mouse_x() << "," << in.mouse_y();
  return s + rest.str();
}

// Runs frames of raw events through one Input, records each frame, replays the
// recording (through its text form) into another Input with the same touch
// areas, and expects the two to read the same in every frame.
void expect_recording_replays(const std::vector<std::vector<rt::InputEvent>>& frames,
                              bool mouse_is_finger) {
  rt::Input original, replayed;
  for (rt::Input* in : {&original, &replayed}) {
    in->set_mouse_is_finger(mouse_is_finger);
    // The touch pad's key is one no raw event presses: a keyboard key held
    // down together with the touch area of the same key is the one case a
    // recording cannot tell apart.
    in->add_touch_area({{0, 0, 100, 100}, Key::c});
  }
  app::InputRecorder recorder;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    for (const rt::InputEvent& e : frames[f]) original.handle(e);
    original.begin_frame();
    std::string text;
    for (const rt::InputEvent& e : recorder.capture(original))
      text += app::format_script_line(f, e) + "\n";
    for (const app::ScriptedEvent& s : parse_ok(text)) replayed.handle(s.event);
    replayed.begin_frame();
    ASSERT_EQ(frame_state(replayed), frame_state(original)) << "frame " << f << ":\n" << text;
  }
}

TEST(ReplayRecording, ReproducesPressesAndReleasesWithinOneFrame) {
  using E = std::vector<rt::InputEvent>;
  const rt::InputEvent zd = key(Type::key_down, Key::z), zu = key(Type::key_up, Key::z);
  const rt::InputEvent ad = pad(Type::pad_down, PadButton::face1),
                       au = pad(Type::pad_up, PadButton::face1);
  const rt::InputEvent md = pointer(Type::mouse_down, 10, 20), mu = pointer(Type::mouse_up, 10, 20);
  expect_recording_replays(
      {
          E{zd, zu},                             // pressed and released at once
          E{zd},                                 // held
          E{zu, zd},                             // released and pressed again, still held
          E{zu, zd, zu},                         // ends up, but was pressed too
          E{{Type::pad_connect}, ad},            // a pad arrives with a button down
          E{stick(0.75)},                        // the stick moves
          E{{Type::pad_disconnect}},             // it leaves: the button and stick let go
          E{stick(-0.5)},                        // a stick event after it left
          E{{Type::pad_connect}, ad, au, ad},    //
          E{md, mu},                             // a click within a frame
          E{pointer(Type::mouse_move, 50, 60)},  // a move with the button up
          E{md, pointer(Type::mouse_move, 70, 80)},
          E{mu, md},  // let go and pressed again at once
          E{mu, md, mu},
          E{},
      },
      false);
}

TEST(ReplayRecording, ReproducesLongRandomRuns) {
  // Touch events stand for a finger on the phone's touch pad: a script has no
  // fingers, but the keys they held are recorded.
  const std::vector<rt::InputEvent> pool = {
      key(Type::key_down, Key::z),
      key(Type::key_up, Key::z),
      key(Type::key_down, Key::left),
      key(Type::key_up, Key::left),
      pad(Type::pad_down, PadButton::face2),
      pad(Type::pad_up, PadButton::face2),
      pad(Type::pad_down, PadButton::dpad_up),
      pad(Type::pad_up, PadButton::dpad_up),
      stick(0.3),
      stick(-1),
      {Type::pad_connect},
      {Type::pad_disconnect},
      pointer(Type::mouse_down, 20, 20),
      pointer(Type::mouse_up, 150, 20),
      pointer(Type::mouse_move, 30, 140),
      pointer(Type::mouse_move, 90, 90),
      pointer(Type::touch_down, 10, 10),
      pointer(Type::touch_move, 200, 10),
      pointer(Type::touch_up, 0, 0),
  };
  for (bool finger : {false, true}) {
    rt::Random random(finger ? 7 : 3);
    std::vector<std::vector<rt::InputEvent>> frames(400);
    for (auto& events : frames)
      for (long long n = random.whole(0, 4); n > 0; --n)
        events.push_back(pool[static_cast<std::size_t>(random.whole(0, long(pool.size()) - 1))]);
    SCOPED_TRACE(finger ? "mouse as finger" : "mouse as mouse");
    expect_recording_replays(frames, finger);
  }
}

// Notes the frames in which z was pressed and where the mouse was pressed.
std::vector<std::string> g_seen;
struct ReplayWatcher : rt::Entity {
  void on_step() override {
    const rt::Input& in = ctx().input;
    const std::string f = std::to_string(ctx().frame());
    if (in.key_pressed(Key::z)) g_seen.push_back(f + " z");
    if (in.key_released(Key::z)) g_seen.push_back(f + " z up");
    if (in.mouse_pressed())
      g_seen.push_back(f + " click " + std::to_string(int(in.mouse_x())) + "," +
                       std::to_string(int(in.mouse_y())));
    if (in.pad_connected() && in.pad_pressed(PadButton::start)) g_seen.push_back(f + " start");
  }
};
const rt::Register<ReplayWatcher> reg_watcher{"replay_watcher"};

struct LoopRun {
  std::vector<std::string> seen;
  std::string recording;
  std::uint64_t frames = 0;
};

LoopRun run_script(const std::string& script, std::uint64_t frames, bool gamepad = false) {
  testing_world::World world;
  rt::RoomMap room = testing_world::World::room("replay_room");
  room.objects.push_back({"replay_watcher", "", 0, 0});
  world.start({room});
  std::unique_ptr<rt::Backend> backend = rt::make_headless_backend({.gamepad = gamepad});
  app::ReplayPlayer player(parse_ok(script));
  std::ostringstream record;
  app::LoopPlan plan;
  plan.frames = frames;
  plan.replay = &player;
  plan.record = &record;
  g_seen.clear();
  app::run_loop(*world.game, *backend, plan);
  return {g_seen, record.str(), world.game->frame()};
}

TEST(ReplayLoop, FeedsEventsBeforeTheirFrameAndRecordsWhatReplaysTheSame) {
  const LoopRun first = run_script(
      "0 tap z\n3 down z\n5 up z\n4 tap mouse:40,50\n6 tap pad:start\n9 tap z\n", 8, true);
  EXPECT_EQ(first.frames, 8u);
  // Frame 9 lies past the end of the run; the pad was connected from the
  // command line, so its start button counts.
  EXPECT_EQ(first.seen, (std::vector<std::string>{"0 z", "1 z up", "3 z", "4 click 40,50", "5 z up",
                                                  "6 start"}));
  EXPECT_EQ(first.recording,
            "0 down pad:connect\n0 down z\n1 up z\n3 down z\n4 down mouse:40,50\n"
            "5 up z\n5 up mouse:40,50\n6 down pad:start\n7 up pad:start\n");

  const LoopRun again = run_script(first.recording, 8);
  EXPECT_EQ(again.seen, first.seen);
  EXPECT_EQ(again.recording, first.recording);
}

}  // namespace
