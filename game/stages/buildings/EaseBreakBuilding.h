#pragma once
// A building broken only where explosions strike its fragments: no swap, no list to leave.
// Like Building it finds its models, makes partPrefabGo's model after a short random delay
// and gathers its groups.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <vector>

namespace game {

class ShatterMain;

class EaseBreakBuilding : public engine::Component {
 public:
  std::vector<engine::Ref<ShatterMain>> mShatterMains;
  engine::Ref<engine::SceneObject> mFullBuilding;
  engine::Ref<engine::SceneObject> mPartBuilding;
  engine::PrefabRef partPrefabGo;

  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<EaseBreakBuilding>& f);

 private:
  engine::Co CoInit();
};

}  // namespace game
