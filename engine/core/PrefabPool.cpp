/*
 * Recycles built object trees. A source, which is a prefab path or a template's instance id, has
 * one index shared by sources_ and parked_, and a tracked instance has a record holding a snapshot
 * of its tree, keyed by the root's id. Spawn hands out a parked tree or instantiates and captures
 * a new one; Release parks at once or queues an entry that OnPhase carries out later. Restoring
 * happens at parking time, so a reuse has little left to do. Ids in parked_ can outlive their
 * records, so they are looked up before use.
 */
#include "engine/core/PrefabPool.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <typeindex>

namespace engine {

PrefabPool::PrefabPool(World& world) : world_(world) { world.Subscribe(Phase::PostLate, this); }

PrefabPool::~PrefabPool() = default;

// Sources are only appended, so an index stays valid in records and in parked_, which must grow in
// step. A templateId of 0 marks a path source.
int PrefabPool::PathIndex(std::string_view path) {
  for (size_t i = 0; i < sources_.size(); ++i)
    if (!sources_[i].templateId && sources_[i].path == path) return static_cast<int>(i);
  sources_.push_back({std::string(path), 0});
  parked_.emplace_back();
  return static_cast<int>(sources_.size() - 1);
}

int PrefabPool::TemplateIndex(const SceneObject& original) {
  for (size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i].templateId == original.instanceId()) return static_cast<int>(i);
  sources_.push_back({std::string(), original.instanceId()});
  parked_.emplace_back();
  return static_cast<int>(sources_.size() - 1);
}

// Takes the most recently parked instance first. Ids without a record are skipped, and trees that
// changed while parked are destroyed, until one fits or the list is empty.
SceneObject* PrefabPool::Reuse(int source, const Vec3& position, const Quat& rotation, Transform* parent) {
  auto& free = parked_[static_cast<size_t>(source)];
  while (!free.empty()) {
    uint64_t id = free.back();
    free.pop_back();
    auto it = records_.find(id);
    if (it == records_.end()) continue;
    Record& r = it->second;
    SceneObject* o = r.root.Get();
    if (!o || !Unchanged(r)) {
      if (o) world_.Destroy(o);
      records_.erase(it);
      continue;
    }
    // Parent, pose and OnPoolSpawn come before activation, so whatever activation triggers already
    // sees the instance in its new place.
    r.spawned = true;
    o->transform().SetParent(parent, false);
    o->transform().SetPositionAndRotation(position, rotation);
    for (ComponentState& cs : r.components)
      if (auto* reset = dynamic_cast<IPoolReset*>(cs.component.Get())) reset->OnPoolSpawn();
    if (r.objects[0].active) o->SetActive(true);
    return o;
  }
  return nullptr;
}

// Must run right after instantiation: what Capture reads here is the state that every later
// parking restores.
SceneObject* PrefabPool::Keep(SceneObject* made, int source) {
  if (!made) return nullptr;
  ++created_;
  Record r;
  r.source = source;
  r.spawned = true;
  Capture(r, made);
  records_[made->instanceId()] = std::move(r);
  return made;
}

SceneObject* PrefabPool::Spawn(std::string_view path, const Vec3& position, const Quat& rotation, Transform* parent) {
  // An index of -1 means pooling is off: no parked instance is looked for and the new one gets no
  // record, so Release will destroy it.
  const int source = enabled_ ? PathIndex(path) : -1;
  if (source >= 0)
    if (SceneObject* o = Reuse(source, position, rotation, parent)) return o;
  SceneObject* o = world_.Instantiate(path, position, rotation, parent);
  return source >= 0 ? Keep(o, source) : o;
}

SceneObject* PrefabPool::Spawn(const SceneObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
  const int source = enabled_ && !original.destroyed() ? TemplateIndex(original) : -1;
  if (source >= 0)
    if (SceneObject* o = Reuse(source, position, rotation, parent)) return o;
  World::InstantiateOptions opt;
  opt.parent = parent;
  opt.position = &position;
  opt.rotation = &rotation;
  SceneObject* o = world_.Instantiate(original, opt);
  return source >= 0 ? Keep(o, source) : o;
}

