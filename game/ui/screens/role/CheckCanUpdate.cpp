/*
 * Keeps an animator flag in step with whether an upgrade can be bought in one hall. While enabled
 * it listens for resource changes, and each one recomputes the answer through ComputeCanBuy and
 * writes it to Enough. The hall is chosen by IsHeroHall, which also picks the progress step Awake
 * requires before leaving the object active.
 */
#include "game/ui/screens/role/CheckCanUpdate.h"

#include "game/data/config/RoleClassSO.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"

namespace game {

static const bool kCheckCanUpdateReg = engine::RegisterComponent<CheckCanUpdate>("CheckCanUpdate");

void CheckCanUpdate::Fields(engine::FieldList<CheckCanUpdate>& f) {
  f.Field("animator", &CheckCanUpdate::animator).Field("IsHeroHall", &CheckCanUpdate::IsHeroHall);
}

void CheckCanUpdate::Awake() {
  if (!animator.Get()) animator = GetComponent<engine::Animator>();
  const char* flag = IsHeroHall ? "Process_FinishFirstStage" : "Process_FinishSecondStage";
  if (!GameData::Instance().IsGameProcessFinish(flag)) object().SetActive(false);
}

void CheckCanUpdate::OnEnable() {
  EventManager::StartListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &CheckCanUpdate::OnResChange));
  // Resources may have changed while the marker was disabled and not listening, so the state is
  // computed afresh.
  OnResChange();
}

void CheckCanUpdate::OnDisable() {
  EventManager::StopListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &CheckCanUpdate::OnResChange));
}

bool CheckCanUpdate::ComputeCanBuy(bool heroHall) {
  GameData& data = GameData::Instance();
  const RoleClassSO& classes = RoleClassSO::Instance();
  if (heroHall)
    return classes.GetRoleTypesByClass(RoleClass::Master).CanUpdate(data.GetRoleLevel(RoleType::Gooler));
  // Walks the enum by number, so the ally classes must stay contiguous from Melee to Cannon; a
  // class placed outside that range would not be checked. The first affordable class settles the
  // answer.
  for (int c = static_cast<int>(RoleClass::Melee); c <= static_cast<int>(RoleClass::Cannon); ++c) {
    const auto roleClass = static_cast<RoleClass>(c);
    const RoleClassSO::RoleClassStruct record = classes.GetRoleTypesByClass(roleClass);
    if (record.RoleClass != roleClass) continue;  // no record for the class
    if (record.CanUpdate(data.GetRoleLevel(roleClass))) return true;
  }
  return false;
}

void CheckCanUpdate::OnResChange() {
  canBuy = ComputeCanBuy(IsHeroHall);
  if (engine::Animator* a = animator.Get()) a->SetBool("Enough", canBuy);
}

}  // namespace game
