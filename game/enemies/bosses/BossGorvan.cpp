/*
 * Runs the boss's states on top of BossBase and keeps a list of its living summons, which limits
 * how many more it may call. SummonEnemyOnce starts one CoSpawnEnemy sequence per enemy; each
 * shows its effects, creates the enemy, launches it as a bullet and adds it to summonEnemyList.
 * The kill event takes it out again through OnKillEnemy. OnEnterAttack chooses the attack,
 * OnUpdateAttack ends it by time in the state, and OnExitAttack switches off what it turned on.
 */
#include "game/enemies/bosses/BossGorvan.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/combat/bullets/thrown/BulletThrowEnemy.h"
#include "game/combat/weapons/melee/MeleeWeaponBase.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>

namespace game {

using engine::Vec3;

static const bool kBossGorvanReg = engine::RegisterComponent<BossGorvan>("BossGorvan");

namespace {
// Unlike Frankenstein, this boss keeps the target's height on entry, on updates and when facing.
constexpr BossBase::WalkStyle kWalk{.enterFlat = false, .updateFlat = false, .faceFlat = false};
}  // namespace

void BossGorvan::Fields(engine::FieldList<BossGorvan>& f) {
  BossBase::Fields(f);
  f.Field("poisonEffect", &BossGorvan::poisonEffect)
      .Field("poisonDamage", &BossGorvan::poisonDamage)
      .Field("summonEnemys", &BossGorvan::summonEnemys)
      .Field("meleeWeapon", &BossGorvan::meleeWeapon)
      .Field("rangeWeapon", &BossGorvan::rangeWeapon)
      .Field("junkWordDamage", &BossGorvan::junkWordDamage)
      .Field("mobilephoneShow", &BossGorvan::mobilephoneShow)
      .Field("summonCoolTime", &BossGorvan::summonCoolTime)
      .Field("maxSummonNumber", &BossGorvan::maxSummonNumber);
}

void BossGorvan::Awake() {
  BossBase::Awake();
  // The aura is set up here with empty data and stays unlit; PhaseChange supplies the real damage
  // when it starts the fire.
  if (BulletContinueBase* poison = poisonEffect.Get()) poison->InitBullet(UserType::Enemy, Vec3(0), BulletData{});
  EventManager::StartListening<EnemyBase*>(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &BossGorvan::OnKillEnemy));
}

void BossGorvan::OnDestroy() {
  // Names the same event, object and method as Awake, so that no later kill calls into a destroyed
  // boss.
  EventManager::StopListening<EnemyBase*>(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &BossGorvan::OnKillEnemy));
  BossBase::OnDestroy();
}

void BossGorvan::OnKillEnemy(EnemyBase* enemy) {
  // The event reports kills of enemies this boss did not summon as well; those match no entry and
  // change nothing.
  std::erase_if(summonEnemyList, [enemy](const engine::Ref<EnemyBase>& e) { return e.Get() == enemy; });
}

void BossGorvan::PhaseChange() {
  BossBase::PhaseChange();
  // Tested after the base call, so it sees the phase as that call leaves it.
  if (_bossPhase != BossPhase::Phase3) return;
  if (BulletContinueBase* poison = poisonEffect.Get()) {
    BulletData data;
    data.damage = poisonDamage;
    poison->StartFire(data);
  }
}

// --- idle and walk -------------------------------------------------------------------------

void BossGorvan::OnEnterIdle(int) { EnterIdleWait(AniTaunt); }
void BossGorvan::OnUpdateIdle(float, float t) {
  // Requested on each update, so the agent holds still for as long as the taunt lasts.
  SetNavMeshStop();
  UpdateIdleWait(t, 2.5f);
}
void BossGorvan::OnEnterMoving(int) {
  EnterBandWalk(kWalk);
  engine::Log::Info("MoveDistanceType:{}  {}", EnumName(currentDistanceType), distance);
}
void BossGorvan::OnUpdateMoving(float, float t) { UpdateBandWalk(kWalk, t); }
void BossGorvan::OnExitMoving(int) { ExitBandWalk(); }

// --- attacks -------------------------------------------------------------------------------

bool BossGorvan::CanSummon() const {
  // An enemy joins the list about two seconds after its summon starts. Until then the cool-down
  // alone holds back another batch, so summonCoolTime should stay longer than that delay.
  return RealNow() - lastSummonTime > summonCoolTime && static_cast<int>(summonEnemyList.size()) < maxSummonNumber;
}

void BossGorvan::OnEnterAttack(int) {
  SetNavMeshStop();
  switch (GetDistanceType()) {
    case DistanceType::Far:
      // Set even when no summon follows, so _attackType never keeps the value of an earlier
      // attack.
      _attackType = GorvanAttackType::Summon;
      if (CanSummon()) SummonEnemyOnce();
      else SetNextState();
      break;
    case DistanceType::Middle:
      if (CanSummon()) {
        _attackType = GorvanAttackType::Summon;
        SummonEnemyOnce();
      } else {
        _attackType = GorvanAttackType::Shoot;
        if (BulletContinueBase* words = rangeWeapon.Get()) {
          // Sets up the stream and keeps it silent; the fire starts from OnUpdateAttack two
          // seconds into the shout.
          words->InitBullet(UserType::Enemy, Vec3(0), BulletData{});
          words->StopFire();
        }
        AniTrigger(AniShout);
      }
      break;
    case DistanceType::Near:
      _attackType = GorvanAttackType::Melee;
      if (meleeWeapon) meleeWeapon->object().SetActive(true);
      AniTrigger(AniMelee);
      break;
  }
}

