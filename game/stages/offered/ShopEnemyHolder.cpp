/*
 * Each stand point gets its enemy once, in Start, and the list then stays as it is. A trigger's
 * message arrives with a number, and the base class does the handing over, with this holder adding
 * only its event name and the stage number.
 */
#include "game/stages/offered/ShopEnemyHolder.h"

#include "engine/core/SceneObject.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/types/EnumNames.h"
#include "game/enemies/EnemyBase.h"
#include "game/stages/offered/AdEnemyHolder.h"
#include "game/stages/offered/IOfferedEnemyStage.h"

namespace game {

static const bool kShopEnemyHolderReg = engine::RegisterComponent<ShopEnemyHolder>("ShopEnemyHolder");

void ShopEnemyHolder::Awake() {
  RegisterMessage("GetShopEnemy", [this](const engine::MessageArg& arg) { GetShopEnemy(arg.intValue); });
}

void ShopEnemyHolder::Start() {
  const RoleTypeSO& roles = RoleTypeSO::Instance();
  if (!roles.HaveUnlockAnySpecialRoleType()) {
    object().SetActive(false);
    return;
  }
  // One entry is added per stand point, in the same order, so a stand point and its enemy share an
  // index. Nothing here excludes a role drawn before, so two points may offer the same one.
  for (const auto& point : standPoints) {
    const RoleType role = roles.GetRandomUnlockSpecialRoleType();
    spawnEnemys.emplace_back(SpawnAdEnemy(AdEnemyHolder::kTemplatePrefix + EnumName(role), point.Get()));
  }
}

void ShopEnemyHolder::GetShopEnemy(int no) {
  TakeEnemy(no, "GetShopEnemy", IOfferedEnemyStage::Instance().CurrentStageNo());
}

}  // namespace game
