#pragma once
// Pointer events on 3D objects that carry a collider: the first touch that goes down while
// none is held (the primary pointer) presses the nearest collider on its camera ray; the
// pressed object then gets a drag every frame while the touch is held and the release when
// it lifts, wherever the pointer is by then. While the touch is held, the nearest collider
// under it also hears that the pointer rests over it, every frame. A press that lands on a
// widget reaches nothing below it. Handlers sit on the collider's own object.
//
//   class Slime : public Component, public IColliderPointerHandler {
//     void OnColliderPointerDown(const ColliderPointerEvent& e) override { ... }
//   };
//   world.Service<ColliderPointer>();  // once, by whoever needs the events
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

class SceneObject;

struct ColliderPointerEvent {
  int pointerId = 0;
  Vec2 position{0};  // screen pixels, origin bottom-left
};

class IColliderPointerHandler {
 public:
  virtual ~IColliderPointerHandler() = default;
  virtual void OnColliderPointerDown(const ColliderPointerEvent&) {}
  virtual void OnColliderPointerDrag(const ColliderPointerEvent&) {}
  virtual void OnColliderPointerUp(const ColliderPointerEvent&) {}
  virtual void OnColliderPointerOver(const ColliderPointerEvent&) {}
};

class ColliderPointer : public WorldService, public IInputListener {
 public:
  explicit ColliderPointer(World& world);
  ~ColliderPointer() override;

  // Layers the pointer's ray sees (all by default); triggers are seen too.
  uint32_t layerMask = 0xFFFFFFFFu;

  // The object the primary pointer pressed, while it is held (none once destroyed).
  SceneObject* pressed() const { return pressed_.Get(); }
  bool held() const { return held_; }
  // The nearest object with a collider under a screen point (through the main camera).
  SceneObject* ObjectUnder(Vec2 screen) const;

  void OnInputCommand(const InputCommand& command) override;
  void OnPhase(Phase phase, float dt) override;

 private:
  World& world_;
  bool held_ = false;
  int pointerId_ = 0;
  Vec2 position_{0};
  Ref<SceneObject> pressed_;
};

}  // namespace engine
