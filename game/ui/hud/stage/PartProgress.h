#pragma once
// One mark of the stage's progress bar: cleared, boss and current signs. The hub's stage
// gates use it for their own marks too.
#include "engine/core/FieldRegistry.h"

namespace game {

class PartProgress : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> clearGo;
  engine::Ref<engine::SceneObject> bossGo;
  engine::Ref<engine::SceneObject> currentGo;  // may be absent

  // Clear sign exactly when isClear, boss sign exactly when isBoss, current sign off.
  void SetProgress(bool isClear, bool isBoss);
  void SetActiveProgress();
  void SetProgressClear();

  static void Fields(engine::FieldList<PartProgress>& f);
};

}  // namespace game
