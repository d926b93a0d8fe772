// The sea's teleporter in its shipped arena: the first pause and the orb that
// carries it, its three attacks, the pause that shortens as it weakens, the
// hurt response, its shots and puffs, the defeat, and the beaten arena.
#include "bosses/boss15.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "arena_world.hpp"
#include "core/O_p.hpp"
#include "core/text_box.hpp"
#include "presentation/effects.hpp"
#include "runtime/room.hpp"
#include "weapons/projectiles.hpp"
#include "world/shards.hpp"

namespace {

using game::boss15_ball;
using game::boss15_fire;
using game::boss15_idle;
using game::boss15_spike;
using game::boss15_sys;
using Attack = game::boss15_sys::Attack;

// Room and player setup come from ArenaWorld. This start_fight hides the base's template of the
// same name, so the base call has to be qualified. controller() dereferences what find returns, so
// call it only once the arena has been started.
struct Boss15 : arena_testing::ArenaWorld {
  boss15_sys& controller() { return *find<boss15_sys>(); }
  void start_fight() { ArenaWorld::start_fight<boss15_idle>("room_boss15"); }
  // A fresh boss entity on the floor with `attack` to come, in place of the
  // creator's; the player stands 200 pixels to its left.
  boss15_idle& boss_with(Attack attack) {
    // The creator's boss must still exist here, so call this once, straight after start_fight. The
    // attack is set before the new boss is made, and the new boss takes its pause from the hit
    // points at that moment: 2.5 seconds at the full 250.
    find<boss15_idle>()->destroy();
    controller().att_ptt = attack;
    player().x = 400;
    player().y = 262;
    return room().create<boss15_idle>(600, 262);
  }
  // Directions of the spikes created since `seen` spikes were known.
  std::vector<double> new_spike_directions(std::set<std::uint32_t>& seen) {
    // insert reports false for an id already in the set, so a spike that lives for many frames is
    // counted only in the first call that sees it. Directions are rounded because they come out of
    // floating-point motion and are compared with whole degrees.
    std::vector<double> dirs;
    room().each<boss15_spike>([&](boss15_spike& s) {
      if (!seen.insert(s.id()).second) return;
      dirs.push_back(std::round(s.direction()));
      EXPECT_EQ(std::round(s.angle), std::round(s.direction()));
    });
    return dirs;
  }
};

// Multisets ignore the order in which spikes are created but still count duplicates, so two spikes
// sent the same way would not pass for a full set of four.
const std::multiset<double> kAxes = {0, 90, 180, 270};
const std::multiset<double> kDiagonals = {45, 135, 225, 315};

TEST_F(Boss15, TheFirstBossWaitsItsPauseThrowsAnOrbWhereThePlayerStoodAndReappearsThere) {
  start_fight();
  const boss15_idle& first = *find<boss15_idle>();
  EXPECT_EQ(first.x, 333);
  EXPECT_EQ(first.y, 87);
  EXPECT_EQ(controller().bhp15, 250);
  EXPECT_EQ(controller().att_ptt, Attack::none);
  // Moves the player away from the boss at x 333, so that the orb's target cannot be mistaken for
  // the boss's own place.
  player().x = 150;
  // Attack 0: after its pause of 2.5 seconds, the orb and nothing else.
  EXPECT_EQ(step_until<boss15_ball>(rt::F * 3), rt::F * 5 / 2 + 1);
  // Counts cannot be negative, so a sum of zero means that neither kind exists.
  EXPECT_EQ(count<boss15_spike>() + count<boss15_fire>(), 0);
  EXPECT_EQ(logged("sound sfx_boss15_shot") + logged("sound sfx_boss15_fire"), 0);
  EXPECT_EQ(logged("sound sfx_boss15_telball"), 1);
  EXPECT_EQ(logged("sound sfx_boss4_swing"), 1);
  const boss15_ball& orb = *find<boss15_ball>();
  const double dest_x = player().x, dest_y = player().y;
  EXPECT_EQ(orb.px, dest_x);
  EXPECT_EQ(orb.py, dest_y);
  // The player walks off: the orb still goes where the player was, and the
  // old boss waits where it stands.
  const rt::Handle old = first.handle();
  // A handle is kept because the old boss is destroyed during the loop, after which the reference
  // `first` must not be used. The jump to x 700 would show up at once if the orb followed the
  // player.
  player().x = 700;
  int arrived = -1, warped = -1;
  for (int frame = 1; frame < 400 && warped < 0; ++frame) {
    const boss15_ball* o = find<boss15_ball>();
    // The state is read before the step so that the change of seti to 1 is caught in the one frame
    // where it happens. That frame is the arrival, and the orb must already be at rest in it.
    const bool was_still = o && o->seti == 1;
    step();
    o = find<boss15_ball>();
    if (o && o->seti == 1 && !was_still) {
      arrived = frame;
      EXPECT_LE(rt::point_distance(o->x, o->y, dest_x, dest_y), 5);
      EXPECT_EQ(o->speed(), 0);
    }
    if (!o) warped = frame;
    if (o) {
      // As long as the orb exists, the old boss must too; the swap may only come in the frame the
      // orb goes.
      ASSERT_NE(room().get<boss15_idle>(old), nullptr);
    }
  }
  ASSERT_GT(arrived, 0);
  // The orb rests for 0.7 seconds before the swap. Multiplying before dividing matters, since
  // rt::F is an integer and 7 / 10 alone would be 0.
  EXPECT_EQ(warped - arrived, rt::F * 7 / 10);
  EXPECT_EQ(room().get<boss15_idle>(old), nullptr);
  ASSERT_EQ(count<boss15_idle>(), 1);
  const boss15_idle& next = *find<boss15_idle>();
  EXPECT_LE(rt::point_distance(next.x, next.y, dest_x, dest_y), 5);
  EXPECT_EQ(count<game::boss15_tel_ef>(), 30);
  EXPECT_EQ(logged("sound sfx_boss15_tell"), 1);
  EXPECT_EQ(logged("sound sfx_boss_jump"), 1);
  EXPECT_NE(controller().att_ptt, Attack::none);
}

TEST_F(Boss15, EveryReappearanceDrawsOneOfTheThreeAttacksRepeatsIncluded) {
  start_fight();
  std::vector<Attack> drawn;
  // An orb made on the player has no distance to cover, so each round lasts little more than its
  // rest and ends before the new boss's own pause does. If the three attacks are equally likely,
  // 40 draws miss one of them less than once in a million runs.
  for (int i = 0; i < 40; ++i) {
    room().create<boss15_ball>(player().x, player().y);
    while (find<boss15_ball>()) step();
    drawn.push_back(controller().att_ptt);
  }
  std::set<Attack> kinds(drawn.begin(), drawn.end());
  EXPECT_EQ(kinds,
            (std::set<Attack>{Attack::fire_stream, Attack::eight_spikes, Attack::alternating}));
  bool repeated = false;
  for (std::size_t i = 1; i < drawn.size(); ++i) repeated |= drawn[i] == drawn[i - 1];
  EXPECT_TRUE(repeated);
}

TEST_F(Boss15, TheRingThrowsEightSpikesAtOnceAndThenTheOrb) {
  start_fight();
  boss15_idle& boss = boss_with(Attack::eight_spikes);
  // Runs exactly to the frame in which the pause ends. The spikes must be there in that frame, and
  // the orb only in the one after it.
  step(rt::F * 5 / 2);
  std::set<std::uint32_t> seen;
  const std::vector<double> dirs = new_spike_directions(seen);
  EXPECT_EQ(std::multiset<double>(dirs.begin(), dirs.end()),
            (std::multiset<double>{0, 45, 90, 135, 180, 225, 270, 315}));
  room().each<boss15_spike>([](boss15_spike& s) { EXPECT_NEAR(s.speed(), 4.5, 1e-9); });
  // One sound for the whole ring, not one for each spike.
  EXPECT_EQ(logged("sound sfx_boss15_shot"), 1);
  EXPECT_EQ(find<boss15_ball>(), nullptr);
  step();
  EXPECT_NE(find<boss15_ball>(), nullptr);
  EXPECT_EQ(boss.sprite->name, "spr_boss15_idle");
}

TEST_F(Boss15, TheAlternatingBurstsAreNineTenFramesApartAxesFirstAndLast) {
  start_fight();
  boss_with(Attack::alternating);
  std::set<std::uint32_t> seen;
  std::vector<int> at;
  std::vector<std::multiset<double>> bursts;
  // Doubles as the loop's end condition: the first orb closes the attack, and 400 frames is only a
  // cap in case none comes.
  int orb = -1;
  for (int frame = 1; frame < 400 && orb < 0; ++frame) {
    step();
    const std::vector<double> dirs = new_spike_directions(seen);
    if (!dirs.empty()) {
      at.push_back(frame);
      bursts.emplace_back(dirs.begin(), dirs.end());
      room().each<boss15_spike>([&](boss15_spike& s) {
        // A spike still at its starting point was created in this frame; older ones have moved on
        // and are skipped. These leave at 3 a frame, slower than the ring's 4.5.
        if (s.x == s.xstart && s.y == s.ystart) {
          EXPECT_NEAR(s.speed(), 3, 1e-9);
        }
      });
    }
    if (find<boss15_ball>()) orb = frame;
  }
  ASSERT_EQ(bursts.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    // Even indexes are axes, so the nine bursts are five of axes and four of diagonals, and index
    // 8 ends on axes as index 0 began.
    EXPECT_EQ(bursts[i], i % 2 == 0 ? kAxes : kDiagonals);
    if (i > 0) {
      EXPECT_EQ(at[i] - at[i - 1], 10);
    }
  }
  EXPECT_EQ(logged("sound sfx_boss15_shot"), 9);
  EXPECT_EQ(orb, at.back() + 1);
}

TEST_F(Boss15, TheStreamAimsFiftySixFireballsEachAtWhereThePlayerIsInItsFrame) {
  start_fight();
  boss15_idle& boss = boss_with(Attack::fire_stream);
  // The stream starts once the pause is over. The loop below counts its frames from here, so its
  // frame numbers are not measured from the boss's creation.
  step(rt::F * 5 / 2);
  EXPECT_EQ(boss.sprite->name, "spr_boss15_att1");
  EXPECT_EQ(boss.at_on, 1);
  std::set<std::uint32_t> seen;
  int fired = 0, orb = -1, last = -1;
  for (int frame = 1; frame < 400 && orb < 0; ++frame) {
    // The player walks a wide circle round the boss as the stream follows.
    const double aim_x = 600 + 150 * std::cos(frame / 20.0);
    const double aim_y = 200 + 60 * std::sin(frame / 20.0);
    // The player is put back on the path before every step, so whatever the step does to its
    // position cannot build up. One round takes about 126 frames (20 times two pi) and the 56
    // shots span 165, so the aim is tested over more than a full round.
    player().x = aim_x;
    player().y = aim_y;
    step();
    room().each<boss15_fire>([&](boss15_fire& f) {
      if (!seen.insert(f.id()).second) return;
      ++fired;
      // The first fireball has no predecessor to measure from. After it, the gap must be 3 frames,
      // which also rules out two in one frame.
      if (last >= 0) {
        EXPECT_EQ(frame - last, 3);
      }
      last = frame;
      EXPECT_NEAR(f.speed(), 2.3, 1e-9);
      // Compared with the position set before the step, seen from the boss's place at (600, 262).
      // The turning check further down uses the player's position after the step instead.
      EXPECT_NEAR(f.direction(), rt::point_direction(600, 262, aim_x, aim_y), 1e-6);
    });
    if (boss.at_on == 1) {
      // Turned to the player, mirrored, and never upside down.
      const double bearing = rt::point_direction(boss.x, boss.y, player().x, player().y);
      // With the player at (450, 200) the bearing is about 158, inside 99 to 269, so the sprite is
      // flipped vertically; at (750, 200) it is about 22 and the sprite stays as it is.
      EXPECT_NEAR(boss.angle, bearing, 1e-6);
      EXPECT_EQ(boss.scale_x, -1);
      EXPECT_EQ(boss.scale_y, bearing >= 99 && bearing <= 269 ? -1 : 1);
    }
    if (find<boss15_ball>()) orb = frame;
  }
  EXPECT_EQ(fired, 56);
  EXPECT_EQ(logged("sound sfx_boss15_fire"), 56);
  // The counter ends one below the number of fireballs fired.
  EXPECT_EQ(boss.at1_v, 55);
  EXPECT_EQ(orb, last + 1);
  // Back at rest, upright, facing the player by its mirror only.
  EXPECT_EQ(boss.sprite->name, "spr_boss15_idle");
  EXPECT_EQ(boss.angle, 0);
  EXPECT_EQ(boss.scale_y, 1);
  player().x = 700;
  // The boss can still be used here, because it stays until its orb has landed and rested, and
  // only two steps follow. A player to the right gives a mirror of -1, one to the left gives 1.
  step();
  EXPECT_EQ(boss.scale_x, -1);
  player().x = 500;
  step();
  EXPECT_EQ(boss.scale_x, 1);
}

TEST_F(Boss15, ThePauseShortensWithTheHitPointsButOnlyForTheNextBossEntity) {
  struct Case {
    double hp;
    int pause;
  };
  // Both thresholds are inclusive: 71 still gives 2.5 seconds, 70 and 31 give 1.8, and 30 and
  // below give 1. The lowest case is 0.5 because at 0 the defeat would run instead.
  for (const Case c : {Case{71, rt::F * 5 / 2}, Case{70, rt::F * 18 / 10},
                       Case{31, rt::F * 18 / 10}, Case{30, rt::F}, Case{0.5, rt::F}}) {
    SCOPED_TRACE(c.hp);
    start_fight();
    boss15_idle& before = boss_with(Attack::eight_spikes);
    // Crossing a threshold after the boss appeared leaves its own pause alone.
    controller().bhp15 = c.hp;
    step();
    // The boss was made at 250 hit points, so after one step its timer is one below the long
    // pause, whatever the hit points have become since.
    EXPECT_EQ(before.timer[boss15_idle::kAttackTimer], rt::F * 5 / 2 - 1);
    before.destroy();
    room().create<boss15_idle>(600, 262);
    // With the ring as the attack, the first spike appears in the very frame the pause ends, so
    // the steps counted are the pause itself.
    EXPECT_EQ(step_until<boss15_spike>(rt::F * 3), c.pause);
    game.reset();
  }
}

TEST_F(Boss15, EveryWeaponWoundsItTintingItBlueForTheFrameOfTheHit) {
  struct Case {
    int weapon;
    double damage;
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 0.5}, Case{4, 0.9}}) {
    SCOPED_TRACE(c.weapon);
    // The log outlasts a reset of the game, so it is emptied for each weapon to let the hurt sound
    // be counted as exactly one.
    log.clear();
    start_fight();
    boss15_idle& boss = *find<boss15_idle>();
    if (c.weapon == 1) shoot<game::O_w>(boss);
    if (c.weapon == 2) shoot<game::o_w2>(boss);
    if (c.weapon == 3) shoot<game::o_w3_mini>(boss);
    if (c.weapon == 4) shoot<game::o_w4>(boss);
    step();
    EXPECT_DOUBLE_EQ(controller().bhp15, 250 - c.damage);
    EXPECT_EQ(boss.tint, game::kHurtBlue);
    EXPECT_EQ(logged("sound sfx_boss_hurt"), 1);
    step();
    EXPECT_EQ(boss.tint, rt::kWhite);
    game.reset();
  }
}

