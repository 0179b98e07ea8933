#pragma once
// Drives the heads-up demo scene: twenty actor stand-ins with their bars and ground markers
// in each of their states, the boss bar bound, the kill panel at 3/10, the stage marks, the
// control panel of a steered body at 12 s, the hub's counters and guide arrow. It stands in
// for the stage registry and the stage manager of the scene.
#include "engine/core/FieldRegistry.h"
#include "game/data/types/GameConstant.h"
#include "game/stages/ILevelPart.h"
#include "game/stages/IStageManager.h"

namespace game {

class EnemyBase;
class EnemyContainer;
class PlayerBase;

class HudDemo : public engine::Component, public IStageControl, public IStageManager {
 public:
  ILevelPart* CurrentLevelPart() override { return part_.Get(); }
  std::string GetCurrentStageShowName() const override { return "Stage 3"; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  EnemyBase* AddEnemy(float x, float z, RoleType role, int hp, int level, int kind);
  engine::Ref<ILevelPart> part_;
  engine::Ref<EnemyContainer> container_;
  engine::Ref<PlayerBase> body_;
};

}  // namespace game
