/*
 * Connects the boss's state handlers to the state machine and runs it on each playing frame,
 * followed by the push-back and the agent's stop flag. A hit passes through the base handling,
 * restarts the scale punch, stores a push that Update spends over the next frames, and then checks
 * the phase. The handlers of the boss kinds build on the band walk, idle wait and summon helpers
 * here. They have to end their states through SetNextState, since the only automatic transition
 * registered here is the one to Dead.
 */
#include "game/enemies/bosses/BossBase.h"

#include "engine/anim/Animator.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/props/PropHolder.h"
#include "game/data/save/GameData.h"
#include "game/data/types/GameConstant.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Haptics.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

namespace {
// State ids are the enum's own values, which lets BossState() cast the machine's current id
// straight back.
constexpr int id(BossBase::BossBaseState s) { return static_cast<int>(s); }
}  // namespace

// --- creation and activation ---------------------------------------------------------------

void BossBase::Start() {
  EnemyBase::Start();
  ownScale_ = transform().localScale();
}

void BossBase::Awake() {
  EnemyBase::Awake();
  NavMesh = GetComponent<engine::NavMeshAgent>();
  if (NavMesh) NavMesh->areaMask = static_cast<uint32_t>(GameConstant::NavLayerMask_Enemy);
  // Replaces the field's default with the configured Phase1 speed, before any walk hands it to the
  // agent.
  moveSpeed = normalSpeed;
}

void BossBase::InitFsm() {
  using S = BossBaseState;
  LightFsm& fsm = StateMachine;
  // Start has no update handler: a boss in it does nothing per frame until something switches it
  // out.
  fsm.AddState(id(S::Start), [this](int p) { OnEnterStart(p); }, [this](int n) { OnExitStart(n); });
  fsm.AddState(
      id(S::Idle), [this](int p) { OnEnterIdle(p); }, [this](int n) { OnExitIdle(n); },
      [this](float dt, float t) { OnUpdateIdle(dt, t); });
  fsm.AddState(
      id(S::Moving), [this](int p) { OnEnterMoving(p); }, [this](int n) { OnExitMoving(n); },
      [this](float dt, float t) { OnUpdateMoving(dt, t); });
  fsm.AddState(
      id(S::Attack), [this](int p) { OnEnterAttack(p); }, [this](int n) { OnExitAttack(n); },
      [this](float dt, float t) { OnUpdateAttack(dt, t); });
  fsm.AddState(
      id(S::Dead), [this](int p) { OnEnterDead(p); }, [this](int n) { OnExitDead(n); },
      [this](float dt, float t) { OnUpdateDead(dt, t); });
  // Death can interrupt any state through this trigger, so the handlers need no death check of
  // their own.
  fsm.AddAnyToTransition(id(S::Dead), kDied);
}

void BossBase::OnActive() {
  EnemyBase::OnActive();
  // Follows the base activation, so the Idle entry of the boss kind runs on an enemy that is
  // already active.
  SwitchTo(BossBaseState::Idle);
}

// --- per frame -----------------------------------------------------------------------------

void BossBase::Update() {
  if (IsDead()) return;
  // Outside Playing the state clock and a running push both stand still and resume where they
  // were.
  if (GameManager::mGameState() != GameState::Playing) return;
  StateMachine.Update(world().time().deltaTime());
  UpdateHitBack();
  // Written after the states have run, so it has the last word on the stop flag each frame:
  // stopped while attacking without CanMoveAttack, released otherwise. A handler that changes the
  // flag itself is overruled here.
  if (engine::NavMeshAgent* agent = NavMesh.Get(); agent && agent->enabled())
    agent->SetIsStopped(IsAttacking() && !CanMoveAttack);
}

// --- next state ----------------------------------------------------------------------------