TEST_F(Boss15, ShotsAndPuffsLiveByTheirOwnRules) {
  start_fight();
  find<boss15_idle>()->destroy();
  // A fireball spins, throws a spark every 5 frames and burns out after
  // 2.5 seconds into a spinning puff.
  boss15_fire& fire = room().create<boss15_fire>(480, 150);
  const rt::Handle fire_h = fire.handle();
  // Creating the fireball already plays its sound and throws the first spark, before any step has
  // run.
  EXPECT_EQ(logged("sound sfx_boss15_fire"), 1);
  EXPECT_EQ(count<game::boss15_par_ef>(), 1);
  step(10);
  // Ten frames at 6 degrees each. The three sparks below are the one from creation and those of
  // frames 5 and 10; the smallest spark lasts over 16 frames, so none has gone yet.
  EXPECT_NEAR(fire.angle, 60, 1e-9);
  EXPECT_EQ(count<game::boss15_par_ef>(), 3);
  // Ten frames have passed, so this stops one short of 2.5 seconds. The fireball must still be
  // alive here and gone after the next step.
  step(rt::F * 5 / 2 - 11);
  ASSERT_NE(room().get<boss15_fire>(fire_h), nullptr);
  step();
  EXPECT_EQ(room().get<boss15_fire>(fire_h), nullptr);
  ASSERT_EQ(count<game::boss15_fire_ef>(), 1);
  const double spun = find<game::boss15_fire_ef>()->angle;
  step();
  EXPECT_NEAR(find<game::boss15_fire_ef>()->angle, spun + 6, 1e-9);
  // A spark starts at half to full size and shrinks away by 0.03 a frame.
  const game::boss15_par_ef* spark = find<game::boss15_par_ef>();
  EXPECT_GE(spark->scale_x, 0.5 - 0.03 * 40);
  // Even a full-sized spark is used up after 34 frames at 0.03 each, so 40 are enough for the last
  // one thrown.
  step(40);
  EXPECT_EQ(count<game::boss15_par_ef>(), 0);

  // A spike leaves a trail turned its way every 3 frames and goes once it
  // has left the room.
  boss15_spike& spike = room().create<boss15_spike>(700, 100);
  spike.launch(4.5, 45);
  const rt::Handle spike_h = spike.handle();
  step(6);
  EXPECT_EQ(count<game::boss15_spike_ef>(), 3);
  room().each<game::boss15_spike_ef>([](game::boss15_spike_ef& e) { EXPECT_EQ(e.angle, 45); });
  // At 4.5 along 45 degrees the spike climbs about 3.2 pixels a frame, so from y 100 it passes the
  // top edge after some 32 frames, well within the 66 run in all.
  step(60);
  EXPECT_EQ(room().get<boss15_spike>(spike_h), nullptr);

  // The shimmer of a reappearance goes at its tenth frame.
  room().create<game::boss15_tel_ef>(300, 100);
  // The sprite needs a tenth frame for the shimmer to reach, or the duration measured below would
  // mean nothing.
  ASSERT_GE(find<game::boss15_tel_ef>()->sprite->frame_count(), 10);
  int shimmered = 0;
  while (count<game::boss15_tel_ef>() > 0 && shimmered < 200) {
    step();
    ++shimmered;
  }
  EXPECT_NEAR(shimmered, 91, 1);
}

