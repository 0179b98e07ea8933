/*
 * Lets a throw start only inside a ring around the body: with a minimum of 3 and an AttackRange of
 * 8, a target at 2 is refused and one at 5 is accepted if it is also aimed at. The minimum is read
 * again after each property pass.
 */
#include "game/combat/bodies/PlayerMolotovTrooper.h"

#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/bodies/BodyFacing.h"
#include "game/data/props/PropHolder.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<PlayerMolotovTrooper>("PlayerMolotovTrooper");
}

void PlayerMolotovTrooper::Update() {
  PlayerBase::Update();
  SearchTarget();
  BodyFacing::Step(*this, CanFireByReleaseConfig(), true);
}

void PlayerMolotovTrooper::UpdateRotate() {
  // Skipping the base turn holds the body's direction until the throw is over.
  if (IsAttacking()) return;
  PlayerBase::UpdateRotate();
}

bool PlayerMolotovTrooper::CanFire() {
  engine::Transform* target = TargetTrans();
  if (!HaveTarget() || !target || !CanFireByReleaseConfig()) return false;
  return ISearchTarget::CheckAimAngle(&transform(), target, kThrowAngle) &&
         ISearchTarget::IsTargetInRange(&transform(), target, {attackMinRange_, AttackRange});
}

void PlayerMolotovTrooper::InitProperty() {
  PlayerBase::InitProperty();
  ReadMinRange();
}

void PlayerMolotovTrooper::UpdateProperty() {
  PlayerBase::UpdateProperty();
  ReadMinRange();
}

void PlayerMolotovTrooper::ReadMinRange() {
  const game::PropHolder* holder = PropHolder.Get();
  // Without a holder the minimum is 0. A value given to SetAttackMinRange lasts only until the
  // next property pass.
  attackMinRange_ = holder ? holder->GetPropValueF(PropType::AttackMinRange, CurrentLevel(), 0) : 0;
}

}  // namespace game
