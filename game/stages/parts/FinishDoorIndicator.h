#pragma once
// The arrow under a player body that points to the current part's open exit while that body
// is steered, in the main stage only.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class PlayerBase;

class FinishDoorIndicator : public engine::Component {
 public:
  engine::Ref<PlayerBase> playerBase;
  engine::Ref<engine::SceneObject> arrowGo;
  bool isShow = false;
  engine::Vec3 targetPos{0};

  void Awake() override;
  void Update() override;

  static void Fields(engine::FieldList<FinishDoorIndicator>& f);
};

}  // namespace game
