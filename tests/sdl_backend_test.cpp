// The desktop backend: its arithmetic in plain tables, and the real backend
// driven through SDL's dummy video and audio drivers with synthetic events
// and a virtual gamepad.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "runtime/backend/backend.hpp"
#include "runtime/backend/sdl/channel_choice.hpp"
#include "runtime/backend/sdl/frame_pacer.hpp"
#include "runtime/backend/sdl/key_map.hpp"
#include "runtime/backend/sdl/letterbox.hpp"
#include "runtime/backend/sdl/pad_map.hpp"
#include "runtime/backend/sdl/screenshot.hpp"
#include "runtime/services/draw.hpp"

namespace {

using rt::sdl::Letterbox;
using rt::sdl::Size;

constexpr Size kCanvas{480, 270};

TEST(SdlLetterbox, LargestWholeScaleCentredWithBars) {
  struct Case {
    Size out;
    Letterbox want;
  };
  const Case cases[] = {
      {{480, 270}, {0, 0, 480, 270, 1}},         {{1920, 1080}, {0, 0, 1920, 1080, 4}},
      {{1921, 1081}, {0, 0, 1920, 1080, 4}},      // odd leftovers round the bar down
      {{2560, 1440}, {80, 45, 2400, 1350, 5}},    // 1440p: 5x with bars all round
      {{1000, 1000}, {20, 230, 960, 540, 2}},     // tall window: bars above and below
      {{3840, 1600}, {720, 125, 2400, 1350, 5}},  // ultrawide: bars at the sides
      {{959, 539}, {239, 134, 480, 270, 1}},      // one pixel short of 2x stays 1x
      {{400, 300}, {0, 37, 400, 225, 0}},         // smaller than the canvas: shrunk to fit
      {{300, 100}, {61, 0, 177, 100, 0}},        {{0, 0}, {0, 0, 0, 0, 0}},  // minimised
  };
  for (const Case& c : cases) {
    Letterbox got = rt::sdl::fit_canvas(c.out, kCanvas);
    SCOPED_TRACE(testing::Message() << c.out.w << "x" << c.out.h);
    EXPECT_EQ(got.scale, c.want.scale);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
  }
}

TEST(SdlLetterbox, DefaultWindowScaleFitsTheUsableDesktop) {
  EXPECT_EQ(rt::sdl::largest_scale({1920, 1080}, kCanvas), 4);
  EXPECT_EQ(rt::sdl::largest_scale({1920, 1040}, kCanvas), 3);  // a panel takes 40 pixels
  EXPECT_EQ(rt::sdl::largest_scale({3840, 2160}, kCanvas), 8);
  EXPECT_EQ(rt::sdl::largest_scale({800, 600}, kCanvas), 1);  // never below 1
  // A new window keeps room for the window manager's frame: on a bare
  // 1920x1080 desktop it opens at 3x, not at a 4x that its title bar pushes off.
  EXPECT_EQ(rt::sdl::largest_scale(rt::sdl::room_for_window({1920, 1080}), kCanvas), 3);
  EXPECT_EQ(rt::sdl::largest_scale(rt::sdl::room_for_window({3840, 2160}), kCanvas), 7);
  EXPECT_EQ(rt::sdl::largest_scale(rt::sdl::room_for_window({480, 270}), kCanvas), 1);
}

TEST(SdlLetterbox, PointerPositionsBecomeCanvasPixels) {
  auto viewport = [](Size window, Size drawable) {
    return rt::sdl::Viewport{window, drawable, rt::sdl::fit_canvas(drawable, kCanvas), kCanvas};
  };
  // High-DPI: a 960x540-point window drawn with 1920x1080 pixels.
  auto hidpi = viewport({960, 540}, {1920, 1080});
  auto p = rt::sdl::window_to_canvas(hidpi, 480, 270);
  EXPECT_DOUBLE_EQ(p.x, 240);
  EXPECT_DOUBLE_EQ(p.y, 135);
  p = rt::sdl::normalized_to_canvas(hidpi, 0.25, 1.0);
  EXPECT_DOUBLE_EQ(p.x, 120);
  EXPECT_DOUBLE_EQ(p.y, 270);
  EXPECT_FALSE(rt::sdl::inside_canvas(hidpi, p));  // the bottom edge is past the last row

  // Letterboxed: the canvas sits at (20, 230) at 2x inside 1000x1000.
  auto tall = viewport({1000, 1000}, {1000, 1000});
  p = rt::sdl::window_to_canvas(tall, 20, 230);
  EXPECT_DOUBLE_EQ(p.x, 0);
  EXPECT_DOUBLE_EQ(p.y, 0);
  EXPECT_TRUE(rt::sdl::inside_canvas(tall, p));
  p = rt::sdl::window_to_canvas(tall, 979, 769);
  EXPECT_DOUBLE_EQ(p.x, 479.5);
  EXPECT_DOUBLE_EQ(p.y, 269.5);
  EXPECT_TRUE(rt::sdl::inside_canvas(tall, p));
  EXPECT_FALSE(rt::sdl::inside_canvas(tall, rt::sdl::window_to_canvas(tall, 500, 100)));
  // A finger on the left bar lands left of the canvas, where touch buttons may reach.
  p = rt::sdl::normalized_to_canvas(viewport({1000, 540}, {1000, 540}), 0.0, 0.5);
  EXPECT_DOUBLE_EQ(p.x, -10);
}

// A canvas of scattered opaque colours, so a pixel a column or row off shows.
rt::Canvas speckled_canvas() {
  rt::Canvas c;
  std::uint32_t seed = 12345;
  for (int i = 0; i < c.width() * c.height(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    c.pixels()[i] = (seed >> 8) | 0xFF000000u;
  }
  return c;
}

// What SDL's renderer makes of the canvas in an output of `out` pixels.
std::vector<std::uint32_t> renderer_picture(const rt::Canvas& canvas, Size out, Uint32 format) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, out.w, out.h, 32, format);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     canvas.width(), canvas.height());
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  SDL_UpdateTexture(t, nullptr, canvas.pixels(), canvas.width() * 4);
  const Letterbox box = rt::sdl::fit_canvas(out, kCanvas);
  const SDL_Rect dst{box.x, box.y, box.w, box.h};
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderCopy(r, t, nullptr, &dst);
  SDL_RenderPresent(r);
  std::vector<std::uint32_t> px(std::size_t(out.w) * out.h);
  for (int y = 0; y < out.h; ++y)
    std::memcpy(&px[std::size_t(y) * out.w], static_cast<char*>(target->pixels) + y * target->pitch,
                std::size_t(out.w) * 4);
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  return px;
}