void BossBase::SetNextState() {
  using S = BossBaseState;
  static const std::vector<S> kAny = {S::Attack, S::Idle, S::Moving};
  switch (BossState()) {
    case S::Start: SwitchTo(QuindleUtils::RandomList(kAny)); break;
    case S::Idle: SwitchTo(S::Moving); break;
    case S::Moving: SwitchTo(S::Attack); break;
    // With the default bands, a body 3 m away always brings another attack, while one at 7 m
    // leaves the choice to chance, which may also pick Attack again.
    case S::Attack: SwitchTo(GetDistanceType() == DistanceType::Near ? S::Attack : QuindleUtils::RandomList(kAny)); break;
    case S::Dead: break;
  }
}

// --- bands -----------------------------------------------------------------------------------

engine::Transform* BossBase::ControlledTrans() const {
  // The linked container comes first; the shared instance serves only while there is no link.
  PlayerContainer* pc = _playerContainer ? _playerContainer.Get() : PlayerContainer::Instance();
  return pc ? pc->ControlledPlayerTrans() : nullptr;
}

BossBase::DistanceType BossBase::GetDistanceType() const {
  const engine::Transform* body = ControlledTrans();
  if (!body) return DistanceType::Far;
  const float d = engine::math::Magnitude(body->position() - transform().position());
  // The upper ends are exclusive, so touching bands do not overlap: with the defaults 4 m is
  // Middle and 10 m is Far. FarRange is not consulted, so 25 m is Far too, as is a distance in a
  // gap between the other two ranges.
  if (NearRange.x <= d && d < NearRange.y) return DistanceType::Near;
  if (MiddleRange.x <= d && d < MiddleRange.y) return DistanceType::Middle;
  return DistanceType::Far;
}

float BossBase::GetRandomDistance(DistanceType band) const {
  const engine::Vec2* range = nullptr;
  switch (band) {
    case DistanceType::Near: range = &NearRange; break;
    case DistanceType::Middle: range = &MiddleRange; break;
    case DistanceType::Far: range = &FarRange; break;
  }
  // Reached with a null range only when an integer outside the enum was cast to a band.
  if (!range) return 0;
  return world().random().Range(range->x, range->y);
}

// --- phases ----------------------------------------------------------------------------------

void BossBase::PhaseChangeCheck() {
  const float hp = static_cast<float>(CurrentHp()), max = static_cast<float>(MaxHp());
  // The else allows one phase per check. With 100 health and the default ratios, a hit from 100
  // down to 20 enters Phase2, and Phase3 follows at the next check. No branch leads back, so
  // regained health does not slow the boss again.
  if (_bossPhase == BossPhase::Phase1 && hp < MiddleHpRatio * max) PhaseChange();
  else if (_bossPhase == BossPhase::Phase2 && hp < LowHpRatio * max) PhaseChange();
}

void BossBase::PhaseChange() {
  if (_bossPhase == BossPhase::Phase1) {
    _bossPhase = BossPhase::Phase2;
    moveSpeed = middleSpeed;
  } else if (_bossPhase == BossPhase::Phase2) {
    _bossPhase = BossPhase::Phase3;
    moveSpeed = fastSpeed;
  }
}

// --- hits ------------------------------------------------------------------------------------

void BossBase::Hit(const HitBoxData& hit) {
  // The base goes first, so the phase check at the end reads the health left after this hit.
  EnemyBase::Hit(hit);
  engine::Transform& own = transform();
  // A punch cut off midway leaves the scale distorted. Restoring the boss's own scale before the
  // next punch keeps rapid hits from starting at the swollen size and drifting away from it.
  engine::Tween::KillTarget(&own);
  own.SetLocalScale(ownScale_);
  engine::Tween::PunchScale(&own, Vec3(0.2f), 0.1f, 10, 1);
  // Damage that comes in many small ticks, and small weapons, give no vibration.
  const bool soft = hit.damageType == DamageType::Fire || hit.damageType == DamageType::Poison ||
                    hit.damageType == DamageType::Dot || hit.isSmallWeapon;
  if (!soft) Haptics::Haptic(HapticTypes::RigidImpact);
  // The height is dropped so the push stays level. Direction (0.6, 0, 0.8) with a distance of 2
  // gives (1.2, 0, 1.6), a push of 2 m.
  HitBack(Vec3(hit.direction.x * hit.hitBackDistance, 0, hit.direction.z * hit.hitBackDistance));
  PhaseChangeCheck();
}

