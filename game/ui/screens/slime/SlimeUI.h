#pragma once
// The hero's hall screen: raises the level of the hero's own slime (the class of its role
// type), shows its properties with the next level's gains and the price of the next level,
// and guides the player through the first upgrade. The price is paid at the click; the level
// rises when the "Update" animation reaches its event, and a screen closed or gone before
// then applies it at once, so a payment is never lost nor taken twice.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/config/RoleClassSO.h"

#include <vector>

namespace game {

class PropItem;
class RoleShowOnly;

class SlimeUI : public engine::Component {
 public:
  std::vector<engine::Ref<PropItem>> PropItems;
  RoleType _roleType = RoleType::Gooler;
  RoleClass _roleClass = RoleClass::Master;
  int currentLevel = 1;
  engine::Ref<engine::Text> CurrentLevelText;
  engine::Ref<engine::Text> NextLevelText;
  int maxLevel = 1;
  RoleClassSO::RoleClassStruct _roleClassStruct;
  engine::Ref<engine::Button> backButton;
  engine::Ref<game::RoleShowOnly> RoleShowOnly;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SceneObject> mUpgradeEffectGo;
  bool isInit = false;
  std::vector<engine::Ref<engine::SceneObject>> learningGoList;
  engine::Ref<engine::SceneObject> backFingerGo;
  float delayShowBackFinger = -1;
  engine::Ref<engine::Text> diamondText;
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Button> upgradeBtn;
  engine::Ref<engine::Button> notEnoughBtn;
  engine::Ref<engine::SceneObject> UpdateGo;
  int coinNumber = 0;
  int diamondNumber = 0;

  static constexpr float kBuySeconds = 2;
  static constexpr float kHintSeconds = 1;
  static constexpr float kBackFingerSeconds = 5;

  void UpdatePrice();
  void UpdateProp(bool withAni);
  void InitButton();
  void UpdateButtonStatus();
  void OnBtnClick();
  void UpdateEvent();
  void UpdateRoleClass(RoleClass roleClass);
  void HideUI();
  void OnHideEnd();
  // A level paid for whose animation event has not come yet.
  bool HasPendingLevel() const { return pendingLevel_ > 0; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  static void Fields(engine::FieldList<SlimeUI>& f);

 private:
  void ApplyPendingLevel();
  int pendingLevel_ = 0;
  engine::Tween hintCall_;
};

}  // namespace game
