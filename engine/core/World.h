#pragma once
// The world: scenes and their objects, the frame loop and its clocks, the services that
// plug into the frame (tweens, physics, animators, input, rendering), resources and the
// run's random generator. One world is "current" at a time; the game reaches it through
// World::Current().
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Resources;
class SequenceScheduler;

// The steps of one frame, in order. Services run in the steps they subscribe to.
enum class Phase {
  Input,         // input commands
  FixedEarly,    // per fixed step, after FixedUpdate: physics-step tweens
  Physics,       // per fixed step: the physics step and its trigger/contact callbacks
  Tweens,        // after Update and sequences
  Animators,     // after tweens: animators and their events
  PostLate,      // after LateUpdate (camera rigs, widget layout)
  Render,        // last
  Count
};

// A per-world service created on first use: World::Service<T>().
class WorldService {
 public:
  virtual ~WorldService() = default;
  // `dt` is the fixed step in the fixed phases, else the scaled frame time.
  virtual void OnPhase(Phase, float /*dt*/) {}
  virtual void OnSceneLoaded(Scene&, LoadSceneMode) {}
  virtual void OnSceneUnloading(Scene&) {}
  // Before a single load tears the loaded scenes down.
  virtual void OnBeforeSingleLoad() {}
};

namespace detail {
// A small number per service type, handed out on first use: the index of its slot.
size_t NextServiceSlot();
template <class S>
size_t ServiceSlot() {
  static const size_t slot = NextServiceSlot();
  return slot;
}
}  // namespace detail

struct WorldOptions {
  std::string contentDir;  // empty: $GOOLER_CONTENT_DIR, else the build's content folder
  uint64_t seed = 1;
  bool makeCurrent = true;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  void MakeCurrent();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  SceneManager& scenes() { return scenes_; }
  const SceneManager& scenes() const { return scenes_; }
  Resources& resources() { return *resources_; }
  Random& random() { return *random_; }
  void SetRandom(std::unique_ptr<Random> random);

  // --- objects ------------------------------------------------------------------
  // A new active object at the root of the active scene, or under `parent`.
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Same, but inactive: no component of it wakes until it is activated.
  SceneObject* CreateObjectInactive(std::string name, Transform* parent = nullptr);
  // Reads as destroyed at once; OnDisable/OnDestroy run and memory is freed at the end of
  // the frame (or after `delaySeconds` of scaled time).
  void Destroy(SceneObject* object, float delaySeconds = 0);
  void Destroy(Component* component);
  // Destroys now (only outside per-object loops: scene unloads, tests).
  void DestroyImmediate(SceneObject* object);
  // Keeps a root object (and its children) across single scene loads.
  void DontDestroyOnLoad(SceneObject* object);

  // First component of type T on an object active in the hierarchy, over the loaded
  // scenes in load order and then the persistent set.
  template <class T> T* FindObjectOfType(bool includeInactive = false) const;
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Object by path: "Common/CanvasTop" is the child "CanvasTop" of the first active root
  // named "Common". Only active objects are found.
  SceneObject* Find(std::string_view path) const;

  // Calls f(object) for every object of the loaded scenes, depth-first.
  template <class F> void ForEachObject(F&& f, bool includeInactive = true) const;

  // --- prefabs -------------------------------------------------------------------
  struct InstantiateOptions {
    Transform* parent = nullptr;
    const Vec3* position = nullptr;  // world pose when set
    const Quat* rotation = nullptr;
    bool active = true;              // false: instantiated inactive, no creation runs
    bool worldPositionStays = false; // with a parent: keep the prefab's values as local
  };
  // Instantiates a prefab by resource path ("Prefabs/AllItem/Player/Player_Tank").
  // Answers nullptr (logged once) when the prefab does not exist.
  SceneObject* Instantiate(std::string_view prefabPath, const InstantiateOptions& options);
  SceneObject* Instantiate(std::string_view prefabPath, Transform* parent = nullptr);
  SceneObject* Instantiate(std::string_view prefabPath, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
  // Copies an existing object's tree (registered component fields, flags, pose); references
  // inside the tree point into the copy, references outside it are kept.
  SceneObject* Instantiate(const SceneObject& original, const InstantiateOptions& options);
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);

  // --- application events ------------------------------------------------------
  // The host reports focus changes (window focus, phone resume); listeners are called in
  // the order they were added. Returns an id for RemoveFocusListener.
  int AddFocusListener(std::function<void(bool hasFocus)> listener);
  void RemoveFocusListener(int id);
  void SetApplicationFocus(bool hasFocus);
  bool hasFocus() const { return hasFocus_; }
  // True once the world has begun shutting down (objects are being destroyed for good).
  bool isQuitting() const { return tearingDown_; }

  // --- frame loop ----------------------------------------------------------------
  // Runs one frame of `realDeltaSeconds` of real time.
  void Frame(double realDeltaSeconds);
  bool inFrame() const { return inFrame_; }

  // --- services ------------------------------------------------------------------
  template <class S> S& Service();
  template <class S> S* FindService() const;
  // Subscribes a service to a phase; services run in subscription order.
  void Subscribe(Phase phase, WorldService* service);

  // --- internals used by core classes -------------------------------------------
  SequenceScheduler& scheduler() { return *scheduler_; }
  int RootIndex(const SceneObject& o) const;
  void SetRootIndex(SceneObject& o, int index);
  void Reparent(SceneObject& o, Transform* newParent);
  // Counts parent changes, so that answers drawn from the ancestors can be kept meanwhile.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void RegisterHooks(Component* c);
  void UnregisterHooks(Component* c);
  void QueueStart(Component* c);
  void NotifySceneLoaded(Scene& s, LoadSceneMode m);
  void NotifySceneUnloading(Scene& s);
  void NotifyBeforeSingleLoad();
  void DestroySceneObjects(Scene& s);

