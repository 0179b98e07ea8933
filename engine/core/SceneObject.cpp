/*
 * Switches scene objects on and off and drives their components through Awake, hook registration,
 * OnEnable and the queue for Start. PropagateActive does this for a whole subtree, AttachComponent
 * for one new component. Both set the awake_ and live_ flags before calling user code, so a
 * callback that changes the active state again cannot repeat a step.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

// Only the root's scene_ is consulted, so the value stored in a child plays no part.
Scene* SceneObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->object().scene_;
}

void SceneObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* c : transform_.children()) c->object().SetLayerRecursively(layer);
}

// Under an inactive parent only activeSelf_ changes; the object comes on later, when the parent's
// PropagateActive reaches it. An object whose root has no scene stays inactive too.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (destroyed()) return;
  Transform* p = transform_.parent();
  bool parentActive = p ? p->object().activeInHierarchy_ : true;
  bool now = active && parentActive && scene() != nullptr;
  if (now != activeInHierarchy_) PropagateActive(now);
}

void SceneObject::PropagateActive(bool active) {
  activeInHierarchy_ = active;
  World& w = *world_;
  // Index loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed()) continue;
    if (active) {
      if (!activeInHierarchy_) break;  // an earlier Awake deactivated us
      if (!c->awake_) {
        c->awake_ = true;
        c->Awake();
        // Awake may have switched this object off or destroyed the component, so both are checked
        // again before enabling.
        if (!activeInHierarchy_ || c->destroyed()) continue;
      }
      if (c->enabled_ && !c->live_) {
        c->live_ = true;
        w.RegisterHooks(c);
        c->OnEnable();
        if (!c->started_) w.QueueStart(c);
      }
    } else if (c->live_) {
      if (activeInHierarchy_) break;  // an earlier OnDisable turned us back on
      c->live_ = false;
      w.UnregisterHooks(c);
      // Hooks and sequences are gone before OnDisable runs.
      w.scheduler().StopAllOf(c);
      c->OnDisable();
    }
  }
  if (activeInHierarchy_ != active) return;  // a hook flipped us back; that pass saw to the children
  auto& kids = transform_.children_;
  for (size_t i = 0; i < kids.size(); ++i) {
    SceneObject& ch = kids[i]->object();
    if (ch.destroyed() || !ch.activeSelf_) continue;
    // Worked out afresh for each child, since an earlier child's hook may have switched this
    // object off.
    bool target = active && activeInHierarchy_;
    if (ch.activeInHierarchy_ != target) ch.PropagateActive(target);
  }
}

void SceneObject::ForgetLookups() const {
  // Clearing the keys is enough: a type's key is never null, so the old hits can no longer match.
  for (auto& t : lookupType_) t = nullptr;
}

void SceneObject::AttachComponent(Component* c, uint8_t hooks) {
  c->object_ = this;
  c->transform_ = &transform_;
  c->world_ = world_;
  c->hooks_ = hooks;
  components_.emplace_back(c);
  // Must precede Awake, or a remembered miss would hide the new component from GetComponent.
  ForgetLookups();
  if (destroyed()) {
    c->MarkDestroyed();
    return;
  }
  if (!activeInHierarchy_) return;
  c->awake_ = true;
  c->Awake();
  if (c->destroyed() || !activeInHierarchy_) return;
  // If Awake toggled the object off and on, the nested pass has already enabled this component,
  // and live_ prevents a second OnEnable.
  if (c->enabled_ && !c->live_) {
    c->live_ = true;
    world_->RegisterHooks(c);
    c->OnEnable();
    if (!c->started_) world_->QueueStart(c);
  }
}

Component* SceneObject::AddComponentByName(std::string_view typeName) {
  const ComponentType* t = FieldRegistry::Find(typeName);
  if (!t) {
    Log::Error("unknown component type '{}' on '{}'", typeName, name_);
    return nullptr;
  }
  return t->add(*this);
}

SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
  Transform* t = transform_.Find(nameOrPath);
  return t ? &t->object() : nullptr;
}

// Sizes are read again on each turn, so a handler added under the same name during the call, at a
// position still ahead, runs as well.
bool SceneObject::SendMessage(std::string_view name, const MessageArg& arg) {
  bool any = false;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed()) continue;
    for (size_t j = 0; j < c->messages_.size(); ++j) {
      if (c->messages_[j].first == name) {
        any = true;
        auto handler = c->messages_[j].second;  // the handler may register more
        handler(arg);
      }
    }
  }
  return any;
}

}  // namespace engine
