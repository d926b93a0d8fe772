// The sea's arrival scene: what it does on the first visit and in what order,
// the camera on the creature and then on the carrier, the input lock and its
// end, the bursts that only come in the markers' order, and the later visits
// that only start the music.
#include "bosses/sea_arrival.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/globals.hpp"
#include "player_world.hpp"
#include "presentation/effects.hpp"
#include "presentation/music.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"

namespace {

using game::cul_ani1_last;
using game::cul_ball_ani;
using game::goto_dd;
using game::scul_efff;

constexpr double kAbsent = -12345;  // what stored() reads for a missing key

struct SeaArrival : testing_world::PlayWorld {
  struct Burst {
    std::uint64_t frame;
    double x, y;
  };
  std::vector<Burst> bursts;

  void SetUp() override {
    PlayWorld::SetUp();
    bursts.clear();
    w.sprite("spr_cul1", 96, 88, 4, 48, 40);
    w.sprite("spr_cul1_att", 96, 88, 3, 48, 40);
    // The carrier's box is the middle 16 x 16 of its picture, as in the content.
    rt::Sprite dd;
    dd.name = "spr_goto_dd";
    dd.w = dd.h = 24;
    dd.origin_x = dd.origin_y = 12;
    dd.bbox = {4, 4, 19, 19};
    dd.frames.resize(4);
    w.assets.add_sprite(std::move(dd));
    w.sprite("spr_cul_ball_ani", 12, 12, 2, 6, 6);
    w.sprite("spr_cul_ball_ef", 12, 12, 6, 6, 6);
    w.sprite("spr_scul_efff", 72, 72, 10, 36, 36);
    w.sprite("spr_ani_cul_ef", 30, 30, 7, 15, 15);
    for (const char* m : {"spr_cul_ar1_set", "spr_cul_ar2_set", "spr_cul_ar3_set"})
      w.sprite(m, 14, 30, 2, 7, 15);
    for (const char* s : {"sfx_last_ani_s1", "sfx_last_ani_s2", "sfx_boss_jump"}) sound(s);
    sound("sound_sea", 6000);
  }

  // The sea's scene room: the player on a floor far west of the scene, the
  // starter, and the three markers at their spots (or at `marks` instead).
  rt::Game& start_sea(std::vector<rt::MapObject> marks = {}) {
    if (marks.empty())
      marks = {object("cul_ar1_set", 672, 378), object("cul_ar2_set", 672, 512),
               object("cul_ar3_set", 672, 640)};
    std::vector<rt::MapObject> objects = {object("O_b", 0, 240, 20, 1), object("O_p", 160, 230),
                                          object("O_view", 0, 0), object("last_ani_sys", 56, 8)};
    for (auto& m : marks) objects.push_back(m);
    rt::Game& g = start({gameplay_room("room_sea", objects, 1440, 800)});
    return g;
  }

  game::O_view& view() { return *room().first<game::O_view>(); }
  goto_dd* carrier() { return room().first<goto_dd>(); }
  bool playing(const char* name) { return w.game->audio.is_playing(w.assets.sound(name)); }
  int started(const std::string& name) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
  }

  // Ticks until `done` holds, at most `limit` frames; false if it never did.
  template <class Fn>
  bool tick_until(Fn done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) tick();
    return done();
  }

  // Ticks, noting every burst the frame it appears.
  void tick_noting(int n) {
    for (int i = 0; i < n; ++i) {
      tick();
      room().each<scul_efff>([&](scul_efff& b) {
        for (const Burst& seen : bursts)
          if (seen.x == b.x && seen.y == b.y) return;
        bursts.push_back({w.game->frame(), b.x, b.y});
      });
    }
  }
};

