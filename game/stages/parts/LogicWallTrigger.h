#pragma once
// The crossing volume under a wall: the first physics step a player body stands inside it at
// or past its z (anywhere inside in the Crazy mode), its wall shows as crossed and the
// trigger switches itself off, so each trigger fires once.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"

namespace game {

class LogicWall;

class LogicWallTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  engine::Ref<LogicWall> logicWall;

  // Bound in data: in the Crazy mode, closes its wall as crossed and switches off.
  void StartWallTrigger();

  void Awake() override;
  void OnTriggerStay(engine::Collider& other) override;

  static void Fields(engine::FieldList<LogicWallTrigger>&) {}
};

}  // namespace game