void BossBase::HitBack(const Vec3& force) {
  thisHitbackForce = force;
  leftHitBackTime = hitbackTime;
}

void BossBase::UpdateHitBack() {
  if (leftHitBackTime <= 0) return;
  const float dt = world().time().deltaTime();
  // The last frame runs only what is left of the push, so the whole force is travelled.
  const float run = std::min(dt, leftHitBackTime);
  leftHitBackTime -= dt;
  // Each frame travels its share of the force: 2 m over 0.1 s at frames of 0.04 s gives 0.8, 0.8
  // and 0.4 m. The test on hitbackTime avoids a division by zero.
  const Vec3 step = hitbackTime > 0 ? thisHitbackForce * run / hitbackTime : thisHitbackForce;
  engine::NavMeshAgent* agent = NavMesh.Get();
  if (agent && agent->enabled() && agent->isOnNavMesh()) agent->Move(step);
  else transform().Translate(-step, engine::Space::Self);
  if (leftHitBackTime <= 0) AniSetBool(AniMoving, true);
}

void BossBase::ScreenShake(const Vec3& force, float power) {
  const float len = engine::math::Magnitude(force);
  // Only the direction of the force counts, the strength is power: (3, 0, 4) with power 0.5
  // becomes (0.3, 0, 0.4). A force of almost no length gives zero instead of a division by it.
  const Vec3 v = len <= 0.00001f ? Vec3(0) : force / len * power;
  if (impulseSource) impulseSource->GenerateImpulseWithVelocity(v);
}

// --- death -----------------------------------------------------------------------------------

void BossBase::OnEnterDead(int prev) {
  EnemyBase::OnEnterDead(prev);
  // Outside the Crazy mode the enemy's own death entry already cleared the part.
  if (GameData::Instance().CurrentGameType == GameType::CrazyStage && IsCrazyStageBoss())
    if (EnemyContainer* current = EnemyContainer::Instance()) current->KillAll();
}

// --- navigation, animation, turning ------------------------------------------------------------

void BossBase::SetNavMeshMove(float stopDistance) {
  if (engine::NavMeshAgent* agent = NavMesh.Get()) {
    agent->SetEnabled(true);
    agent->SetIsStopped(false);
    // Copied at this moment, so a phase change during a walk shows in the agent's speed from the
    // next call on.
    agent->speed = moveSpeed;
    agent->angularSpeed = 360;
    // Two metres is the floor: asking for 0.5 gives 2, asking for 5 gives 5.
    agent->stoppingDistance = std::max(stopDistance, 2.0f);
  }
  AniSetBool(AniMoving, true);
}

void BossBase::SetNavMeshStop() {
  if (engine::NavMeshAgent* agent = NavMesh.Get(); agent && agent->enabled()) agent->SetIsStopped(true);
  AniSetBool(AniMoving, false);
}

bool BossBase::IsNavAgentStop() const {
  const engine::NavMeshAgent* agent = NavMesh.Get();
  // A boss without an agent counts as arrived, so a walk waiting on this answer still ends.
  if (!agent) return true;
  // Tested before the distance, because a path still being computed has no meaningful remaining
  // distance and could pass for an arrival.
  if (agent->pathPending()) return false;
  return agent->remainingDistance() <= agent->stoppingDistance || !agent->hasPath();
}

void BossBase::SetAniMoveSpeed() {
  float speed = 0;
  if (const engine::NavMeshAgent* agent = NavMesh.Get()) speed = engine::math::Magnitude(agent->velocity());
  // Only an exact zero is replaced; a slow but moving agent reports its true speed.
  AniSetFloat(AniMoveSpeed, speed == 0 ? minWalkSpeed : speed);
}

