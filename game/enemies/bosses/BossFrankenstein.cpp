/*
 * Fills in the idle, walk and attack hooks that BossBase declares. OnEnterAttack stores one attack
 * in _attackType, OnUpdateAttack times it by the seconds spent in the state, and OnExitAttack
 * lifts the invincibility and turns the agent back on. The throw spans several calls:
 * SummonEnemyOnce subscribes to the clip's events, ThrowShow puts an enemy in the hand, Throw
 * releases it, and isThrowed then lets the state end. throwEnemy and throwEnemyGo carry the enemy
 * from one event to the other.
 */
#include "game/enemies/bosses/BossFrankenstein.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/bullets/thrown/BulletThrowEnemy.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "game/combat/weapons/melee/MeleeWeaponBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {

using engine::Vec3;

// Nothing reads this constant; its initialiser registers the type under the name during static
// initialisation.
static const bool kBossFrankensteinReg = engine::RegisterComponent<BossFrankenstein>("BossFrankenstein");

namespace {
// Frankenstein reads the Near target in 3D on entry and on the ground afterwards.
constexpr BossBase::WalkStyle kWalk{.enterFlat = false, .updateFlat = true, .faceFlat = true};
}  // namespace

void BossFrankenstein::Fields(engine::FieldList<BossFrankenstein>& f) {
  BossBase::Fields(f);
  f.Field("summonEnemys", &BossFrankenstein::summonEnemys)
      .Field("meleeWeapons", &BossFrankenstein::meleeWeapons)
      .Field("summonCoolTime", &BossFrankenstein::summonCoolTime)
      .Field("maxSummonNumber", &BossFrankenstein::maxSummonNumber)
      .Field("throwPointGo", &BossFrankenstein::throwPointGo)
      .Field("MyCollider", &BossFrankenstein::MyCollider)
      .Field("meleeAttackTime", &BossFrankenstein::meleeAttackTime)
      .Field("jumpUpTime", &BossFrankenstein::jumpUpTime)
      .Field("jumpDownTime", &BossFrankenstein::jumpDownTime)
      .Field("JumpDownIndicatorGo", &BossFrankenstein::JumpDownIndicatorGo)
      .Field("JumpDownIndicatorInsideTrans", &BossFrankenstein::JumpDownIndicatorInsideTrans);
}

void BossFrankenstein::Awake() {
  BossBase::Awake();
  _meleeAttackAnimationEvent = GetComponentInChildren<MeleeAttackAnimationEvent>(true);
}

// --- idle and walk -------------------------------------------------------------------------

void BossFrankenstein::OnEnterIdle(int) { EnterIdleWait(AniTaunt); }
void BossFrankenstein::OnUpdateIdle(float, float t) { UpdateIdleWait(t, 2.5f); }
void BossFrankenstein::OnEnterMoving(int) { EnterBandWalk(kWalk); }
void BossFrankenstein::OnUpdateMoving(float, float t) { UpdateBandWalk(kWalk, t); }
void BossFrankenstein::OnExitMoving(int) {
  ExitBandWalk();
  engine::Log::Info("Leave Moving");
}

// --- attacks -------------------------------------------------------------------------------

bool BossFrankenstein::CanSummon() const {
  // The initial lastSummonTime of -999 leaves the first summon free of the cool-down. With
  // maxSummonNumber at 4, three configured waves pass the second test and four fail it.
  return RealNow() - lastSummonTime > summonCoolTime && static_cast<int>(summonEnemys.size()) < maxSummonNumber;
}

