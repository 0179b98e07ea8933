#pragma once
// One mode's building in the hub: hidden until the campaign reaches the mode's unlock level,
// then locked with its diamond price, then open. Its floor rings (bound in the scene to the
// Locked/Unlock pairs below) open the shared TriggerUI popup; a broken city shows the ruined
// look. The guide arrow reads NeedShowTip and tipArrowPoint.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/EnumNames.h"
#include "game/data/types/GameConstant.h"
#include "game/data/types/GameStatus.h"
#include "game/ui/hud/hub/ArrowTipTarget.h"

namespace engine {
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameUnlockTemplate;
class TriggerUI;

class MainBaseBuilding : public engine::Component, public IArrowTipTarget {
 public:
  static constexpr std::string_view kFirework = "Effect/Prefabs/Firework";

  engine::Ref<engine::SceneObject> hideGo, lockedGo, unlockGo;
  engine::Ref<engine::SceneObject> canUnlockGo, cantUnlockGo;
  engine::Ref<engine::SceneObject> fightStatusGo;
  engine::Ref<engine::Text> lockDiamondText, lockLevelText, buildingName;
  engine::Ref<engine::SceneObject> triggerCamera;  // holds a virtual camera; may be none
  engine::Ref<engine::Transform> tipArrowPointTrans;
  engine::Ref<engine::SceneObject> normalGo, brokenGo;
  GameType gameType = GameType::None;
  engine::Ref<TriggerUI> triggerUI;
  const GameUnlockTemplate* gameUnlockTem = nullptr;
  int diamondNumber = 0, lockDiamondNumber = 0;
  GameStatus gameStatus = GameStatus::None;

  bool NeedShowTip() const override { return needShowTip_; }
  engine::Transform* tipArrowPoint() const override { return tipArrowPointTrans.Get(); }

  virtual void LockedTrigger();
  virtual void LockedTriggerOff();
  virtual void UnlockTrigger();
  virtual void UnlockTriggerOff();

  void CheckStatus(bool withAni);
  void OnCityStatusChange();
  void OnGameTypeUnlockEvent(GameType type);

  void Awake() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<MainBaseBuilding>& f);

 private:
  void RefreshBrokenLook();
  TriggerUI* Popup();
  void SetCameraPriority(int priority);
  bool needShowTip_ = false;
};

}  // namespace game

