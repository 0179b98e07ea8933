/*
 * Drives a world through its frames and owns the rules for how its objects appear, move between
 * scenes and die. Frame advances the clocks, then runs start-up, fixed steps, updates, sequences
 * and late updates in a fixed order, with services called at the phases between. Destroy marks an
 * object at once but queues it, and RunDestruction frees the queue after the late passes, so
 * pointers held during the update passes stay readable. Activation puts components into the hook
 * lists that the passes walk, and destruction leaves holes there rather than shifting entries.
 * Nested calls from hooks are expected throughout, hence the loops by index and the Life records
 * checked before a queued pointer is used.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SequenceScheduler.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace engine {
namespace {
// Not owned. Frame and the destructor swap it for their duration, so hooks that ask for the
// current world get the one running them.
World* gCurrent = nullptr;

// A set but empty environment variable counts as unset, and the path compiled in is used.
std::string DefaultContentDir() {
  if (const char* env = std::getenv("GOOLER_CONTENT_DIR"); env && *env) return env;
  return GOOLER_CONTENT_DIR;
}
}  // namespace

// The first world becomes current even when makeCurrent is false, so Current() has something to
// return.
World::World(WorldOptions options)
    : scenes_(*this),
      resources_(std::make_unique<Resources>(options.contentDir.empty() ? DefaultContentDir() : options.contentDir)),
      random_(std::make_unique<Random>(options.seed)),
      scheduler_(std::make_unique<SequenceScheduler>(*this)) {
  scenes_.Init();
  if (options.makeCurrent || !gCurrent) gCurrent = this;
}

// Objects go first, while the scheduler and the services still exist: freeing a tree stops its
// components' sequences, and OnDestroy may call a service.
World::~World() {
  tearingDown_ = true;
  World* previous = gCurrent;
  gCurrent = this;  // OnDestroy hooks may look the world up
  // OnDestroy may leave new objects behind (effects, drops), even in a scene already
  // cleared: sweep until nothing is left, with a bound for objects that keep spawning.
  for (int pass = 0; pass < 16; ++pass) {
    bool any = false;
    for (size_t i = 0; i < scenes_.scenes_.size(); ++i) {
      Scene& s = *scenes_.scenes_[i];
      if (s.roots_.empty()) continue;
      any = true;
      DestroySceneObjects(s);
    }
    if (!scenes_.persistent_->roots_.empty()) {
      any = true;
      DestroySceneObjects(*scenes_.persistent_);
    }
    if (!any) break;
  }
  // Entries left here are dropped without being run; the sweep above works from the root lists,
  // not from these queues.
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  scheduler_.reset();
  // The last service added is destroyed first, so a service can still use those added before it.
  while (!services_.empty()) {
    serviceSlots_.clear();  // a service's destructor may look the others up
    services_.pop_back();
  }
  serviceSlots_.clear();
  // If this world was the current one, nothing takes its place, since keeping the pointer would
  // leave it dangling.
  gCurrent = previous == this ? nullptr : previous;
}

namespace detail {
// Hands out 0, 1, 2 and so on across the process. Relaxed order is enough because only the
// uniqueness of the number matters.
size_t NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

World* World::Current() { return gCurrent; }
void World::MakeCurrent() { gCurrent = this; }

// A null argument is ignored, so the generator made in the constructor stays in place.
void World::SetRandom(std::unique_ptr<Random> random) {
  if (random) random_ = std::move(random);
}

// ---- objects ----------------------------------------------------------------------------

SceneObject* World::NewObject(std::string name, Transform* parent, bool active) {
  // The raw pointer is owned by the tree it joins, and FreeTree deletes it.
  auto* o = new SceneObject(*this, std::move(name));
  o->activeSelf_ = active;
  if (parent) {
    parent->AttachChild(&o->transform());
    o->transform_.parent_ = parent;
  } else {
    // A scene under construction takes new roots ahead of the active one. Only roots carry scene_;
    // a child leaves it null.
    Scene* s = scenes_.building_ ? scenes_.building_ : scenes_.active_;
    if (!s) s = scenes_.CreateScene("Untitled");
    o->scene_ = s;
    s->roots_.push_back(o);
  }
  bool parentActive = parent ? parent->object().activeInHierarchy() : true;
  // An object with its own flag set but an inactive parent stays inactive in the hierarchy until
  // the parent wakes it.
  if (active && parentActive && !(parent && parent->object().destroyed())) o->PropagateActive(true);
  // Marking is enough without queueing: the parent's own destruction frees the whole tree, this
  // child included.
  if (parent && parent->object().destroyed()) MarkTreeDestroyed(o);
  return o;
}

SceneObject* World::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent, true); }
SceneObject* World::CreateObjectInactive(std::string name, Transform* parent) { return NewObject(std::move(name), parent, false); }

// The object must be a root, because scene_ is null on children.
std::vector<SceneObject*>& World::RootsOf(SceneObject& o) { return o.scene_->roots_; }

int World::RootIndex(const SceneObject& o) const {
  if (!o.scene_) return 0;
  auto& r = o.scene_->roots_;
  return static_cast<int>(std::find(r.begin(), r.end(), &o) - r.begin());
}

// The index counts places after removal. With A, B, C and A sent to 2, the list becomes B, C, then
// B, C, A. Larger values clamp to the end, which is how SetAsLastSibling works.
void World::SetRootIndex(SceneObject& o, int index) {
  if (!o.scene_) return;
  auto& r = o.scene_->roots_;
  r.erase(std::find(r.begin(), r.end(), &o));
  index = std::clamp(index, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + index, &o);
}

// Changes the links, scene and active state but not the pose. Transform::SetParent calls it after
// refusing cycles, and afterwards works out the local values and marks the subtree dirty.
void World::Reparent(SceneObject& o, Transform* newParent) {
  ++hierarchyVersion_;
  Transform& t = o.transform_;
  // Read before the links change; it is where the object goes if it becomes a root.
  Scene* scene = o.scene();
  if (t.parent_) {
    t.parent_->DetachChild(&t);
  } else if (o.scene_) {
    auto& r = o.scene_->roots_;
    r.erase(std::remove(r.begin(), r.end(), &o), r.end());
  }
  t.parent_ = newParent;
  if (newParent) {
    newParent->AttachChild(&t);
    o.scene_ = nullptr;
  } else {
    if (!scene) scene = scenes_.active_ ? scenes_.active_ : scenes_.CreateScene("Untitled");
    o.scene_ = scene;
    scene->roots_.push_back(&o);
  }
  // A dying object may be moved but must not be activated again or queued twice.
  if (o.destroyed()) return;
  bool parentActive = newParent ? newParent->object().activeInHierarchy() : true;
  bool now = o.activeSelf_ && parentActive;
  if (now != o.activeInHierarchy_) o.PropagateActive(now);
  // Moving under a dying parent dooms the object too. It is queued in its own right, and if the
  // parent's tree is freed first, the Life check skips the entry.
  if (newParent && newParent->object().destroyed()) Destroy(&o);
}

// Moves the whole tree, as only roots belong to a scene list.
void World::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  SceneObject* root = &object->transform().root().object();
  if (root != object) Log::Warn("DontDestroyOnLoad on '{}', which is not a root: keeping its root '{}'", object->name(), root->name());
  Scene* from = root->scene_;
  if (from == scenes_.persistent_.get()) return;
  if (from) {
    auto& r = from->roots_;
    r.erase(std::remove(r.begin(), r.end(), root), r.end());
  }
  root->scene_ = scenes_.persistent_.get();
  scenes_.persistent_->roots_.push_back(root);
}

// Only sets marks, calling no OnDisable or OnDestroy, so the tree reads as destroyed straight away
// while its memory stays valid.
void World::MarkTreeDestroyed(SceneObject* o) {
  o->MarkDestroyed();
  for (auto& c : o->components_) c->MarkDestroyed();
  o->ForgetLookups();
  for (Transform* ch : o->transform_.children_) MarkTreeDestroyed(&ch->object());
}

void World::Destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->destroyed()) return;
  // The deadline is in scaled time: at 10 s with a delay of 2 it falls due at 12, and a time scale
  // of 0 holds it back. The object is not marked until then.
  if (delaySeconds > 0) {
    delayedDestroy_.push_back({Ref<SceneObject>(object), time_.time_ + delaySeconds});
    return;
  }
  MarkTreeDestroyed(object);
  // The Life record travels with the pointer, so RunDestruction can tell whether something else
  // freed the object in the meantime.
  pendingDestroy_.emplace_back(object, object->life());
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed()) return;
  component->MarkDestroyed();
  component->object_->ForgetLookups();
  pendingComponentDestroy_.emplace_back(component, component->life());
}

// Tests freed rather than destroyed, so an object already waiting in the queue can still be
// removed now; its queue entry is then skipped.
void World::DestroyImmediate(SceneObject* object) {
  if (!object || object->life()->freed) return;
  MarkTreeDestroyed(object);
  DestroyNow(object);
}

// First of the teardown stages: the whole tree is disabled, parents before children, before any
// OnDestroy runs.
void World::DeactivateForDestroy(SceneObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->live_) {
      // Cleared before the calls below, so a nested teardown does not call OnDisable a second
      // time.
      c->live_ = false;
      UnregisterHooks(c);
      scheduler_->StopAllOf(c);
      c->OnDisable();
    }
  }
  o->activeInHierarchy_ = false;
  for (size_t i = 0; i < o->transform_.children_.size(); ++i) DeactivateForDestroy(&o->transform_.children_[i]->object());
}

// Only components that woke up get OnDestroy, and clearing awake_ first limits it to one call.
void World::CallOnDestroy(SceneObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->awake_) {
      c->awake_ = false;
      c->OnDestroy();
    }
  }
  for (size_t i = 0; i < o->transform_.children_.size(); ++i) CallOnDestroy(&o->transform_.children_[i]->object());
}

void World::FreeTree(SceneObject* o) {
  // Works on a copy with the original list emptied, so the object holds no pointers to children
  // that are already deleted.
  auto kids = o->transform_.children_;
  o->transform_.children_.clear();
  for (Transform* ch : kids) FreeTree(&ch->object());
  // Repeated after DeactivateForDestroy because OnDestroy could have registered hooks or started
  // sequences since; either would leave a pointer to freed memory.
  for (auto& c : o->components_) {
    UnregisterHooks(c.get());
    scheduler_->StopAllOf(c.get());
  }
  delete o;
}

void World::DestroyNow(SceneObject* o) {
  // A shared copy, so the flag can still be read if a hook destroyed this object immediately.
  std::shared_ptr<Life> life = o->life();
  DeactivateForDestroy(o);
  CallOnDestroy(o);
  if (life->freed) return;
  // Detach from the parent or the scene's root list.
  if (Transform* p = o->transform_.parent_) {
    p->DetachChild(&o->transform_);
    o->transform_.parent_ = nullptr;
  } else if (o->scene_) {
    auto& r = o->scene_->roots_;
    r.erase(std::remove(r.begin(), r.end(), o), r.end());
  }
  FreeTree(o);
}

// Same order as for a whole object: disable, OnDestroy, then removal from the owner, which is
// where the component is released.
void World::DestroyComponentNow(Component* c) {
  if (c->live_) {
    c->live_ = false;
    UnregisterHooks(c);
    scheduler_->StopAllOf(c);
    c->OnDisable();
  }
  if (c->awake_) {
    c->awake_ = false;
    c->OnDestroy();
  }
  SceneObject* owner = c->object_;
  auto& v = owner->components_;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->get() == c) {
      // OnDestroy could have put the component back into a hook list; a slot of -1 makes this a
      // no-op.
      UnregisterHooks(c);
      v.erase(it);
      owner->ForgetLookups();
      break;
    }
  }
}

// DestroyNow takes the root off the list, so the loop ends when the list is empty, including roots
// added by OnDestroy along the way.
void World::DestroySceneObjects(Scene& s) {
  while (!s.roots_.empty()) {
    SceneObject* r = s.roots_.back();
    MarkTreeDestroyed(r);
    DestroyNow(r);
  }
}

// Delayed objects that are due join the ordinary queue first, so they are freed in this same call.
void World::RunDestruction() {
  if (!delayedDestroy_.empty()) {
    // Entries to keep move to the front. Due ones, and those whose object is already gone, move to
    // the back. The small margin absorbs rounding: a clock at 2.9999999999 still meets a deadline
    // of 3.
    auto due = std::partition(delayedDestroy_.begin(), delayedDestroy_.end(),
                              [&](const DelayedDestroy& d) { return d.at > time_.time_ + 1e-9 && d.object; });
    // By index and erased after: a destroy may schedule more (appended, so kept), and the
    // due ones need no copy of their own.
    const size_t first = static_cast<size_t>(due - delayedDestroy_.begin());
    const size_t last = delayedDestroy_.size();
    for (size_t i = first; i < last; ++i)
      if (auto* o = delayedDestroy_[i].object.Get()) Destroy(o);
    delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(first),
                          delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(last));
  }
  // Entries are copied out and the size is read again on each turn, because OnDestroy may append
  // to the queue and move its storage. Appended entries run in this loop too.
  for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
    auto [c, life] = pendingComponentDestroy_[i];
    if (!life->freed) DestroyComponentNow(c);
  }
  pendingComponentDestroy_.clear();
  // Objects queued by these hooks are handled here as well, but a component queued now waits for
  // the next RunDestruction.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    auto [o, life] = pendingDestroy_[i];
    if (!life->freed) DestroyNow(o);
  }
  pendingDestroy_.clear();
}

// Searches scenes in order, then the persistent one. Inactive roots are skipped, and a match under
// an inactive ancestor is refused. If the rest of the path fails under one root, the next root of
// the same name is tried. Unlike Transform::Find, an empty part is not skipped but looked up as a
// name.
SceneObject* World::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  auto search = [&](const Scene& s) -> SceneObject* {
    for (SceneObject* r : s.roots()) {
      if (r->destroyed() || !r->activeInHierarchy() || r->name() != first) continue;
      if (slash == std::string_view::npos) return r;
      Transform* t = &r->transform();
      std::string_view rest = path.substr(slash + 1);
      size_t start = 0;
      while (t) {
        size_t s2 = rest.find('/', start);
        std::string_view part = rest.substr(start, s2 == std::string_view::npos ? std::string_view::npos : s2 - start);
        Transform* next = nullptr;
        for (Transform* c : t->children())
          if (c->object().name() == part && !c->object().destroyed()) { next = c; break; }
        t = next;
        if (s2 == std::string_view::npos) break;
        start = s2 + 1;
      }
      if (t && t->object().activeInHierarchy()) return &t->object();
    }
    return nullptr;
  };
  for (auto& s : scenes_.scenes_)
    if (auto* o = search(*s)) return o;
  return search(*scenes_.persistent_);
}

// ---- prefabs ----------------------------------------------------------------------------

SceneObject* World::Instantiate(std::string_view prefabPath, const InstantiateOptions& options) {
  // Filled in by the builder and combined with the caller's option to decide on activation.
  bool active = true;
  SceneObject* root = PrefabBuilder::BuildPrefab(*this, prefabPath, options.parent, 0, &active);
  if (!root) {
    Log::ErrorOnce(fmt::format("prefab:{}", prefabPath), fmt::format("cannot instantiate prefab '{}'", prefabPath));
    return nullptr;
  }
  // The pose is set before SetActive, so code run by activation finds the object where it belongs.
  if (options.position) root->transform().SetPosition(*options.position);
  if (options.rotation) root->transform().SetRotation(*options.rotation);
  if (options.active && active) root->SetActive(true);
  return root;
}

SceneObject* World::Instantiate(const SceneObject& original, const InstantiateOptions& options) {
  bool active = true;
  SceneObject* root = PrefabBuilder::BuildClone(*this, original, options.parent, &active);
  if (!root) return nullptr;
  if (!options.parent && !options.position) {
    // Without a parent the copy keeps the original's world pose.
    root->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
    // As a root it has no parent scale to inherit, so the original's world scale becomes the local
    // one.
    root->transform().SetLocalScale(original.transform().lossyScale());
  }
  if (options.position) root->transform().SetPosition(*options.position);
  if (options.rotation) root->transform().SetRotation(*options.rotation);
  if (options.active && active) root->SetActive(true);
  return root;
}

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
  InstantiateOptions o;
  o.parent = parent;
  return Instantiate(original, o);
}

SceneObject* World::Instantiate(std::string_view prefabPath, Transform* parent) {
  InstantiateOptions o;
  o.parent = parent;
  return Instantiate(prefabPath, o);
}

SceneObject* World::Instantiate(std::string_view prefabPath, const Vec3& position, const Quat& rotation, Transform* parent) {
  InstantiateOptions o;
  o.parent = parent;
  // Points at the caller's arguments, which outlive the nested call.
  o.position = &position;
  o.rotation = &rotation;
  return Instantiate(prefabPath, o);
}

// ---- hooks ------------------------------------------------------------------------------

void World::RegisterHooks(Component* c) {
  // Bit k of hooks_ selects list k: 0 for Update, 1 for FixedUpdate, 2 for LateUpdate. A value of
  // 5 joins the first and last. A slot of 0 or more means already listed, so registering twice is
  // harmless.
  for (int k = 0; k < 3; ++k) {
    if (!(c->hooks_ & (1 << k)) || c->hookSlot_[k] >= 0) continue;
    c->hookSlot_[k] = static_cast<int>(hooks_[k].items.size());
    hooks_[k].items.push_back(c);
  }
}

void World::UnregisterHooks(Component* c) {
  for (int k = 0; k < 3; ++k) {
    int slot = c->hookSlot_[k];
    if (slot < 0) continue;
    // A hole keeps the other slots valid and lets a pass over this list carry on, and it costs the
    // same however long the list is.
    hooks_[k].items[static_cast<size_t>(slot)] = nullptr;
    HookList& l = hooks_[k];
    l.holes = true;
    c->hookSlot_[k] = -1;
    // Holes close at the end of the next pass over the list (once per pass, not once per
    // disabled component), or here when a list that is not being run (fixed steps while
    // paused) fills up with them.
    if (++l.holeCount > 64 && l.holeCount * 2 > l.items.size()) CompactHooks(k);
  }
}

// Keeps the call order and rewrites the stored slots. It refuses during a pass, whose index and
// length would no longer fit. Outside one, 65 holes among 100 entries trigger it early, since 65
// is over 64 and 130 over 100.
void World::CompactHooks(int kind) {
  HookList& l = hooks_[kind];
  if (!l.holes || l.iterating) return;
  size_t w = 0;
  for (size_t r = 0; r < l.items.size(); ++r) {
    Component* c = l.items[r];
    if (!c) continue;
    c->hookSlot_[kind] = static_cast<int>(w);
    l.items[w++] = c;
  }
  l.items.resize(w);
  l.holes = false;
  l.holeCount = 0;
}

// Together, the two flags keep a component from being queued twice or started again.
void World::QueueStart(Component* c) {
  if (c->startQueued_ || c->started_) return;
  c->startQueued_ = true;
  pendingStart_.emplace_back(c);
}

// Starts queued by another Start run in the same loop. A component that is not live is dropped
// with startQueued_ cleared, so it can be queued again later.
void World::RunPendingStarts() {
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->Start();
    }
  }
  pendingStart_.clear();
}

void World::RunHooks(int kind) {
  HookList& l = hooks_[kind];
  ++l.iterating;
  // Fixed at the outset: components registered during the pass wait for the next one. The list
  // cannot shrink meanwhile, because iterating blocks compaction.
  size_t n = l.items.size();
  // Components lie all over the heap: ask for one a few places ahead while this one runs,
  // so that what the loop reads of it (vtable pointer, destroyed mark and flags, all at its
  // start) is in the cache when its turn comes.
  constexpr size_t kAhead = 4;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n)
      if (const Component* next = l.items[i + kAhead]) {
        __builtin_prefetch(next);
        __builtin_prefetch(&next->started_);  // the same line unless the component straddles one
      }
    Component* c = l.items[i];
    if (!c || c->destroyed()) continue;
    // Catches components enabled after RunPendingStarts, so Start still precedes their first hook.
    // Start may disable or destroy its own component, hence the second check.
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      if (!c->live_ || c->destroyed()) continue;
    }
    switch (kind) {
      case 0: c->Update(); break;
      case 1: c->FixedUpdate(); break;
      default: c->LateUpdate(); break;
    }
  }
  --l.iterating;
  CompactHooks(kind);
}

// ---- frame ------------------------------------------------------------------------------

void World::Subscribe(Phase phase, WorldService* service) {
  // Services are called in the order they subscribed, and a repeated subscription is ignored.
  auto& v = phaseSubscribers_[static_cast<int>(phase)];
  if (std::find(v.begin(), v.end(), service) == v.end()) v.push_back(service);
}

void World::RunPhase(Phase p, float dt) {
  auto& v = phaseSubscribers_[static_cast<int>(p)];
  for (size_t i = 0; i < v.size(); ++i) v[i]->OnPhase(p, dt);
}

void World::Frame(double realDt) {
  // Keeps the clocks from running backwards.
  if (realDt < 0) realDt = 0;
  World* previous = gCurrent;
  gCurrent = this;
  inFrame_ = true;
  Time& t = time_;
  ++t.frameCount_;
  t.unscaledDeltaTime_ = realDt;
  t.deltaTime_ = realDt * t.timeScale_;
  t.unscaledTime_ += realDt;
  t.realtime_ += realDt;
  t.time_ += t.deltaTime_;

  RunPhase(Phase::Input, static_cast<float>(t.deltaTime_));
  RunPendingStarts();

  // With a time scale of 0 no fixed steps run and the accumulator keeps its remainder.
  if (t.timeScale_ > 0 && t.fixedDeltaTime_ > 0) {
    t.fixedAccumulator_ += t.deltaTime_;
    int steps = 0;
    const double step = t.fixedDeltaTime_;
    // A frame of 0.05 s with a step of 0.02 runs two steps and carries 0.01 over. The margin lets
    // a sum just short of a step through rounding count as whole, instead of slipping to the next
    // frame.
    while (t.fixedAccumulator_ + step * 1e-5 >= step) {
      // With the default limit of 10, a frame of 0.5 s runs 0.2 s of steps and drops the other
      // 0.3.
      if (steps >= t.maxFixedSteps_) {
        t.fixedAccumulator_ = 0;  // fall behind instead of spiralling
        break;
      }
      t.fixedAccumulator_ -= step;
      ++steps;
      t.fixedTime_ += step;
      // Stays set through the sequence tick, so hooks, services and sequences all read fixed time
      // from Time.
      t.inFixedStep_ = true;
      RunHooks(1);
      RunPhase(Phase::FixedEarly, static_cast<float>(step));
      RunPhase(Phase::Physics, static_cast<float>(step));
      ++t.fixedStepCount_;
      scheduler_->TickFixedStep();
      t.inFixedStep_ = false;
    }
    // The margin above can leave a tiny negative remainder.
    if (t.fixedAccumulator_ < 0) t.fixedAccumulator_ = 0;
  }

  // LateUpdate follows sequences, tweens and animators, so it works on the poses they leave.
  RunHooks(0);
  scheduler_->TickFrame();
  RunPhase(Phase::Tweens, static_cast<float>(t.deltaTime_));
  RunPhase(Phase::Animators, static_cast<float>(t.deltaTime_));
  RunHooks(2);
  RunPhase(Phase::PostLate, static_cast<float>(t.deltaTime_));
  scheduler_->TickEndOfFrame();
  RunDestruction();
  // Takes unscaled time, so pausing the game does not shrink what it is given. Destruction runs
  // before it for this frame's objects, and again after it for those queued meanwhile, so they are
  // gone before Render.
  scenes_.Process(realDt);
  RunDestruction();
  RunPhase(Phase::Render, static_cast<float>(t.deltaTime_));
  inFrame_ = false;
  // With no world current before, this one stays current after the frame.
  gCurrent = previous ? previous : this;
}

int World::AddFocusListener(std::function<void(bool)> listener) {
  // Ids only count up, so an old id does not come to name a newer listener.
  int id = nextFocusId_++;
  focusListeners_.emplace_back(id, std::move(listener));
  return id;
}

void World::RemoveFocusListener(int id) {
  std::erase_if(focusListeners_, [id](auto& p) { return p.first == id; });
}

// Listeners hear changes only. They run from a copy, so one removed during the round is still
// called in it.
void World::SetApplicationFocus(bool hasFocus) {
  if (hasFocus_ == hasFocus) return;
  hasFocus_ = hasFocus;
  auto listeners = focusListeners_;  // a listener may remove itself
  for (auto& [id, f] : listeners) f(hasFocus);
}

void World::NotifySceneLoaded(Scene& s, LoadSceneMode m) {
  // By index, so services added during a notification are reached too, here and in the two
  // functions below.
  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnSceneLoaded(s, m);
}
void World::NotifySceneUnloading(Scene& s) {
  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnSceneUnloading(s);
}
void World::NotifyBeforeSingleLoad() {
  for (size_t i = 0; i < services_.size(); ++i) services_[i].second->OnBeforeSingleLoad();
}

}  // namespace engine
