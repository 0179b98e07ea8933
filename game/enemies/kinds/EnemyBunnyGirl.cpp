/*
 * Steers an enemy that runs from the steered body: each update places a new goal on the far side
 * of her from it, and the same distance test sets or clears her target. Losing it goes through
 * LoseTarget straight into Patrol.
 */
#include "game/enemies/kinds/EnemyBunnyGirl.h"

#include "engine/core/Transform.h"
#include "game/data/types/GameConstant.h"

namespace game {

static const bool kEnemyBunnyGirlReg = engine::RegisterComponent<EnemyBunnyGirl>("EnemyBunnyGirl");

void EnemyBunnyGirl::OnEnterHavingTarget(int /*prev*/) {
  SetNavMeshChasing();
  if (const engine::Transform* body = Body()) {
    const engine::Vec3 pos = transform().position();
    HeadFor(pos + engine::math::Normalized(pos - body->position()) * 3.0f);
  }
  SetAnimBool(GameConstant::AniHashHaveTarget, true);
  SetAniMoveSpeed();
}

void EnemyBunnyGirl::OnUpdateHavingTarget(float dt, float /*timeInState*/) {
  CountLoseTime(loseTargetTime, dt);
  SetAniMoveSpeed();
  if (const engine::Transform* body = Body()) {
    const engine::Vec3 pos = transform().position();
    const engine::Vec3 away = pos - body->position();
    if (glm::length(away) < SearchRange()) {
      // The goal is moved every update to one ChaseSpeed() length beyond her, so at speed 4 it
      // lies 4 units ahead and she does not settle on it while the body stays near.
      HeadFor(pos + engine::math::Normalized(away) * ChaseSpeed());
      SetHaveTarget(true);
    } else {
      SetHaveTarget(false);
    }
  }
  // The mesh test comes first, so the agent is asked whether it stopped only while it stands on
  // the mesh.
  if (AgentOnMesh() && IsNavAgentStop() && loseTargetTime > kLoseTargetSeconds)
    StateMachine.TriggerEvent(kTargetLost);
}

void EnemyBunnyGirl::OnEnterLoseTarget(int prev) {
  MovableEnemyBase::OnEnterLoseTarget(prev);
  SetAnimBool(GameConstant::AniHashHaveTarget, false);
  StateMachine.SwitchToState(static_cast<int>(EnemyState::Patrol), false);
}

}  // namespace game