void PrefabPool::Capture(Record& r, SceneObject* root) {
  r.root = root;
  r.objects.clear();
  r.components.clear();
  // Room for the whole tree at once: a pool grows by an instance at a time in busy frames.
  size_t objects = 0, components = 0;
  // The lambda takes itself as a parameter because it cannot name itself. Destroyed components are
  // counted too, so the component reserve is an upper bound.
  auto count = [&](auto& self, const SceneObject& o) -> void {
    ++objects;
    components += o.components().size();
    for (const Transform* ch : o.transform().children())
      if (!ch->object().destroyed()) self(self, ch->object());
  };
  count(count, *root);
  r.objects.reserve(objects);
  r.components.reserve(components);
  // Depth-first, parents before children, so restoring walks the tree top-down.
  struct Item {
    SceneObject* o;
    int parent;
  };
  std::vector<Item> stack;
  stack.reserve(objects);
  stack.push_back({root, -1});
  while (!stack.empty()) {
    Item it = stack.back();
    stack.pop_back();
    ObjectState s;
    s.object = it.o;
    s.parent = it.parent;
    s.name = it.o->name();
    s.tag = it.o->tag();
    s.layer = it.o->layer();
    s.active = it.o->activeSelf();
    const Transform& t = it.o->transform();
    s.localPosition = t.localPosition();
    s.localRotation = t.localRotation();
    s.localScale = t.localScale();
    // Components of all objects share one flat list, and each object owns a slice of it. If the
    // root has 2 and its first child 3, the slices start at 0 and 2.
    s.firstComponent = r.components.size();
    for (auto& c : it.o->components()) {
      if (c->destroyed()) continue;
      ComponentState cs;
      cs.component = c.get();
      cs.enabled = c->enabled();
      const Component& comp = *c;
      // typeid of a reference gives the dynamic type. A component whose type is not registered has
      // no restore function, so only its enabled flag is put back.
      if (const ComponentType* type = FieldRegistry::Find(std::type_index(typeid(comp))))
        if (type->snapshotFields) cs.restore = type->snapshotFields(*c);
      r.components.push_back(std::move(cs));
    }
    s.componentCount = r.components.size() - s.firstComponent;
    int index = static_cast<int>(r.objects.size());
    for (Transform* ch : t.children())
      if (!ch->object().destroyed()) ++s.childCount;
    r.objects.push_back(std::move(s));
    const auto& kids = t.children();
    // Pushed in reverse so that the first child is popped first. A root with children A and C,
    // where A has child B, is stored as root, A, B, C with parents -1, 0, 1, 0.
    for (size_t i = kids.size(); i-- > 0;)
      if (!kids[i]->object().destroyed()) stack.push_back({&kids[i]->object(), index});
  }
}

// Compares shape only: captured objects and components must be alive, captured children under
// their old parents, and the live counts equal, which reveals additions. Names, flags and poses
// may differ, since ParkNow rewrites them. The root's parent is not checked because it varies with
// each spawn.
bool PrefabPool::Unchanged(const Record& r) const {
  for (const ObjectState& s : r.objects) {
    SceneObject* o = s.object.Get();
    if (!o) return false;
    if (s.parent >= 0 && &o->transform().parent()->object() != r.objects[static_cast<size_t>(s.parent)].object.Get())
      return false;
    int kids = 0;
    for (Transform* ch : o->transform().children())
      if (!ch->object().destroyed()) ++kids;
    if (kids != s.childCount) return false;
    size_t comps = 0;
    for (auto& c : o->components())
      if (!c->destroyed()) ++comps;
    if (comps != s.componentCount) return false;
    for (size_t i = 0; i < s.componentCount; ++i)
      if (!r.components[s.firstComponent + i].component) return false;
  }
  return true;
}

void PrefabPool::Release(SceneObject* object, float delaySeconds) {
  if (!object || object->destroyed() || world_.isQuitting()) return;
  // Only roots are keys, so releasing a child of a pooled instance takes the destroy branch.
  auto it = records_.find(object->instanceId());
  if (it == records_.end()) {
    world_.Destroy(object, delaySeconds);
    return;
  }
  Record& r = it->second;
  if (!r.spawned) return;  // parked already
  if (delaySeconds > 0) {
    double at = world_.time().frameTime() + delaySeconds;  // as World::Destroy counts
    // One entry per instance and generation. At time 10, a release with delay 2 is due at 12; a
    // second with delay 0.5 moves it to 10.5.
    for (PendingRelease& p : pending_)
      if (p.id == it->first && p.generation == r.generation) {
        p.at = std::min(p.at, at);
        return;
      }
    pending_.push_back({it->first, r.generation, at});
    return;
  }
  ParkNow(it->first);
}

// Deactivates the instance, moves it under the parking root and restores the snapshot. A tree that
// no longer matches its record is destroyed and forgotten.
void PrefabPool::ParkNow(uint64_t id) {
  auto it = records_.find(id);
  if (it == records_.end()) return;
  Record& r = it->second;
  SceneObject* root = r.root.Get();
  if (!root || !Unchanged(r)) {
    if (root) world_.Destroy(root);
    records_.erase(it);
    return;
  }
  root->SetActive(false);
  if (root->destroyed() || !Unchanged(r)) {  // an OnDisable took it apart
    if (!root->destroyed()) world_.Destroy(root);
    // Erased by id, not through the iterator: an OnDisable that spawns may have inserted records,
    // and a rehash invalidates iterators, though not references such as r.
    records_.erase(id);
    return;
  }
  root->transform().SetParent(ParkingRoot(), false);
  for (size_t i = 0; i < r.objects.size(); ++i) {
    ObjectState& s = r.objects[i];
    SceneObject* o = s.object.Get();
    // Most parked objects kept their names: skip the copies.
    if (o->name() != s.name) o->SetName(s.name);
    if (o->tag() != s.tag) o->SetTag(s.tag);
    o->SetLayer(s.layer);
    // The root stays inactive while parked; Reuse applies its captured flag.
    if (i > 0) o->SetActive(s.active);
    Transform& t = o->transform();
    t.SetLocalPosition(s.localPosition);
    t.SetLocalRotation(s.localRotation);
    t.SetLocalScale(s.localScale);
  }
  for (ComponentState& cs : r.components) {
    Component* c = cs.component.Get();
    c->SetEnabled(cs.enabled);
    if (cs.restore) cs.restore(*c);
  }
  // A separate pass, so that each OnPoolReset finds the fields of all components in the tree
  // restored, not just those before it.
  for (ComponentState& cs : r.components)
    if (auto* reset = dynamic_cast<IPoolReset*>(cs.component.Get())) reset->OnPoolReset();
  r.spawned = false;
  // Makes queued releases of this use stale. An entry queued at generation 3 no longer matches
  // once the instance is parked and becomes 4, even if it has been handed out again by then.
  ++r.generation;
  parked_[static_cast<size_t>(r.source)].push_back(id);
}

