// The player's weapons: switching past weapons not owned, firing with each
// weapon's cool-down, vibration and sounds, the replaced cool-down, the
// missing-weapon hint, the touch builds' auto-fire and the screen boxes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "combat_world.hpp"
#include "player/player_marks.hpp"
#include "runtime/services/input.hpp"
#include "weapons/projectiles.hpp"

namespace {

using rt::Key;

// A readable screen the player can stand at.
struct test_screen : game::par_sc_box {
  void on_create() override { sprite = ctx().assets.sprite("spr_test_enemy"); }
};
const rt::Register<test_screen, game::par_sc_box> reg_test_screen{"test_screen"};

struct Weapons : testing_world::CombatWorld {
  // New entities of `kind` made in each of the next `frames` frames.
  std::vector<int> shots_over(const char* kind, int frames) {
    const rt::KindId k = rt::KindRegistry::global().find(kind)->id;
    if (seen_game_ != w.game.get()) seen_.clear();  // ids start again in every game
    seen_game_ = w.game.get();
    room().each_kind(k, [&](rt::Entity& e) { seen_.insert(e.id()); });
    std::vector<int> at;
    for (int f = 0; f < frames; ++f) {
      tick();
      room().each_kind(k, [&](rt::Entity& e) {
        if (seen_.insert(e.id()).second) at.push_back(f);
      });
    }
    return at;
  }
  void press_switch() {
    key(Key::a, true);
    tick();
    key(Key::a, false);
  }
  std::array<double, 2> vibration() { return w.game->input.vibration(); }

