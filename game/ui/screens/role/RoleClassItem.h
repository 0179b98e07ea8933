#pragma once
// One class block of the ally screen: name, level, how many of its role types are unlocked,
// their icons four to a row, the price of the next level and the upgrade button. The block
// grows by one row height for every row of icons after the first.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/config/RoleClassSO.h"

#include <vector>

namespace game {

class RoleClassItem : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> RoleTypeItemGo;
  engine::Ref<engine::Transform> OneTypeContentTrans;
  engine::Ref<engine::Text> RoleClassName;
  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Text> UnlockNumberText;
  engine::Ref<engine::Text> diamondText;
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Button> upgradeBtn;
  engine::Ref<engine::Button> notEnoughBtn;
  engine::Ref<engine::RectTransform> bottomRectTrans;
  engine::Ref<engine::SceneObject> LevelUpEffect;

  RoleClass _roleClass = RoleClass::None;
  RoleClassSO::RoleClassStruct _roleClassStruct;
  std::vector<RoleType> _roleTypesList;
  int currentLevel = 1;
  engine::Ref<engine::RectTransform> rectTrans;
  float itemHeight = 0;
  bool isInit = false;
  float baseHeight = 500;
  float oneRowHeight = 228;
  int unlockNumber = 0;
  int totalNumber = 0;
  int coinNumber = 0;
  int diamondNumber = 0;

  static constexpr float kBottomBarInset = 122;

  void InitByRoleClass(RoleClass roleClass, float startPosY);
  void UpdateLevel();
  void UpdateUnlockNumber();
  void InitRoleTypes();
  void UpdatePrice();
  void InitButton();
  void UpdateButtonStatus();
  void SetPosY(float y);
  float GetItemHeight() const;
  void OnRoleClassLevelUp(RoleClass roleClass);
  void RefreshUpdate();
  void OnBtnClick();

  // Both prices are covered (a price below 0, a wrapped formula, never is).
  static bool CanPay(int coins, int diamonds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Fields(engine::FieldList<RoleClassItem>& f);
};

}  // namespace game