TEST_F(SeaArrival, TheCreatureShowsAndStrikesUnderTheLockWithTheCameraOnIt) {
  start_sea();
  EXPECT_EQ(stored("la_ani"), kAbsent);
  tick();
  // One frame after the room starts; written as the scene starts.
  EXPECT_EQ(stored("la_ani"), 1);
  EXPECT_EQ(state().la_ani, 1);
  EXPECT_EQ(state().key_set, 4);
  cul_ani1_last* creature = room().first<cul_ani1_last>();
  ASSERT_NE(creature, nullptr);
  EXPECT_EQ(creature->x, 672);
  EXPECT_EQ(creature->y, 192);
  EXPECT_DOUBLE_EQ(creature->anim_speed, 0.17);
  EXPECT_EQ(creature->sprite, w.assets.sprite("spr_cul1"));
  EXPECT_EQ(view().view_mode, 1);
  EXPECT_EQ(view().px, 672 - 240);
  EXPECT_EQ(view().py, 192 - 135);
  EXPECT_FALSE(room().exists<game::bgm_sea>());

  // The strike, 3.5 s on, and the carrier 1.3 s after it.
  tick(rt::F * 35 / 10 - 1);
  EXPECT_EQ(creature->sprite, w.assets.sprite("spr_cul1"));
  EXPECT_EQ(started("sfx_last_ani_s1"), 0);
  tick();
  EXPECT_EQ(creature->sprite, w.assets.sprite("spr_cul1_att"));
  EXPECT_EQ(started("sfx_last_ani_s1"), 1);
  tick(rt::F * 13 / 10 - 1);
  EXPECT_FALSE(room().exists<goto_dd>());
  tick();
  goto_dd* dd = carrier();
  ASSERT_NE(dd, nullptr);
  EXPECT_EQ(dd->move_set, goto_dd::MoveSet::glide);
  // Its three orbs, on the circle of 20 around it at 90, 330 and 210 degrees
  // as they were made (they have turned with every step since).
  EXPECT_EQ(room().count<cul_ball_ani>(), 3);
  for (rt::Handle h : {dd->ball, dd->ball1, dd->ball2}) {
    const cul_ball_ani* orb = room().get<cul_ball_ani>(h);
    ASSERT_NE(orb, nullptr);
    EXPECT_NEAR(std::hypot(orb->x - dd->x, orb->y - dd->y), 20, 1e-9);
  }
  EXPECT_EQ(room().get<cul_ball_ani>(dd->ball)->dir, 90 + 3);
  EXPECT_EQ(room().get<cul_ball_ani>(dd->ball1)->dir, 330 + 3);
  EXPECT_EQ(room().get<cul_ball_ani>(dd->ball2)->dir, 210 + 3);
}

