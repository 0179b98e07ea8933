/*
 * Moves by burrowing under the player instead of walking, and attacks by jumping, sucking or
 * throwing summoned enemies. Both the burrow and the throw are timelines: pairs of flags mark
 * which steps have run, so each step fires once although the hooks run every frame. A throw resets
 * its times in StartThrow, then SummonEnemyOnce shortens or stretches them to fit the number of
 * enemies. Sucking has no clock and ends when the behaviour runner reports back. summonEnemyList
 * holds the living summons and is trimmed by the kill event.
 */
#include "game/enemies/bosses/BossScareHouse.h"

#include "engine/camera/ImpulseSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "game/combat/bullets/thrown/BulletThrowUpEnemy.h"
#include "game/enemies/bosses/BehaviorTreeRunner.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>

namespace game {

using engine::Vec3;

static const bool kBossScareHouseReg = engine::RegisterComponent<BossScareHouse>("BossScareHouse");

void BossScareHouse::Fields(engine::FieldList<BossScareHouse>& f) {
  BossBase::Fields(f);
  f.Field("jumpTime", &BossScareHouse::jumpTime)
      .Field("suckWindEffect", &BossScareHouse::suckWindEffect)
      .Field("throwStartTime", &BossScareHouse::throwStartTime)
      .Field("throwTime", &BossScareHouse::throwTime)
      .Field("throwEndTime", &BossScareHouse::throwEndTime)
      .Field("summonEnemys", &BossScareHouse::summonEnemys)
      .Field("behaviorTree", &BossScareHouse::behaviorTree)
      .Field("suckActionBehavior", &BossScareHouse::suckActionBehavior)
      .Field("summonCoolTime", &BossScareHouse::summonCoolTime)
      .Field("maxSummonNumber", &BossScareHouse::maxSummonNumber)
      .Field("effectDrillIn", &BossScareHouse::effectDrillIn)
      .Field("effectDrillUp", &BossScareHouse::effectDrillUp)
      .Field("followIndicator", &BossScareHouse::followIndicator)
      .Field("startFollowTime", &BossScareHouse::startFollowTime)
      .Field("followTime", &BossScareHouse::followTime)
      .Field("hideTime", &BossScareHouse::hideTime)
      .Field("followSpeed", &BossScareHouse::followSpeed)
      .Field("source", &BossScareHouse::source);
}

void BossScareHouse::Awake() {
  BossBase::Awake();
  // Kept because SummonEnemyOnce overwrites both times; StartThrow restores them from here.
  configuredThrowTime_ = throwTime;
  configuredThrowEndTime_ = throwEndTime;
  EventManager::StartListening<EnemyBase*>(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &BossScareHouse::OnKillEnemy));
}

void BossScareHouse::OnDestroy() {
  // Must match the registration in Awake, or a kill event could reach a boss that no longer
  // exists.
  EventManager::StopListening<EnemyBase*>(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &BossScareHouse::OnKillEnemy));
  BossBase::OnDestroy();
}

void BossScareHouse::OnKillEnemy(EnemyBase* enemy) {
  // Frees a place for a new summon. A kill of some other enemy finds no entry here.
  std::erase_if(summonEnemyList, [enemy](const engine::Ref<EnemyBase>& e) { return e.Get() == enemy; });
}

void BossScareHouse::OnUpdateIdle(float, float t) {
  if (t > 5) SetNextState();
}

// --- the burrow ----------------------------------------------------------------------------

void BossScareHouse::OnEnterMoving(int) {
  // Both flags false means not yet following; isFollowing marks the chase and isStopFollowing the
  // time after surfacing.
  isFollowing = isStopFollowing = false;
  SetNavMeshStop();
  AniTrigger(AniDrillIn);
  if (!effectDrillIn.empty()) QuindleUtils::InstantiatePrefab(effectDrillIn.path, transform().position(), engine::math::Identity(), nullptr);
  // The point lies within 2 units of the player on the ground, so the boss surfaces beside them: r
  // = (0.5, 0.3, -0.5) gives (1, 0, -1). It is drawn once per burrow, which keeps the chase
  // steady.
  const Vec3 r = RandomInsideUnitSphere();
  followOffset = Vec3(2 * r.x, 0, 2 * r.z);
}

