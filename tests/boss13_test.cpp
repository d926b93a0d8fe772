// The sea serpent in its shipped arena: the chain the creator builds, the
// shared hurt response of the body and the crown, the gap the segments keep,
// the wall bases and their walls, the turn at half hit points, the defeat and
// its wreck, and the empty arena of a beaten serpent.
#include "bosses/boss13.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "core/O_p.hpp"
#include "core/assets.hpp"
#include "core/globals.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "runtime/services/audio.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::boss12_well_ef;
using game::boss13;
using game::boss13_b1;
using game::boss13_b10;
using game::boss13_b2;
using game::boss13_b5;
using game::boss13_head_mo;
using game::boss13_par;
using game::boss13_segment;
using game::boss13_sys;
using game::boss13_well;
using game::boss13_well_invi;

struct Boss13 : arena_testing::ArenaWorld {
  boss13& head() { return *find<boss13>(); }
  boss13_sys& sys13() { return *find<boss13_sys>(); }

  // The fight with the serpent held still, so that a test places its parts.
  void start_still() {
    start_fight<boss13>("room_boss13");
    head().spd = 0;
    for (boss13_segment* s : chain()) s->spd = 0;
  }
  // Every segment in the chain's order, b1 first.
  std::vector<boss13_segment*> chain() {
    std::vector<boss13_segment*> out(10, nullptr);
    room().each<boss13_par>([&](boss13_par& p) {
      if (auto* s = dynamic_cast<boss13_segment*>(&p))
        out[static_cast<std::size_t>(s->number() - 1)] = s;
    });
    return out;
  }
};

TEST_F(Boss13, TheCreatorBuildsTheHeadItsTenSegmentsInOrderAndTheController) {
  start_fight<boss13>("room_boss13");
  EXPECT_EQ(count<boss13_sys>(), 1);
  EXPECT_EQ(count<game::boss13_create>(), 0);
  EXPECT_EQ(sys13().bhp13, 200);
  EXPECT_EQ(sys13().bhp13m, 200);
  EXPECT_EQ(head().spd, 2);
  EXPECT_EQ(head().aa, 0);
  const std::vector<boss13_segment*> links = chain();
  EXPECT_EQ(count<boss13_par>(), 11);
  const rt::Entity* ahead = &head();
  for (boss13_segment* s : links) {
    SCOPED_TRACE(s->number());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(room().get(s->fallow), ahead);
    EXPECT_EQ(s->spd, 3);
    ahead = s;
  }
  // The head rides on top of its chain, each link behind the one before.
  EXPECT_LT(head().depth, links[0]->depth);
  EXPECT_LT(links[0]->depth, links[9]->depth);
}

TEST_F(Boss13, EveryWeaponWoundsTheHeadAndAnySegmentAndReddensTheWholeBodyForThatFrame) {
  struct Case {
    const char* part;
    int weapon;
    double damage;
  };
  const std::vector<Case> cases = {
      {"head", 1, 1}, {"head", 2, 2}, {"head", 3, 0.5}, {"head", 4, 0.9},
      {"b5", 1, 1},   {"b5", 4, 0.9}, {"b10", 3, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " " + std::to_string(c.weapon));
    log.clear();
    start_still();
    rt::Entity* part = &head();
    if (std::string(c.part) == "b5") part = find<boss13_b5>();
    if (std::string(c.part) == "b10") part = find<boss13_b10>();
    // Apart from the rest of the chain, so only this part is touched.
    part->y -= 100;
    step();
    shoot_with(c.weapon, *part);
    step();
    EXPECT_DOUBLE_EQ(sys13().bhp13, 200 - c.damage);
    EXPECT_EQ(sys13().body_cc, game::kHurtRed);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), 1);
    step();
    EXPECT_EQ(sys13().body_cc, rt::kWhite);
    game.reset();
  }
}

TEST_F(Boss13, SeveralShotsInOneFrameEachTakeTheirDamage) {
  start_still();
  boss13_b1& b1 = *find<boss13_b1>();
  b1.y -= 100;
  step();
  shoot<game::O_w>(head());
  shoot<game::O_w>(head());
  shoot<game::o_w4>(b1);
  step();
  EXPECT_DOUBLE_EQ(sys13().bhp13, 200 - 1 - 1 - 0.9);
}

TEST_F(Boss13, ASegmentWithinTwentyPixelsWaitsButKeepsTrackAndMovesOnceTheChainStretches) {
  start_still();
  boss13& h = head();
  boss13_b1& b1 = *find<boss13_b1>();
  for (boss13_segment* s : chain()) s->y += 200;  // out of the way, below
  b1.spd = 3;
  h.x = 200;
  h.y = 100;
  b1.x = 200 + 30;  // boxes 30 - 14 - 9 apart: within the gap
  b1.y = 100;
  step();
  EXPECT_EQ(b1.x, 230);
  EXPECT_EQ(b1.gotox, 200);
  h.x = 120;
  step();
  // Stretched: one step toward where the head stood a frame ago.
  EXPECT_DOUBLE_EQ(b1.x, 227);
  EXPECT_EQ(b1.gotox, 120);
  step();
  EXPECT_DOUBLE_EQ(b1.x, 224);
}

