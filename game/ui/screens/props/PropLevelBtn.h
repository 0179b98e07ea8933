#pragma once
// A button that buys the next level of one of the hero's own properties (attack bonus or
// maximum health) with coins, shows the level, the price and whether it can be paid, and
// raises a rise tip after each purchase. At the top level (no next row) it shows the mask
// only and a click does nothing.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/props/PropType.h"

namespace game {

class PlayerPropTemplate;
class PropLevelUpPanel;

class PropLevelBtn : public engine::Component {
 public:
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> priceText;
  PropType propType = PropType::DamageBonus;
  int currentLevel = 1;
  bool isMoneyEnough = false;
  const PlayerPropTemplate* NextPropTem = nullptr;
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::SceneObject> propUpTipGo;
  engine::Ref<engine::SceneObject> maskGo;
  engine::Ref<engine::SceneObject> redDotGo;
  engine::Ref<PropLevelUpPanel> _propLevelUpPanel;
  engine::Ref<engine::Animator> _animator;

  static constexpr float kClickSeconds = 0.2f;

  void RefreshState();
  void GetData();
  void ResetView();
  void OnPropClick();

  void Awake() override;
  void OnDestroy() override;
  static void Fields(engine::FieldList<PropLevelBtn>& f);

 private:
  void ShowRiseTip(float gain);
};

}  // namespace game
