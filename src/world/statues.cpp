/*
 * Statues that stand until the boss's kind touches them, then burst into explosions and stones.
 * Creation finds that kind and arms a one-shot check, which removes the statue without a burst
 * when the boss is already beaten. Otherwise the end step tests for contact and calls the virtual
 * shatter, so each size supplies its own amounts to the shared break_into_stones.
 */
#include "world/statues.hpp"

#include "core/globals.hpp"
#include "core/sys.hpp"
#include "presentation/effects.hpp"
#include "runtime/kind.hpp"
#include "runtime/room.hpp"

namespace game {
namespace {

const rt::SpriteAsset spr_par_statue{"spr_par_statue"};
const rt::SpriteAsset spr_par_statue_big{"spr_par_statue_big"};

constexpr double kShatterShake = 4;
constexpr Spread kBurst{-10, 10};
constexpr int kStonesMin = 5, kStonesMax = 12;
constexpr int kBigBursts = 4;
constexpr Spread kBigBurstX{-20, 20}, kBigBurstY{-30, 30};
constexpr int kBigStonesMin = 10, kBigStonesMax = 18;

void break_into_stones(par_statue& s, int lo, int hi) {
  globals(s.ctx()).shake = kShatterShake;
  const int stones = static_cast<int>(s.ctx().random.whole(lo, hi));
  for (int i = 0; i < stones; ++i) s.room().create<statue_ef>(s.x, s.y);
  s.destroy();
}

}  // namespace

void par_statue::on_create() {
  // par_statue_big sets its sprite before calling this, and the test keeps it.
  if (!sprite) sprite = spr_par_statue;
  const rt::KindInfo* boss = rt::KindRegistry::global().find("o_boss0_re");
  boss_kind = boss ? boss->id : rt::kNoKind;
  timer[kCheckTimer] = 1;
}

void par_statue::on_timer(int n) {
  if (n != kCheckTimer) return;
  const sys* s = find_sys(room());
  // The timer is not armed again, so this is tested once; without a sys the statue stays.
  if (s && s->boss0_die_set != 0) destroy();
}

void par_statue::on_end_step() {
  if (boss_kind != rt::kNoKind && place_meeting_kind(x, y, boss_kind)) shatter();
}

void par_statue::shatter() {
  scatter<expl>(room(), 1, x, y, kBurst, kBurst);
  break_into_stones(*this, kStonesMin, kStonesMax);
}

void par_statue_big::on_create() {
  sprite = spr_par_statue_big;
  par_statue::on_create();
}

void par_statue_big::shatter() {
  scatter<expl>(room(), kBigBursts, x, y, kBigBurstX, kBigBurstY);
  break_into_stones(*this, kBigStonesMin, kBigStonesMax);
}

const rt::Register<par_statue> reg_par_statue{"par_statue"};
const rt::Register<par_statue_big, par_statue> reg_par_statue_big{"par_statue_big"};

}  // namespace game
