#pragma once
// State that the game keeps "for the whole process" (singleton instances and their quitting
// flags, debounce maps, the prefab cache) lives with the world instead: a run has one world,
// and each test builds its own, so no test sees what an earlier one left behind.
#include "engine/core/World.h"

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace game {

class WorldStatics : public engine::WorldService {
 public:
  explicit WorldStatics(engine::World& world);
  ~WorldStatics() override;

  // The slot of type T of `world`, default-constructed on first use.
  template <class T>
  static T& For(engine::World& world) {
    return world.Service<WorldStatics>().Slot<T>();
  }

  // The slot of type T of the current world; nullptr when there is no world. Cached per T,
  // so the common case costs a pointer compare and a weak-pointer check.
  template <class T>
  static T* Current() {
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    struct Cache {
      engine::World* world = nullptr;
      std::weak_ptr<int> token;
      T* value = nullptr;
    };
    static Cache cache;
    if (cache.world == w && !cache.token.expired()) return cache.value;
    WorldStatics& s = w->Service<WorldStatics>();
    cache.world = w;
    cache.token = s.token_;
    cache.value = &s.Slot<T>();
    return cache.value;
  }

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
  };
  template <class T>
  struct SlotOf : SlotBase {
    T value{};
  };

  template <class T>
  T& Slot() {
    for (auto& [type, slot] : slots_)
      if (type == std::type_index(typeid(T))) return static_cast<SlotOf<T>*>(slot.get())->value;
    auto owned = std::make_unique<SlotOf<T>>();
    T& v = owned->value;
    slots_.emplace_back(std::type_index(typeid(T)), std::move(owned));
    return v;
  }

  // Expires with the world, so a cache never outlives the slots it points at (even when a
  // new world is allocated at the old one's address).
  std::shared_ptr<int> token_;
  std::vector<std::pair<std::type_index, std::unique_ptr<SlotBase>>> slots_;
};

}  // namespace game
