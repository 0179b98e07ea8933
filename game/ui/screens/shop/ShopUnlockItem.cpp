/*
 * Answers a click on a locked shop place with a translated tip and nothing else; CanClick, called
 * with its own key and half a second, decides whether the tip appears.
 */
#include "game/ui/screens/shop/ShopUnlockItem.h"

#include "game/framework/core/QuindleUtils.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/screens/ScreenUtils.h"

namespace game {

static const bool kShopUnlockItemReg = engine::RegisterComponent<ShopUnlockItem>("ShopUnlockItem");

void ShopUnlockItem::Fields(engine::FieldList<ShopUnlockItem>& f) { f.Field("bgBtn", &ShopUnlockItem::bgBtn); }

void ShopUnlockItem::Start() { screens::OnClick(bgBtn, [this] { OnClick(); }); }

void ShopUnlockItem::OnClick() {
  if (QuindleUtils::CanClick("SelectLocked", 0.5f)) FlyTipPanel::ShowFlyTip(screens::Tr("Tip:Unlock"));
}

}  // namespace game