TEST_F(Boss15, BeatenItLeapsAwayLeavesTheShardAndTheAnnouncementRunsOnce) {
  start_fight();
  boss15_idle& boss = *find<boss15_idle>();
  // One of each attack object is put in the room so that the defeat has something to clear. The
  // orb needs its 0.7 seconds of rest, so it has not yet moved the boss when the last hit lands.
  room().create<boss15_ball>(boss.x, boss.y);
  room().create<boss15_spike>(100, 100);
  room().create<boss15_fire>(200, 100);
  step();
  const double bx = boss.x, by = boss.y;
  // The small shot takes exactly the 0.5 that is left. The first step lands the hit and the second
  // runs the defeat, so the results are checked only after both.
  controller().bhp15 = 0.5;
  shoot<game::o_w3_mini>(boss);
  step();
  EXPECT_LE(controller().bhp15, 0);
  step();
  for (int n :
       {count<boss15_idle>(), count<boss15_ball>(), count<boss15_spike>(), count<boss15_fire>()})
    EXPECT_EQ(n, 0);
  const game::boss15_die* remains = find<game::boss15_die>();
  ASSERT_NE(remains, nullptr);
  EXPECT_NEAR(remains->x, bx, 5);
  EXPECT_LT(remains->y, by);  // leaping up
  const game::stone_fi_boss* shard = find<game::stone_fi_boss>();
  ASSERT_NE(shard, nullptr);
  EXPECT_EQ(s().la3, 1);
  EXPECT_EQ(stored("la3"), 1);
  // The defeat stores the player's experience along with the beaten flag.
  EXPECT_EQ(stored("exp"), s().pl_expl);
  EXPECT_EQ(s().key_set, 4);
  EXPECT_EQ(controller().point, 1);
  const game::text* box = find<game::text>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(logged("text \"You beat the boss and get a core shard!\""), 1);
  EXPECT_EQ(logged("sound sfx_boss_clear"), 1);
  EXPECT_EQ(logged("sound sfx_boss0_die0"), 1);
  EXPECT_FALSE(game->audio.is_playing(frontend_testing::shipped_assets().sound("sound_boss15")));
  EXPECT_GE(count<game::expl>(), 15);
  step(rt::F * 5);
  EXPECT_EQ(s().key_set, s().key_set_fr);
  EXPECT_EQ(controller().point, 0);
  EXPECT_FALSE(room().exists<game::text>());
  // The hit points stay at or below zero all this time, so a single save and a single fanfare show
  // that the defeat is not run again on later frames.
  EXPECT_EQ(logged("save la3=1"), 1);
  EXPECT_EQ(logged("sound sfx_boss_clear"), 1);
  step(rt::F * 2);
  EXPECT_EQ(find<game::boss15_die>(), nullptr);  // gone after seven seconds
}

