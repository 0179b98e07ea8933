/*
 * Fills one role icon from the save data and the role configuration, and decides whether a click
 * on it does something. InitRoleTypeItem must run first: it stores the role and finds the property
 * sheet through the parent CardUI. An unlocked icon then passes its role to that sheet, while the
 * "OnLockedClick" message leads to a tip.
 */
#include "game/ui/screens/role/RoleTypeItem.h"

#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/role/CardUI.h"
#include "game/ui/screens/role/UpgradeUI.h"

namespace game {

static const bool kRoleTypeItemReg = engine::RegisterComponent<RoleTypeItem>("RoleTypeItem");

void RoleTypeItem::Fields(engine::FieldList<RoleTypeItem>& f) {
  f.Field("ItemImage", &RoleTypeItem::ItemImage)
      .Field("ItemName", &RoleTypeItem::ItemName)
      .Field("mLockGo", &RoleTypeItem::mLockGo)
      .Field("mNewGo", &RoleTypeItem::mNewGo)
      .Field("RoleType", &RoleTypeItem::RoleType)
      .Field("PropButton", &RoleTypeItem::PropButton);
}

void RoleTypeItem::Awake() {
  RegisterMessage("OnLockedClick", [this](const engine::MessageArg&) { OnLockedClick(); });
}

void RoleTypeItem::InitRoleTypeItem(game::RoleType roleType) {
  // The first call wins: a later one, even with another role, changes nothing and binds no second
  // click handler.
  if (isInit) return;
  isInit = true;
  RoleType = roleType;
  if (CardUI* card = GetComponentInParent<CardUI>(true)) _upgradeUI = card->upgradeUI;
  GameData& data = GameData::Instance();
  if (data.IsRoleTypeUnlock(roleType)) {
    screens::SetOn(mLockGo, false);
    // Bound only for an unlocked role, so OnPropClick needs no lock check of its own.
    screens::OnClick(PropButton, [this] { OnPropClick(); });
  } else {
    screens::SetOn(mLockGo, true);
  }
  screens::SetOn(mNewGo, data.IsNewRoleType(roleType));
  screens::SetText(ItemName, RoleTypeSO::Instance().GetShowName(roleType));
  screens::SetSprite(ItemImage, screens::RoleIconPath(roleType));
}

void RoleTypeItem::OnEnable() {
  // Before the first init RoleType is still None, so there is no role to ask about;
  // InitRoleTypeItem sets the mark itself.
  if (isInit) screens::SetOn(mNewGo, GameData::Instance().IsNewRoleType(RoleType));
}

void RoleTypeItem::OnPropClick() {
  if (UpgradeUI* sheet = _upgradeUI.Get()) sheet->UpdateUI(RoleType);
}

void RoleTypeItem::OnLockedClick() {
  if (QuindleUtils::CanClick(2)) FlyTipPanel::ShowFlyTip("Control to unlock");
}

}  // namespace game