TEST(SdlLetterbox, SurfaceCopyShowsTheRenderersPixels) {
  const rt::Canvas canvas = speckled_canvas();
  const Size sizes[] = {{480, 270},   {960, 540},  {1440, 810},  {1920, 1080}, {961, 541},
                        {1000, 1000}, {1366, 768}, {2560, 1440}, {3840, 1600}};
  // X11 and most desktops give XRGB; the others are what some drivers hand out.
  const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888,
                            SDL_PIXELFORMAT_ABGR8888};
  for (Uint32 format : formats) {
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    const rt::sdl::PixelLayout layout{f->Rshift, f->Gshift, f->Bshift, f->Amask};
    SDL_FreeFormat(f);
    for (Size out : sizes) {
      SCOPED_TRACE(testing::Message()
                   << SDL_GetPixelFormatName(format) << " " << out.w << "x" << out.h);
      const std::vector<std::uint32_t> want = renderer_picture(canvas, out, format);
      // Stale garbage in the surface, as a window's surface has before its first frame.
      std::vector<std::uint32_t> got(want.size(), 0x12345678u);
      rt::sdl::copy_letterboxed(canvas.pixels(), kCanvas, rt::sdl::fit_canvas(out, kCanvas),
                                got.data(), out.w, out, layout);
      std::size_t differ = 0, first = 0;
      for (std::size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i] && differ++ == 0) first = i;
      EXPECT_EQ(differ, 0u) << "first at " << first % out.w << "," << first / out.w;
    }
  }
}

