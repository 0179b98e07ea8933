#pragma once
// Reuses instances of prefabs that are made and thrown away many times a second (bullets,
// hit effects), and copies of a template object of the scene (ammunition boxes). Spawn hands
// out a parked instance put back as it was built, or a new one; Release parks an instance
// where the caller would have destroyed it, with the same delay.
//
//   auto& pool = world.Service<PrefabPool>();
//   SceneObject* b = pool.Spawn("Prefabs/Weapon/Bullet/Pistol", muzzlePos, muzzleRot);
//   pool.Release(b, 0.02f);  // instead of world.Destroy(b, 0.02f)
//   SceneObject* box = pool.Spawn(boxTemplate, from, boxTemplate.transform().rotation());
//
// A reused instance equals a fresh one: the active flags, names, layers, tags and local poses
// of its objects, the enabled flags of its components and every registered field are what
// they were right after the instance was first built and woken (Awake and OnEnable ran, Start
// not yet; a copy of an inactive template comes out inactive, as Instantiate makes it). What a
// component keeps beyond its registered fields it clears itself, in IPoolReset::OnPoolReset,
// called while the instance is parked; what its Awake draws afresh (a random seed) it draws
// again in IPoolReset::OnPoolSpawn.
//
// Parked instances wait inactive under one root object of the active scene and die with it.
// Release is idempotent: a second release of the same instance does nothing more (an earlier
// due time wins). An object the pool did not make is destroyed instead, and so is an instance
// whose tree changed shape (an object or component of it destroyed or added), or one already
// destroyed with something it was attached to. Switched off, Spawn instantiates and Release
// destroys.
#include "engine/core/World.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Implemented by components that hold state beyond their registered fields.
class IPoolReset {
 public:
  virtual ~IPoolReset() = default;
  // The instance was just parked: registered fields are already restored.
  virtual void OnPoolReset() = 0;
  // A parked instance is handed out again, before it is activated (where a new one would run
  // Awake).
  virtual void OnPoolSpawn() {}
};

class PrefabPool : public WorldService {
 public:
  explicit PrefabPool(World& world);
  ~PrefabPool() override;

  // An instance of the prefab at `path`, at the world pose under `parent` (nullptr: a root of
  // the active scene). nullptr when the prefab does not exist.
  SceneObject* Spawn(std::string_view path, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
  // A copy of `original` (an object of a loaded scene), as Instantiate(original) makes it, at
  // the world pose under `parent`. Copies of one original are reused for as long as it lives,
  // each as the original was when that copy was first made.
  SceneObject* Spawn(const SceneObject& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
  // Parks `object` now, or after `delaySeconds` of scaled time.
  void Release(SceneObject* object, float delaySeconds = 0);

  // Whether `object` came from the pool and is handed out now.
  bool IsSpawned(const SceneObject* object) const;
  // Parked instances of `path` (or copies of `original`), waiting to be reused.
  int ParkedCount(std::string_view path) const;
  int ParkedCount(const SceneObject& original) const;
  // Instances made so far (new ones only, not reuses), for tests and benchmarks.
  uint64_t createdCount() const { return created_; }

  bool enabled() const { return enabled_; }
  // Off: Spawn instantiates and Release destroys. Parked instances are destroyed at once.
  void SetEnabled(bool on);

  void OnPhase(Phase phase, float dt) override;
  void OnBeforeSingleLoad() override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  struct ComponentState {
    Ref<Component> component;
    bool enabled = true;
    std::function<void(Component&)> restore;
  };
  struct ObjectState {
    Ref<SceneObject> object;
    int parent = -1;  // index into the states; -1 for the root
    std::string name;
    std::string tag;
    int layer = 0;
    bool active = true;
    Vec3 localPosition{0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1};
    int childCount = 0;
    size_t firstComponent = 0, componentCount = 0;
  };
  struct Record {
    Ref<SceneObject> root;
    int source = 0;
    bool spawned = false;
    uint32_t generation = 0;
    std::vector<ObjectState> objects;
    std::vector<ComponentState> components;
  };
  struct PendingRelease {
    uint64_t id;
    uint32_t generation;
    double at;  // scaled time
  };

  // What instances are made from: a prefab path, or a template object by its instance id.
  struct Source {
    std::string path;
    uint64_t templateId = 0;
  };

  int PathIndex(std::string_view path);
  int TemplateIndex(const SceneObject& original);
  SceneObject* Reuse(int source, const Vec3& position, const Quat& rotation, Transform* parent);
  SceneObject* Keep(SceneObject* made, int source);
  int Parked(int source) const;
  void Capture(Record& r, SceneObject* root);
  bool Unchanged(const Record& r) const;
  void ParkNow(uint64_t id);
  Transform* ParkingRoot();
  void Forget(uint64_t id);
  void DropAll(bool destroyParked);
  void SweepDead();

  World& world_;
  bool enabled_ = true;
  std::vector<Source> sources_;
  std::vector<std::vector<uint64_t>> parked_;  // per source, instance ids of parked roots
  std::unordered_map<uint64_t, Record> records_;  // by the root's instanceId
  std::vector<PendingRelease> pending_;
  Ref<SceneObject> parking_;
  uint64_t created_ = 0;
  uint64_t framesSinceSweep_ = 0;
};

}  // namespace engine