void BossFrankenstein::OnEnterAttack(int prev) {
  engine::Log::Info("OnEnterAttack{}", prev);
  SetNavMeshStop();
  // The agent is off for the whole attack, so the leap can set the position itself; OnExitAttack
  // turns it on again.
  if (engine::NavMeshAgent* agent = NavMesh.Get()) agent->SetEnabled(false);
  switch (GetDistanceType()) {
    case DistanceType::Near:
      _attackType = AttackType::Melee;
      for (auto& w : meleeWeapons)
        if (w) w->object().SetActive(true);
      AniTrigger(AniMelee);
      break;
    case DistanceType::Middle:
      if (CanSummon()) {
        SummonEnemyOnce();
      } else {
        _attackType = AttackType::Jump;
        isJumpUp = true;
        AniTrigger(AniJumpUp);
        // As a trigger the collider blocks nothing while the leap carries the boss onto the
        // player. Landing makes it solid again.
        if (MyCollider) MyCollider->SetIsTrigger(true);
      }
      break;
    case DistanceType::Far:
      // When no summon is allowed the state is left at once, with _attackType still None, so
      // OnUpdateAttack has nothing to run.
      if (CanSummon()) SummonEnemyOnce();
      else SetNextState();
      break;
  }
}

void BossFrankenstein::SummonEnemyOnce() {
  _attackType = AttackType::Throw;
  // listening_ prevents a second subscription, which would run ThrowShow and Throw twice for one
  // clip.
  if (MeleeAttackAnimationEvent* relay = _meleeAttackAnimationEvent.Get(); relay && !listening_) {
    relay->mThrowShowEventCalled += {this, &BossFrankenstein::ThrowShow};
    relay->mThrowEventCalled += {this, &BossFrankenstein::Throw};
    listening_ = true;
  }
  AniTrigger(AniThrow);
  const Vec3 at = transform().position() + Vec3(0, 0.02f, 0);
  const engine::Quat facing = engine::math::LookRotation(transform().forward());
  engine::SceneObject* effect = QuindleUtils::InstantiatePrefab(kTankAppearEffect, at, facing, nullptr);
  throwEffectGo = effect;
  // Five seconds is the upper limit; Throw removes the effect earlier, at the release.
  if (effect) world().Destroy(effect, 5);
}

void BossFrankenstein::ThrowShow() {
  engine::Log::Info("AttackThrow ThrowShow");
  const std::vector<EnemyData> batch = OneWaveEnemy::PickAndExpand(summonEnemys);
  // The cool-down starts when the enemy is shown, not when the attack begins, and an empty pick
  // starts it too.
  lastSummonTime = RealNow();
  if (batch.empty()) {
    // Nothing to pick up: the throw is over, so the attack can end on its clock.
    isThrowed = true;
    return;
  }
  // The whole batch is expanded, but one random entry of it is spawned: the hand holds a single
  // enemy per throw.
  StartSequence(CoSpawnEnemy(QuindleUtils::RandomList(batch)));
}

engine::Co BossFrankenstein::CoSpawnEnemy(EnemyData data) {
  engine::Log::Info("AttackThrow CoSpawnEnemy");
  engine::SceneObject* hand = throwPointGo ? throwPointGo.Get() : &object();
  engine::SceneObject* go = world().Instantiate(data.enemy.path, &hand->transform());
  // A failed spawn counts as thrown; otherwise OnUpdateAttack would wait for a release that has
  // nothing to release.
  if (!go) {
    isThrowed = true;
    co_return;
  }
  // Clearing the local pose puts the enemy exactly on its parent, the hand, or the boss itself
  // when no throwPointGo is set.
  go->transform().SetLocalPosition(Vec3(0));
  go->transform().SetLocalRotation(engine::math::Identity());
  go->transform().SetLocalScale(Vec3(1));
  throwEnemyGo = go;
  throwEnemy = InitSpawnEnemy(go, data);
  co_await engine::Wait::Frame();
}