TEST(SdlFramePacer, ExactlySixtyFramesASecondWithoutDrift) {
  // 1000 ticks a second does not divide by 60: deadlines must not drift.
  rt::sdl::FramePacer pacer(1000, 60);
  std::uint64_t due = pacer.next_deadline(0);
  EXPECT_EQ(due, 16u);
  // A 144 Hz display hands back control early every time; the pace stays 60.
  for (int frame = 2; frame <= 600; ++frame) due = pacer.next_deadline(due - 5);
  EXPECT_EQ(due, 10000u);

  // Nanosecond clocks over a long session.
  rt::sdl::FramePacer ns(1'000'000'000, 60);
  std::uint64_t t = ns.next_deadline(0);
  for (int frame = 2; frame <= 60 * 3600; ++frame) t = ns.next_deadline(t);
  EXPECT_EQ(t, 3600'000'000'000u);
}

TEST(SdlFramePacer, CatchesUpALittleButStartsOverWhenFarBehind) {
  rt::sdl::FramePacer pacer(600, 60);  // 10 ticks a frame
  EXPECT_EQ(pacer.next_deadline(100), 110u);
  // A frame that ran 15 ticks late: the next one is due at once, then back on the grid.
  EXPECT_EQ(pacer.next_deadline(125), 120u);
  EXPECT_EQ(pacer.next_deadline(126), 130u);
  // A stall of a second: no burst of 60 frames, the grid restarts from now.
  EXPECT_EQ(pacer.next_deadline(1130), 1140u);
  EXPECT_EQ(pacer.next_deadline(1140), 1150u);
}

TEST(SdlFramePacer, VsyncOnlyOnDisplaysThatKeepUp) {
  EXPECT_TRUE(rt::sdl::vsync_keeps_pace(60, 60));
  EXPECT_TRUE(rt::sdl::vsync_keeps_pace(59, 60));  // 59.94 Hz reported as 59
  EXPECT_TRUE(rt::sdl::vsync_keeps_pace(144, 60));
  EXPECT_TRUE(rt::sdl::vsync_keeps_pace(0, 60));  // unknown: trust it
  EXPECT_FALSE(rt::sdl::vsync_keeps_pace(50, 60));
  EXPECT_FALSE(rt::sdl::vsync_keeps_pace(30, 60));
}

TEST(SdlChannelChoice, FreeChannelElseWeakerSoundElseNone) {
  using rt::sdl::ChannelUse;
  struct Case {
    const char* what;
    std::vector<ChannelUse> channels;
    int priority;
    std::optional<int> want;
  };
  const Case cases[] = {
      {"first free channel", {{true, 5, 1}, {false, 0, 0}, {false, 0, 0}}, 0, 1},
      {"lowest priority yields", {{true, 3, 1}, {true, 1, 2}, {true, 2, 3}}, 2, 1},
      {"oldest among equals yields", {{true, 1, 7}, {true, 1, 4}, {true, 1, 9}}, 2, 1},
      {"equal priority does not steal", {{true, 1, 1}, {true, 1, 2}}, 1, std::nullopt},
      {"lower priority does not steal", {{true, 4, 1}, {true, 3, 2}}, 0, std::nullopt},
      {"no channels at all", {}, 9, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::sdl::choose_channel(c.channels, c.priority), c.want) << c.what;
}

TEST(SdlKeyMap, EveryGameKeyHasAnSdlKeyAndNoKeycodeIsTwice) {
  std::set<rt::Key> keys;
  std::set<std::int32_t> codes;
  for (const rt::sdl::KeyBinding& b : rt::sdl::key_table()) {
    keys.insert(b.key);
    EXPECT_TRUE(codes.insert(b.sdl_keycode).second) << "keycode " << b.sdl_keycode << " twice";
  }
  for (std::size_t k = 0; k < rt::kKeyCount; ++k)
    EXPECT_TRUE(keys.count(static_cast<rt::Key>(k)))
        << "no SDL key for " << rt::key_name(static_cast<rt::Key>(k));

  EXPECT_EQ(rt::sdl::key_from_sdl(SDLK_z), rt::Key::z);
  EXPECT_EQ(rt::sdl::key_from_sdl(SDLK_KP_ENTER), rt::Key::enter);
  EXPECT_EQ(rt::sdl::key_from_sdl(SDLK_RSHIFT), rt::Key::shift);
  EXPECT_EQ(rt::sdl::key_from_sdl(SDLK_F13), std::nullopt);
}

TEST(SdlPadMap, FaceButtonsByPositionAndTriggersWithHysteresis) {
  EXPECT_EQ(rt::sdl::pad_button_from_sdl(SDL_CONTROLLER_BUTTON_A), rt::PadButton::face1);
  EXPECT_EQ(rt::sdl::pad_button_from_sdl(SDL_CONTROLLER_BUTTON_B), rt::PadButton::face2);
  EXPECT_EQ(rt::sdl::pad_button_from_sdl(SDL_CONTROLLER_BUTTON_X), rt::PadButton::face3);
  EXPECT_EQ(rt::sdl::pad_button_from_sdl(SDL_CONTROLLER_BUTTON_Y), rt::PadButton::face4);
  EXPECT_EQ(rt::sdl::pad_button_from_sdl(SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt);

  struct Case {
    bool was_down;
    std::int16_t raw;
    bool want;
  };
  const Case cases[] = {
      {false, 16000, false}, {false, 17000, true},  {true, 17000, true},  {true, 12000, true},
      {true, 9000, false},   {false, 12000, false}, {false, 32767, true}, {true, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::sdl::trigger_down(c.was_down, c.raw), c.want)
        << (c.was_down ? "down" : "up") << " at " << c.raw;

  EXPECT_DOUBLE_EQ(rt::sdl::stick_value(-32768), -1);
  EXPECT_DOUBLE_EQ(rt::sdl::stick_value(32767), 1);
}

TEST(SdlScreenshot, NamedByLocalTimeWithASuffixForTheSameSecond) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  EXPECT_EQ(rt::sdl::screenshot_name(t), "coreshard-20260105-070809.png");
  EXPECT_EQ(rt::sdl::screenshot_name(t, 2), "coreshard-20260105-070809-2.png");
}

// The real backend on SDL's dummy drivers: no screen, no speakers.
class SdlBackendLive : public testing::Test {
 protected:
  void SetUp() override {
    // SDL forgets its hints when it shuts down, so every test sets them again.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // A dummy window never has focus, and pads only speak to a focused game.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    backend_ = rt::make_sdl_backend({});
  }

  // Feeds what SDL has queued and makes it this frame's input.
  void frame() {
    ASSERT_TRUE(backend_->poll(input_));
    input_.begin_frame();
  }

  static void push_key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }

  static void push_click(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<rt::Backend> backend_;
  rt::Input input_;
};

TEST_F(SdlBackendLive, KeysReachTheGameButRepeatsAndWindowKeysDoNot) {
  push_key(SDL_KEYDOWN, SDLK_z);
  frame();
  EXPECT_TRUE(input_.key_pressed(rt::Key::z));

  push_key(SDL_KEYUP, SDLK_z);
  push_key(SDL_KEYDOWN, SDLK_z, KMOD_NONE, true);  // auto-repeat is not a press
  frame();
  EXPECT_TRUE(input_.key_released(rt::Key::z));
  EXPECT_FALSE(input_.key_held(rt::Key::z));

  ASSERT_FALSE(backend_->window().fullscreen());
  push_key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
  frame();
  EXPECT_FALSE(input_.key_pressed(rt::Key::enter));
  EXPECT_TRUE(backend_->window().fullscreen());
  push_key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
  push_key(SDL_KEYDOWN, SDLK_F11);
  frame();
  EXPECT_FALSE(input_.key_pressed(rt::Key::f11));
  EXPECT_FALSE(backend_->window().fullscreen());

  // A plain Enter after the swallowed one is the game's again.
  push_key(SDL_KEYDOWN, SDLK_RETURN);
  frame();
  EXPECT_TRUE(input_.key_pressed(rt::Key::enter));
}

// The window's surface holds the picture on SDL's dummy driver whichever way
// it got there, so both ways can be read back and compared.
TEST_F(SdlBackendLive, VsyncMovesToTheRendererAndBackWithTheSamePicture) {
  rt::SystemWindow& window = backend_->window();
  SDL_Window* sdl_window = SDL_GetWindowFromID(1);
  for (Uint32 id = 2; id < 256 && !sdl_window; ++id) sdl_window = SDL_GetWindowFromID(id);
  ASSERT_NE(sdl_window, nullptr);
  SDL_SetWindowSize(sdl_window, 1000, 600);  // 2x with bars all round
  SDL_PumpEvents();
  const rt::Canvas canvas = speckled_canvas();
  auto shown = [&] {
    SDL_Surface* s = SDL_GetWindowSurface(sdl_window);
    std::vector<std::uint32_t> px;
    if (!s) return px;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        px.push_back(static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF);
    return px;
  };

  // Which way is in use: only the renderer's way has a renderer.
  auto by_renderer = [&] { return SDL_GetRenderer(sdl_window) != nullptr; };
  backend_->present(canvas);
  EXPECT_FALSE(by_renderer());
  const std::vector<std::uint32_t> by_surface = shown();
  ASSERT_EQ(by_surface.size(), 1000u * 600u);
  EXPECT_EQ(by_surface[0], 0u);               // the bar
  EXPECT_NE(by_surface[30 * 1000 + 20], 0u);  // the canvas's first pixel

  window.set_vsync(true);
  EXPECT_TRUE(window.vsync());
  backend_->present(canvas);
  EXPECT_TRUE(by_renderer());
  EXPECT_EQ(shown(), by_surface);

  window.set_vsync(false);
  window.set_fullscreen(true);
  SDL_PumpEvents();
  backend_->present(canvas);
  EXPECT_FALSE(by_renderer());
  window.set_fullscreen(false);
  SDL_SetWindowSize(sdl_window, 1000, 600);
  SDL_PumpEvents();
  backend_->present(canvas);
  EXPECT_EQ(shown(), by_surface);
}

TEST_F(SdlBackendLive, ClosingTheWindowEndsTheGame) {
  EXPECT_TRUE(backend_->poll(input_));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(backend_->poll(input_));
}

TEST_F(SdlBackendLive, ClicksOnTheBarsAreIgnoredAndOthersLandInCanvasPixels) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1000, 1000);  // 2x with bars above and below
  SDL_PumpEvents();

  push_click(SDL_MOUSEBUTTONDOWN, 500, 100);
  frame();
  EXPECT_FALSE(input_.mouse_pressed());

  push_click(SDL_MOUSEBUTTONDOWN, 520, 330);
  frame();
  EXPECT_TRUE(input_.mouse_pressed());
  EXPECT_DOUBLE_EQ(input_.mouse_x(), 250);
  EXPECT_DOUBLE_EQ(input_.mouse_y(), 50);

  push_click(SDL_MOUSEBUTTONUP, 500, 990);  // released over the bar: still released
  frame();
  EXPECT_FALSE(input_.mouse_held());
}

TEST_F(SdlBackendLive, FingersPressTouchAreasEvenOverTheBars) {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1000, 540);  // 2x with a 20-pixel bar each side
  SDL_PumpEvents();
  // A button that reaches past the left edge of the canvas, as touch pads do.
  input_.add_touch_area({{-32, 100, 32, 200}, rt::Key::left});

  auto touch = [](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  };
  touch(SDL_FINGERDOWN, 0.005f, 0.5f);  // on the bar, 5 pixels from the window's edge
  frame();
  EXPECT_TRUE(input_.key_pressed(rt::Key::left));
  touch(SDL_FINGERMOTION, 0.5f, 0.5f);  // slid off the button
  frame();
  EXPECT_TRUE(input_.key_released(rt::Key::left));
  touch(SDL_FINGERUP, 0.5f, 0.5f);
  frame();
  EXPECT_FALSE(input_.key_held(rt::Key::left));
}

TEST_F(SdlBackendLive, GamepadHotPlugButtonsTriggersAndStick) {
  // A pad that does not exist is no pad.
  SDL_Event bogus{};
  bogus.type = SDL_CONTROLLERDEVICEADDED;
  bogus.cdevice.which = 42;
  SDL_PushEvent(&bogus);
  frame();
  EXPECT_FALSE(input_.pad_connected());

  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  frame();
  EXPECT_TRUE(input_.pad_connected());

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  frame();
  EXPECT_TRUE(input_.pad_pressed(rt::PadButton::face1));
  EXPECT_TRUE(input_.pad_pressed(rt::PadButton::trigger_r));
  EXPECT_DOUBLE_EQ(input_.pad_axis_raw(), -1);
  backend_->vibrate(0.6, 0.6);  // a virtual pad has no motors: accepted all the same

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  frame();
  EXPECT_FALSE(input_.pad_connected());
  EXPECT_TRUE(input_.pad_released(rt::PadButton::face1));
}

// A pad plugged in before the game starts is there from the first frame, and
// the mapping file shipped in the content folder is known by then.
TEST(SdlBackendStart, PadPresentAtStartAndShippedMappingsAreThereFromTheFirstFrame) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();

  const char* guid = "030000005e0400001234000099990000";  // no such pad ships in SDL
  auto dir = std::filesystem::temp_directory_path() / "coreshard_sdl_mapping_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "gamecontrollerdb.txt")
      << guid << ",Pad from the file,a:b1,b:b0,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";

  rt::WindowOptions options;
  options.asset_dir = dir;
  auto backend = rt::make_sdl_backend(options);
  rt::Input input;
  ASSERT_TRUE(backend->poll(input));
  input.begin_frame();
  EXPECT_TRUE(input.pad_connected());

  char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
  ASSERT_NE(mapping, nullptr);
  EXPECT_NE(std::string(mapping).find("Pad from the file"), std::string::npos);
  SDL_free(mapping);
  backend.reset();
  std::filesystem::remove_all(dir);
}