void BossScareHouse::OnUpdateMoving(float dt, float t) {
  // The boss can still be hit while it drills in; invincibility starts with the chase.
  if (t > startFollowTime && !isFollowing && !isStopFollowing) {
    isFollowing = true;
    if (followIndicator) followIndicator->Play();
    SetIsInvincible(true);
    if (engine::ImpulseSource* shake = source.Get()) {
      // Set before the impulse is generated, so the shake lasts as long as the chase.
      shake->duration = followTime;
      shake->GenerateImpulse();
    }
  }
  // With startFollowTime 1 and followTime 3, the boss surfaces after 4 seconds. A long frame that
  // passes both moments runs both blocks in order, so the flags and invincibility still end up
  // right.
  if (t > startFollowTime + followTime && !isStopFollowing) {
    isFollowing = false;
    isStopFollowing = true;
    AniTrigger(AniDrillUp);
    SetIsInvincible(false);
    if (followIndicator) followIndicator->Stop();
    if (!effectDrillUp.empty()) QuindleUtils::InstantiatePrefab(effectDrillUp.path, transform().position(), engine::math::Identity(), nullptr);
  }
  // hideTime counts from the start of the state, so it has to exceed startFollowTime + followTime
  // for the surfacing to be seen.
  if (t > hideTime) {
    SetNextState();
    return;
  }
  // Each step is at most followSpeed * dt, so a fast player can outrun the boss, and it never
  // overshoots the point.
  if (isFollowing)
    if (const engine::Transform* body = ControlledTrans())
      transform().SetPosition(engine::math::MoveTowards(transform().position(), body->position() + followOffset, followSpeed * dt));
}

void BossScareHouse::OnExitMoving(int) {
  // Covers a burrow cut short during the chase, which would otherwise leave the boss invincible.
  isFollowing = isStopFollowing = false;
  SetIsInvincible(false);
}

// --- attacks -------------------------------------------------------------------------------

bool BossScareHouse::CanSummon() const {
  // Counts living summons that have already come out; those still waiting in CoSpawnEnemy are not
  // in the list yet.
  return RealNow() - lastSummonTime > summonCoolTime && static_cast<int>(summonEnemyList.size()) < maxSummonNumber;
}

void BossScareHouse::OnEnterAttack(int) {
  // With no summons alive a throw comes first in any band. Once some are alive, Near no longer
  // throws, while the other bands still may.
  if (summonEnemyList.empty() && CanSummon()) {
    StartThrow();
    return;
  }
  switch (GetDistanceType()) {
    case DistanceType::Near:
      // A draw below 0.3 sucks, roughly three times in ten; otherwise the boss jumps.
      if (world().random().Value() < 0.3f) {
        SuckAction();
      } else {
        _attackType = AttackType::Jump;
        AniTrigger(AniJump);
      }
      break;
    case DistanceType::Middle:
    case DistanceType::Far:
      if (CanSummon()) StartThrow();
      else SuckAction();
      break;
  }
}

void BossScareHouse::StartThrow() {
  // Both flags still hold the result of the last throw; left set, they would block this one's
  // summon.
  isStartThrowing = isThrowingFinish = false;
  // A summon of nobody left 0 and 1 here: every later throw would end before its summon.
  throwTime = configuredThrowTime_;
  throwEndTime = configuredThrowEndTime_;
  _attackType = AttackType::Throw;
  AniTrigger(AniThrow);
}

void BossScareHouse::SuckAction() {
  _attackType = AttackType::Suck;
  // Set before the runner starts, because the callback clears it. In the other order, a behaviour
  // that ended at once would leave the attack waiting.
  isSucking = true;
  BehaviorTreeRunner* runner = behaviorTree.Get();
  if (!runner || suckActionBehavior.empty()) {
    // Nothing to run: the attack ends on the next frame instead of waiting for ever.
    isSucking = false;
    return;
  }
  runner->OnBehaviorEnd += {this, &BossScareHouse::SuckActionEndCallback};
  runner->ExternalBehavior = suckActionBehavior;
  runner->SetEnabled(true);
}

