// The visual effects: how long each lives, the random values each draws, and
// how debris and the breakable block end.
#include "presentation/effects.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/globals.hpp"
#include "player_world.hpp"
#include "runtime/room.hpp"
#include "core/terrain.hpp"

namespace {

// Creates effects inside its Step, as the game's creators do, so that the
// creation frame counts the way it does in play.
struct effects_test_creator : rt::Entity {
  // Set by a test and run in the next Step; an empty function does nothing.
  std::function<void(rt::Room&)> make;
  void on_step() override {
    // The function is taken out of the member before it is called, so one assignment creates one
    // batch and later Steps do not repeat it.
    if (make) std::exchange(make, nullptr)(room());
  }
};
// Registering the name lets start_room() place the creator like any other map object.
const rt::Register<effects_test_creator> reg_creator{"effects_test_creator"};

struct Effects : testing_world::PlayWorld {
  void SetUp() override {
    PlayWorld::SetUp();
    // Frame-counted effects get more frames than any limit; animation-end
    // effects get 4 frames, so they live 4 / anim_speed frames.
    for (const char* s :
         {"spr_expl", "spr_expl_red", "spr_expl1", "spr_stome", "spr_tring", "spr_boss_blood_ef",
          "spr_stone1_ef", "spr_boss2_egg_ef", "spr_boss2_bl_ef"})
      w.sprite(s, 8, 8, 20, 4, 4);
    // Their lifetime follows from the frame count, so changing the 4 changes the numbers expected
    // for them below.
    for (const char* s : {"spr_ice_expl", "spr_ssmak_ex", "spr_ani_cul_ef", "spr_ice_block_ef",
                          "spr_boss_no_ef", "spr_tring_ty3", "spr_op_jump_ef"})
      w.sprite(s, 8, 8, 4, 4, 4);
    // Five frames, because boss11_ef1 may pick frame 4, the highest any of these draws.
    for (const char* s : {"spr_boss_no1_ef", "spr_ice_ef_pixel", "spr_jungle_ef", "spr_samak_pai",
                          "spr_statue_ef", "spr_statue_ef_big", "spr_water_ef", "spr_water_ef_2",
                          "spr_boss11_ef1", "spr_boss11_ef2"})
      w.sprite(s, 4, 4, 5, 2, 2);
    w.sprite("spr_broken_bl", 16, 16);
  }

  void start_room(std::vector<rt::MapObject> objects = {}) {
    // Each room gets a creator, which lifetime() and several tests fetch without checking for
    // null.
    objects.push_back(object("effects_test_creator", 0, 0));
    start({gameplay_room("room_fx", std::move(objects))});
  }

