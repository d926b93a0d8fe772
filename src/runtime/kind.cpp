/*
 * Collects entity kinds in a table indexed by id, then turns their parent links into fast ancestry
 * lookups. Registration only appends; finalize() reads the id slots afterwards, so a kind may name
 * a parent or partner registered later.
 */
#include "runtime/kind.hpp"

#include <algorithm>
#include <stdexcept>

namespace rt {

// Built on first call, so static registrations in any source file can use it whatever their
// initialization order.
KindRegistry& KindRegistry::global() {
  static KindRegistry registry;
  return registry;
}

// The reference holds only until the next add(), which may reallocate the vector.
KindInfo& KindRegistry::add(std::string name) {
  if (find(name)) throw std::logic_error("entity kind registered twice: " + name);
  KindInfo info;
  info.name = std::move(name);
  info.id = static_cast<KindId>(kinds_.size());
  kinds_.push_back(std::move(info));
  // A new kind changes the row width of is_a_, so the table must be rebuilt.
  finalized_ = false;
  return kinds_.back();
}

const KindInfo* KindRegistry::find(std::string_view name) const {
  for (const KindInfo& k : kinds_)
    if (k.name == name) return &k;
  return nullptr;
}

void KindRegistry::finalize() {
  if (finalized_) return;
  const std::size_t n = kinds_.size();
  for (KindInfo& k : kinds_) {
    k.parent = kNoKind;
    if (k.parent_slot) {
      if (*k.parent_slot == kNoKind)
        throw std::runtime_error("entity kind " + k.name +
                                 " has a parent kind that is not registered");
      k.parent = *k.parent_slot;
    }
    k.collision_partners.clear();
    for (CollisionRule& c : k.collisions) {
      if (*c.partner_slot == kNoKind)
        throw std::runtime_error("entity kind " + k.name +
                                 " collides with a kind that is not registered");
      c.partner = *c.partner_slot;
      if (std::find(k.collision_partners.begin(), k.collision_partners.end(), c.partner) ==
          k.collision_partners.end())
        k.collision_partners.push_back(c.partner);
    }
  }
  // Row is the kind, column the ancestor: with n = 3, kind 2 under parent 0 sets cells 8 and 6.
  is_a_.assign(n * n, 0);
  for (KindInfo& k : kinds_) k.self_and_descendants.clear();
  for (const KindInfo& k : kinds_) {
    KindId a = k.id;
    std::size_t guard = 0;
    while (a != kNoKind) {
      // A chain without a cycle visits at most n kinds.
      if (++guard > n) throw std::runtime_error("entity kind " + k.name + " is its own ancestor");
      is_a_[static_cast<std::size_t>(k.id) * n + a] = 1;
      kinds_[a].self_and_descendants.push_back(k.id);
      a = kinds_[a].parent;
    }
  }
  finalized_ = true;
}

}  // namespace rt
