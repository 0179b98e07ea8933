#pragma once
// What the stage widgets read of the stage in progress: the current level part (rest, boss or
// start part, and the enemy container it fights with), the saved gate progress, the stage's
// display name and the main-stage level. The stage registry implements IHudStage and its
// level parts IHudLevelPart; the registry registers itself when created. With none
// registered the widgets show nothing and change nothing.
//
//   class StageControl : public engine::Component, public IHudStage { ... };
//   void StageControl::Awake() { HudStage::Register(this); }
#include <string>

namespace game {

class EnemyContainer;

class IHudLevelPart {
 public:
  virtual ~IHudLevelPart() = default;
  virtual bool IsRestPart() const = 0;
  virtual bool IsBossPart() const = 0;
  virtual bool IsStartPart() const = 0;
  // The container whose kills the part counts; nullptr when it has none.
  virtual EnemyContainer* GetEnemyContainer() const = 0;
};

class IHudStage {
 public:
  virtual ~IHudStage() = default;
  // The level part in progress; nullptr before the first one is active.
  virtual IHudLevelPart* CurrentLevelPart() = 0;
  // Whether a gate stage is being played, and its saved progress (the index of the battle
  // part reached; -1 before any).
  virtual bool HasCurrentStage() = 0;
  virtual int GetStageProgress() = 0;
  // The title of the main stage being played.
  virtual std::string GetCurrentStageShowName() = 0;
  virtual int GetCurrentStageLevel() = 0;
};

class HudStage {
 public:
  // The implementer must be a component (its handle goes none when it is destroyed).
  static void Register(IHudStage* stage);
  static IHudStage* Current();
};

}  // namespace game