  // Frames from the one in which T is created (by a Step) to the one that removes it.
  template <class T>
  int lifetime(double x = 240, double y = 135) {
    auto* c = room().first<effects_test_creator>();
    c->make = [x, y](rt::Room& r) { r.create<T>(x, y); };
    // The effect appears during this tick, which is not counted in the result.
    tick();
    EXPECT_EQ(room().count<T>(), 1);
    int frames = 0;
    // The limit of 1000 turns an effect that never ends into a wrong number instead of a hung
    // test.
    while (room().exists<T>() && frames < 1000) {
      tick();
      ++frames;
    }
    return frames;
  }
};

TEST_F(Effects, EachLivesItsFramesFromTheFrameItIsCreatedIn) {
  start_room();
  EXPECT_EQ(lifetime<game::expl>(), 60);
  EXPECT_EQ(lifetime<game::expl_red>(), 60);
  EXPECT_EQ(lifetime<game::expl1>(), 15);
  EXPECT_EQ(lifetime<game::stome>(), 35);
  EXPECT_EQ(lifetime<game::tring>(), 20);
  EXPECT_EQ(lifetime<game::boss_blood_ef>(), 20);
  EXPECT_EQ(lifetime<game::stone1_ef>(), 14);
  EXPECT_EQ(lifetime<game::boss2_egg_ef>(), 35);
  EXPECT_EQ(lifetime<game::boss2_bl_ef>(), 30);
  // Animation-end effects play their 4 frames at their own speed, the creation
  // frame being the first that animates: 4 / speed frames in all.
  EXPECT_EQ(lifetime<game::ice_expl>() + 1, 20);
  // The + 1 puts back the creation frame that lifetime() leaves out: 15 counted frames and that
  // one make 16, which is 4 frames at 0.25.
  EXPECT_EQ(lifetime<game::ssmak_ex>() + 1, 16);
  EXPECT_EQ(lifetime<game::ani_cul_ef>() + 1, 29);  // 4 / 0.14 = 28.6
  EXPECT_EQ(lifetime<game::ice_block_ef>() + 1, 31);
  EXPECT_EQ(lifetime<game::ice_block_ef0>() + 1, 31);
  EXPECT_EQ(lifetime<game::op_jump_ef>() + 1, 20);
  // Shrinking effects.
  EXPECT_EQ(lifetime<game::boss_no1_ef>(), 100);
  EXPECT_EQ(lifetime<game::ice_ef_pixel>(), 34);
}

TEST_F(Effects, AnExplosionReachesFrame12InItsSixtiethFrameAndGoesInThatStep) {
  start_room();
  room().first<effects_test_creator>()->make = [](rt::Room& r) { r.create<game::expl>(240, 135); };
  tick();
  game::expl* e = room().first<game::expl>();
  // The creation frame and these 59 make 60, and 60 steps of 0.2 give frame 12. The sprite has 20
  // frames, so the value has not wrapped.
  tick(59);
  ASSERT_EQ(room().first<game::expl>(), e);
  EXPECT_NEAR(e->frame, 12, 1e-9);
  EXPECT_NEAR(e->speed(), 0.2, 1e-12);
  tick();
  EXPECT_FALSE(room().exists<game::expl>());
}

TEST_F(Effects, AFrameCountedEffectWithTooShortASpriteStillEnds) {
  const rt::Sprite* short_sprite = w.sprite("short", 8, 8, 6, 4, 4);
  start_room();
  room().first<effects_test_creator>()->make = [&](rt::Room& r) {
    // Swapped in the same Step that creates the effect, before it has animated at all.
    r.create<game::expl>(240, 135).sprite = short_sprite;
  };
  tick();
  // At 0.2 a frame, 6 sprite frames are over after 30 game frames, so the limit at frame 12 is out
  // of reach and the end of the animation has to remove the effect. 40 leaves some slack.
  tick(40);
  EXPECT_FALSE(room().exists<game::expl>());
}

// Every random value of a kind lies in its range, and a burst does not share one.
TEST_F(Effects, EachEffectDrawsItsOwnValuesInItsRanges) {
  start_room();
  struct Seen {
    std::set<double> values;
    void add(double v) { values.insert(v); }
  };
  // Makes 40 of a kind without running a frame, so the checks see the values set on creation. The
  // set drops duplicates: a value drawn once and shared by the burst would leave a single entry
  // and fail the count.
  auto burst = [&](auto make, auto check) {
    Seen seen;
    for (int i = 0; i < 40; ++i) check(make(), seen);
    EXPECT_GT(seen.values.size(), 10u);
  };
  auto dir_in = [](const rt::Entity& e, double lo, double hi) {
    EXPECT_GE(e.direction(), lo - 1e-9);
    EXPECT_LE(e.direction(), hi + 1e-9);
  };
  auto speed_in = [](const rt::Entity& e, double lo, double hi) {
    EXPECT_GE(e.speed(), lo - 1e-9);
    EXPECT_LE(e.speed(), hi + 1e-9);
  };
  // A random still picture: the frame is a whole number, and an animation speed of 0 keeps it
  // there.
  auto whole_frame = [](const rt::Entity& e, int max) {
    EXPECT_EQ(e.anim_speed, 0);
    EXPECT_EQ(e.frame, static_cast<int>(e.frame));
    EXPECT_GE(e.frame, 0);
    EXPECT_LE(e.frame, max);
  };
  // The type cannot be deduced from an argument, so callers name it through operator(). The result
  // is a maker that creates one such effect per call.
  auto at = [&]<class T>() { return [&]() -> T& { return room().create<T>(100, 100); }; };

  burst(at.operator()<game::expl>(), [&](game::expl& e, Seen& s) {
    speed_in(e, 0.2, 0.2);
    // The value recorded must be one that varies for the kind. The speed here is fixed at 0.2 and
    // would give one entry, so the direction is used.
    s.add(e.direction());
  });
  burst(at.operator()<game::boss_blood_ef>(), [&](game::boss_blood_ef& e, Seen& s) {
    speed_in(e, 0.3, 1.5);
    s.add(e.speed());
  });
  burst(at.operator()<game::tring_ty3>(), [&](game::tring_ty3& e, Seen& s) {
    speed_in(e, 0.5, 3);
    EXPECT_EQ(e.gravity_dir, 270);
    s.add(e.speed());
  });
  burst(at.operator()<game::boss_no_ef>(), [&](game::boss_no_ef& e, Seen& s) {
    speed_in(e, 0.2, 0.2);
    s.add(e.angle);
  });
  burst(at.operator()<game::jungle_ef>(), [&](game::jungle_ef& e, Seen& s) {
    whole_frame(e, 2);
    dir_in(e, 30, 150);
    speed_in(e, 3, 5);
    EXPECT_GE(e.scale_x, 0.8);
    EXPECT_LE(e.scale_x, 1.3);
    EXPECT_EQ(e.scale_y, 1);  // until its first Step
    EXPECT_TRUE(e.aa == 0 || e.aa == 1);
    s.add(e.scale_x);
  });
  burst(at.operator()<game::samak_pai>(), [&](game::samak_pai& e, Seen& s) {
    whole_frame(e, 2);
    speed_in(e, 3, 3);
    EXPECT_GE(e.scale_x, 0.1);
    EXPECT_LE(e.scale_x, 0.6);
    EXPECT_EQ(e.scale_y, e.scale_x);
    s.add(e.direction());
  });
  burst(at.operator()<game::statue_ef>(), [&](game::statue_ef& e, Seen& s) {
    whole_frame(e, 2);
    dir_in(e, 30, 150);
    speed_in(e, 1.5, 4);
    s.add(e.speed());
  });
  burst(at.operator()<game::statue_ef_big>(), [&](game::statue_ef_big& e, Seen& s) {
    whole_frame(e, 2);
    speed_in(e, 1, 4);
    s.add(e.direction());
  });
  burst(at.operator()<game::water_ef>(), [&](game::water_ef& e, Seen& s) {
    whole_frame(e, 3);
    dir_in(e, 25, 155);
    speed_in(e, 1, 3);
    s.add(e.angle);
  });
  burst(at.operator()<game::water_ef_2>(), [&](game::water_ef_2& e, Seen& s) {
    whole_frame(e, 3);
    dir_in(e, 85, 105);
    speed_in(e, 3, 5);
    s.add(e.direction());
  });
  burst(at.operator()<game::boss11_ef1>(), [&](game::boss11_ef1& e, Seen& s) {
    whole_frame(e, 4);
    EXPECT_EQ(std::abs(e.scale_x), 1);
    EXPECT_EQ(std::abs(e.scale_y), 1);
    speed_in(e, 3, 8);
    s.add(e.speed());
  });
  burst(at.operator()<game::boss11_ef2>(), [&](game::boss11_ef2& e, Seen& s) {
    whole_frame(e, 2);
    speed_in(e, 3, 8);
    s.add(e.speed());
  });
}

TEST_F(Effects, RandomChoicesReachBothEndsOfTheirWholeRanges) {
  start_room();
  std::set<double> frames, turns, mirrors;
  // If the values are about equally likely, 200 draws practically cannot miss one. Comparing whole
  // sets also catches a value outside the range.
  for (int i = 0; i < 200; ++i) {
    auto& leaf = room().create<game::jungle_ef>(100, 100);
    frames.insert(leaf.frame);
    turns.insert(leaf.aa);
    mirrors.insert(room().create<game::boss11_ef1>(100, 100).scale_x);
  }
  EXPECT_EQ(frames, (std::set<double>{0, 1, 2}));
  EXPECT_EQ(turns, (std::set<double>{0, 1}));
  EXPECT_EQ(mirrors, (std::set<double>{-1, 1}));
}

TEST_F(Effects, ScatterPlacesEachEffectAtItsOwnOffsetInTheSpread) {
  start_room();
  // The spreads are offsets from the given point: x 100 with -60 to 60 gives 40 to 160, and y 200
  // with 20 to 60 gives 220 to 260. The second group spans x 260 to 340 and stays at y 200.
  game::scatter<game::expl1>(room(), 15, 100, 200, {-60, 60}, {20, 60});
  game::scatter<game::expl1>(room(), 5, 300, 200, {-40, 40}, {0, 0});
  EXPECT_EQ(room().count<game::expl1>(), 20);
  std::set<double> xs;
  room().each<game::expl1>([&](game::expl1& e) {
    // The groups cannot overlap, as one ends at x 160 and the other begins at 260, so 200 tells
    // them apart.
    const bool first = e.x < 200;
    EXPECT_GE(e.x, first ? 40 : 260);
    EXPECT_LE(e.x, first ? 160 : 340);
    if (first) {
      EXPECT_GE(e.y, 220);
      EXPECT_LE(e.y, 260);
    } else {
      EXPECT_EQ(e.y, 200);
    }
    xs.insert(e.x);
  });
  // Twenty different x values show that the offset is drawn anew for each effect, not once for a
  // group.
  EXPECT_EQ(xs.size(), 20u);
}

TEST_F(Effects, ShrinkingEffectsKeepBothScalesEqualAndTurnTheirWay) {
  start_room();
  auto& leaf = room().create<game::jungle_ef>(240, 100);
  leaf.set_motion(0, 0);
  // Both start values are random, so they are read before the tick and the checks compare against
  // them.
  const double scale = leaf.scale_x, angle = leaf.angle;
  tick();
  EXPECT_NEAR(leaf.scale_x, scale - 0.007, 1e-12);
  // The vertical scale is 1 until the first Step, so equality here shows that the Step copies the
  // horizontal one.
  EXPECT_EQ(leaf.scale_y, leaf.scale_x);
  EXPECT_NEAR(leaf.angle, angle + (leaf.aa == 0 ? -2 : 2), 1e-9);
  EXPECT_EQ(leaf.gravity, 0.1);
}

TEST_F(Effects, DebrisFallsUntilItsPartnerOrTheRoomEdge) {
  // A wall floor across the room at y 200; water below it on the right.
  start_room({object("O_wall", 0, 200, 30, 1), object("O_water", 0, 240, 30, 2)});
  auto& small = room().create<game::statue_ef>(100, 150);
  auto& big = room().create<game::statue_ef_big>(300, 150);
  // Starts below the wall floor at y 200 and above the water at 240, so the wall is not in its
  // way.
  auto& drop = room().create<game::water_ef>(200, 230);
  // Clears the random launch, so that each falls straight down from a known place.
  for (auto* e : std::initializer_list<rt::Entity*>{&small, &big, &drop}) e->set_motion(0, 0);
  // The effects remove themselves during the loop, so they are looked up by handle afterwards; the
  // references above may be stale by then.
  const rt::Handle hs = small.handle(), hb = big.handle(), hd = drop.handle();
  bool big_crossed_wall = false;
  // Runs until the big stone is gone, 200 frames at most. The other two must have ended by then
  // too.
  for (int i = 0; i < 200 && room().get(hb); ++i) {
    tick();
    if (auto* b = room().get<game::statue_ef_big>(hb); b && b->y > 216) big_crossed_wall = true;
  }
  EXPECT_FALSE(room().get(hs));   // broke on the wall
  EXPECT_FALSE(room().get(hd));   // fell back into the water
  EXPECT_TRUE(big_crossed_wall);  // the big stone falls through floors
  EXPECT_FALSE(room().get(hb));   // and is gone once it leaves the room
}

TEST_F(Effects, TheBreakableBlockGoesWithOneExplosionWhateverRemovesIt) {
  start_room();
  game::Globals& g = game::globals(w.game->ctx());
  struct Case {
    const char* how;
    std::function<void(game::broken_bl&)> remove;
    double shake;
  };
  for (const Case& c : {Case{"destroyed", [](game::broken_bl& b) { b.destroy(); }, 0},
                        Case{"heavy creature", [](game::broken_bl& b) { b.shatter(true); }, 7},
                        Case{"light creature", [](game::broken_bl& b) { b.shatter(false); }, 0}}) {
    SCOPED_TRACE(c.how);
    // Shake and explosions left by the previous case would spoil the checks on both below.
    g.shake = 0;
    room().destroy_all<game::expl>();
    auto& block = room().create<game::broken_bl>(64, 160);
    // The room was started without any platform, so the block itself must be what is found as an
    // O_b.
    EXPECT_TRUE(room().first<game::O_b>());  // a platform the player stands on
    c.remove(block);
    // A plain destroy must explode as well, and shatter() must not add a second explosion to the
    // one that comes with removal.
    EXPECT_EQ(room().count<game::expl>(), 1);
    const game::expl* e = room().first<game::expl>();
    // The middle of the 16 by 16 block: 64 + 8 = 72 across and 160 + 8 = 168 down.
    EXPECT_EQ(e->x, 72);
    EXPECT_EQ(e->y, 168);
    EXPECT_EQ(g.shake, c.shake);
  }
}

}  // namespace
