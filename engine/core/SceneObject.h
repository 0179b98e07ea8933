#pragma once
// A scene object: a name, a layer, an active flag (own and in the hierarchy), a transform and
// its components. Objects are created and destroyed through the World.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class World;

class SceneObject : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  void SetLayerRecursively(int layer);
  // Free-form tag (the game's "Player", "Enemy" marks); empty when none.
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  Scene* scene() const;

  // Adds a component. On an active object its Awake and OnEnable run before this returns.
  template <class T, class... A>
  T* AddComponent(A&&... args);
  // Adds a component by its registered type name; nullptr (and an error) when unknown.
  Component* AddComponentByName(std::string_view typeName);

  template <class T> T* GetComponent() const;
  template <class T> void GetComponents(std::vector<T*>& out) const;
  // Self, then each ancestor.
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  // Self, then descendants depth-first.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Child by name (direct children first, then depth-first) or by path ("Arm/Hand").
  SceneObject* FindChild(std::string_view nameOrPath) const;

  // Calls every handler registered under `name` by this object's components.
  // Returns false when none is registered.
  bool SendMessage(std::string_view name, const MessageArg& arg = {});

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void AttachComponent(Component* c, uint8_t hooks);
  void PropagateActive(bool active);
  // Drops the remembered lookups: a component was added or destroyed.
  void ForgetLookups() const;

  World* world_;
  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Scene* scene_ = nullptr;  // the scene of the root this object sits under
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // The last answers of GetComponent by type (misses too): without them each lookup casts
  // every component, and the frame asks for the same few types again and again.
  static constexpr int kLookupSlots = 8;
  mutable const void* lookupType_[kLookupSlots] = {};
  mutable void* lookupHit_[kLookupSlots] = {};
  mutable uint8_t lookupNext_ = 0;
};

namespace detail {

// One address per type: the key of the lookup memory.
template <class T>
struct TypeTag {
  static constexpr char id = 0;
};

template <class T>
constexpr uint8_t HooksOf() {
  uint8_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
  return h;
}
}  // namespace detail

template <class T, class... A>
T* SceneObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  T* c = new T(std::forward<A>(args)...);
  AttachComponent(c, detail::HooksOf<T>());
  return c;
}

template <class T>
T* SceneObject::GetComponent() const {
  const void* type = &detail::TypeTag<std::remove_cv_t<T>>::id;
  for (int i = 0; i < kLookupSlots; ++i)
    if (lookupType_[i] == type) return static_cast<T*>(lookupHit_[i]);
  T* found = nullptr;
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found = t;
        break;
      }
  const int slot = lookupNext_;
  lookupNext_ = static_cast<uint8_t>((slot + 1) % kLookupSlots);
  lookupType_[slot] = type;
  lookupHit_[slot] = const_cast<std::remove_cv_t<T>*>(found);
  return found;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    const SceneObject& o = t->object();
    if (!includeInactive && !o.activeInHierarchy_) continue;
    if (auto* c = o.GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* c = GetComponent<T>()) return c;
  for (Transform* ch : transform_.children())
    if (auto* c = ch->object().GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (destroyed()) return;
  GetComponents<T>(out);
  for (Transform* ch : transform_.children()) ch->object().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  GetComponentsInChildren<T>(out, includeInactive);
  return out;
}

template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return object_->GetComponentInParent<T>(inc); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return object_->GetComponentInChildren<T>(inc); }

}  // namespace engine