TEST_F(Boss15, TheVictoryTextAndPanelSitInTheViewThatFollowsThePlayer) {
  start_fight();
  find<boss15_idle>()->destroy();
  player().x = 700;
  // Gives the view time to catch up with the player. It has to have left x 0, or a text placed at
  // fixed room coordinates would pass as well as one placed in the view.
  step(120);
  const rt::View v = room().view;
  ASSERT_GT(v.x, 0);
  controller().bhp15 = 0;
  step();
  const game::text* box = find<game::text>();
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->x, v.x + 124, 4);
  EXPECT_NEAR(box->y, v.y + v.h / 2.5 - 5.5, 4);
  // Beaten with no boss entity about, there is nothing to leave behind.
  EXPECT_EQ(find<game::boss15_die>(), nullptr);
  EXPECT_EQ(s().la3, 1);
}

TEST_F(Boss15, ALaterVisitHasNoBossNoBarAndNoMusic) {
  // The save has to be written before the room starts, since the arena decides from it whether
  // there is a fight.
  write_save("la3=1\n");
  start("room_boss15");
  // Four seconds is longer than the longest pause, so a boss that had been created would have
  // shown itself and thrown its orb by now.
  step(rt::F * 4);
  EXPECT_EQ(find<boss15_idle>(), nullptr);
  EXPECT_EQ(find<boss15_ball>(), nullptr);
  EXPECT_EQ(find<game::boss15_die>(), nullptr);
  // The controller is still present in the beaten arena, but it must neither start the music nor
  // run the defeat again.
  ASSERT_NE(find<boss15_sys>(), nullptr);
  EXPECT_EQ(controller().sound_aa, 0);
  EXPECT_EQ(controller().point, 0);
  EXPECT_EQ(logged("sound sound_boss15"), 0);
  EXPECT_EQ(logged("sound sfx_boss_clear"), 0);
}

}  // namespace
