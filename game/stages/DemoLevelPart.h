#pragma once
// A stand-in level part for demo scenes that have no stage around them: a battle part that
// wakes the enemy container below it on its first frame, as crossing a part's start wall
// would, and clears it when asked.
#include "engine/core/FieldRegistry.h"
#include "game/stages/ILevelPart.h"

namespace game {

class DemoLevelPart : public engine::Component, public ILevelPart {
 public:
  void Start() override;
  void LevelClear() override;

  static void Fields(engine::FieldList<DemoLevelPart>&) {}

 private:
  bool cleared_ = false;
};

}  // namespace game
