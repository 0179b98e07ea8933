#pragma once
// A component lives on a scene object and is driven by the world's lifecycle hooks.
// Override only the hooks you need, as public members: the world visits a component for
// Update, FixedUpdate and LateUpdate only when its type overrides them.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class World;

// The argument of a message sent by name (animation events, platform callbacks).
struct MessageArg {
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  Object* object = nullptr;
  MessageArg() = default;
  MessageArg(int v) : intValue(v) {}
  MessageArg(float v) : floatValue(v) {}
  MessageArg(std::string s) : stringValue(std::move(s)) {}
  MessageArg(const char* s) : stringValue(s) {}
};
using MessageHandler = std::function<void(const MessageArg&)>;

enum HookBits : uint8_t { kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4 };

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Awake has run, the component is enabled and its object is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Sequences owned by this component; they stop when it is disabled or destroyed.
  // Starting one on an inactive component logs an error and returns an empty handle.
  SequenceHandle StartSequence(Co co);
  void StopSequence(SequenceHandle& handle);
  void StopAllSequences();

  // Handlers for messages sent by name to this component's object.
  void RegisterMessage(std::string name, MessageHandler handler);

  // Lookups forwarded to the object.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

 private:
  friend class SceneObject;
  friend class World;
  friend struct SequenceState;
  friend class SequenceScheduler;
  // The flags come first: they then fill the base's tail padding, on the line of the vtable
  // pointer and the destroyed mark, so that the hook loop reads one line per component.
  uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool awake_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  SceneObject* object_ = nullptr;
  // The object's transform and world, kept here: hooks ask for them many times a frame.
  Transform* transform_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::pair<std::string, MessageHandler>> messages_;
  std::vector<std::weak_ptr<SequenceState>> sequences_;
  int hookSlot_[3] = {-1, -1, -1};
};

}  // namespace engine
