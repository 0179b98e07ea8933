/*
 * Walks a girl to her goal and plays out her finish. SetTarget opens the walk, Update watches for
 * arrival and refreshes the path, and SetNavMeshStop hands over to DoWin, which starts the timed
 * Cheer sequence that ends by destroying her. b_CanMove gates both Update and DoWin, so one walk
 * gives one cheer.
 */
#include "game/base/defence/MainSceneGril.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/SpawnPointCycle.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>

namespace game {

static const bool kMainSceneGrilReg = engine::RegisterComponent<MainSceneGril>("MainSceneGril");

void MainSceneGril::Fields(engine::FieldList<MainSceneGril>& f) {
  f.Field("NavMesh", &MainSceneGril::NavMesh)
      .Field("tran_ToPoint", &MainSceneGril::tran_ToPoint)
      .Field("mAnimator", &MainSceneGril::mAnimator)
      .Field("moveSpeed", &MainSceneGril::moveSpeed);
}

void MainSceneGril::Awake() {
  if (!NavMesh) NavMesh = GetComponent<engine::NavMeshAgent>();
}

void MainSceneGril::SetTarget(engine::Transform* goal) {
  b_CanMove = true;
  tran_ToPoint = goal;
  SetNavMeshMove(kStopDistance);
  engine::NavMeshAgent* agent = NavMesh.Get();
  destinationSet_ = agent && goal && agent->SetDestination(goal->position());
}

void MainSceneGril::SetNavMeshMove(float stopDistance) {
  if (engine::NavMeshAgent* agent = NavMesh.Get()) {
    agent->SetEnabled(true);
    agent->SetIsStopped(false);
    agent->speed = moveSpeed;
    agent->angularSpeed = 360;
    // The larger distance wins: SetTarget asks for 0.4, but kMinStopDistance raises it to 2.
    agent->stoppingDistance = std::max(stopDistance, kMinStopDistance);
  }
  if (engine::Animator* a = mAnimator.Get()) a->SetFloat("f_speed", moveSpeed);
}

void MainSceneGril::SetNavMeshStop() {
  if (engine::NavMeshAgent* agent = NavMesh.Get(); agent && agent->enabled()) agent->SetIsStopped(true);
  if (engine::Animator* a = mAnimator.Get()) a->SetFloat("f_speed", 0);
  DoWin();
}

void MainSceneGril::Update() {
  if (!b_CanMove) return;
  engine::NavMeshAgent* agent = NavMesh.Get();
  engine::Transform* goal = tran_ToPoint.Get();
  if (!agent || !goal) return;
  // A refused destination is asked for again on the next frame; until one is accepted, the arrival
  // test is not reached.
  if (!destinationSet_ && !(destinationSet_ = agent->SetDestination(goal->position()))) return;
  const float stop = agent->stoppingDistance;
  engine::Vec3 d = transform().position() - goal->position();
  d.y = 0;
  // The straight distance, height ignored, must agree with the path: with a stop of 2 she has to
  // be within 3 of the goal, so a path ending far short of it is no arrival.
  if (!agent->pathPending() && agent->remainingDistance() <= stop && glm::length(d) <= stop + 1) {
    // Has to precede clearing b_CanMove, because DoWin does nothing once that is false.
    SetNavMeshStop();
    b_CanMove = false;
    return;
  }
  f_detection += world().time().deltaTime();
  if (f_detection > kRepath) {
    f_detection = 0;
    agent->SetDestination(goal->position());
  }
}

void MainSceneGril::DoWin() {
  if (!b_CanMove) return;
  if (engine::Animator* a = mAnimator.Get()) a->SetTrigger("t_win");
  b_CanMove = false;
  StartSequence(Cheer());
}

engine::Co MainSceneGril::Cheer() {
  co_await engine::Wait::RealSeconds(kCardAfter);
  if (MainEnemyContainer* c = MainEnemyContainer::Instance()) {
    // This scope closes before the next wait; held across it, it would overwrite draws made
    // meanwhile with an old random state.
    DefenceDrawScope draws;
    c->ThrowRes(LootObject::Card, transform().position(), 1);
  }
  co_await engine::Wait::RealSeconds(kGoneAfter - kCardAfter);
  DefenceDrawScope draws;
  QuindleUtils::InstantiatePrefab(kWinEffect, transform().position(), engine::math::Identity(), nullptr);
  // Listeners hear of the win before the destroy, while the girl they look up still exists.
  ED_OnGirlWin.Invoke(this);
  engine::Transform* parent = transform().parent();
  world().Destroy(parent ? &parent->object() : &object());
}

}  // namespace game