void BossScareHouse::SuckActionEndCallback(BehaviorTreeRunner* behaviour) {
  // Unsubscribes itself, so each suck has exactly one subscription and the handlers do not pile
  // up.
  if (behaviour) behaviour->OnBehaviorEnd -= {this, &BossScareHouse::SuckActionEndCallback};
  isSucking = false;
}

void BossScareHouse::OnUpdateAttack(float, float t) {
  switch (_attackType) {
    case AttackType::Jump:
      if (t >= jumpTime) SetNextState();
      break;
    case AttackType::Suck:
      if (!isSucking) SetNextState();
      break;
    case AttackType::Throw:
      // This test comes before the throwTime one, so the times SummonEnemyOnce writes already
      // count in the same update. The configured throwTime must be later than throwStartTime, or
      // the throw finishes without a summon.
      if (t > throwStartTime && !isStartThrowing && !isThrowingFinish) {
        isStartThrowing = true;
        SummonEnemyOnce();
      }
      if (t > throwTime && !isThrowingFinish) {
        isThrowingFinish = true;
        AniTrigger(AniThrowFinish);
      }
      if (t > throwEndTime && isThrowingFinish) SetNextState();
      break;
    case AttackType::None: break;
  }
}

void BossScareHouse::SummonEnemyOnce() {
  const std::vector<EnemyData> batch = OneWaveEnemy::PickAndExpand(summonEnemys);
  const int room = maxSummonNumber - static_cast<int>(summonEnemyList.size());
  // The list may have changed since CanSummon was asked. The lower bound of 0 keeps a full list
  // from giving negative times.
  const int n = std::max(0, std::min(static_cast<int>(batch.size()), room));
  // One second per enemy, counted from the start of the state: three enemies end the throwing
  // after 3 seconds and the attack after 4.
  throwTime = static_cast<float>(n);
  throwEndTime = static_cast<float>(n + 1);
  const Vec3 from = transform().position() + Vec3(0, 3, 0);
  // Enemy i waits i seconds, so they come out one at a time, all from the point 3 units above
  // where the boss stood.
  for (int i = 0; i < n; ++i) StartSequence(CoSpawnEnemy(batch[static_cast<size_t>(i)], from, static_cast<float>(i)));
  // Summoning nobody leaves the cool-down untouched, so the boss may try again at its next attack.
  if (n >= 1) lastSummonTime = RealNow();
}

engine::Co BossScareHouse::CoSpawnEnemy(EnemyData data, Vec3 pos, float delayTime) {
  co_await engine::Wait::Seconds(delayTime);
  engine::SceneObject* go = SpawnEnemy(data, pos);
  if (!go) co_return;
  EnemyBase* enemy = InitSpawnEnemy(go, data);
  auto* bullet = go->AddComponent<BulletThrowUpEnemy>();
  // Up plus a random vector of length up to 2: (0.5, 0, 0) gives (1, 1, 0), a 45 degree launch.
  // The random part can outweigh the upward one, so some enemies fly out flat or downwards.
  Vec3 dir = 2.0f * RandomInsideUnitSphere() + transform().up();
  const float len = engine::math::Magnitude(dir);
  // The two parts can cancel out, as with (0, -0.5, 0); the length test then avoids a division by
  // zero and passes a zero direction.
  dir = len <= 0.00001f ? Vec3(0) : dir / len;
  const ThrowData d = SummonThrowData();
  BulletData bd;
  bd.damage = d.damage;
  bd.knockBack = d.knockBack;
  bullet->InitBullet(UserType::Enemy, dir, bd);
  if (enemy) summonEnemyList.emplace_back(enemy);
  co_await engine::Wait::Frame();
}

}  // namespace game
