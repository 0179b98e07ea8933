#pragma once
// Base of the game's managers: one shared instance per manager type.
//
//   class GameManager : public Singleton<GameManager> { ... };
//   GameManager* gm = GameManager::Instance();
//
// Instance() answers the first active T in the loaded scenes; when there is none it creates
// the object "(singleton) <type name>" with a T and keeps it across scene loads. A T found in
// a scene lives and dies with that scene. Once any T has been destroyed, Instance() answers
// nothing for the rest of the run (ApplicationIsQuitting()), so code that runs during
// teardown can tell that the managers are going away.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/framework/core/WorldStatics.h"

#include <mutex>
#include <string>
#include <typeinfo>

namespace game {

namespace singleton_detail {
// The type's name as written in the source, outside the game's own namespace, with "."
// between nested names: game::GameManager -> "GameManager", game::farm::X -> "farm.X".
std::string TypeName(const std::type_info& type);
}  // namespace singleton_detail

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    State* s = WorldStatics::Current<State>();
    if (!s || s->applicationIsQuitting) return nullptr;
    // Re-entrant: the new T's Awake may ask for the instance again.
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (T* live = s->instance.Get()) return live;
    if (s->assigned) {
      // Our instance was destroyed; its OnDestroy may not have run yet (destruction is
      // deferred to the end of the frame), but the run is past it already.
      s->applicationIsQuitting = true;
      return nullptr;
    }
    engine::World& world = *engine::World::Current();
    T* found = world.FindObjectOfType<T>();
    if (!found) {
      engine::SceneObject* go = world.CreateObject("(singleton) " + singleton_detail::TypeName(typeid(T)));
      // The creation step runs inside AddComponent; a nested Instance() finds this T by
      // the search above, since the object is already active.
      found = go->AddComponent<T>();
      world.DontDestroyOnLoad(go);
      if (s->applicationIsQuitting || found->destroyed()) return nullptr;
    }
    s->instance = found;
    s->assigned = true;
    return found;
  }

  static bool ApplicationIsQuitting() {
    State* s = WorldStatics::Current<State>();
    return s && s->applicationIsQuitting;
  }

  // The destruction callback. A manager that overrides OnDestroy calls this first.
  void OnDestroy() override { WorldStatics::For<State>(world()).applicationIsQuitting = true; }

 protected:
  Singleton() = default;

 private:
  struct State {
    engine::Ref<T> instance;
    bool assigned = false;
    bool applicationIsQuitting = false;
  };
  static inline std::recursive_mutex _lock;
};

}  // namespace game
