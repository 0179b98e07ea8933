/*
 * Runs the calls bound in TriggerEnter, either when a collider on the player's layer enters or
 * when ShowUpgrade is called directly, which skips the layer test.
 */
#include "game/base/defence/upgrade/UpgradeTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/data/types/GameConstant.h"

namespace game {

static const bool kUpgradeTriggerReg = engine::RegisterComponent<UpgradeTrigger>("UpgradeTrigger");

void UpgradeTrigger::Fields(engine::FieldList<UpgradeTrigger>& f) {
  f.Field("TriggerEnter", &UpgradeTrigger::TriggerEnter)
      .Field("upgradeCamera", &UpgradeTrigger::upgradeCamera)
      .Field("upgradeTriggerUI", &UpgradeTrigger::upgradeTriggerUI);
}

void UpgradeTrigger::ShowUpgrade() { engine::InvokeCalls(TriggerEnter); }

void UpgradeTrigger::OnTriggerEnter(engine::Collider& other) {
  // Compared for equality with the object's layer, so the constant has to be a layer number, not a
  // bit mask.
  if (other.object().layer() != GameConstant::LayerMask_Player()) return;
  engine::InvokeCalls(TriggerEnter);
}

}  // namespace game
