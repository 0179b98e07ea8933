#pragma once
// One special role in the role shop: its icon and name, its price in crystal cards (red while
// the player has too few), and the buy button; bought, it is unlocked for good.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"

namespace game {

class ShopUI;

class ShopRoleItem : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> selectedGo;
  engine::Ref<engine::SceneObject> lockGo;
  engine::Ref<engine::SceneObject> unlockGo;
  engine::Ref<engine::SceneObject> priceRootGo;
  engine::Ref<engine::SceneObject> buyGo;
  engine::Ref<engine::Button> buyBtn;
  engine::Ref<engine::Button> bgBtn;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Text> itemName;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::SceneObject> newGo;
  game::RoleType RoleType = game::RoleType::None;
  engine::Ref<ShopUI> _shopUI;
  int needCard = 0;
  engine::Color lockColor{0.25f, 0.25f, 0.25f, 1};
  engine::Color lockSelectColor{0.8f, 0.8f, 0.8f, 1};
  engine::Color normalColor{1, 1, 1, 1};

  static constexpr const char* kBuyEffect = "Effect/Prefabs/shop_buy";

  void InitByRoleType(game::RoleType roleType, ShopUI* shopUI);
  void OnResUpdate();
  void RefreshLock();
  void RefreshSelected(game::RoleType chosen);
  void OnSelectClick();
  void OnBuyClick();

  void OnEnable() override;
  void OnDisable() override;
  static void Fields(engine::FieldList<ShopRoleItem>& f);

 private:
  void SetIconColor(const engine::Color& c);
};

}  // namespace game
