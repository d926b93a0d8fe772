#pragma once
// Entity kinds: registered once by name with a parent kind, next to their own code.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rt {

class Entity;
class Draw;
using KindId = std::uint16_t;
inline constexpr KindId kNoKind = 0xFFFF;

// Each C++ kind type learns its id when registered.
template <class T>
struct KindOf {
  static inline KindId id = kNoKind;
};
template <class T>
KindId kind_of() {
  return KindOf<T>::id;
}

using CollisionFn = std::function<void(Entity& self, Entity& other)>;

struct CollisionRule {
  const KindId* partner_slot = nullptr;  // resolved at finalize()
  KindId partner = kNoKind;
  CollisionFn handler;
};

// The per-frame handlers a kind overrides: the room calls no handler a kind
// leaves as the empty default, so static room content costs next to nothing.
enum HandlerBit : std::uint16_t {
  kBeginStep = 1 << 0,
  kTimer = 1 << 1,
  kInput = 1 << 2,
  kMousePressed = 1 << 3,
  kStep = 1 << 4,
  kOutsideRoom = 1 << 5,
  kEndStep = 1 << 6,
  kAnimationEnd = 1 << 7,
  kDrawGui = 1 << 8,
  kDraw = 1 << 9,
  kAllHandlers = 0x3FF,
};

struct KindInfo {
  std::string name;
  std::uint16_t handlers = kAllHandlers;
  KindId id = kNoKind;
  const KindId* parent_slot = nullptr;  // nullptr: a root kind
  KindId parent = kNoKind;
  bool solid = false;
  std::function<std::unique_ptr<Entity>()> make;
  // A room keeps the memory of removed entities of each kind for the next of
  // that kind: the size and alignment of the kind's objects, and its
  // constructor run on such memory. Kinds without `construct` use `make`.
  std::size_t size = 0, align = alignof(std::max_align_t);
  Entity* (*construct)(void* where) = nullptr;
  std::vector<CollisionRule> collisions;
  std::vector<KindId> collision_partners;    // each rule's partner once; filled by finalize()
  std::vector<KindId> self_and_descendants;  // filled by finalize()
};

class KindRegistry {
 public:
  static KindRegistry& global();

  KindInfo& add(std::string name);
  // Resolves parents and partner kinds; call once all kinds are registered.
  // Throws std::runtime_error naming a kind whose parent was never registered.
  void finalize();

  const KindInfo* find(std::string_view name) const;
  const KindInfo& info(KindId id) const { return kinds_[id]; }
  std::size_t size() const { return kinds_.size(); }
  bool is_a(KindId kind, KindId ancestor) const {
    return kind != kNoKind && ancestor != kNoKind &&
           is_a_[static_cast<std::size_t>(kind) * kinds_.size() + ancestor];
  }
  const std::vector<KindId>& self_and_descendants(KindId id) const {
    return kinds_[id].self_and_descendants;
  }

 private:
  std::vector<KindInfo> kinds_;
  std::vector<std::uint8_t> is_a_;
  bool finalized_ = false;
};

// What a kind declares about itself at registration.
template <class T>
class KindBuilder {
 public:
  explicit KindBuilder(KindInfo& info) : info_(info) {}

  // The solid flag: entities of this kind block place_free().
  KindBuilder& solid(bool s = true) {
    info_.solid = s;
    return *this;
  }
  // A collision handler, run in every frame in which this entity overlaps one of
  // `Partner` (or a child kind of it).
  template <class Partner>
  KindBuilder& collides(void (T::*fn)(Partner&)) {
    info_.collisions.push_back({&KindOf<Partner>::id, kNoKind, [fn](Entity& self, Entity& other) {
                                  (static_cast<T&>(self).*fn)(static_cast<Partner&>(other));
                                }});
    return *this;
  }

 private:
  KindInfo& info_;
};

// Registers kind T under `name` with parent kind P (rt::Entity for a root kind):
//   static const rt::Register<O_p> reg{"O_p", [](auto& k) { k.template collides<O_b>(&O_p::hit);
//   }};
template <class T, class P = Entity>
struct Register {
  explicit Register(std::string name, void (*declare)(KindBuilder<T>&) = nullptr);
};

}  // namespace rt

#include "runtime/entity.hpp"

namespace rt {

// A handler is overridden when naming it through T gives a member of some class
// other than Entity itself.
template <class T>
constexpr std::uint16_t overridden_handlers() {
  std::uint16_t h = 0;
  if (!std::is_same_v<decltype(&T::on_begin_step), void (Entity::*)()>) h |= kBeginStep;
  if (!std::is_same_v<decltype(&T::on_timer), void (Entity::*)(int)>) h |= kTimer;
  if (!std::is_same_v<decltype(&T::on_input), void (Entity::*)()>) h |= kInput;
  if (!std::is_same_v<decltype(&T::on_mouse_pressed), void (Entity::*)()>) h |= kMousePressed;
  if (!std::is_same_v<decltype(&T::on_step), void (Entity::*)()>) h |= kStep;
  if (!std::is_same_v<decltype(&T::on_outside_room), void (Entity::*)()>) h |= kOutsideRoom;
  if (!std::is_same_v<decltype(&T::on_end_step), void (Entity::*)()>) h |= kEndStep;
  if (!std::is_same_v<decltype(&T::on_animation_end), void (Entity::*)()>) h |= kAnimationEnd;
  if (!std::is_same_v<decltype(&T::on_draw_gui), void (Entity::*)(Draw&)>) h |= kDrawGui;
  if (!std::is_same_v<decltype(&T::on_draw), void (Entity::*)(Draw&)>) h |= kDraw;
  return h;
}

template <class T, class P>
Register<T, P>::Register(std::string name, void (*declare)(KindBuilder<T>&)) {
  KindInfo& info = KindRegistry::global().add(std::move(name));
  KindOf<T>::id = info.id;
  info.handlers = overridden_handlers<T>();
  if constexpr (!std::is_same_v<P, Entity>) info.parent_slot = &KindOf<P>::id;
  info.make = [] { return std::unique_ptr<Entity>(new T()); };
  info.size = sizeof(T);
  info.align = alignof(T);
  info.construct = [](void* where) -> Entity* { return ::new (where) T(); };
  if (declare) {
    KindBuilder<T> b(info);
    declare(b);
  }
}
}  // namespace rt
