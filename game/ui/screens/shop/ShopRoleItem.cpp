/*
 * Shows one role for sale and carries out the purchase. InitByRoleType sets the look for a locked
 * or unlocked role and binds the clicks; selection goes through ShopUI, which calls
 * RefreshSelected back on its entries. The price root doubles as the entry's lock flag: it is on
 * only while the role is unbought, and both the price colour and the selected look read it. A
 * purchase pays, unlocks, selects and then refreshes the look.
 */
#include "game/ui/screens/shop/ShopRoleItem.h"

#include "engine/core/Log.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/sound/Sound2D.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/role/UIModelControl.h"
#include "game/ui/screens/shop/ShopUI.h"

namespace game {

static const bool kShopRoleItemReg = engine::RegisterComponent<ShopRoleItem>("ShopRoleItem");

void ShopRoleItem::Fields(engine::FieldList<ShopRoleItem>& f) {
  f.Field("selectedGo", &ShopRoleItem::selectedGo)
      .Field("lockGo", &ShopRoleItem::lockGo)
      .Field("unlockGo", &ShopRoleItem::unlockGo)
      .Field("priceRootGo", &ShopRoleItem::priceRootGo)
      .Field("buyGo", &ShopRoleItem::buyGo)
      .Field("buyBtn", &ShopRoleItem::buyBtn)
      .Field("bgBtn", &ShopRoleItem::bgBtn)
      .Field("priceText", &ShopRoleItem::priceText)
      .Field("itemName", &ShopRoleItem::itemName)
      .Field("itemImage", &ShopRoleItem::itemImage)
      .Field("newGo", &ShopRoleItem::newGo)
      .Field("lockColor", &ShopRoleItem::lockColor)
      .Field("lockSelectColor", &ShopRoleItem::lockSelectColor)
      .Field("normalColor", &ShopRoleItem::normalColor);
}

void ShopRoleItem::SetIconColor(const engine::Color& c) {
  if (engine::Image* i = itemImage.Get()) i->color = c;
}

void ShopRoleItem::InitByRoleType(game::RoleType roleType, ShopUI* shopUI) {
  RoleType = roleType;
  _shopUI = shopUI;
  const RoleTypeSO& roles = RoleTypeSO::Instance();
  screens::SetText(itemName, screens::Tr("RoleName:" + EnumName(roleType)));
  screens::SetSprite(itemImage, screens::RoleIconPath(roleType));
  // Stored for bought roles too; OnResUpdate and OnBuyClick both work from this copy of the price.
  needCard = roles.GetRoleInfo(roleType).needCard;
  if (roles.IsRoleUnlock(roleType)) {
    screens::SetOn(lockGo, false);
    screens::SetOn(unlockGo, true);
    screens::SetOn(buyGo, false);
    screens::SetOn(priceRootGo, false);
    SetIconColor(normalColor);
  } else {
    screens::SetOn(lockGo, true);
    screens::SetOn(priceRootGo, true);
    screens::SetText(priceText, std::to_string(needCard));
    screens::SetOn(unlockGo, false);
    screens::SetOn(buyGo, true);
    SetIconColor(lockColor);
  }
  // Both handlers are bound whatever the lock state, so a later purchase needs no new binding.
  screens::OnClick(buyBtn, [this] { OnBuyClick(); });
  screens::OnClick(bgBtn, [this] { OnSelectClick(); });
  // An OnEnable that ran before this call found needCard at 0 and left the colour alone, so the
  // price is coloured here.
  OnResUpdate();
}

void ShopRoleItem::OnEnable() {
  // Listens only while enabled. OnDisable names the same object and method so that the pair
  // matches, and the direct call below catches up on changes made while the entry was off.
  EventManager::StartListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &ShopRoleItem::OnResUpdate));
  OnResUpdate();
}

void ShopRoleItem::OnDisable() {
  EventManager::StopListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &ShopRoleItem::OnResUpdate));
}

void ShopRoleItem::OnResUpdate() {
  // No visible price or a price of 0 leaves the text colour as it is.
  if (!screens::IsOn(priceRootGo) || needCard == 0) return;
  // Having exactly the price is enough: at a price of 50, 50 cards give green and 49 give red.
  const bool enough = GameData::Instance().GetResourceByType(ResType::Card) >= needCard;
  screens::SetColor(priceText, enough ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
}

// Reads the lock state afresh from the configuration. The locked branch leaves the buy button
// alone, because RefreshSelected decides that by selection.
void ShopRoleItem::RefreshLock() {
  if (RoleTypeSO::Instance().IsRoleUnlock(RoleType)) {
    screens::SetOn(lockGo, false);
    screens::SetOn(unlockGo, true);
    screens::SetOn(buyGo, false);
    screens::SetOn(priceRootGo, false);
    SetIconColor(engine::Color::White());
  } else {
    screens::SetOn(lockGo, true);
    screens::SetOn(unlockGo, false);
    SetIconColor(lockColor);
    screens::SetOn(priceRootGo, true);
  }
}

void ShopRoleItem::RefreshSelected(game::RoleType chosen) {
  // Taken from the display, not from the configuration, so InitByRoleType or RefreshLock must have
  // set the price root before.
  const bool locked = screens::IsOn(priceRootGo);
  if (chosen == RoleType) {
    screens::SetOn(selectedGo, true);
    // Only an entry that is both chosen and locked offers the buy button and the lighter locked
    // colour; a bought one just gets its frame.
    if (locked) {
      screens::SetOn(buyGo, true);
      SetIconColor(lockSelectColor);
    }
    return;
  }
  screens::SetOn(selectedGo, false);
  // Losing the selection takes the buy button away, so at most the chosen entry offers one after a
  // pass over the list.
  screens::SetOn(buyGo, false);
  if (locked) SetIconColor(lockColor);
}

void ShopRoleItem::OnSelectClick() {
  if (ShopUI* shop = _shopUI.Get()) shop->ChooseItem(RoleType);
}

void ShopRoleItem::OnBuyClick() {
  GameData& data = GameData::Instance();
  // Too few cards end the purchase here, before anything is spent or unlocked.
  if (data.GetResourceByType(ResType::Card) < needCard) {
    FlyTipPanel::ShowFlyTip(screens::Tr("Tip:crystals"));
    Haptics::Haptic(HapticTypes::Failure);
    Sound2D::PlayEffect("Audio/warning");
    return;
  }
  RoleTypeSO& roles = RoleTypeSO::Instance();
  // A second press (in the same frame, or on a stale button) must not pay again.
  if (roles.IsRoleUnlock(RoleType)) {
    engine::Log::Info("ShopRoleItem: {} is already bought", EnumName(RoleType));
    return;
  }
  // Payment and unlock follow each other with no exit between them, after both checks have passed.
  data.UseResourceByType(ResType::Card, needCard);
  roles.UnlockRoleType(RoleType);
  // Choosing runs while the price root is still on, so it gives this entry the locked look with a
  // buy button; RefreshLock then replaces that with the unlocked look.
  OnSelectClick();
  RefreshLock();
  ShopUI* shop = _shopUI.Get();
  if (shop)
    if (UIModelControl* preview = shop->_uiModelControl.Get()) preview->ShowModel(RoleType, true);
  if (shop && shop->mModelIconGo.Get()) QuindleUtils::InstantiatePrefab(kBuyEffect, &shop->mModelIconGo->transform());
  Sound2D::PlayEffect("Audio/buyOk");
}

}  // namespace game
