/*
 * Holds the steps shared by all small weapons: the pause and cooldown checks, the feedback, the
 * animation and the holder's punch, after which RealAttack does what the subclass adds. Melee and
 * ranged weapons both pass their damage through BonusDamage.
 */
#include "game/combat/companions/SmallWeaponBase.h"

#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/SonSlime.h"
#include "game/combat/hero/IGloobPlayer.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/GameMath.h"
#include "game/framework/sound/FeedbackPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace game {

static const bool kSmallWeaponBaseReg = engine::RegisterComponent<SmallWeaponBase>("SmallWeaponBase");

void SmallWeaponBase::Fields(engine::FieldList<SmallWeaponBase>& f) {
  BaseFields(f);
}

void SmallWeaponBase::SetHolder(SonSlime* slime) {
  _hostageSlime = slime;
  if (slime) WeaponLevel = slime->WeaponLevel;
}

int SmallWeaponBase::BonusDamage(float base) {
  // Stays 0 when there is no player or the player is not an IGloobPlayer, so the base damage is
  // used.
  float bonus = 0;
  if (PlayerContainer* pc = PlayerContainer::Instance())
    if (auto* hero = dynamic_cast<IGloobPlayer*>(pc->MasterPlayer.Get())) bonus = hero->GetDamageBonus();
  // Base 2 with a bonus of 0.25 gives 2.5, which rounds to 2.
  return GameMath::RoundToInt(base + base * bonus);
}

void SmallWeaponBase::Attack() {
  if (GameManager* gm = GameManager::Instance(); gm && gm->IsGamePause) return;
  const double now = world().time().realtimeSinceStartup();
  if (now - LastAttackTime < cooldown) return;
  // Stored before RealAttack, so a subclass can replace it with a later time.
  LastAttackTime = now;
  if (FeedbackPlayer* f = attackFeedback.Get()) f->PlayFeedbacks(transform().position());
  if (engine::Animator* a = weaponAnimator.Get(); a && a->controllerData()) {
    // Clears a trigger not yet consumed, so attacks do not queue up swings.
    a->ResetTrigger(AniHashAttack);
    a->SetTrigger(AniHashAttack);
  }
  if (SonSlime* holder = _hostageSlime.Get()) holder->AttackScale();
  RealAttack();
}

}  // namespace game
