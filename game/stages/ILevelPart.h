#pragma once
// What the player side reads of the stage: the level part activated last (StageControl's
// CurrentLevelPart). The stage registry registers its answer through SeamSlot<IStageControl>;
// without a stage there is no current part.
#include "game/data/types/PartType.h"
#include "game/framework/core/SeamSlot.h"

namespace game {

class ILevelPart {
 public:
  virtual ~ILevelPart() = default;
  virtual bool IsRestPart() const { return false; }
  virtual bool IsBossPart() const { return false; }
  virtual PartType partType() const { return PartType::BattlePart; }
};

class IStageControl {
 public:
  virtual ~IStageControl() = default;
  // nullptr before any part has been activated.
  virtual ILevelPart* CurrentLevelPart() { return nullptr; }

  static IStageControl& Instance() {
    static IStageControl none;
    return SeamSlot<IStageControl>::GetOr(none);
  }
};

}  // namespace game
