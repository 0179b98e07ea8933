#pragma once
// A floor ring of the hub: the player stands in it until its disc fills (needTriggerTime
// scaled seconds), then its Triggered calls run; leaving after a firing runs TriggerOff.
// A looping ring fires again every needTriggerTime while the player stays; an instant one
// fires on entry. The calls are bound in the scene:
//
//   "Triggered": [ { "target": {"ref": "MainBase/Buildings/Race"}, "message": "UnlockTrigger" } ]
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/ui/UiTypes.h"

#include <string_view>
#include <vector>

namespace engine {
class Collider;
class Renderer;
class SceneObject;
}  // namespace engine

namespace game {

class BaseTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  static constexpr std::string_view kFillProperty = "_fillprogress";

  std::vector<engine::UiCall> Triggered;
  std::vector<engine::UiCall> TriggerOff;
  engine::Ref<engine::Renderer> FillMeshRender;  // the fill disc's renderer
  bool IsInstantTrigger = false;
  float needTriggerTime = 1.5f;  // scaled seconds
  bool canLoopTrigger = false;
  float triggerTime = 0;         // seconds filled
  engine::Ref<engine::SceneObject> insideCircle;  // the fill disc
  engine::Ref<engine::SceneObject> outCircle;     // the outer ring
  engine::Ref<engine::Collider> triggerCollider;

  bool IsInTrigger() const { return isInTrigger_; }
  bool IsTriggered() const { return isTriggered_; }

  // The stage gates close and open their rings.
  void LockTrigger();
  void UnlockTrigger();
  // The outer ring's shake.
  void ShowWithAni();
  // Runs TriggerOff when the ring has fired.
  void TriggerOffEvent();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Fields(engine::FieldList<BaseTrigger>& f) {
    f.Field("Triggered", &BaseTrigger::Triggered)
        .Field("TriggerOff", &BaseTrigger::TriggerOff)
        .Field("FillMeshRender", &BaseTrigger::FillMeshRender)
        .Field("IsInstantTrigger", &BaseTrigger::IsInstantTrigger)
        .Field("needTriggerTime", &BaseTrigger::needTriggerTime)
        .Field("canLoopTrigger", &BaseTrigger::canLoopTrigger)
        .Field("insideCircle", &BaseTrigger::insideCircle)
        .Field("outCircle", &BaseTrigger::outCircle)
        .Field("triggerCollider", &BaseTrigger::triggerCollider);
  }

 private:
  void Fire();
  void SetFill(float fill);
  bool isInTrigger_ = false;
  bool isTriggered_ = false;
  bool firedSinceEntry_ = false;
  engine::Vec3 discScale_{1};  // the disc's full size  // a looping ring's firing, for its TriggerOff on exit
};

}  // namespace game
