/*
 * Drives an enemy that walks by a navigation agent, from patrol through chase to the way home.
 * Update runs the base step first, then the knock-back, the agent's stop flag and the chase
 * distance. StartChasing, reached by sight or by a hit, stores the steered body and fires
 * kTargetFound; UpdateTarget keeps targetPos fresh, and GiveUpOrFace fires kTargetLost once the
 * trail is cold. The agent starts disabled, and the SetNavMesh methods switch it on or off, so
 * they must run before HeadFor, which drops a request while the agent is off the mesh.
 */
#include "game/enemies/MovableEnemyBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/types/GameConstant.h"
#include "game/enemies/IScanLine.h"
#include "game/enemies/PatrolPath.h"
#include "game/framework/sound/Haptics.h"
#include "game/ui/hud/world/IHudUI.h"

#include <algorithm>
#include <cmath>

namespace game {

static const bool kMovableEnemyBaseReg = engine::RegisterComponent<MovableEnemyBase>("MovableEnemyBase");

using GC = GameConstant;

// --- creation and frame -----------------------------------------------------------------

void MovableEnemyBase::Awake() {
  NavMesh = GetComponent<engine::NavMeshAgent>();
  if (engine::NavMeshAgent* agent = NavMesh.Get()) {
    // The agent stays off until a state calls SetNavMeshPatrol or SetNavMeshChasing. DrawWalkPoint
    // later reads the area mask set here.
    agent->SetEnabled(false);
    agent->areaMask = static_cast<uint32_t>(GC::NavLayerMask_Enemy);
  }
  // An animator set through the field wins; only an empty one is filled from this object.
  if (!mAnimator) mAnimator = GetComponent<engine::Animator>();
  startPos = transform().position();
  EnemyBase::Awake();
  RegisterMessage("Jump", [this](const engine::MessageArg&) { Jump(); });
  RegisterMessage("JumpUp", [this](const engine::MessageArg&) { JumpUp(); });
  RegisterMessage("JumpDown", [this](const engine::MessageArg&) { JumpDown(); });
}

void MovableEnemyBase::Update() {
  EnemyBase::Update();
  UpdateHitBack();
  // The flag is rewritten every frame while the agent is enabled, so the end of an attack releases
  // the agent without a separate resume call.
  if (engine::NavMeshAgent* agent = NavMesh.Get(); agent && agent->enabled())
    agent->SetIsStopped((IsAttacking() && !CanMoveAttack) || IsControlled());
  UpdateChasing();
}

// --- small helpers ------------------------------------------------------------------------

PlayerContainer* MovableEnemyBase::Players() const {
  // The stored container comes first, then the global one. Either may be missing, so callers check
  // for null.
  if (PlayerContainer* pc = _playerContainer.Get()) return pc;
  return PlayerContainer::Instance();
}

engine::Transform* MovableEnemyBase::Body() const {
  const PlayerContainer* pc = Players();
  return pc ? pc->ControlledPlayerTrans() : nullptr;
}

// Life is read from MasterPlayer, while Body gives the controlled player's transform, so a living
// hero does not guarantee a body to chase.
bool MovableEnemyBase::HeroAlive() const {
  const PlayerContainer* pc = Players();
  const PlayerBase* hero = pc ? pc->MasterPlayer.Get() : nullptr;
  return hero && !hero->IsDead();
}

void MovableEnemyBase::SetAnimBool(std::string_view name, bool v) const {
  if (engine::Animator* a = mAnimator.Get()) a->SetBool(name, v);
}

void MovableEnemyBase::SetAnimFloat(std::string_view name, float v) const {
  if (engine::Animator* a = mAnimator.Get()) a->SetFloat(name, v);
}

void MovableEnemyBase::SetAnimTrigger(std::string_view name) const {
  if (engine::Animator* a = mAnimator.Get()) a->SetTrigger(name);
}

// Gives nullptr both for no path and for an IPatrolPath that is not a PatrolPath.
PatrolPath* MovableEnemyBase::Path() const { return dynamic_cast<PatrolPath*>(patrolPath.Get()); }

bool MovableEnemyBase::AgentOn() const {
  const engine::NavMeshAgent* agent = NavMesh.Get();
  return agent && agent->enabled();
}

bool MovableEnemyBase::AgentOnMesh() const {
  const engine::NavMeshAgent* agent = NavMesh.Get();
  return agent && agent->isOnNavMesh();
}

void MovableEnemyBase::HeadFor(const engine::Vec3& point) {
  if (engine::NavMeshAgent* agent = NavMesh.Get(); agent && agent->isOnNavMesh()) agent->SetDestination(point);
}

// --- navigation -----------------------------------------------------------------------------

void MovableEnemyBase::SetNavMeshChasing() {
  if (engine::NavMeshAgent* agent = NavMesh.Get()) {
    agent->SetEnabled(true);
    // The factor is drawn anew on each call, so enemies with equal stats do not move in step: a
    // ChaseSpeed of 5 becomes something from 4 to 6.
    agent->speed = ChaseSpeed() * world().random().Range(0.8f, 1.2f);
    agent->angularSpeed = 360;
    agent->stoppingDistance = AttackRange();
  }
  SetAnimBool(GC::AniHashMoving, true);
}

void MovableEnemyBase::SetNavMeshPatrol() {
  if (engine::NavMeshAgent* agent = NavMesh.Get()) {
    agent->SetEnabled(true);
    agent->speed = MoveSpeed();
    agent->angularSpeed = 360;
    // The same radius decides in the patrol code that a node or walk point is reached, so the
    // agent's stop and that test go together.
    agent->stoppingDistance = PathReachingRadius;
  }
  SetAnimBool(GC::AniHashMoving, true);
}

void MovableEnemyBase::SetNavMeshStop() {
  if (engine::NavMeshAgent* agent = NavMesh.Get()) agent->SetEnabled(false);
}

void MovableEnemyBase::SetAniMoveSpeed() {
  const engine::NavMeshAgent* agent = NavMesh.Get();
  const float v = agent ? glm::length(agent->velocity()) : 0;
  // A standing enemy still gets a positive "MoveSpeed": with the default, v = 0 sends 0.1 while
  // "Moving" goes false.
  SetAnimFloat(GC::AniHashMoveSpeed, v > 0 ? v : minWalkSpeed);
  SetAnimBool(GC::AniHashMoving, v > 0);
}

bool MovableEnemyBase::IsNavAgentStop() const {
  const engine::NavMeshAgent* agent = NavMesh.Get();
  // No agent counts as stopped, so states that wait for the end of a walk do not hang. A pending
  // path is ruled out next, before the distance and path of the agent are consulted.
  if (!agent) return true;
  if (agent->pathPending()) return false;
  return agent->remainingDistance() <= agent->stoppingDistance || !agent->hasPath();
}

// --- senses and chase ----------------------------------------------------------------------

bool MovableEnemyBase::SeesBody(const engine::Transform& body) const {
  // A range search takes the straight distance, height included, and ignores walls: with a
  // SearchRange of 8, a body at 7.9 is seen and one at exactly 8 is not.
  if (TheSearchStyle() == SearchStyle::RangeSearch)
    return glm::length(body.position() - transform().position()) < SearchRange();
  const IScanLine* scan = mScan.Get();
  return scan && scan->IsHitPlayer();
}

void MovableEnemyBase::SearchTarget() {
  if (!IsActive() || !HeroAlive()) return;
  const engine::Transform* body = Body();
  if (body && SeesBody(*body)) StartChasing();
}

void MovableEnemyBase::StartChasing() {
  engine::Transform* body = Body();
  if (!body) return;
  // Set before the trigger, so that BeginChase has a current point to head for even if the state
  // changes inside TriggerEvent.
  targetPos = body->position();
  StateMachine.TriggerEvent(kTargetFound);
  SetTargetTrans(body);
  SetHaveTarget(true);
  // The distance count starts over here. Hit also ends in StartChasing, so each hit on a chasing
  // enemy grants it the full ChasingDistance again.
  lastFramePos = transform().position();
  mCurrentChasingDistance = 0;
  if (TheSearchStyle() == SearchStyle::ScanArea)
    if (IScanLine* scan = mScan.Get()) scan->ChangeToWarningState();
}

void MovableEnemyBase::EndChasing() {
  if (IScanLine* scan = mScan.Get()) scan->ChangeToNormalState();
  SetTargetTrans(nullptr);
  SetHaveTarget(false);
}

void MovableEnemyBase::UpdateChasing() {
  if (!HaveTarget()) return;
  const engine::Vec3 pos = transform().position();
  // Adds up the way walked, not the distance from the start: 3 units out and 3 back count as 6.
  mCurrentChasingDistance += glm::length(pos - lastFramePos);
  lastFramePos = pos;
  if (mCurrentChasingDistance <= ChasingDistance) return;
  if (IScanLine* scan = mScan.Get()) scan->ChangeToNormalState();
  // No event is fired here. The chase state finds out through UpdateTarget, which either sees the
  // body again or leaves the target empty, so that the lose time grows until GiveUpOrFace ends the
  // chase.
  SetTargetTrans(nullptr);
  mCurrentChasingDistance = 0;
  SetHaveTarget(false);
}

bool MovableEnemyBase::UpdateTarget() {
  if (!HeroAlive()) {
    EndChasing();
    return false;
  }
  engine::Transform* body = Body();
  // Without a body the target flag and targetPos stay as they were, so a short gap does not end
  // the chase.
  if (!body) return false;
  if (!TargetTrans()) {
    if (SeesBody(*body)) {
      SetTargetTrans(body);
      SetHaveTarget(true);
      return true;
    }
    SetHaveTarget(false);
    SetTargetTrans(nullptr);
    if (IScanLine* scan = mScan.Get()) scan->ChangeToNormalState();
    return false;
  }
  // The player changed bodies.
  if (TargetTrans() != body) SetTargetTrans(body);
  targetPos = body->position();
  return HaveTarget();
}

// --- hits --------------------------------------------------------------------------------------

void MovableEnemyBase::Hit(const HitBoxData& hit) {
  EnemyBase::Hit(hit);
  // Height is dropped, so knock-back and shake stay horizontal: direction (0.6, 0.5, 0.8) with
  // distance 2 gives a force of (1.2, 0, 1.6).
  const engine::Vec3 flat(hit.direction.x, 0, hit.direction.z);
  HitBack(flat * hit.hitBackDistance);
  if (!hit.isSmallWeapon) ScreenShake(flat, hit.screenShake);
  const DamageType t = hit.damageType;
  if (t != DamageType::Fire && t != DamageType::Poison && t != DamageType::Dot && !hit.isSmallWeapon)
    Haptics::Haptic(HapticTypes::RigidImpact);
  // A hit starts the chase without any sight test, even from outside the search range or the cone.
  StartChasing();
}

void MovableEnemyBase::HitBack(const engine::Vec3& hitForce) {
  // A zero force returns early and leaves a running knock-back alone. Any other force replaces
  // what is left of the old one; the two do not add up.
  if (hitForce == engine::Vec3(0)) return;
  thisHitbackForce = hitForce;
  leftHitBackTime = hitbackTime;
  SetAnimBool(GC::AniHashMoving, false);
}

void MovableEnemyBase::UpdateHitBack() {
  if (leftHitBackTime <= 0) return;
  SetAnimBool(GC::AniHashMoving, false);
  // The last step takes only the time left, so one knock-back covers exactly its force.
  const float step = std::min(world().time().deltaTime(), leftHitBackTime);
  // Time runs down even while the agent is off, so a push that cannot be applied lapses instead of
  // coming later. With hitbackTime 0.1 and frames of 0.04, the steps are 0.04, 0.04 and 0.02,
  // which move 40, 40 and 20 percent of the force.
  leftHitBackTime -= step;
  if (AgentOn() && AgentOnMesh() && hitbackTime > 0) NavMesh->Move(thisHitbackForce * step / hitbackTime);
}

void MovableEnemyBase::ScreenShake(const engine::Vec3& hitForce, float power) {
  const float len = glm::length(hitForce);
  // The force gives only the direction and power gives the strength. A length near zero yields no
  // impulse, which avoids dividing by it.
  Impulse(len < 0.00001f ? engine::Vec3(0) : hitForce / len * power);
}

// --- moves for animation events ----------------------------------------------------------------

void MovableEnemyBase::Jump() {
  // The agent is switched off first so that it does not compete with the tween for the position.
  // The completion callback holds a Ref rather than a bare pointer, because the enemy may be gone
  // when the tween ends.
  SetNavMeshStop();
  if (IHudUI* bar = HudUI()) bar->Hide(true);
  engine::Transform& t = transform();
  engine::Ref<MovableEnemyBase> self(this);
  engine::Tween::Jump(&t, t.position() + t.forward() * 3.0f, 5, 1, 1).SetTarget(&t).OnComplete([self] {
    if (MovableEnemyBase* e = self.Get())
      if (e->NavMesh) e->NavMesh->SetEnabled(true);
  });
}

void MovableEnemyBase::JumpUp() {
  // The agent stays off after this move; the completion of JumpDown switches it on again.
  SetNavMeshStop();
  if (IHudUI* bar = HudUI()) bar->Hide(true);
  engine::Tween::MoveY(&transform(), 10, 1).SetTarget(&transform());
}

void MovableEnemyBase::JumpDown() {
  engine::Transform& t = transform();
  // The step of 5 units forward happens at once; only the descent to height 0 is tweened.
  t.SetPosition(t.position() + t.forward() * 5.0f);
  engine::Ref<MovableEnemyBase> self(this);
  engine::Tween::MoveY(&t, 0, 1).SetTarget(&t).OnComplete([self] {
    if (MovableEnemyBase* e = self.Get())
      if (e->NavMesh) e->NavMesh->SetEnabled(true);
  });
}

// --- turning -------------------------------------------------------------------------------------

engine::Quat MovableEnemyBase::TurnTowards(const engine::Quat& from, const engine::Quat& to, float maxDegrees) {
  // The absolute value is taken because a quaternion and its negative are the same rotation. For a
  // turn of 90 degrees the dot is about 0.707 and the angle comes out as 90; with maxDegrees 30
  // the slerp goes a third of the way.
  const float dot = std::fabs(glm::dot(from, to));
  if (dot > 0.999999f) return to;
  const float angle = 2.0f * std::acos(std::min(dot, 1.0f)) * engine::math::kRad2Deg;
  if (angle == 0) return to;
  return engine::math::Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

void MovableEnemyBase::TurnToFace(const engine::Vec3& point, float maxDegrees, bool flat) {
  engine::Transform& t = transform();
  const engine::Vec3 pos = t.position();
  const engine::Vec3 look = flat ? engine::Vec3(point.x, pos.y, point.z) : point;
  // A point at the enemy's own position gives no direction to look in, so the rotation is kept.
  // With flat set, this also covers a point straight above or below.
  if (engine::math::SqrMagnitude(look - pos) < 1e-10f) return;
  // The local rotation LookAt would store, worked out without storing it only to replace it.
  const engine::Quat facing = engine::math::LookRotation(look - pos, engine::Vec3(0, 1, 0));
  const engine::Transform* parent = t.parent();
  // The facing is in world space, so the parent's rotation is taken out before it is compared with
  // the local rotation.
  const engine::Quat wanted = glm::normalize(parent ? glm::inverse(parent->rotation()) * facing : facing);
  t.SetLocalRotation(TurnTowards(t.localRotation(), wanted, maxDegrees));
}

void MovableEnemyBase::PlaceAimPoint(const engine::Vec3& point) {
  if (engine::Transform* aim = mAimTargetGo.Get()) aim->SetPosition(point);
}

void MovableEnemyBase::ResetAimPoint(const engine::Vec3& saved) {
  // PlaceAimPoint works in world space, but the rest position is local, so it stays right however
  // the enemy has moved. A caller must save the local position before the first placing.
  if (engine::Transform* aim = mAimTargetGo.Get()) aim->SetLocalPosition(saved);
}

// --- chase-to-strike -------------------------------------------------------------------------------

void MovableEnemyBase::BeginChase(bool animHaveTarget) {
  SetNavMeshChasing();
  HeadFor(targetPos);
  if (animHaveTarget) SetAnimBool(GC::AniHashHaveTarget, true);
}

void MovableEnemyBase::CountLoseTime(float& loseTargetTime, float dt) const {
  loseTargetTime = HaveTarget() ? 0 : loseTargetTime + dt;
}

bool MovableEnemyBase::GiveUpOrFace(float loseTargetTime, float maxDegrees, bool flat, bool mayGiveUp) {
  // Both conditions are needed: the agent first finishes its walk to the last known targetPos, and
  // only then may the lost time end the chase.
  if (mayGiveUp && IsNavAgentStop() && loseTargetTime > kLoseTargetSeconds) {
    StateMachine.TriggerEvent(kTargetLost);
    return true;
  }
  const engine::NavMeshAgent* agent = NavMesh.Get();
  // Turning by hand starts only within the stopping distance; before that the agent is still
  // walking.
  if (HaveTarget() && agent && agent->remainingDistance() <= agent->stoppingDistance)
    TurnToFace(targetPos, maxDegrees, flat);
  return false;
}

void MovableEnemyBase::WalkBack() {
  if (patrolStyle == PatrolStyle::PatrolWithPath) {
    // Entering Patrol picks the nearest node itself, so no destination is needed here.
    StateMachine.SwitchToState(static_cast<int>(EnemyState::Patrol), false);
    return;
  }
  SetNavMeshPatrol();
  HeadFor(startPos);
}

void MovableEnemyBase::ChaseToStrike(float dt, float& loseTargetTime) {
  SetAniMoveSpeed();
  // UpdateTarget must run before CountLoseTime, which reads the target flag it sets. With
  // rotateSpeed 20 and a frame of 0.02 s, the turn below is at most 0.8 degrees.
  if (UpdateTarget()) HeadFor(targetPos);
  CountLoseTime(loseTargetTime, dt);
  GiveUpOrFace(loseTargetTime, 2 * rotateSpeed * dt, false);
}

void MovableEnemyBase::StrikeLoseTarget() {
  SetAnimBool(GC::AniHashHaveTarget, false);
  WalkBack();
  SetAniMoveSpeed();
}

// --- patrol --------------------------------------------------------------------------------------

void MovableEnemyBase::TakeNearestNode() {
  const PatrolPath* path = Path();
  // Without a path, the index and nextTarget keep their old values.
  if (!path) return;
  currentPatrolPointIndex = path->GetClosetPathNodeIndex(transform().position());
  nextTarget = path->GetPositionOfPathNode(currentPatrolPointIndex);
}

bool MovableEnemyBase::DrawWalkPoint() {
  const engine::NavMeshAgent* agent = NavMesh.Get();
  const uint32_t mask = agent ? agent->areaMask : static_cast<uint32_t>(GC::NavLayerMask_Enemy);
  for (int i = 0; i < kWalkDraws; ++i) {
    engine::Vec3 point;
    if (GetRandomNewWayPoint(point, mask)) {
      nextTarget = point;
      walkPointFound_ = true;
      return true;
    }
  }
  // nextTarget is left untouched after a failed draw; this flag makes UpdateRandomWalk draw again
  // when the pause ends, before it walks.
  walkPointFound_ = false;
  if (!walkMissLogged_) {
    walkMissLogged_ = true;
    engine::Log::Error("{}: no walk point on the navigation mesh near {}, {}, {}; it stands", EnumName(roleType),
                       StartPos().x, StartPos().y, StartPos().z);
  }
  return false;
}

void MovableEnemyBase::StartWalkPause() {
  SetNavMeshStop();
  walkPauseLeft_ = world().random().Range(kWalkPauseMin, kWalkPauseMax);
}

void MovableEnemyBase::OnEnterPatrol(int /*prev*/) {
  walkPauseLeft_ = 0;
  switch (patrolStyle) {
    case PatrolStyle::PatrolWithPath: {
      SetNavMeshPatrol();
      TakeNearestNode();
      if (const PatrolPath* path = Path();
          path && glm::length(nextTarget - transform().position()) < PathReachingRadius) {
        // The nearest node may be the one the enemy already stands on, so it goes straight to the
        // following one.
        currentPatrolPointIndex = path->GetNextNodeIndex(currentPatrolPointIndex);
        nextTarget = path->GetPositionOfPathNode(currentPatrolPointIndex);
      }
      SetAnimBool(GC::AniHashMoving, true);
      HeadFor(nextTarget);
      break;
    }
    case PatrolStyle::RandomWalk:
      if (DrawWalkPoint()) {
        SetNavMeshPatrol();
        HeadFor(nextTarget);
      } else {
        StartWalkPause();
      }
      break;
    case PatrolStyle::Stay:
    case PatrolStyle::RotateOnly:
      SetAnimBool(GC::AniHashMoving, false);
      break;
  }
}

void MovableEnemyBase::UpdateRandomWalk() {
  if (walkPauseLeft_ > 0) {
    walkPauseLeft_ -= world().time().unscaledDeltaTime();
    if (walkPauseLeft_ > 0) return;
    walkPauseLeft_ = 0;
    // Normally the point was already drawn on arrival, before the pause, so a new draw is made
    // only if that one failed.
    if (!walkPointFound_ && !DrawWalkPoint()) {
      StartWalkPause();
      return;
    }
    SetNavMeshPatrol();
    HeadFor(nextTarget);
    return;
  }
  // Arrived, or stopped short of the point (it lies where the agent cannot reach, or the
  // enemy was sent home): the next point after a pause.
  const bool arrived = glm::length(nextTarget - transform().position()) <= PathReachingRadius;
  // AgentOn is checked too, so that a switched-off agent does not pass for one that stopped short
  // of its point.
  if (!arrived && !(AgentOn() && IsNavAgentStop())) return;
  DrawWalkPoint();
  StartWalkPause();
}

void MovableEnemyBase::OnUpdatePatrol(float /*dt*/, float /*timeInState*/) {
  switch (patrolStyle) {
    case PatrolStyle::PatrolWithPath:
      if (const PatrolPath* path = Path();
          path && glm::length(nextTarget - transform().position()) <= PathReachingRadius) {
        currentPatrolPointIndex = path->GetNextNodeIndex(currentPatrolPointIndex);
        nextTarget = path->GetPositionOfPathNode(currentPatrolPointIndex);
        // The destination is set only when the node changes, not every frame.
        HeadFor(nextTarget);
      }
      break;
    case PatrolStyle::RandomWalk:
      UpdateRandomWalk();
      break;
    case PatrolStyle::Stay:
    case PatrolStyle::RotateOnly:
      break;
  }
  SetAniMoveSpeed();
  // Sight comes last because it may take the state machine out of Patrol, and the walk animation
  // written above should not override what the next state sets.
  SearchTarget();
}

void MovableEnemyBase::OnExitPatrol(int /*next*/) {
  walkPauseLeft_ = 0;
  // Heading for its own position ends the patrol walk, so the agent does not carry the old
  // destination into the next state.
  if (AgentOnMesh()) NavMesh->SetDestination(transform().position());
  engine::Tween::KillTarget(&transform());
  SetAnimBool(GC::AniHashMoving, false);
}

// --- losing the target ---------------------------------------------------------------------------

void MovableEnemyBase::OnEnterLoseTarget(int /*prev*/) {
  EndChasing();
  switch (patrolStyle) {
    case PatrolStyle::RandomWalk:
      // A random walker has no home to return to, so it patrols again at once. The other styles
      // walk first and leave this state in OnUpdateLoseTarget.
      StateMachine.SwitchToState(static_cast<int>(EnemyState::Patrol), true);
      break;
    case PatrolStyle::PatrolWithPath:
      TakeNearestNode();
      SetNavMeshPatrol();
      HeadFor(nextTarget);
      break;
    case PatrolStyle::Stay:
    case PatrolStyle::RotateOnly:
      SetNavMeshPatrol();
      HeadFor(startPos);
      break;
  }
}

void MovableEnemyBase::OnUpdateLoseTarget(float /*dt*/, float /*timeInState*/) {
  SetAniMoveSpeed();
  // A path still being computed does not count as stopped, so the state is not left in the frames
  // before the walk home begins.
  if (IsNavAgentStop()) StateMachine.SwitchToState(static_cast<int>(EnemyState::Patrol), false);
}

void MovableEnemyBase::OnEnterControlled(int prev) {
  EnemyBase::OnEnterControlled(prev);
  SetAnimTrigger(GC::AniHashControl);
  // With the agent disabled, Update skips its stop flag; a later SetNavMesh call for patrol or
  // chase must enable it again.
  SetNavMeshStop();
}

}  // namespace game