TEST_F(SeaArrival, TheCarrierGlidesUpThenSinksBurstingItsOrbsInOrderAndGivesEverythingBack) {
  write_save("key_set_fr=2\nkey_set=2\n");
  start_sea();
  ASSERT_TRUE(tick_until([&] { return carrier() != nullptr; }, rt::F * 5));
  const std::uint64_t made = w.game->frame();
  goto_dd* dd = carrier();

  // Two seconds of easing a sixtieth of the way to (672, 120) each step, the
  // first in the frame it was made.
  double expect_y = 192 + (120 - 192) / 60.0;
  ASSERT_NEAR(dd->y, expect_y, 1e-9);
  for (int i = 0; i < rt::F * 2 - 1; ++i) {
    tick();
    expect_y += (120 - expect_y) / 60;
    ASSERT_NEAR(dd->y, expect_y, 1e-9) << i;
    EXPECT_EQ(dd->x, 672);
    EXPECT_EQ(view().px, 672 - 240) << "still on the creature while it glides";
  }
  // Puffs trail every orb every three frames.
  EXPECT_GT(room().count<game::cul_ball_ef>(), 0);
  tick();
  EXPECT_EQ(dd->move_set, goto_dd::MoveSet::descend);

  // Then 2 pixels a frame, the camera on it, until the last orb is gone.
  double before = dd->y;
  tick();
  EXPECT_DOUBLE_EQ(dd->y, before + 2);
  EXPECT_DOUBLE_EQ(view().py, before - 135) << "aimed in its step, before it moved";

  const rt::Handle first_orb = dd->ball2, second_orb = dd->ball1, third_orb = dd->ball;
  std::vector<int> orbs_left;
  while (carrier() && bursts.size() < 3 && w.game->frame() < made + 1000) {
    const std::size_t had = bursts.size();
    tick_noting(1);
    if (bursts.size() != had) {
      orbs_left.push_back(room().count<cul_ball_ani>());
      EXPECT_EQ(game::globals(w.game->ctx()).shake, 4) << "an orb's removal shakes the view";
      EXPECT_EQ(room().count<game::ani_cul_ef>() >= 22, true);
    }
  }
  ASSERT_EQ(bursts.size(), 3u);
  EXPECT_EQ((std::vector<double>{bursts[0].y, bursts[1].y, bursts[2].y}),
            (std::vector<double>{378, 512, 640}));
  for (const Burst& b : bursts) EXPECT_EQ(b.x, 672);
  EXPECT_EQ(orbs_left, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(room().get<cul_ball_ani>(first_orb), nullptr);
  EXPECT_EQ(room().get<cul_ball_ani>(second_orb), nullptr);
  EXPECT_EQ(room().get<cul_ball_ani>(third_orb), nullptr);
  EXPECT_EQ(dd->ar, 3);
  EXPECT_EQ(started("sfx_last_ani_s2"), 3);
  EXPECT_EQ(started("sfx_boss_jump"), 3);

  // It stops with its last orb; its next step sees none left, and 40 frames
  // after that the scene is over.
  const double stopped_at = dd->y;
  tick(40);
  ASSERT_EQ(carrier(), dd);
  EXPECT_EQ(dd->y, stopped_at);
  EXPECT_EQ(dd->ar1, 1);
  EXPECT_EQ(state().key_set, 4);
  tick();
  EXPECT_FALSE(room().exists<goto_dd>());
  EXPECT_FALSE(room().exists<cul_ani1_last>());
  EXPECT_EQ(view().view_mode, 0);
  EXPECT_EQ(state().key_set, 2) << "the chosen layout comes back";
}

TEST_F(SeaArrival, TheSeaMusicComesTwelveSecondsAfterTheSceneBegan) {
  start_sea();
  tick();  // the scene begins one frame after the room starts
  const std::uint64_t began = w.game->frame();
  ASSERT_TRUE(room().exists<cul_ani1_last>());
  ASSERT_TRUE(tick_until([&] { return room().exists<game::bgm_sea>(); }, rt::F * 13));
  EXPECT_EQ(w.game->frame() - began, static_cast<std::uint64_t>(rt::F * 12));
  tick(2);
  EXPECT_TRUE(playing("sound_sea"));
}

TEST_F(SeaArrival, ALaterVisitOrOneLeftDuringTheSceneStartsOnlyTheMusic) {
  // Leaving mid-scene leaves "la_ani" written: the room as entered again.
  start_sea();
  tick(rt::F * 5);
  ASSERT_TRUE(room().exists<goto_dd>());
  ASSERT_EQ(stored("la_ani"), 1);
  TearDown();
  SetUp();
  write_save("la_ani=1\n");
  start_sea();
  tick(2);
  EXPECT_TRUE(room().exists<game::bgm_sea>());
  tick();
  EXPECT_TRUE(playing("sound_sea"));
  tick(rt::F * 15);
  EXPECT_FALSE(room().exists<cul_ani1_last>());
  EXPECT_FALSE(room().exists<goto_dd>());
  EXPECT_EQ(state().key_set, 0);
  EXPECT_EQ(view().view_mode, 0);
  EXPECT_EQ(room().count<game::bgm_sea>(), 1);
}

// The markers take their own orbs whenever they are met; a burst shows only in
// its turn. Here the second marker stands above the first, so the carrier
// meets it first: its orb goes without a burst, the first marker's burst
// comes, and the third marker's does not, since the second never showed.
TEST_F(SeaArrival, AMarkerMetOutOfTurnTakesItsOrbButShowsNoBurst) {
  start_sea({object("cul_ar2_set", 672, 300), object("cul_ar1_set", 672, 420),
             object("cul_ar3_set", 672, 560)});
  ASSERT_TRUE(tick_until([&] { return carrier() != nullptr; }, rt::F * 5));
  goto_dd* dd = carrier();
  const rt::Handle first_orb = dd->ball2, second_orb = dd->ball1;
  ASSERT_TRUE(tick_until([&] { return room().get<cul_ball_ani>(second_orb) == nullptr; }, 600));
  tick_noting(1);
  EXPECT_TRUE(bursts.empty());
  EXPECT_NE(room().get<cul_ball_ani>(first_orb), nullptr);
  EXPECT_EQ(dd->ar, 0);
  tick_noting(400);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].y, 378);
  EXPECT_FALSE(room().exists<cul_ball_ani>()) << "every orb is gone all the same";
  EXPECT_FALSE(room().exists<goto_dd>()) << "and the scene ends";
  EXPECT_EQ(state().key_set, 0);
}

TEST_F(SeaArrival, WithSoundEffectsOffTheSceneIsSilentButTheMusicStillComes) {
  write_save("sfx_set=1\nop_sfx=1\n");
  start_sea();
  tick(rt::F * 13);
  EXPECT_EQ(started("sfx_last_ani_s1"), 0);
  EXPECT_EQ(started("sfx_last_ani_s2"), 0);
  EXPECT_EQ(started("sfx_boss_jump"), 0);
  EXPECT_TRUE(playing("sound_sea"));
  EXPECT_EQ(stored("vvv_map"), kAbsent);
}

}  // namespace
