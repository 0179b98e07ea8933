/*
 * Ties this weapon's attack handlers to the swing events of a shared relay, in place of any swing
 * logic of its own. Without a relay nothing is subscribed.
 */
#include "game/combat/weapons/melee/MeleeWeaponSecond.h"

#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<MeleeWeaponSecond>("MeleeWeaponSecond");
}

void MeleeWeaponSecond::InitEvent() {
  MeleeAttackAnimationEvent* relay = _meleeAttackAnimationEvent.Get();
  if (!relay) return;
  // Both handlers belong to the base class, so the pair is bound through a base pointer.
  MeleeWeaponBase* self = this;
  relay->mAttackSecondEventCalled += {self, &MeleeWeaponBase::AttackStartEvent};
  relay->mAttackEndEventCalled += {self, &MeleeWeaponBase::AttackEndEvent};
}

void MeleeWeaponSecond::DestroyEvent() {
  MeleeAttackAnimationEvent* relay = _meleeAttackAnimationEvent.Get();
  if (!relay) return;
  relay->mAttackSecondEventCalled.Clear();
  relay->mAttackEndEventCalled.Clear();
}

}  // namespace game