// Created on first use, and again after the old root was destroyed, since the handle then reads as
// none.
Transform* PrefabPool::ParkingRoot() {
  if (SceneObject* p = parking_.Get()) return &p->transform();
  SceneObject* p = world_.CreateObjectInactive("(pool)");
  parking_ = p;
  return &p->transform();
}

bool PrefabPool::IsSpawned(const SceneObject* object) const {
  if (!object) return false;
  auto it = records_.find(object->instanceId());
  return it != records_.end() && it->second.spawned && it->second.root.Get() == object;
}

// Stale ids stay in the list until Reuse pops them, so the list's size could be too high; only ids
// with a live root count.
int PrefabPool::Parked(int source) const {
  int n = 0;
  for (uint64_t id : parked_[static_cast<size_t>(source)]) {
    auto it = records_.find(id);
    if (it != records_.end() && it->second.root) ++n;
  }
  return n;
}

// Searches without PathIndex, so that asking about an unknown path does not add a source.
int PrefabPool::ParkedCount(std::string_view path) const {
  for (size_t i = 0; i < sources_.size(); ++i)
    if (!sources_[i].templateId && sources_[i].path == path) return Parked(static_cast<int>(i));
  return 0;
}

int PrefabPool::ParkedCount(const SceneObject& original) const {
  for (size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i].templateId == original.instanceId()) return Parked(static_cast<int>(i));
  return 0;
}

void PrefabPool::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!on) DropAll(true);
}

void PrefabPool::OnPhase(Phase phase, float) {
  if (phase != Phase::PostLate) return;
  if (!pending_.empty()) {
    // The small tolerance lets a due time that equals the frame time up to rounding count as due.
    const double now = world_.time().frameTime() + 1e-9;
    // Parking may not add releases, but a due entry is taken out before it runs.
    for (size_t i = 0; i < pending_.size();) {
      if (pending_[i].at > now) {
        ++i;
        continue;
      }
      PendingRelease p = pending_[i];
      // The last entry fills the gap, so i is not advanced and that entry is examined next. The
      // order of pending_ is not kept.
      pending_[i] = pending_.back();
      pending_.pop_back();
      auto it = records_.find(p.id);
      if (it != records_.end() && it->second.spawned && it->second.generation == p.generation) ParkNow(p.id);
    }
  }
  // Runs on every 120th PostLate; SweepDead resets the counter.
  if (++framesSinceSweep_ >= 120) SweepDead();
}

// Drops records whose root was destroyed outside the pool, then the releases queued for them.
// Their ids may remain in parked_, where Reuse and Parked skip them.
void PrefabPool::SweepDead() {
  framesSinceSweep_ = 0;
  for (auto it = records_.begin(); it != records_.end();) {
    if (it->second.root) ++it;
    else it = records_.erase(it);
  }
  std::erase_if(pending_, [&](const PendingRelease& p) { return !records_.count(p.id); });
}

void PrefabPool::Forget(uint64_t id) { records_.erase(id); }

void PrefabPool::DropAll(bool destroyParked) {
  // Destroying the parking root takes the parked instances under it along. Callers pass false when
  // the scene holding it is going away anyway.
  if (destroyParked)
    if (SceneObject* p = parking_.Get()) world_.Destroy(p);
  parking_.Reset();
  // Handed-out instances are forgotten: releasing one later destroys it.
  records_.clear();
  // The lists are emptied but kept, as sources_ is not cleared and its indexes must still match.
  for (auto& list : parked_) list.clear();
  pending_.clear();
}

void PrefabPool::OnBeforeSingleLoad() { DropAll(false); }

void PrefabPool::OnSceneUnloading(Scene& scene) {
  SceneObject* p = parking_.Get();
  // Unloading a scene that does not hold the parking root leaves the pool as it is.
  if (p && p->scene() == &scene) DropAll(false);
}

}  // namespace engine