void BossFrankenstein::Throw() {
  engine::SceneObject* go = throwEnemyGo.Get();
  // Both references are needed: a release event with no enemy in the hand does nothing and leaves
  // isThrowed as it was.
  if (!go || !throwEnemy) return;
  // Moved from the hand to the shared container, so the flying enemy no longer follows the boss's
  // arm.
  if (EnemyContainer* c = EnemyContainer::Instance()) go->transform().SetParent(&c->transform(), true);
  auto* bullet = go->AddComponent<BulletThrowEnemy>();
  const ThrowData d = SummonThrowData();
  BulletData data;
  data.damage = d.damage;
  data.knockBack = d.knockBack;
  bullet->InitBullet(UserType::Enemy, transform().forward(), data);
  // Emptied so that another release event cannot throw the same enemy again.
  throwEnemy.Reset();
  throwEnemyGo.Reset();
  isThrowed = true;
  if (engine::SceneObject* effect = throwEffectGo.Get()) world().Destroy(effect);
}

void BossFrankenstein::StopListening() {
  if (!listening_) return;
  // The flag is cleared even if the relay is gone, so a later summon can subscribe afresh.
  if (MeleeAttackAnimationEvent* relay = _meleeAttackAnimationEvent.Get()) {
    relay->mThrowShowEventCalled -= {this, &BossFrankenstein::ThrowShow};
    relay->mThrowEventCalled -= {this, &BossFrankenstein::Throw};
  }
  listening_ = false;
}

void BossFrankenstein::OnUpdateAttack(float dt, float t) {
  switch (_attackType) {
    case AttackType::Throw:
      // The boss keeps turning to its target until the release, and the throw goes along its
      // forward direction at that moment.
      if (!isThrowed) RotateToTarget();
      // Both conditions must hold: an early release still waits out three seconds, and a late one
      // holds the state open. isThrowed is reset here for the next throw.
      if (t > 3 && isThrowed) {
        isThrowed = false;
        StopListening();
        SetNextState();
      }
      break;
    case AttackType::Jump: {
      RotateToTarget();
      engine::Transform* body = ControlledTrans();
      // For one second in the air the boss homes in on the player at up to 10 units per second, so
      // it covers at most about 10 units. Invincibility begins here and lasts until OnExitAttack.
      if (t > 2 && t < 3 && isJumpUp) {
        SetIsInvincible(true);
        if (JumpDownIndicatorGo) JumpDownIndicatorGo->SetActive(true);
        if (body) transform().SetPosition(engine::math::MoveTowards(transform().position(), body->position(), 10 * dt));
      }
      // The inner marker grows from 0 to 1 as the landing nears: with jumpUpTime 4, t = 3 gives (3
      // - 2) / (4 - 2) = 0.5. The range test also keeps the divisor above zero.
      if (t > 2 && t < jumpUpTime && JumpDownIndicatorInsideTrans)
        JumpDownIndicatorInsideTrans->SetLocalScale(Vec3((t - 2) / (jumpUpTime - 2)));
      // isJumpUp makes the landing run once; without it the trigger would fire again on each later
      // update.
      if (t > jumpUpTime && isJumpUp) {
        isJumpUp = false;
        AniTrigger(AniJumpDown);
        if (JumpDownIndicatorGo) JumpDownIndicatorGo->SetActive(false);
        if (JumpDownIndicatorInsideTrans) JumpDownIndicatorInsideTrans->SetLocalScale(Vec3(0));
        if (MyCollider) MyCollider->SetIsTrigger(false);
        return;
      }
      // With the default times the leap ends after 4 + 0.5 = 4.5 seconds.
      if (t > jumpUpTime + jumpDownTime) SetNextState();
      break;
    }
    case AttackType::Melee:
      RotateToTarget();
      if (t > meleeAttackTime) SetNextState();
      break;
    case AttackType::None: break;
  }
}

void BossFrankenstein::OnExitAttack(int) {
  SetIsInvincible(false);
  _attackType = AttackType::None;
  if (engine::NavMeshAgent* agent = NavMesh.Get()) agent->SetEnabled(true);
  if (JumpDownIndicatorGo) JumpDownIndicatorGo->SetActive(false);
}

}  // namespace game