int BossGorvan::ShoutDamage() const {
  // Both bounds lose their fraction, and hi - 1 turns the half-open range into the inclusive one
  // RandomInt takes: (1, 10) draws 1 to 9, and (5, 5) returns 5.
  const int lo = static_cast<int>(junkWordDamage.x), hi = static_cast<int>(junkWordDamage.y);
  return hi <= lo ? lo : QuindleUtils::RandomInt(lo, hi - 1);
}

void BossGorvan::OnUpdateAttack(float, float t) {
  switch (_attackType) {
    case GorvanAttackType::Summon:
      // Three seconds outlast the two that CoSpawnEnemy waits, so the enemies normally appear
      // before the boss moves on.
      if (t > 3) SetNextState();
      break;
    case GorvanAttackType::Shoot:
      RotateToTarget();
      if (t > 4.5f) {
        SetNextState();
      } else if (t > 2) {
        BulletContinueBase* words = rangeWeapon.Get();
        // Between 2 and 4.5 seconds the stream is restarted whenever it has run out, with newly
        // drawn damage each time.
        if (words && !words->IsFiring()) {
          BulletData data;
          data.damage = ShoutDamage();
          words->StartFire(data);
        }
      }
      break;
    case GorvanAttackType::Melee:
      RotateToTarget();
      if (t > 2) SetNextState();
      break;
    case GorvanAttackType::None: break;
  }
}

void BossGorvan::OnExitAttack(int) {
  // Done for any attack, since switching off an idle weapon does no harm. _attackType can keep its
  // value because each branch of OnEnterAttack sets it.
  if (meleeWeapon) meleeWeapon->object().SetActive(false);
  if (_attackType == GorvanAttackType::Summon && mobilephoneShow) mobilephoneShow->SetActive(false);
  if (_attackType == GorvanAttackType::Shoot)
    if (BulletContinueBase* words = rangeWeapon.Get()) words->StopFire();
}

void BossGorvan::SummonEnemyOnce() {
  const std::vector<EnemyData> batch = OneWaveEnemy::PickAndExpand(summonEnemys);
  // Trims the batch to the free places: with a maximum of 4 and two alive, a batch of three yields
  // n = 2.
  const int room = maxSummonNumber - static_cast<int>(summonEnemyList.size());
  const int n = std::min(static_cast<int>(batch.size()), room);
  const engine::Quat facing = engine::math::LookRotation(transform().forward());
  for (int i = 0; i < n; ++i) {
    // Even indices go left and odd ones right, and each pair stands 2 units further back: (-4,
    // -2), (4, -2), (-4, -4), (4, -4) in x and z. Multiplying by facing turns these into the
    // boss's own directions.
    const Vec3 offset(i % 2 == 0 ? -4.0f : 4.0f, 0, -2.0f - 2.0f * static_cast<float>(i / 2));
    StartSequence(CoSpawnEnemy(batch[static_cast<size_t>(i)], transform().position() + facing * offset));
    AniTrigger(AniSummon);
    if (mobilephoneShow) mobilephoneShow->SetActive(true);
    // Inside the loop, so an empty batch costs no cool-down and triggers no animation.
    lastSummonTime = RealNow();
  }
}

engine::Co BossGorvan::CoSpawnEnemy(EnemyData data, Vec3 pos) {
  // Read before the waits, so a boss that turns in the meantime does not change where the enemy
  // faces or flies.
  const Vec3 forward = transform().forward();
  const engine::Quat rotation = transform().rotation();
  if (engine::SceneObject* appear =
          QuindleUtils::InstantiatePrefab(kTankAppearEffect, pos + Vec3(0, 0.02f, 0), engine::math::LookRotation(forward), nullptr))
    world().Destroy(appear, 5);
  // The appear effect shows first, the hit effect one second later and the enemy after another
  // second.
  co_await engine::Wait::Seconds(1);
  QuindleUtils::InstantiatePrefab(kSpawnHitEffect, pos, engine::math::Identity(), nullptr);
  co_await engine::Wait::Seconds(1);
  engine::World::InstantiateOptions options;
  // Beside the boss's template, not inside it: the boss's death takes its whole template.
  engine::Transform* root = transform().parent();
  options.parent = root ? root->parent() : nullptr;
  options.position = &pos;
  options.rotation = &rotation;
  engine::SceneObject* go = world().Instantiate(data.enemy.path, options);
  if (!go) co_return;
  EnemyBase* enemy = InitSpawnEnemy(go, data);
  auto* bullet = ThrownBody(go, enemy).AddComponent<BulletThrowEnemy>();
  const ThrowData d = SummonThrowData();
  BulletData bd;
  bd.damage = d.damage;
  bd.knockBack = d.knockBack;
  bullet->InitBullet(UserType::Enemy, forward, bd);
  // Listed last, once the enemy exists, so a failed spawn takes up no place.
  if (enemy) summonEnemyList.emplace_back(enemy);
}

}  // namespace game
