#pragma once
// A rescued slime: one model per slime level, only its own level's shown. In a main stage it
// draws its level from the farm building's level; elsewhere it keeps the one it is given.
#include "game/base/HostageBase.h"

namespace game {

class HostageSlime : public HostageBase {
 public:
  std::vector<engine::Ref<engine::SceneObject>> levelList;  // index = level - 1
  int SlimeLevel = 1;

  // A level past the models shows the last model (logged once per slime).
  void SetSlimeLevel(int level);
  void SaveToPocket() override;
  void Awake() override;

  static void Fields(engine::FieldList<HostageSlime>& f);

 private:
  bool loggedLevel_ = false;
};

}  // namespace game