void BossBase::RotateToTarget() {
  const engine::Transform* body = ControlledTrans();
  if (!body) return;
  engine::Transform& own = transform();
  const engine::Quat from = own.localRotation();
  const Vec3 p = body->position();
  // LookAt serves only to compute the full turn. The rotation saved before it is the starting
  // point of the limited turn set below, so the boss does not snap round. With rotateSpeed 180 and
  // a frame of 0.02 s it turns by at most 7.2 degrees.
  own.LookAt(Vec3(p.x, 0, p.z));
  const engine::Quat to = own.localRotation();
  own.SetLocalRotation(engine::math::RotateTowards(from, to, 2 * rotateSpeed * world().time().deltaTime()));
}

void BossBase::AniSetBool(std::string_view name, bool v) {
  if (engine::Animator* a = mAnimator.Get()) a->SetBool(name, v);
}
void BossBase::AniSetFloat(std::string_view name, float v) {
  if (engine::Animator* a = mAnimator.Get()) a->SetFloat(name, v);
}
void BossBase::AniTrigger(std::string_view name) {
  if (engine::Animator* a = mAnimator.Get()) a->SetTrigger(name);
}

float BossBase::RealNow() const { return static_cast<float>(world().time().realtimeSinceStartup()); }

Vec3 BossBase::RandomInsideUnitSphere() const {
  engine::Random& random = world().random();
  for (;;) {
    const Vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    // Points of the cube outside the ball are thrown away and drawn again, which keeps the spread
    // even: (1, 1, 0) has a squared length of 2 and is rejected. About half the tries succeed, so
    // the number of values taken from the generator varies from call to call.
    if (engine::math::Dot(p, p) <= 1) return p;
  }
}

// --- shared movement patterns ------------------------------------------------------------------

Vec3 BossBase::KeepDistanceTarget(const Vec3& from, float distance) const {
  Vec3 offset = transform().position() - from;
  const float len = engine::math::Magnitude(offset);
  // The offset is only ever shortened. For a distance of 4, a boss 10 m away is sent to the point
  // 4 m from the body on the line between them; a boss 3 m away gets its own position and does not
  // back off.
  if (len > distance && len > 0) offset *= distance / len;
  return from + offset;
}

void BossBase::EnterBandWalk(const WalkStyle& style) {
  // The band is drawn by chance and says where the boss wants to be, not where it is now. It stays
  // fixed for this walk, and UpdateBandWalk reads it together with the distance drawn from it.
  currentDistanceType = static_cast<DistanceType>(QuindleUtils::RandomInt(0, 2));
  distance = GetRandomDistance(currentDistanceType);
  if (const engine::Transform* body = ControlledTrans()) {
    Vec3 p = body->position();
    if (currentDistanceType == DistanceType::Near) {
      if (style.enterFlat) p.y = 0;
      _targetPos = KeepDistanceTarget(p, distance);
      AniSetFloat(AniMoveX, 0);
      AniSetFloat(AniMoveY, 0.1f);
    } else {
      const Vec3 u = QuindleUtils::RandomOnSphere(1, false);
      // The other bands head for one spot beside the body, on ground height 0, chosen here once;
      // later updates do not move it when the body walks on.
      _targetPos = Vec3(p.x + u.x * distance, 0, p.z + u.z * distance);
    }
  }
  // The agent is enabled and released before it gets its destination below.
  SetNavMeshMove(2);
  AniSetBool(AniMoving, true);
  // With no controlled body, _targetPos is left over from an earlier walk, so it is not handed to
  // the agent.
  if (ControlledTrans())
    if (engine::NavMeshAgent* agent = NavMesh.Get()) agent->SetDestination(_targetPos);
}