 private:
  std::set<std::uint32_t> seen_;
  const rt::Game* seen_game_ = nullptr;
};

TEST_F(Weapons, SwitchingSkipsTheWeaponsNotOwned) {
  struct Case {
    const char* what;
    std::vector<int> owned;
    std::vector<double> selected;  // after each press (the first: before any)
  };
  for (const Case& c : {
           Case{"only weapon 3", {3}, {3, 3, 3}},
           Case{"weapons 1 and 3", {1, 3}, {1, 3, 1, 3}},
           Case{"weapons 2 and 4", {2, 4}, {2, 4, 2}},
           Case{"all four", {1, 2, 3, 4}, {1, 2, 3, 4, 1}},
           Case{"none: the selection keeps its value", {}, {1, 1}},
       }) {
    SCOPED_TRACE(c.what);
    std::string save;
    for (int w : c.owned) save += "wepp" + std::to_string(w) + "=1\n";
    write_save(save);
    start_on_floor();
    tick(2);  // a cursor moved past weapon 4 settles in the frame after
    std::vector<double> got = {globals().gunmode};
    for (std::size_t i = 1; i < c.selected.size(); ++i) {
      press_switch();
      tick(2);
      got.push_back(globals().gunmode);
    }
    EXPECT_EQ(got, c.selected);
  }
}

TEST_F(Weapons, ASwitchFlashesOverTheWeaponPanelAndClicks) {
  write_save("wepp1=1\nwepp2=1\n");
  start_on_floor();
  press_switch();
  game::ui_ef* flash = room().first<game::ui_ef>();
  ASSERT_NE(flash, nullptr);
  tick();
  EXPECT_EQ(flash->x, room().view.x + 13);
  EXPECT_EQ(flash->y, room().view.y + 13);
  EXPECT_EQ(sounds_named("sfx_cha_we"), 1);
  tick(20);  // five frames at 0.3 per frame
  EXPECT_FALSE(room().exists<game::ui_ef>());
}

TEST_F(Weapons, EachWeaponFiresWithItsCoolDownVibrationAndSounds) {
  struct Case {
    int weapon;
    const char* kind;
    int cool_down;
    double vibration;    // right after the shot
    int vibration_stop;  // frames after the shot at which it stops
    std::vector<std::string> sounds;
  };
  for (const Case& c : {
           Case{1, "O_w", 7, 0.6, 7, {"sfx_wep1"}},
           Case{2, "o_w2", 30, 0.5, 10, {"sfx_wep2"}},
           Case{3, "o_w3", 70, 0, 0, {"sfx_wep3"}},
           Case{4, "o_w4", 6, 0.7, 5, {"sfx_wep1", "sfx_wep4"}},
       }) {
    SCOPED_TRACE(c.kind);
    write_save("wepp" + std::to_string(c.weapon) + "=1\n");
    start_on_floor();
    globals().guncha = c.weapon;
    tick();
    ASSERT_EQ(globals().gunmode, c.weapon);
    sounds.clear();

    // Held fire: a shot in the first frame, then one every cool-down.
    key(Key::x, true);
    std::vector<int> shots = shots_over(c.kind, 2 * c.cool_down + 1);
    EXPECT_EQ(shots, (std::vector<int>{0, c.cool_down, 2 * c.cool_down}));
    key(Key::x, false);
    for (const std::string& s : c.sounds) EXPECT_EQ(sounds_named(s), 3) << s;

    // One shot, then the vibration until its stop.
    tick(c.cool_down + 25);
    connect_pad();
    tick();
    key(Key::x, true);
    tick();
    key(Key::x, false);
    EXPECT_DOUBLE_EQ(vibration()[0], c.vibration);
    EXPECT_DOUBLE_EQ(vibration()[1], c.vibration);
    if (c.vibration_stop > 0) {
      tick(c.vibration_stop - 1);
      EXPECT_DOUBLE_EQ(vibration()[0], c.vibration);
      tick();
      EXPECT_DOUBLE_EQ(vibration()[0], 0);
    }
  }
}

TEST_F(Weapons, ShotsLeaveTheMuzzleOnTheFacingSide) {
  struct Case {
    int weapon;
    const char* kind;
    double dx;      // from the player, facing right; mirrored facing left
    double dy;      // from the player
    double jitter;  // up to this many whole pixels off dy
  };
  const std::vector<Case> cases = {
      {1, "O_w", 15, 4, 3}, {2, "o_w2", 0, 0, 0}, {3, "o_w3", 15, 4, 0}, {4, "o_w4", 15, 4, 3}};
  for (int dir : {1, -1}) {
    write_save("wepp1=1\nwepp2=1\nwepp3=1\nwepp4=1\n");
    start_on_floor();
    const Key walk = dir > 0 ? Key::right : Key::left;
    key(walk, true);
    tick();
    key(walk, false);
    tick();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.kind << " facing " << dir);
      const rt::KindId k = rt::KindRegistry::global().find(c.kind)->id;
      room().destroy_all_kind(k);
      globals().guncha = c.weapon;
      tick(80);  // every cool-down has run out
      key(Key::x, true);
      tick();
      key(Key::x, false);
      const rt::Entity* shot = room().first_kind(k);
      ASSERT_NE(shot, nullptr);
      EXPECT_EQ(shot->xstart, player().x + dir * c.dx);
      const double off = shot->ystart - (player().y + c.dy);
      EXPECT_LE(std::abs(off), c.jitter);
      EXPECT_EQ(off, std::round(off));
      EXPECT_EQ(shot->vel_x == 0 ? 0 : (shot->vel_x > 0 ? 1 : -1), c.weapon == 2 ? 0 : dir);
    }
  }
}

TEST_F(Weapons, WeaponThreeFiresAgainAfterWeaponOnesCoolDownReplacesItsOwn) {
  write_save("wepp1=1\nwepp3=1\n");
  start_on_floor();
  globals().guncha = 3;
  tick();
  key(Key::x, true);
  tick();
  key(Key::x, false);
  ASSERT_EQ(room().count<game::o_w3>(), 1);
  EXPECT_EQ(player().w3, 1);

  press_switch();  // to weapon 1
  tick();
  ASSERT_EQ(globals().gunmode, 1);
  key(Key::x, true);
  tick();
  key(Key::x, false);
  EXPECT_EQ(room().count<game::O_w>(), 1);
  press_switch();  // back to weapon 3, in the frame after weapon 1's shot
  ASSERT_EQ(globals().gunmode, 3);
  key(Key::x, true);
  int fired_again = 0;
  for (int frame = 2; frame <= 12 && fired_again == 0; ++frame) {
    tick();
    if (room().count<game::o_w3>() == 2) fired_again = frame;
  }
  EXPECT_EQ(fired_again, 7);  // weapon 1's cool-down ended weapon 3's too
}

