#pragma once
// One section of a stage, fenced by the start and end walls of its LogicWallControl. Crossing
// the start wall activates it (the part becomes the stage's current one and, 0.02 s of real
// time later, its enemy container wakes); reaching the container's quota clears it (the end
// wall opens); crossing the end wall while still active closes it.
//
//   part->ActiveLevelPart();   // from the start wall
//   part->LevelClear();        // from the enemy container
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/stages/ILevelPart.h"

namespace game {

class EnemyContainer;
class LogicWallControl;
class SafeZoneLine;

class LevelPart : public engine::Component, public ILevelPart {
 public:
  static constexpr std::string_view kFirework = "Effect/Prefabs/system_end_firework_loop";
  static constexpr std::string_view kSettlement = "system_end_settlement_loop";

  engine::Ref<LogicWallControl> logicWallControl;
  engine::Ref<EnemyContainer> enemyContainer;
  bool isRestPart = false;
  bool isBossPart = false;
  bool IsFinshDoorOpen = false;
  engine::Vec3 FinishDoorTargetPos{0};
  PartType mPartType = PartType::BattlePart;
  bool IsActive = false;
  engine::Ref<SafeZoneLine> safeZoneLine;

  void ActiveLevelPart();
  void LevelClear() override;
  void DisablePart();
  void HideAllWall();

  bool IsRestPart() const override { return isRestPart; }
  bool IsBossPart() const override { return isBossPart; }
  PartType partType() const override { return mPartType; }
  void SetIsBossPart(bool v) override { isBossPart = v; }
  void SetIsFinshDoorOpen(bool v) override { IsFinshDoorOpen = v; }
  EnemyContainer* GetEnemyContainer() const override { return enemyContainer.Get(); }

  void Awake() override;

  static void Fields(engine::FieldList<LevelPart>& f);
};

}  // namespace game