void BossBase::UpdateBandWalk(const WalkStyle& style, float timeInState) {
  SetAniMoveSpeed();
  engine::NavMeshAgent* agent = NavMesh.Get();
  if (const engine::Transform* body = ControlledTrans()) {
    Vec3 p = body->position();
    if (currentDistanceType == DistanceType::Near) {
      if (style.updateFlat) p.y = 0;
      _targetPos = KeepDistanceTarget(p, distance);
      // Near follows the body: the goal is worked out again on every update.
      if (agent) agent->SetDestination(_targetPos);
    } else {
      if (style.faceFlat) p.y = 0;
      transform().LookAt(p);
      Vec3 v = agent ? agent->velocity() : Vec3(0);
      const float len = engine::math::Magnitude(v);
      // A standing agent has no direction; zero here sets both strafing values to zero and avoids
      // dividing by a vanishing length.
      v = len <= 0.00001f ? Vec3(0) : v / len;
      const Vec3 w = engine::math::AngleAxis(transform().localEulerAngles().y, Vec3(0, 1, 0)) * Vec3(v.x, v.z, 0);
      AniSetFloat(AniMoveX, w.x);
      AniSetFloat(AniMoveY, w.y);
    }
  }
  // The first half second cannot end the walk, otherwise one that starts within the stopping
  // distance would be over at once. maxWalkTime ends a walk that does not arrive, by default after
  // 10 seconds.
  if (timeInState > 0.5f && (IsNavAgentStop() || timeInState > maxWalkTime)) SetNextState();
}

void BossBase::ExitBandWalk() { AniSetBool(AniMoving, false); }

void BossBase::EnterIdleWait(std::string_view taunt) {
  if (GetDistanceType() == DistanceType::Near) {
    // SetNextState chooses by the current state, so the machine must already be in Idle here for
    // this to lead on to Moving. The return keeps the taunt and the stop from acting on the state
    // just entered.
    SetNextState();
    return;
  }
  if (!taunt.empty()) AniTrigger(taunt);
  SetNavMeshStop();
}

void BossBase::UpdateIdleWait(float timeInState, float idleTime) {
  if (timeInState > idleTime) SetNextState();
}

// --- summons ---------------------------------------------------------------------------------

engine::SceneObject* BossBase::SpawnEnemy(const EnemyData& data, const Vec3& pos) {
  engine::Transform* parent = transform().parent();
  // A boss with no parent, or whose parent has none, passes a null parent to the instantiation.
  engine::Transform* grand = parent ? parent->parent() : nullptr;
  engine::World::InstantiateOptions options;
  options.parent = grand;
  options.position = &pos;
  engine::SceneObject* go = world().Instantiate(data.enemy.path, options);
  // InitSpawnEnemy accepts this nullptr, so the two calls can follow each other without a check
  // between them.
  if (!go) return nullptr;
  go->transform().SetPosition(pos);
  go->transform().SetLocalRotation(engine::math::Identity());
  go->transform().SetLocalScale(Vec3(0.1f));
  return go;
}

EnemyBase* BossBase::InitSpawnEnemy(engine::SceneObject* enemy, const EnemyData& data) {
  if (!enemy) return nullptr;
  EnemyBase* e = enemy->GetComponentInChildren<EnemyBase>(true);
  if (!e) return nullptr;
  e->InitSpawnEnemy(data.level, false);
  return e;
}

engine::SceneObject& BossBase::ThrownBody(engine::SceneObject* made, EnemyBase* enemy) {
  // The caller must hold at least one of the two: with no enemy, made is dereferenced unchecked.
  return enemy ? enemy->object() : *made;
}

BossBase::ThrowData BossBase::SummonThrowData() const {
  const PropHolder* holder = propHolder.Get();
  // Without a prop holder a summon is thrown with 20 damage and no knock-back, the same numbers
  // the lookups below are given.
  if (!holder) return {20, 0};
  // The cast cuts off the fraction: a ramming value of 37.9 becomes 37 damage.
  return {static_cast<int>(holder->GetPropValueF(PropType::RammingDamage, CurrentLevel(), 20)),
          holder->GetPropValueF(PropType::KnockBack, CurrentLevel(), 0)};
}

}  // namespace game
