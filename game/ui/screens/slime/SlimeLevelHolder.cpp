/*
 * Starts a milestone's unlock animation by enabling the lock's animator when a level-up event
 * arrives. It listens only while enabled and takes the level from the save; the event itself tells
 * only which role class rose.
 */
#include "game/ui/screens/slime/SlimeLevelHolder.h"

#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"

namespace game {

static const bool kSlimeLevelHolderReg = engine::RegisterComponent<SlimeLevelHolder>("SlimeLevelHolder");

void SlimeLevelHolder::Fields(engine::FieldList<SlimeLevelHolder>& f) {
  f.Field("_level", &SlimeLevelHolder::_level).Field("LockGo", &SlimeLevelHolder::LockGo).Field("LockAnimator", &SlimeLevelHolder::LockAnimator);
}

void SlimeLevelHolder::OnEnable() {
  EventManager::StartListening(EventNames::EVENT_MASTER_LEVEL_UP, Callback<RoleClass>(this, &SlimeLevelHolder::OnLevelUp));
}

void SlimeLevelHolder::OnDisable() {
  EventManager::StopListening(EventNames::EVENT_MASTER_LEVEL_UP, Callback<RoleClass>(this, &SlimeLevelHolder::OnLevelUp));
}

void SlimeLevelHolder::OnLevelUp(RoleClass roleClass) {
  if (roleClass != RoleClass::Master) return;
  engine::SceneObject* lock = LockGo.Get();
  // A lock that is already gone has nothing left to play.
  if (!lock || !lock->activeSelf()) return;
  // Being at or above the milestone is enough: for _level 5, a jump from 4 to 6 still unlocks it.
  if (GameData::Instance().GetRoleLevel(RoleClass::Master) < _level) return;
  if (engine::Animator* a = LockAnimator.Get()) a->SetEnabled(true);
}

}  // namespace game