TEST_F(Boss13, APartIsSolidOnlyInTheTerrainNotForLyingOnAnotherPart) {
  start_still();
  boss13& h = head();
  boss13_b1& b1 = *find<boss13_b1>();
  for (boss13_segment* s : chain())
    if (s != &b1) s->y -= 150;  // the rest of the chain well clear
  // The head just over the floor, the first segment on it and sunk into it.
  h.x = 300;
  h.y = 290;
  b1.x = 300;
  b1.y = 300;
  step();
  EXPECT_TRUE(b1.solid);
  EXPECT_FALSE(h.solid);
  // Out of the floor but still on the head: neither holds the other fast.
  b1.y = 292;
  step();
  EXPECT_FALSE(b1.solid);
  EXPECT_FALSE(h.solid);
  h.spd = 2;
  const double x = h.x;
  step();
  EXPECT_NE(h.x, x);
}

TEST_F(Boss13, AWallRisesWhereTheBodyTouchesABaseAndAShotDownWallLetsItRiseAgain) {
  start_still();
  head().y = 120;
  step();
  boss13_well& base = room().create<boss13_well>(head().x, head().y + 8);
  step();
  ASSERT_EQ(base.aa, 1);
  EXPECT_EQ(base.on, 1);
  boss13_well_invi* wall = room().get<boss13_well_invi>(base.id_w);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->hppa, 6);
  EXPECT_EQ(count<boss13_well_invi>(), 1);  // one wall, however long the contact lasts
  step(5);
  EXPECT_EQ(count<boss13_well_invi>(), 1);

  // Six ME-1 shots bring it down; the sixth one, and only that, breaks it.
  // They strike its upper part, clear of the serpent lying at its foot.
  log.clear();
  for (int i = 0; i < 6; ++i) {
    game::O_w& shot = room().create<game::O_w>(wall->x, wall->y - 50);
    shot.vel_x = 0;
    step();
    EXPECT_EQ(count<boss13_well_invi>(), 1);
  }
  EXPECT_EQ(logged("sound sfx_ship_fire"), 6);
  step();
  EXPECT_EQ(count<boss13_well_invi>(), 0);
  EXPECT_EQ(logged("sound sfx_stone_expl"), 1);
  EXPECT_EQ(count<boss12_well_ef>(), 1);
  // The serpent still touches the base: the base, reset, raises a new wall.
  step(2);
  EXPECT_EQ(base.aa, 1);
  EXPECT_EQ(count<boss13_well_invi>(), 1);
  EXPECT_EQ(sys13().bhp13, 200);  // the wall's stone is not the serpent's
}

TEST_F(Boss13, AtHalfHitPointsItSpeedsUpTheWallsFallForGoodAndTheCrownGrowsOnce) {
  start_still();
  head().y = 120;
  step();
  boss13_well& base = room().create<boss13_well>(head().x, head().y + 8);
  step();
  ASSERT_EQ(count<boss13_well_invi>(), 1);
  log.clear();
  sys13().bhp13 = 100;
  step();
  EXPECT_EQ(head().spd, 2.5);
  EXPECT_EQ(head().aa, 1);
  EXPECT_EQ(count<boss13_well_invi>(), 0);
  EXPECT_EQ(count<boss12_well_ef>(), 1);
  EXPECT_EQ(count<boss13_head_mo>(), 1);
  EXPECT_EQ(logged("sound sfx_boss13_s1"), 1);
  EXPECT_GE(count<game::ani_cul_ef>(), 10);
  // No new wall rises at half, though the body still lies on the base.
  step(5);
  EXPECT_EQ(count<boss13_well_invi>(), 0);
  EXPECT_EQ(base.aa, 0);
  EXPECT_EQ(count<boss13_head_mo>(), 1);

  // The crown rides the head and sheds sparks every ten frames.
  head().spd = 0;
  head().x += 40;
  step();
  boss13_head_mo& crown = *find<boss13_head_mo>();
  EXPECT_EQ(crown.x, head().x);
  EXPECT_EQ(crown.y, head().y);
  const int sheds = logged("sound sfx_boss13_s3");
  step(10);
  EXPECT_EQ(logged("sound sfx_boss13_s3") - sheds, 1);
  EXPECT_GE(count<game::boss13_mo2_ef>(), 3);
}

