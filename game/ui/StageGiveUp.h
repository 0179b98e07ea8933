#pragma once
// What the home button asks of the stage managers when a run is given up. Each manager
// implements its interface and registers itself when created; the home button reaches the
// live one of the loaded scene (none: the part of the report it would give is left out).
#include "engine/core/Ref.h"

namespace game {

class IMainStageGiveUp {
 public:
  virtual ~IMainStageGiveUp() = default;
  virtual int GetCurrentStageNo() = 0;
  // 0-based index of the battle part in progress.
  virtual int GetCurrentBattlePartIndex() = 0;
};

class ISurviveStageGiveUp {
 public:
  virtual ~ISurviveStageGiveUp() = default;
  virtual void EndSurvive() = 0;
  virtual int GetCurrentStageNo() = 0;
};

class ICrazyStageGiveUp {
 public:
  virtual ~ICrazyStageGiveUp() = default;
  // Does the Crazy mode's loss bookkeeping and sends "CrazyGiveup" when isGiveUp.
  virtual void StageFail(bool isGiveUp) = 0;
};

class StageGiveUp {
 public:
  // The implementer must be a component (its handle goes none when it is destroyed).
  static void Register(IMainStageGiveUp* stage);
  static void Register(ISurviveStageGiveUp* stage);
  static void Register(ICrazyStageGiveUp* stage);
  static IMainStageGiveUp* MainStage();
  static ISurviveStageGiveUp* SurviveStage();
  static ICrazyStageGiveUp* CrazyStage();
};

}  // namespace game
