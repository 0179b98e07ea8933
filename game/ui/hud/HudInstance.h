#pragma once
// The one widget of a kind in the loaded scenes, cached per world and looked up again once
// the cached one is gone. Never created: nullptr when the scene has none.
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/framework/core/WorldStatics.h"

namespace game {

template <class T>
T* FindHudInstance() {
  struct Slot {
    engine::Ref<T> instance;
  };
  Slot* s = WorldStatics::Current<Slot>();
  if (!s) return nullptr;
  if (T* live = s->instance.Get()) return live;
  T* found = engine::World::Current()->FindObjectOfType<T>();
  s->instance = found;
  return found;
}

}  // namespace game
