/*
 * Shows one of two shop signs, depending on whether the player's cards cover the price of at least
 * one special role that is still locked.
 */
#include "game/base/ShopChecker.h"

#include "engine/core/SceneObject.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/save/GameData.h"

namespace game {

static const bool kShopCheckerReg = engine::RegisterComponent<ShopChecker>("ShopChecker");

bool ShopChecker::CheckCanBuy() {
  const int cards = GameData::Instance().GetResourceByType(ResType::Card);
  const RoleTypeSO& roles = RoleTypeSO::Instance();
  // The price is inclusive: 5 cards are enough for a role that needs 5. Roles already unlocked are
  // passed over however cheap they are.
  for (const RoleTypeSO::RoleInfo& info : roles.GetAllSpecialRoleInfos())
    if (info.needCard <= cards && !roles.IsRoleUnlock(info.roleType)) return true;
  return false;
}

void ShopChecker::Start() {
  const bool canBuy = CheckCanBuy();
  if (engine::SceneObject* go = enableGo.Get()) go->SetActive(canBuy);
  if (engine::SceneObject* go = disableGo.Get()) go->SetActive(!canBuy);
}

}  // namespace game