void write_silent_wav(const std::filesystem::path& file, int samples) {
  auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<char*>(&v), 2); };
  std::ofstream o(file, std::ios::binary);
  const std::uint32_t data = std::uint32_t(samples) * 2;
  o.write("RIFF", 4);
  u32(o, 36 + data);
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  u16(o, 1);  // PCM
  u16(o, 1);  // mono
  u32(o, 44100);
  u32(o, 44100 * 2);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, data);
  std::string silence(data, '\0');
  o.write(silence.data(), data);
}

TEST_F(SdlBackendLive, SoundsTakeChannelsByPriorityAndStaleVoicesAreHarmless) {
  auto dir = std::filesystem::temp_directory_path() / "coreshard_sdl_backend_test";
  std::filesystem::create_directories(dir);
  write_silent_wav(dir / "hum.wav", 44100);
  write_silent_wav(dir / "beep.wav", 4410);
  rt::AssetBank bank;
  const rt::Sound& hum = bank.add_sound({"sfx_hum", dir / "hum.wav", 60});
  const rt::Sound& beep = bank.add_sound({"sfx_beep", dir / "beep.wav", 6});
  backend_->load_sounds(bank);
  rt::AudioDevice& audio = backend_->audio();

  const int channels = Mix_AllocateChannels(-1);
  ASSERT_GT(channels, 0) << "the dummy audio driver did not open";
  for (int v = 1; v <= channels; ++v) audio.play(std::uint32_t(v), hum, true, 1, 1);
  // Which sound a channel plays, told apart by length: the hum is ten times the beep.
  auto channels_with = [&](const rt::Sound& s) {
    int n = 0;
    for (int ch = 0; ch < channels; ++ch) {
      Mix_Chunk* chunk = Mix_Playing(ch) ? Mix_GetChunk(ch) : nullptr;
      if (chunk && (chunk->alen > 100000) == (&s == &hum)) ++n;
    }
    return n;
  };
  EXPECT_EQ(channels_with(hum), channels);

  audio.play(100, beep, false, 1, 1);  // no more important than what plays: not heard
  EXPECT_EQ(channels_with(beep), 0);
  audio.play(101, beep, false, 0.5, 2);
  EXPECT_EQ(channels_with(beep), 1);
  EXPECT_EQ(channels_with(hum), channels - 1);

  audio.pause_all();
  EXPECT_EQ(Mix_Paused(-1), channels);
  audio.resume_all();
  EXPECT_EQ(Mix_Paused(-1), 0);

  audio.stop(101);
  EXPECT_EQ(channels_with(beep), 0);
  // Voices the device no longer has, or never had.
  audio.stop(101);
  audio.set_gain(101, 0.2);
  audio.stop(9999);
  EXPECT_EQ(channels_with(hum), channels - 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
