#pragma once
// The upgrade ring's own zone: the player stepping in runs its scene-bound calls; leaving it
// does nothing (the ring's other zone hides the panel).
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace game {

class UpgradeTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  std::vector<engine::UiCall> TriggerEnter;
  engine::Ref<engine::SceneObject> upgradeCamera;     // kept for the scene; nothing reads it
  engine::Ref<engine::SceneObject> upgradeTriggerUI;  // kept for the scene; nothing reads it

  void ShowUpgrade();
  void HideUpgrade() {}

  void OnTriggerEnter(engine::Collider& other) override;
  static void Fields(engine::FieldList<UpgradeTrigger>& f);
};

}  // namespace game
