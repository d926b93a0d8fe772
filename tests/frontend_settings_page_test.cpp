// The second settings page over the options room: opening and leaving it, the
// levels and the window reaching the devices at once, bindings with their
// conflicts and reset, the phone's taps, and settings.ini outliving a reset
// of progress.
#include <fstream>
#include <functional>
#include <sstream>

#include "core/bindings.hpp"
#include "core/settings_file.hpp"
#include "frontend/menu.hpp"
#include "frontend/options.hpp"
#include "frontend/settings_page.hpp"
#include "frontend/title_menu.hpp"
#include "frontend/tutorial.hpp"
#include "frontend_world.hpp"

namespace {

using game::Action;
using Row = game::settings_page::Row;

struct SettingsPage : frontend_testing::FrontWorld {
  void open(bool pad = false, rt::Os os = rt::Os::linux) {
    start("room_option", os, pad);
    tick();
    tap(rt::Key::tab);
  }
  game::settings_page* page() { return room().first<game::settings_page>(); }
  // Down from the top until the row is highlighted.
  void go_to(Row r, Action a = Action::count) {
    const int target = page()->entry_of(r, a);
    ASSERT_GE(target, 0);
    for (int i = 0; i < 60 && page()->chosen != target; ++i) down();
    ASSERT_EQ(page()->chosen, target);
  }
  game::sys& sys_of_room() {
    // sys waits deactivated beneath the page: find it among all entities.
    for (rt::Entity* e : room().entities())
      if (e->alive() && e->is<game::sys>()) return *static_cast<game::sys*>(e);
    throw std::runtime_error("no sys");
  }
  std::string settings_text() {
    std::ifstream in(dir / "settings.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  game::SettingsRead on_disk() { return game::read_settings_file(dir); }
};

TEST_F(SettingsPage, TabOpensItOverTheOptionsRoomAndEscapeLeavesBackToTheSameRow) {
  start("room_option");
  tick();
  tap(rt::Key::down);
  tap(rt::Key::down);
  tap(rt::Key::tab);
  ASSERT_NE(page(), nullptr);
  // The options room waits beneath: its controller neither steps nor is seen.
  EXPECT_EQ(room().first<game::option_set>(), nullptr);
  tap(rt::Key::down);  // the page's own highlight
  EXPECT_EQ(page()->chosen, page()->entry_of(Row::master));
  tap(rt::Key::escape);
  tick();
  EXPECT_EQ(page(), nullptr);
  EXPECT_EQ(room().name(), "room_option");
  ASSERT_NE(room().first<game::option_set>(), nullptr);
  EXPECT_EQ(room().first<game::option_set>()->op_but, 2);
  tap(rt::Key::escape);
  EXPECT_EQ(room().name(), "room_title_main");
}

TEST_F(SettingsPage, TheLevelsReachTheSoundDeviceAtOnceAndAreWritten) {
  open();
  go_to(Row::master);
  for (int i = 0; i < 3; ++i) tap(rt::Key::left);
  EXPECT_EQ(game->settings.master_volume, 7);
  EXPECT_DOUBLE_EQ(audio.music_volume, 0.7);
  EXPECT_DOUBLE_EQ(audio.effects_volume, 0.7);
  down();
  tap(rt::Key::left);
  down();
  for (int i = 0; i < 12; ++i) tap(rt::Key::left);  // held at 0
  EXPECT_DOUBLE_EQ(audio.music_volume, 0.7 * 0.9);
  EXPECT_DOUBLE_EQ(audio.effects_volume, 0);
  EXPECT_EQ(on_disk().settings.master_volume, 7);
  EXPECT_EQ(on_disk().settings.music_volume, 9);
  EXPECT_EQ(on_disk().settings.effects_volume, 0);
  // Confirm steps up, from the top round to 0.
  tap(rt::Key::x);
  EXPECT_EQ(game->settings.effects_volume, 1);
}

TEST_F(SettingsPage, TheWindowScaleStepsUpToTheLargestThatFitsAndFullScreenKeepsTheOptionsRow) {
  open();
  go_to(Row::scale);
  EXPECT_EQ(page()->value_text(page()->entries()[page()->chosen]), "Largest (4x)");
  tap(rt::Key::left);
  EXPECT_EQ(window.scale(), 4);
  for (int i = 0; i < 6; ++i) tap(rt::Key::left);
  EXPECT_EQ(window.scale(), 1);
  EXPECT_EQ(on_disk().settings.window_scale, 1);
  for (int i = 0; i < 6; ++i) tap(rt::Key::right);
  EXPECT_EQ(window.scale(), 0);  // the largest again, following the desktop
  down();
  tap(rt::Key::x);
  EXPECT_TRUE(window.fullscreen());
  EXPECT_EQ(stored("ds_full"), 1);
  EXPECT_TRUE(on_disk().settings.fullscreen);
  down();
  tap(rt::Key::enter);
  EXPECT_TRUE(window.vsync());
}

// F11 and Alt+Enter switch the window through its own keys; the game keeps
// that as the page's row keeps it.
TEST_F(SettingsPage, FullScreenSwitchedByTheWindowsKeysIsKeptAsThePageKeepsIt) {
  std::ofstream(dir / "settings.ini") << "[settings]\n[keys]\njump=67\n";
  open();
  game::keep_full_screen_switches(*game);
  go_to(Row::fullscreen);
  auto shown = [&] { return page()->value_text(page()->entries()[page()->chosen]); };
  EXPECT_EQ(shown(), "OFF");
  window.switch_fullscreen_by_player();
  EXPECT_TRUE(window.fullscreen());
  EXPECT_EQ(shown(), "ON");
  EXPECT_TRUE(on_disk().settings.fullscreen);
  EXPECT_EQ(on_disk().bindings.key(Action::jump), rt::Key::c);
  EXPECT_EQ(stored("ds_full"), 1);
  // The options room's own row beneath shows it once the page is left.
  tap(rt::Key::escape);
  tick(2);
  EXPECT_EQ(room().first<game::screan_full_set_gr>()->frame, 0);

  // In play, and off again.
  start("room_tuto");
  game::keep_full_screen_switches(*game);
  tick();
  window.switch_fullscreen_by_player();
  EXPECT_FALSE(window.fullscreen());
  EXPECT_FALSE(on_disk().settings.fullscreen);
  EXPECT_EQ(stored("ds_full"), 0);

  // The next start applies what was kept.
  window.switch_fullscreen_by_player();
  window.set_fullscreen(false);
  start("room_option");
  game::load_settings(*game, dir);
  EXPECT_TRUE(window.fullscreen());
}

TEST_F(SettingsPage, ComfortAndTimerRowsWriteTheirFields) {
  open();
  go_to(Row::shake);
  tap(rt::Key::left);
  tap(rt::Key::left);
  down();
  tap(rt::Key::x);
  down();
  tap(rt::Key::x);
  down();
  for (int i = 0; i < 8; ++i) tap(rt::Key::left);  // held at 50
  down();
  tap(rt::Key::x);
  down();
  tap(rt::Key::x);
  const rt::Settings st = on_disk().settings;
  EXPECT_EQ(st.shake_percent, 80);
  EXPECT_TRUE(st.reduce_flashes);
  EXPECT_FALSE(st.pause_on_focus_loss);
  EXPECT_EQ(st.game_speed_percent, 50);
  EXPECT_TRUE(st.show_timer);
  EXPECT_TRUE(st.timer_excludes_fades);
}

TEST_F(SettingsPage, AKeyBindingReplacesTheLayoutsKeyAndAConflictIsRefused) {
  open();
  go_to(Row::key, Action::jump);
  tap(rt::Key::x);
  EXPECT_EQ(page()->listen, game::settings_page::Listen::key);
  tap(rt::Key::c);
  EXPECT_EQ(page()->listen, game::settings_page::Listen::none);
  EXPECT_EQ(sys_of_room().bindings.key(Action::jump), rt::Key::c);
  EXPECT_EQ(on_disk().bindings.key(Action::jump), rt::Key::c);
  EXPECT_NE(settings_text().find("[keys]"), std::string::npos);

  // A (switch weapon in layout 0) is taken: refused, said, and nothing changes.
  tap(rt::Key::x);
  tap(rt::Key::a);
  EXPECT_EQ(page()->message, "A is already Switch weapon");
  EXPECT_EQ(sys_of_room().bindings.key(Action::jump), rt::Key::c);
  // Fire and interaction share their key in every layout, so that one is allowed.
  go_to(Row::key, Action::interact);
  tap(rt::Key::x);
  tap(rt::Key::v);
  tap(rt::Key::up);
  tap(rt::Key::up);
  tap(rt::Key::x);
  tap(rt::Key::v);
  EXPECT_EQ(page()->message, "");
  EXPECT_EQ(sys_of_room().bindings.key(Action::fire), rt::Key::v);
  // Escape while waiting keeps the binding as it was; so does waiting too long.
  tap(rt::Key::x);
  tap(rt::Key::escape);
  EXPECT_EQ(page()->listen, game::settings_page::Listen::none);
  EXPECT_NE(page(), nullptr);
  tap(rt::Key::x);
  tick(301);
  EXPECT_EQ(page()->listen, game::settings_page::Listen::none);
  EXPECT_EQ(sys_of_room().bindings.key(Action::fire), rt::Key::v);

  go_to(Row::reset_keys);
  tap(rt::Key::x);
  EXPECT_FALSE(sys_of_room().bindings.any_key());
  EXPECT_FALSE(on_disk().bindings.any_key());
}

TEST_F(SettingsPage, PadBindingsTakeAnyButtonAndRefuseOnesInUse) {
  open(true);
  go_to(Row::pad, Action::jump);
  tap(rt::PadButton::face1);
  tap(rt::PadButton::shoulder_l);
  EXPECT_EQ(on_disk().bindings.button(Action::jump), rt::PadButton::shoulder_l);
  tap(rt::PadButton::face1);
  tap(rt::PadButton::start);
  EXPECT_EQ(page()->message, "Start is already Pause");
  // The layout's own button needs no binding.
  tap(rt::PadButton::face1);
  tap(rt::PadButton::face1);
  EXPECT_FALSE(on_disk().bindings.button(Action::jump));
  // B backs out on the pad.
  tap(rt::PadButton::face2);
  tick();
  EXPECT_EQ(page(), nullptr);
}

TEST_F(SettingsPage, ThePhoneOpensItWithAButtonAndChangesNumbersByTappingTheirHalves) {
  start("room_option", rt::Os::ios);
  tick();
  click(220, 190);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->entry_of(Row::key, Action::jump), -1);
  EXPECT_EQ(page()->entry_of(Row::scale), -1);
  // The master row is the third line of the list.
  const double y = 30 + 13 * page()->entry_of(Row::master) + 4;
  click(310, y);
  click(310, y);
  EXPECT_EQ(game->settings.master_volume, 8);
  click(410, y);
  EXPECT_EQ(game->settings.master_volume, 9);
  click(60, 30 + 4);  // Back: highlighted first, then taken
  click(60, 30 + 4);
  tick();
  EXPECT_EQ(page(), nullptr);
  EXPECT_EQ(on_disk().settings.master_volume, 9);
}

TEST_F(SettingsPage, TheMoreMarksTurnAPageOfRowsAndTheHighlightComesAlong) {
  open();
  click(450, 30 + 13 * 15 + 4);
  EXPECT_EQ(page()->top, 14);
  EXPECT_GE(page()->chosen, 14);
  EXPECT_NE(page()->entries()[page()->chosen].row, Row::heading);
  tick();  // a frame later the page still shows the rows it turned to
  EXPECT_EQ(page()->top, 14);
  for (int i = 0; i < 4; ++i) click(450, 30 + 13 * 15 + 4);
  EXPECT_EQ(page()->top, static_cast<int>(page()->entries().size()) - 15);
  click(450, 10);
  EXPECT_EQ(page()->top, static_cast<int>(page()->entries().size()) - 15 - 14);
}

TEST_F(SettingsPage, AResetOfProgressLeavesTheSettingsFile) {
  write_save("player_hp=4\n");
  open();
  go_to(Row::master);
  tap(rt::Key::left);
  go_to(Row::key, Action::jump);
  tap(rt::Key::x);
  tap(rt::Key::c);
  tap(rt::Key::escape);
  tick();
  tap(rt::Key::up);
  tap(rt::Key::x);
  tap(rt::Key::w);
  EXPECT_EQ(stored("player_hp"), -12345);
  EXPECT_EQ(on_disk().settings.master_volume, 9);
  EXPECT_EQ(on_disk().bindings.key(Action::jump), rt::Key::c);
  // The new game's first room reads the bindings again.
  tick();
  ASSERT_NE(game::find_sys(room()), nullptr);
  EXPECT_EQ(s().bindings.key(Action::jump), rt::Key::c);
}

// --- The game obeys the bindings. ---

using Bound = SettingsPage;

TEST_F(Bound, ABoundKeyReplacesTheLayoutsKeyForThatActionOnly) {
  std::ofstream(dir / "settings.ini") << "[settings]\n[keys]\njump=67\nleft=74\nfire=86\n"
                                         "pause=80\n[pad]\nswitch=5\n";
  start("room_option", rt::Os::linux, true);
  tick();
  game::sys& sy = s();
  auto inputs = [&](rt::Key k) {
    game->input.handle({rt::InputEvent::Type::key_down, k});
    game->input.begin_frame();
    const game::PlayerInputs p = game::read_player_inputs(game->ctx(), sy, 0.7);
    game->input.handle({rt::InputEvent::Type::key_up, k});
    game->input.begin_frame();
    return p;
  };
  EXPECT_TRUE(inputs(rt::Key::c).key_jump);
  EXPECT_FALSE(inputs(rt::Key::z).key_jump);
  EXPECT_EQ(inputs(rt::Key::j).key_left, -1);
  EXPECT_EQ(inputs(rt::Key::left).key_left, 0);
  EXPECT_EQ(inputs(rt::Key::right).key_right, 1);  // unbound: the layout's
  EXPECT_TRUE(inputs(rt::Key::v).key_shot);
  EXPECT_TRUE(inputs(rt::Key::a).key_cha);
  // The interaction follows the bound fire key; the pause takes its own.
  game->input.handle({rt::InputEvent::Type::key_down, rt::Key::v});
  game->input.begin_frame();
  EXPECT_TRUE(game::interaction_pressed(game->ctx(), sy));
  game->input.handle({rt::InputEvent::Type::key_up, rt::Key::v});
  game->input.handle({rt::InputEvent::Type::key_down, rt::Key::x});
  game->input.begin_frame();
  EXPECT_FALSE(game::interaction_pressed(game->ctx(), sy));
  // The pad is connected here, so the pause reads the pad's button.
  EXPECT_FALSE(game::pause_pressed(game->ctx(), sy));
  rt::InputEvent lb{rt::InputEvent::Type::pad_down};
  lb.button = rt::PadButton::shoulder_l;
  game->input.handle(lb);
  game->input.begin_frame();
  EXPECT_TRUE(game::read_player_inputs(game->ctx(), sy, 0.7).key_cha);
}

TEST_F(Bound, LettingGoOfTheJumpKeyCutsTheJumpOnlyForAKeyThatIsStillJumps) {
  start("room_option");
  tick();
  game::sys& sy = s();
  auto cut = [&](rt::Key k) {
    game->input.handle({rt::InputEvent::Type::key_down, k});
    game->input.begin_frame();
    game->input.handle({rt::InputEvent::Type::key_up, k});
    game->input.begin_frame();
    return game::jump_released(game->ctx(), sy);
  };
  EXPECT_TRUE(cut(rt::Key::z));
  EXPECT_TRUE(cut(rt::Key::l));  // the other layout's jump key too
  sy.bindings.key(Action::jump) = rt::Key::c;
  EXPECT_TRUE(cut(rt::Key::c));
  EXPECT_FALSE(cut(rt::Key::z));
  sy.bindings.key(Action::jump).reset();
  sy.bindings.key(Action::fire) = rt::Key::l;
  EXPECT_FALSE(cut(rt::Key::l));
  EXPECT_TRUE(cut(rt::Key::z));
}

TEST_F(Bound, TheTitleGuideAndTheMenusTakeTheBoundInteractionKey) {
  std::ofstream(dir / "settings.ini") << "[settings]\n[keys]\ninteract=70\n";
  start("room_option");
  tick();
  EXPECT_EQ(game::menu_bound_confirm(game->ctx()), rt::Key::f);
  tap(rt::Key::f);  // confirms the Back row
  EXPECT_EQ(room().name(), "room_title_main");
  // A menu's own moving keys stay its own.
  std::ofstream(dir / "settings.ini") << "[settings]\n[keys]\ninteract=83\n";
  start("room_option");
  tick();
  EXPECT_EQ(game::menu_bound_confirm(game->ctx()), std::nullopt);
  // The settings page, open over a room whose sys is out of play, takes it too.
  std::ofstream(dir / "settings.ini") << "[settings]\n[keys]\ninteract=70\n";
  start("room_option");
  tick();
  tap(rt::Key::tab);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(game::menu_bound_confirm(game->ctx()), rt::Key::f);
}

TEST_F(Bound, ABoundUpAndDownMoveEveryMenuBesideItsFixedKeys) {
  // Up on I and the left shoulder, down on J and the left trigger.
  std::ofstream(dir / "settings.ini")
      << "[settings]\n[keys]\nup=73\ndown=74\n[pad]\nup=5\ndown=7\n";
  struct Press {
    bool key;
    rt::Key k;
    rt::PadButton b;
    int delta;
  };
  const Press presses[] = {
      {true, rt::Key::i, {}, -1},
      {true, rt::Key::j, {}, +1},
      {true, rt::Key::j, {}, +1},
      {false, {}, rt::PadButton::shoulder_l, -1},
      {false, {}, rt::PadButton::trigger_l, +1},
      // The fixed keys still move.
      {true, rt::Key::up, {}, -1},
      {true, rt::Key::s, {}, +1},
      {false, {}, rt::PadButton::dpad_up, -1},
  };
  // Each menu's highlighted entry, and how many it has.
  auto walk = [&](const char* menu, const std::function<int()>& at, int count) {
    SCOPED_TRACE(menu);
    int want = at();
    for (const Press& p : presses) {
      if (p.key)
        tap(p.k);
      else
        tap(p.b);
      want = game::menu_step(want, p.delta, count);
      EXPECT_EQ(at(), want) << (p.key ? rt::key_name(p.k) : rt::pad_button_name(p.b));
    }
  };

  start("room_title_main", rt::Os::linux, true);
  tick(2);
  walk(
      "title", [&] { return room().first<game::set_gui>()->but; }, 4);

  start("room_option", rt::Os::linux, true);
  tick();
  walk(
      "options", [&] { return room().first<game::option_set>()->op_but; }, 7);

  tap(rt::Key::tab);
  ASSERT_NE(page(), nullptr);
  down();  // off the first row, so that a step up stays on the page's rows
  const int first = page()->chosen;
  tap(rt::Key::j);
  EXPECT_GT(page()->chosen, first);
  tap(rt::Key::i);
  EXPECT_EQ(page()->chosen, first);
}

TEST_F(Bound, ABoundUpOnAKeyTheMenusUseKeepsThatKeysMeaning) {
  // D raises a value on the settings page; as Up it must not also move the row.
  std::ofstream(dir / "settings.ini") << "[settings]\n[keys]\nup=68\n";
  open();
  go_to(Row::effects);
  const int row = page()->chosen;
  tap(rt::Key::left);  // below the top, so that there is room to raise it
  const int level = game->settings.effects_volume;
  tap(rt::Key::d);
  EXPECT_EQ(page()->chosen, row);
  EXPECT_EQ(game->settings.effects_volume, level + 1);
}

TEST_F(Bound, TheTutorialPromptsNameTheBoundKeysUnderTheirPictures) {
  std::ofstream(dir / "settings.ini") << "[settings]\n[keys]\njump=67\n";
  start("room_tuto");
  tick();
  const game::tuto_jump* jump = room().first<game::tuto_jump>();
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump->caption(s()), "Your keys: [C] jump");
  EXPECT_EQ(room().first<game::tuto_move>()->caption(s()), "");
}

}  // namespace