TEST_F(Weapons, WithoutTheFirstWeaponFiringShowsTheHintOncePerSixtyFramesWhereItIsNeeded) {
  const rt::KindInfo* hint = rt::KindRegistry::global().find("ballneed_set");
  ASSERT_NE(hint, nullptr);
  struct Case {
    const char* room;
    std::vector<int> hints;
  };
  for (const Case& c : {Case{"start_room", {0, 60, 120}}, Case{"room_bridge", {0, 60, 120}},
                        Case{"room_test", {}}}) {
    SCOPED_TRACE(c.room);
    write_save("");
    start_on_floor({}, 240, 190, c.room);
    key(Key::x, true);
    EXPECT_EQ(shots_over("ballneed_set", 130), c.hints);
    EXPECT_FALSE(room().exists<game::O_w>());
    EXPECT_FALSE(room().exists<game::o_w2>());
  }
}

TEST_F(Weapons, TheTouchPadsToggleFiresContinuouslyUntilTheInputLock) {
  write_save("wepp1=1\n");
  start_on_floor();
  w.game->ctx().os = rt::Os::android;
  key(Key::space, true);
  tick();
  key(Key::space, false);
  EXPECT_EQ(state().mobile_shot_set, 1);
  EXPECT_EQ(stored("mobile_shot_set"), 1);
  EXPECT_EQ(room().count<game::O_w>(), 1);                      // in the toggle's own frame
  EXPECT_EQ(shots_over("O_w", 15), (std::vector<int>{6, 13}));  // with nothing held

  state().key_set = 4;
  tick();
  EXPECT_EQ(state().mobile_shot_set, 0);
  EXPECT_EQ(stored("mobile_shot_set"), 0);
  state().key_set = 0;
  key(Key::space, true);
  tick();
  key(Key::space, false);
  tick();
  EXPECT_EQ(state().mobile_shot_set, 1);
  key(Key::space, true);
  tick();
  key(Key::space, false);
  EXPECT_EQ(state().mobile_shot_set, 0);

  // On the desktop Space is no toggle.
  start_on_floor();
  key(Key::space, true);
  tick();
  EXPECT_EQ(state().mobile_shot_set, 0);
}

TEST_F(Weapons, AtAScreenBoxThePlayerFacesItShowsTheMarkerAndFiresQuietly) {
  write_save("wepp1=1\n");
  start_on_floor({object("test_screen", 200, 190), object("o_p_what", 0, 0)}, 212, 190);
  tick();
  EXPECT_EQ(globals().what, 1);
  EXPECT_EQ(player().shot_vv, 1);
  EXPECT_EQ(player().sprite, w.assets.sprite("s_p_back_l"));  // the screen is to its left
  const game::o_p_what* marker = room().first<game::o_p_what>();
  EXPECT_EQ(marker->x, player().x);
  EXPECT_EQ(marker->y, player().y - 25);
  EXPECT_EQ(marker->alpha, 1);

  sounds.clear();
  key(Key::x, true);
  tick();
  key(Key::x, false);
  EXPECT_EQ(room().count<game::O_w>(), 1);
  EXPECT_EQ(sounds_named("sfx_wep1"), 0);

  // Walking away: the marker fades and the shots are heard again.
  key(Key::right, true);
  tick(20);
  key(Key::right, false);
  tick();
  EXPECT_EQ(globals().what, 0);
  EXPECT_EQ(player().shot_vv, 0);
  EXPECT_EQ(room().first<game::o_p_what>()->alpha, 0);
  key(Key::x, true);
  tick();
  EXPECT_EQ(sounds_named("sfx_wep1"), 1);
}

TEST_F(Weapons, ShotsAreQuietAtADoorOnlyJustAfterComingInThroughIt) {
  write_save("wepp1=1\n");
  start_on_floor({object("par_door", 240, 190)});
  EXPECT_EQ(player().shot_vv, 1);
  tick(90);
  EXPECT_EQ(player().shot_vv, 0);
}

}  // namespace
