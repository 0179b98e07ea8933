#pragma once
// What the player side reads of the stage: the level part activated last (StageControl's
// CurrentLevelPart). The stage registry registers its answer through SeamSlot<IStageControl>;
// without a stage there is no current part.
#include "game/data/types/PartType.h"
#include "game/framework/core/SeamSlot.h"

#include <vector>

namespace engine {
struct PrefabRef;
}  // namespace engine

namespace game {

class EnemyContainer;

class ILevelPart {
 public:
  virtual ~ILevelPart() = default;
  virtual bool IsRestPart() const { return false; }
  virtual bool IsBossPart() const { return false; }
  virtual PartType partType() const { return PartType::BattlePart; }
  // A boss registered with the part's enemy container.
  virtual void SetIsBossPart(bool /*isBossPart*/) {}
  virtual void SetIsFinshDoorOpen(bool /*isOpen*/) {}
  // Hides the part's end wall and clears its enemy container, once per activation.
  virtual void LevelClear() {}
  // The container whose kills the part counts (the kill panel binds it); nullptr when none.
  virtual EnemyContainer* GetEnemyContainer() const { return nullptr; }
};

class IStageControl {
 public:
  virtual ~IStageControl() = default;
  // nullptr before any part has been activated.
  virtual ILevelPart* CurrentLevelPart() { return nullptr; }
  // The gate stage being played: whether there is one, its number, and whether it finishes
  // with its first cleared part.
  virtual bool HasCurrentStageConfig() const { return false; }
  virtual int CurrentStageNo() const { return 0; }
  virtual bool IsStageFinishOnce(int /*stageNo*/) const { return false; }
  // The gate stage's saved progress: the index of the battle part reached, -1 before any.
  virtual int GetStageProgress() const { return -1; }
  // The support templates of the gate stage being played; nullptr without one.
  virtual const std::vector<engine::PrefabRef>* CurrentSupportEnemys() const { return nullptr; }

  static IStageControl& Instance() {
    static IStageControl none;
    return SeamSlot<IStageControl>::GetOr(none);
  }
};

}  // namespace game