TEST_F(Boss13, AShotOnTheCrownCostsWhatAShotOnTheBodyDoesWithItsOwnSound) {
  start_still();
  sys13().bhp13 = 100;
  head().y = 60;  // above the rest of the chain
  step();
  boss13_head_mo& crown = *find<boss13_head_mo>();
  log.clear();
  // On the crown's rim, above the head's own box.
  game::o_w4& shot = room().create<game::o_w4>(crown.x, crown.y - 15);
  shot.vel_x = 0;
  step();
  EXPECT_DOUBLE_EQ(sys13().bhp13, 100 - 0.9);
  EXPECT_EQ(logged("sound sfx_boss13_s2"), 1);
  EXPECT_EQ(logged("sound sfx_boss_hurt"), 0);
  EXPECT_EQ(crown.tint, game::kHurtBlue);
  EXPECT_EQ(sys13().body_cc, game::kHurtRed);
}

TEST_F(Boss13, DefeatedItFliesApartOnceLeavesTheShardAndHoldsTheControlsFiveSeconds) {
  start_still();
  sys13().bhp13 = 100;
  step(30);
  g().shake = 0;  // a still view, to read the text's place against
  step();
  const rt::View v = room().view;
  log.clear();
  sys13().bhp13 = 0;
  step();
  EXPECT_EQ(s().la1, 1);
  EXPECT_EQ(stored("la1"), 1);
  EXPECT_EQ(stored("exp"), s().pl_expl);
  EXPECT_EQ(count<boss13_par>(), 0);
  // Nine pieces of chain (none of the second segment) and the head's.
  EXPECT_EQ(count<game::boss13_die_ef1>(), 8);
  EXPECT_EQ(count<game::boss13_die_ef2>(), 1);
  EXPECT_EQ(count<game::boss13_die_ef3>(), 1);
  // The shard starts where the head fell.
  const game::stone_fi_boss* shard = find<game::stone_fi_boss>();
  const game::boss13_die_ef3* wreck = find<game::boss13_die_ef3>();
  ASSERT_NE(shard, nullptr);
  EXPECT_EQ(shard->xstart, wreck->xstart);
  EXPECT_EQ(shard->ystart, wreck->ystart);
  for (const char* sound : {"sfx_boss_clear", "sfx_tuto_portal", "sfx_stone_expl"})
    EXPECT_EQ(logged(std::string("sound ") + sound), 1) << sound;
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_EQ(sys13().point, 1);
  EXPECT_EQ(sys13().sound_aa, 1);
  const game::text* box = find<game::text>();
  ASSERT_NE(box, nullptr);
  EXPECT_DOUBLE_EQ(box->x, v.x + 124);
  EXPECT_DOUBLE_EQ(box->y, v.y + v.h / 2.5 + 1.5);

  step();
  EXPECT_EQ(count<boss13_head_mo>(), 0);  // gone in its own next step
  EXPECT_DOUBLE_EQ(sys13().ayy, v.y + v.h / 2.5 + 23);
  // Below 0, every later frame: nothing runs twice.
  sys13().bhp13 = -5;
  step(rt::F * 5 - 3);
  EXPECT_EQ(logged("save la1=1"), 1);
  EXPECT_EQ(logged("sound sfx_boss_clear"), 1);
  EXPECT_EQ(s().key_set, 4);
  step(2);
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_EQ(sys13().point, 0);
  EXPECT_EQ(count<game::text>(), 0);
}

TEST_F(Boss13, AWreckPieceFliesOffAtFiveSpinningAndSmoking) {
  start_still();
  auto& piece = room().create<game::boss13_die_ef1>(240, 100);
  EXPECT_DOUBLE_EQ(piece.speed(), 5);
  const double angle = piece.angle;
  const int blasts = count<game::expl>();
  step(10);
  EXPECT_DOUBLE_EQ(piece.angle, angle + 70);
  EXPECT_EQ(count<game::expl>() - blasts, 1);
}

TEST_F(Boss13, ABeatenSerpentLeavesAnEmptyArenaWhoseBasesRaiseNothing) {
  write_save("la1=1\n");
  start("room_boss13");
  step(30);
  EXPECT_EQ(count<game::boss13_create>(), 0);
  EXPECT_EQ(count<boss13_sys>(), 0);
  EXPECT_EQ(count<boss13_par>(), 0);
  EXPECT_EQ(count<boss13_head_mo>(), 0);
  // Even a body that wandered in finds the bases dead.
  const boss13_well* base = find<boss13_well>();
  ASSERT_NE(base, nullptr);
  room().create<game::boss13_b5>(base->x, base->y - 4);
  step(2);
  EXPECT_EQ(count<boss13_well_invi>(), 0);
  EXPECT_FALSE(game->ctx().audio.is_playing(game::sound_boss13));
}

}  // namespace