 private:
  struct HookList {
    std::vector<Component*> items;
    int iterating = 0;
    bool holes = false;
    size_t holeCount = 0;
  };
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double at;
  };

  void RunHooks(int kind);
  void CompactHooks(int kind);
  void RunPendingStarts();
  void RunDestruction();
  void DestroyNow(SceneObject* o);
  void DestroyComponentNow(Component* c);
  void MarkTreeDestroyed(SceneObject* o);
  void DeactivateForDestroy(SceneObject* o);
  void CallOnDestroy(SceneObject* o);
  void FreeTree(SceneObject* o);
  void RunPhase(Phase p, float dt);
  std::vector<SceneObject*>& RootsOf(SceneObject& o);
  SceneObject* NewObject(std::string name, Transform* parent, bool active);
  template <class T> static T* FindIn(SceneObject* o, bool includeInactive);
  template <class T> static void FindAllIn(SceneObject* o, bool includeInactive, std::vector<T*>& out);
  template <class F> static void Visit(SceneObject* o, F& f, bool includeInactive);

  Time time_;
  SceneManager scenes_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<SequenceScheduler> scheduler_;
  HookList hooks_[3];
  std::vector<Ref<Component>> pendingStart_;
  std::vector<std::pair<SceneObject*, std::shared_ptr<Life>>> pendingDestroy_;
  std::vector<std::pair<Component*, std::shared_ptr<Life>>> pendingComponentDestroy_;
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<std::pair<std::type_index, std::unique_ptr<WorldService>>> services_;
  // Services by their type's slot, filled as they are looked up.
  struct ServiceSlotEntry {
    WorldService* service = nullptr;
    size_t missedAt = 0;  // 1 + the count of services when it was not found; 0: not looked up
  };
  mutable std::vector<ServiceSlotEntry> serviceSlots_;
  std::vector<WorldService*> phaseSubscribers_[static_cast<int>(Phase::Count)];
  bool inFrame_ = false;
  bool tearingDown_ = false;
  uint64_t hierarchyVersion_ = 0;
  bool hasFocus_ = true;
  int nextFocusId_ = 1;
  std::vector<std::pair<int, std::function<void(bool)>>> focusListeners_;
};

// --- templates -------------------------------------------------------------------------

template <class T>
T* World::FindIn(SceneObject* o, bool includeInactive) {
  if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) return nullptr;
  if (auto* c = o->GetComponent<T>()) return c;
  for (Transform* ch : o->transform().children())
    if (auto* c = FindIn<T>(&ch->object(), includeInactive)) return c;
  return nullptr;
}

template <class T>
void World::FindAllIn(SceneObject* o, bool includeInactive, std::vector<T*>& out) {
  if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) return;
  o->GetComponents<T>(out);
  for (Transform* ch : o->transform().children()) FindAllIn<T>(&ch->object(), includeInactive, out);
}

template <class F>
void World::Visit(SceneObject* o, F& f, bool includeInactive) {
  if (o->destroyed() || (!includeInactive && !o->activeInHierarchy())) return;
  f(*o);
  for (Transform* ch : o->transform().children()) Visit(&ch->object(), f, includeInactive);
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (auto& s : scenes_.loadedScenes())
    for (SceneObject* r : s->roots())
      if (auto* c = FindIn<T>(r, includeInactive)) return c;
  for (SceneObject* r : scenes_.persistent_->roots())
    if (auto* c = FindIn<T>(r, includeInactive)) return c;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (auto& s : scenes_.loadedScenes())
    for (SceneObject* r : s->roots()) FindAllIn<T>(r, includeInactive, out);
  for (SceneObject* r : scenes_.persistent_->roots()) FindAllIn<T>(r, includeInactive, out);
  return out;
}

template <class F>
void World::ForEachObject(F&& f, bool includeInactive) const {
  for (auto& s : scenes_.loadedScenes())
    for (SceneObject* r : s->roots()) Visit(r, f, includeInactive);
  for (SceneObject* r : scenes_.persistent_->roots()) Visit(r, f, includeInactive);
}

template <class S>
S& World::Service() {
  if (auto* s = FindService<S>()) return *s;
  auto owned = std::make_unique<S>(*this);
  S* raw = owned.get();
  services_.emplace_back(std::type_index(typeid(S)), std::move(owned));
  return *raw;
}

template <class S>
S* World::FindService() const {
  // Most lookups read one slot. A miss is remembered with the count of services it saw:
  // services are only ever added, so it holds until one more arrives.
  const size_t slot = detail::ServiceSlot<S>();
  if (slot < serviceSlots_.size()) {
    const ServiceSlotEntry& e = serviceSlots_[slot];
    if (e.service) return static_cast<S*>(e.service);
    if (e.missedAt == services_.size() + 1) return nullptr;
  }
  // Types match by their one type record first: comparing names costs a string compare for
  // every other service.
  const std::type_index want(typeid(S));
  WorldService* found = nullptr;
  for (auto& [t, s] : services_)
    if (t.name() == want.name()) {
      found = s.get();
      break;
    }
  if (!found)
    for (auto& [t, s] : services_)
      if (t == want) {
        found = s.get();
        break;
      }
  if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1);
  serviceSlots_[slot] = {found, found ? 0 : services_.size() + 1};
  return static_cast<S*>(found);
}

}  // namespace engine
