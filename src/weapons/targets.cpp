/*
 * Decides what a projectile's contact does and carries it out. A contact arrives in one of two
 * ways: through weapon_target::struck for a kind that joined a group, or through projectile::touch
 * for a kind known by its parent. Both look up group and weapon in kTable and end in
 * projectile::hit, which makes the effects, adds experience and destroys the projectile unless the
 * response is pass. The groups are collected in one shared list as kinds register, and a kind not
 * recorded there counts as none.
 */
#include "weapons/targets.hpp"

#include <array>
#include <vector>

#include "core/globals.hpp"
#include "core/sound.hpp"
#include "core/sys.hpp"
#include "presentation/effects_frame.hpp"
#include "runtime/room.hpp"
#include "runtime/services/random.hpp"
#include "weapons/shot_effects.hpp"

namespace game {
namespace {

const rt::SoundAsset sfx_wc{"sfx_wc"};

using R = Response;
// One line of the table. by_weapon is indexed by weapon number less one, so the order of its four
// entries must not change.
struct Row {
  TargetGroup group;
  std::array<Response, 4> by_weapon;  // O_w, o_w2, o_w3_mini, o_w4
};

// How the four projectile kinds take each group; pass means the kind does not
// react to it at all and flies through.
constexpr std::array kTable = {
    Row{TargetGroup::none, {R::pass, R::pass, R::pass, R::pass}},
    Row{TargetGroup::all_weapons, {R::bleed, R::bleed, R::bleed, R::bleed}},
    Row{TargetGroup::weapons_1_to_3, {R::bleed, R::bleed, R::bleed, R::pass}},
    Row{TargetGroup::weapons_1_and_2, {R::bleed, R::bleed, R::pass, R::pass}},
    Row{TargetGroup::weapon_1, {R::bleed, R::pass, R::pass, R::pass}},
    Row{TargetGroup::all_weapons_w4_absorbed, {R::bleed, R::bleed, R::bleed, R::absorb_with_exp}},
    Row{TargetGroup::sturdy, {R::bleed, R::bleed, R::bleed_3_blood, R::bleed}},
    Row{TargetGroup::sturdy_weapons_1_and_3, {R::bleed, R::pass, R::bleed_3_blood, R::pass}},
    Row{TargetGroup::bonus, {R::bonus, R::bonus, R::bonus, R::bonus}},
    Row{TargetGroup::soft,
        {R::bleed_without_exp, R::bleed_without_exp, R::bleed_without_exp, R::bleed_without_exp}},
    Row{TargetGroup::soft_w4_absorbed,
        {R::bleed_without_exp, R::bleed_without_exp, R::bleed_without_exp, R::absorb}},
    Row{TargetGroup::dust, {R::dust, R::pass, R::pass, R::pass}},
    Row{TargetGroup::general_deflector, {R::clink, R::absorb, R::clink, R::clink}},
    Row{TargetGroup::deflectors, {R::clink, R::pass, R::clink, R::pass}},
    Row{TargetGroup::weapon_1_deflectors, {R::clink, R::pass, R::pass, R::pass}},
    Row{TargetGroup::worm_body, {R::clink_with_exp, R::pass, R::clink_with_exp, R::pass}},
    Row{TargetGroup::absorbers, {R::absorb, R::absorb, R::absorb, R::absorb}},
    Row{TargetGroup::absorbers_1_to_3, {R::absorb, R::absorb, R::absorb, R::pass}},
    Row{TargetGroup::exp_absorber,
        {R::absorb_with_exp, R::absorb_with_exp, R::absorb_with_exp, R::absorb_with_exp}},
    Row{TargetGroup::boss4_body, {R::armoured, R::bleed, R::pass, R::pass}},
    Row{TargetGroup::harmful, {R::pass, R::pass, R::pass, R::absorb_with_exp}},
};
// response() uses the group's enum value as the row index without searching, so row i has to hold
// the group whose value is i.
constexpr bool table_in_enum_order() {
  for (std::size_t i = 0; i < kTable.size(); ++i)
    if (static_cast<std::size_t>(kTable[i].group) != i) return false;
  return true;
}
// A group inserted in the middle of the enum without its row shifts the later values and stops the
// build here, instead of giving targets their neighbour's responses.
static_assert(table_in_enum_order());

// Blood thrown by a bleeding hit: ME-1 bullets tear more than MI-DX ones; the
// mine's blast and the X-ZERO bullets show none of their own.
constexpr std::array<int, 4> kBlood = {10, 0, 0, 3};
// A fixed count for bleed_3_blood, needed because weapon 3 has 0 in kBlood and would otherwise
// show no blood on sturdy targets.
constexpr int kSturdyBlood = 3;
constexpr int kDust = 10;
constexpr double kSpread = 8;  // blood and dust within this many pixels of the hit
constexpr double kExp = 1, kBonusExp = 10;
constexpr std::array<double, 4> kDefaultDamage = {1, 2, 0.5, 0.9};  // wd1 to wd4 of a new game

// The list is a local static because registrations are namespace-scope objects spread over several
// source files, whose order of initialisation is not fixed. It is built on the first call,
// whichever registration makes it.
std::vector<TargetGroup>& groups_by_kind() {
  static std::vector<TargetGroup> groups;
  return groups;
}

// A count of 0 makes nothing, so a mine's bleed response gives its experience without any blood.
template <class Effect>
void spatter(projectile& p, int count) {
  rt::Random& r = p.ctx().random;
  for (int i = 0; i < count; ++i) {
    const double dx = r.range(-kSpread, kSpread);
    const double dy = r.range(-kSpread, kSpread);
    p.room().create<Effect>(p.x + dx, p.y + dy);
  }
}

void gain_exp(projectile& p, double n) {
  // Without a sys in the room the experience is dropped.
  if (sys* s = find_sys(p.room())) s->pl_expl += n;
}

}  // namespace

Response response(TargetGroup g, int weapon) {
  // Neither index is checked: g must have a row and weapon must be 1 to 4.
  return kTable[static_cast<std::size_t>(g)].by_weapon[static_cast<std::size_t>(weapon - 1)];
}

TargetGroup joined_group(rt::KindId kind) {
  const std::vector<TargetGroup>& groups = groups_by_kind();
  // A kind beyond the end of the list was never recorded; it reads as none, just like a gap within
  // the list.
  return kind < groups.size() ? groups[kind] : TargetGroup::none;
}

void detail::record_group(rt::KindId kind, TargetGroup g) {
  std::vector<TargetGroup>& groups = groups_by_kind();
  // Kinds may be recorded in any order. Recording kind 7 first grows the list to 8 entries, with 0
  // to 6 filled as none until they get a group.
  if (kind >= groups.size()) groups.resize(kind + 1u, TargetGroup::none);
  groups[kind] = g;
}

void weapon_target::struck(projectile& p) {
  const Response r = response(joined_group(kind()), p.weapon);
  // Must come before hit(), which destroys the projectile that the Shot refers to.
  on_shot(Shot{p.weapon, p.damage(), p});
  // The armour is asked after on_shot, so a hurt response that raises or drops it already decides
  // between clink and blood for this same shot.
  p.hit(r, armour_up());
}

double projectile::damage() const {
  const std::size_t w = static_cast<std::size_t>(weapon - 1);
  // The field is read at the moment of contact, so a change of wd1 to wd4 also counts for
  // projectiles already in flight.
  const sys* s = find_sys(room());
  if (!s) return kDefaultDamage[w];
  const std::array<double, 4> wd = {s->wd1, s->wd2, s->wd3, s->wd4};
  return wd[w];
}

void projectile::hit(Response r, bool armour_up) {
  const int blood = kBlood[static_cast<std::size_t>(weapon - 1)];
  switch (r) {
    case R::pass:
      // Returns instead of breaking: the other cases fall to the destroy() below, and a passing
      // projectile must survive.
      return;
    case R::bleed:
      spatter<boss_blood_ef>(*this, blood);
      gain_exp(*this, kExp);
      break;
    case R::bleed_3_blood:
      spatter<boss_blood_ef>(*this, kSturdyBlood);
      gain_exp(*this, kExp);
      break;
    case R::bonus:
      spatter<boss_blood_ef>(*this, blood);
      gain_exp(*this, kBonusExp);
      break;
    case R::bleed_without_exp:
      spatter<boss_blood_ef>(*this, blood);
      break;
    case R::dust:
      spatter<dust_boss>(*this, kDust);
      gain_exp(*this, kExp);
      break;
    case R::clink:
      play_sfx(ctx(), sfx_wc);
      break;
    case R::clink_with_exp:
      play_sfx(ctx(), sfx_wc);
      gain_exp(*this, kExp);
      break;
    case R::absorb:
      break;
    case R::absorb_with_exp:
      gain_exp(*this, kExp);
      break;
    case R::armoured:
      // The armour changes only what is shown; the experience is given either way.
      if (armour_up)
        play_sfx(ctx(), sfx_wc);
      else
        spatter<boss_blood_ef>(*this, blood);
      gain_exp(*this, kExp);
      break;
  }
  // Leads into the kind's own on_destroy, so a mine explodes and a bullet flashes at the point of
  // contact.
  destroy();
}

void projectile::touch_member_of(rt::Entity& other, TargetGroup g) {
  // A kind in a group of its own is answered in its own collision turn.
  const TargetGroup own = joined_group(other.kind());
  // The own group wins only if it reacts to this weapon. A par_enemy in group weapon_1 passes
  // MI-DX there, so the bullet goes on to the harmful group and is absorbed; one in group
  // absorbers returns here, or the hit would count twice.
  if (own != TargetGroup::none && response(own, weapon) != R::pass) return;
  // No armour to ask about: none of the groups passed in here has the armoured response.
  hit(response(g, weapon), false);
}

void projectile::touch(O_b& b) { touch_member_of(b, kTerrainGroup); }
void projectile::touch(O_wall& w) { touch_member_of(w, kTerrainGroup); }
void projectile::touch(O_floor& f) { touch_member_of(f, kTerrainGroup); }
void projectile::touch(par_freeze& f) { touch_member_of(f, kFreezeGroup); }
void projectile::touch(par_enemy& e) { touch_member_of(e, TargetGroup::harmful); }

// par_enemy joins no group itself, so a plain one reads as none and is answered as harmful.
const rt::Register<par_enemy> reg_par_enemy{"par_enemy"};

}  // namespace game
