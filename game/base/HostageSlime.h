#pragma once
// A rescued slime: one model per slime level, only its own level's shown.
#include "game/base/HostageBase.h"

namespace game {

class HostageSlime : public HostageBase {
 public:
  std::vector<engine::Ref<engine::SceneObject>> levelList;  // index = level - 1
  int SlimeLevel = 1;

  void SetSlimeLevel(int level);
  void Awake() override;

  static void Fields(engine::FieldList<HostageSlime>& f);
};

}  // namespace game
