/*
 * Adds stronger hit reactions to the shared chase-to-strike routine: a hit pushes the robot,
 * shakes the screen and, unless it is fire or poison, sets it chasing.
 */
#include "game/enemies/kinds/SweepingRobotEnemy.h"

#include "game/data/types/GameConstant.h"
#include "game/framework/sound/Haptics.h"

namespace game {

static const bool kSweepingRobotEnemyReg = engine::RegisterComponent<SweepingRobotEnemy>("SweepingRobotEnemy");

void SweepingRobotEnemy::Update() {
  MovableEnemyBase::Update();
  // A further knock-back step after the base update is what doubles its speed.
  UpdateHitBack();
}

void SweepingRobotEnemy::Hit(const HitBoxData& hit) {
  MovableEnemyBase::Hit(hit);
  const engine::Vec3 flat(hit.direction.x, 0, hit.direction.z);
  // The flattened direction is not normalised again, so steep hits push less: direction (0.6, 0.8,
  // 0) with distance 2 gives a push of 1.2.
  HitBack(flat * hit.hitBackDistance);
  ScreenShake(flat, hit.screenShake);
  if (hit.damageType != DamageType::Fire && hit.damageType != DamageType::Poison) {
    Haptics::Haptic(HapticTypes::RigidImpact);
    StartChasing();
  }
}

void SweepingRobotEnemy::OnEnterHavingTarget(int /*prev*/) { BeginChase(true); }

void SweepingRobotEnemy::OnUpdateHavingTarget(float dt, float /*timeInState*/) {
  ChaseToStrike(dt, loseTargetTime);
}

void SweepingRobotEnemy::OnEnterLoseTarget(int prev) {
  MovableEnemyBase::OnEnterLoseTarget(prev);
  StrikeLoseTarget();
}

void SweepingRobotEnemy::OnEnterControlled(int prev) {
  MovableEnemyBase::OnEnterControlled(prev);
  SetAnimTrigger(GameConstant::AniHashControl);
}

}  // namespace game
