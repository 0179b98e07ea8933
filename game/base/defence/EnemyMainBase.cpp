/*
 * Runs the attack on the hub in batches. Update sends ordinary attackers at intervals until those
 * killed and those still out make up the batch; the kill that completes it brings the boss. The
 * boss's death leaves a chest, picks the next batch and reloads it through InitBatch. Batch
 * number, kills, boss health, the unopened chest and the day's girls are kept in Prefs, so
 * OnEnable can resume a fight. The lists of attackers and girls also serve as guards: a report
 * from one no longer listed is ignored.
 */
#include "game/base/defence/EnemyMainBase.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/defence/IDefenceTower.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneChestTrigger.h"
#include "game/base/defence/MainSceneEnemy.h"
#include "game/base/defence/MainSceneGril.h"
#include "game/base/defence/MainSceneSpawnPoint.h"
#include "game/data/save/GameDataLinks.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>
#include <cmath>

namespace game {

static const bool kEnemyMainBaseReg = engine::RegisterComponent<EnemyMainBase>("EnemyMainBase");

void EnemyMainBase::Fields(engine::FieldList<EnemyMainBase>& f) {
  f.Field("spawnInterval", &EnemyMainBase::spawnInterval)
      .Field("onceSpawnCount", &EnemyMainBase::onceSpawnCount)
      .Field("spawnGidrInterval", &EnemyMainBase::spawnGidrInterval)
      .Field("i_MaxGirlCount", &EnemyMainBase::i_MaxGirlCount)
      .Field("spawnRadius", &EnemyMainBase::spawnRadius)
      .Field("pointLoopType", &EnemyMainBase::pointLoopType)
      .Field("batchDatas", &EnemyMainBase::batchDatas)
      .Field("tran_Enemy", &EnemyMainBase::tran_Enemy)
      .Field("SpawnPoints", &EnemyMainBase::SpawnPoints)
      .Field("TargetPoints", &EnemyMainBase::TargetPoints)
      .Field("BossTargetPoints", &EnemyMainBase::BossTargetPoints)
      .Field("BossSpawnPoint", &EnemyMainBase::BossSpawnPoint)
      .Field("tran_WinTarget", &EnemyMainBase::tran_WinTarget)
      .Field("mainSceneChestTrigger", &EnemyMainBase::mainSceneChestTrigger)
      .Field("sceneGril", &EnemyMainBase::sceneGril);
}

namespace {

template <class T>
void EraseRef(std::vector<engine::Ref<T>>& list, const T* item) {
  // References whose object is gone are dropped along with the item, so the lists do not fill up
  // with dead entries.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return !r || r.Get() == item; }), list.end());
}

template <class T>
bool Listed(const std::vector<engine::Ref<T>>& list, const T* item) {
  // The kill and win handlers erase an item on its first report, so this is false for a second one
  // and nothing is counted twice.
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r && r.Get() == item; });
}

template <class T>
T* RandomOf(const std::vector<engine::Ref<T>>& list) {
  // An empty list gives null, and callers then leave the attacker without a target.
  if (list.empty()) return nullptr;
  return DefencePick(list).Get();
}

}  // namespace

// ---- the batch rules ---------------------------------------------------------------------

int EnemyMainBase::BatchIndex(int b, int n) {
  // With no entries there is no index; InitBatch then uses a default BatchData.
  if (n <= 0) return -1;
  if (b <= 3) return std::clamp(b - 1, 0, n - 1);
  // Too few entries for a cycle: the last one repeats.
  if (n < kMinBatchDatas) return n - 1;
  // The first three entries are used once and the rest repeat. With 8 entries, batch 4 takes index
  // 3, batch 8 takes 3 + 4 = 7, and batch 9 is back at 3 + 5 % 5 = 3.
  return 3 + (b - 4) % (n - 3);
}

// The most ordinary attackers out at once: 12 in batch 1, 14 in batch 2, and 50 from batch 20 on.
int EnemyMainBase::LimitFor(int b) { return std::min(50, static_cast<int>(std::floor(2.0 * b + 10))); }

float EnemyMainBase::Strength(int b) {
  // Grows with the square of the batch: batch 2 has x = 2 and gives 2 + 3 * 4 = 14, batch 4 has x
  // = 3 and gives 3 + 4.5 * 5 = 25.5. Spawn uses it as the health of an ordinary attacker and,
  // times 20, of a boss.
  const float x = 0.5f * static_cast<float>(b) + 1;
  return x + 1.5f * x * (x + 2);
}

// Usually a fraction of a coin, which OnEnemyKill saves up: batch 2 gives 2 * 0.07 + 0.35 = 0.49.
float EnemyMainBase::CoinPerKill(int b) { return (0.5f * static_cast<float>(b) + 1) * 0.07f + 0.35f; }

int EnemyMainBase::NextBatch(int b, int s) {
  // Campaign progress s limits how far the batches go. At s = 4 the left side is 9, so batch 8
  // moves on to 9, but batch 9 would need 10 and is played again.
  if (0.5 * s + 7 >= b + 1) return std::min(b + 1, kMaxBatch);
  return b;
}

// Never below 1, so UpdateKillEnemy can divide by it and a batch always needs a kill before its
// boss.
int EnemyMainBase::BatchSize() const { return std::max(batchData.i_BatchEnemyCount, 1); }

// ---- life --------------------------------------------------------------------------------

void EnemyMainBase::Awake() {
  mainEnemyContainer = GetComponentInParent<MainEnemyContainer>(true);
  const int t = static_cast<int>(pointLoopType);
  // The number comes from scene data and may match no enum value, so it is checked before anything
  // uses it.
  if (t < 0 || t > 2) {
    engine::Log::Error("EnemyMainBase: unknown spawn point order {}; taking them in a loop", t);
    pointLoopType = SpawnPointLoopType::Loop;
  }
  if (static_cast<int>(batchDatas.size()) < kMinBatchDatas)
    engine::Log::Error("EnemyMainBase: {} batch entries, needs at least {}; the last one repeats", batchDatas.size(),
                       kMinBatchDatas);
  for (size_t i = 0; i < batchDatas.size(); ++i)
    if (batchDatas[i].i_BatchEnemyCount < 1)
      engine::Log::Error("EnemyMainBase: batch entry {} has size {}; counting 1", i, batchDatas[i].i_BatchEnemyCount);
}

// Starts the defence afresh on each enabling: it removes what is left from the last time, then
// restores the saved batch, chest and girl count. The points must be collected and IsActive set
// before InitBatch, because InitBatch may spawn a boss at once and Spawn refuses while inactive.
void EnemyMainBase::OnEnable() {
  // The parent is destroyed and not just the component's own object, since Spawn and CreateGirl
  // search for the component inside the instantiated template.
  for (const auto& r : mainSceneGrils)
    if (MainSceneGril* g = r.Get(); g && g->transform().parent()) world().Destroy(&g->transform().parent()->object());
  for (const auto& r : _aliveEnemy)
    if (MainSceneEnemy* e = r.Get(); e && e->transform().parent()) world().Destroy(&e->transform().parent()->object());
  mainSceneGrils.clear();
  _aliveEnemy.clear();
  if (MainEnemyContainer* c = mainEnemyContainer.Get()) c->CleanAllEnemyKill();
  // Counts ordinary attackers sent out and not yet killed; the boss is not part of it.
  _totalSpawnCount = 0;

  CollectPoints();
  _nextSpawnCoolDown = kFirstRoundDelay;
  _nextGirlSpawnCoolDown = spawnGidrInterval;
  IsActive = true;
  InitBatch();

  // A stored number other than -1 is the batch of a chest not yet opened. Its position is not
  // stored, so it comes back at the container's drop point, or at this object if there is none.
  const int chest = engine::Prefs::GetInt(kCreateCheatLevel, -1);
  if (chest != -1) {
    MainEnemyContainer* c = mainEnemyContainer.Get();
    engine::Transform* drop = c ? c->tran_InitPos.Get() : nullptr;
    CreateCheat(chest, drop ? drop->position() : transform().position());
  }

  GameManager* gm = GameManager::Instance();
  const int day = gm ? gm->GetGamePlayDay() : 0;
  // The count of girls holds for one play day. On another day it starts again at 0, and the new
  // day is stored with it.
  if (engine::Prefs::GetInt(kMainSceneDay, -1) == day) {
    i_GirlCount = engine::Prefs::GetInt(kCreateGirlCount, 0);
  } else {
    engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
    engine::Prefs::SetInt(kCreateGirlCount, 0);
    engine::Prefs::SetInt(kMainSceneDay, day);
    i_GirlCount = 0;
  }
}

void EnemyMainBase::CollectPoints() {
  const int s = GameDataLinks::MainStageLevel();
  auto gather = [&](engine::Transform* holder, std::vector<engine::Ref<MainSceneSpawnPoint>>& out, bool byLevel) {
    out.clear();
    if (!holder) return;
    // Inactive points are gathered too. Only the target lists are filtered by level: at campaign
    // level 3, a target that unlocks at 4 is left out.
    for (MainSceneSpawnPoint* p : holder->object().GetComponentsInChildren<MainSceneSpawnPoint>(true))
      if (!byLevel || p->i_UnlockLevel <= s) out.emplace_back(p);
  };
  gather(SpawnPoints.Get(), _spawnPoints, false);
  gather(TargetPoints.Get(), _targetPoints, true);
  gather(BossTargetPoints.Get(), _bossTargetPoints, true);
  _tempYoyoIndex = 0;
  if (_spawnPoints.empty()) engine::Log::Error("EnemyMainBase: no spawn points");
  if (_targetPoints.empty() || _bossTargetPoints.empty())
    engine::Log::Error("EnemyMainBase: no target point open at campaign level {}", s);
}

void EnemyMainBase::InitBatch() {
  // Stored values are forced into range, since the batch feeds the index and strength formulas and
  // a negative kill count would lengthen the batch.
  batch_Index = std::clamp(engine::Prefs::GetInt(kBatch, 1), 1, kMaxBatch);
  i_KillEnemyCount = std::max(engine::Prefs::GetInt(kKillEnemyCount, 0), 0);
  const int index = BatchIndex(batch_Index, static_cast<int>(batchDatas.size()));
  batchData = index >= 0 ? batchDatas[static_cast<size_t>(index)] : BatchData{};
  limitEnemyNumbers = LimitFor(batch_Index);
  // The stored kills already fill the batch, so the game was left during the boss fight: the boss
  // returns with the health share last saved. After a boss kill the count has just been set to 0,
  // so this does not apply.
  if (i_KillEnemyCount >= BatchSize()) Spawn(true, engine::Prefs::GetFloat(kBatchBossHpP, 1));
  UpdateKillEnemy();
}

void EnemyMainBase::UpdateKillEnemy() {
  // Reports the batch's progress as a share: 3 kills out of 12 give 0.25.
  ED_UpdateKillEnemy.Invoke(static_cast<float>(i_KillEnemyCount) / static_cast<float>(BatchSize()));
}

void EnemyMainBase::Update() {
  if (!IsActive) return;
  const float dt = world().time().deltaTime();
  _nextSpawnCoolDown -= dt;
  if (_nextSpawnCoolDown <= 0) {
    // The test is repeated for each attacker of the round, because every Spawn can use up the last
    // free place. In a batch of 10 with 7 killed and 3 still out, none is sent, so the boss comes
    // only after the last of them falls.
    for (int i = 0; i < onceSpawnCount; ++i)
      if (_totalSpawnCount + i_KillEnemyCount < BatchSize() && _totalSpawnCount < limitEnemyNumbers) Spawn(false, 1);
    _nextSpawnCoolDown = spawnInterval;
  } else if (_totalSpawnCount >= BatchSize()) {
    // While the attackers out already cover the whole batch, the countdown is held at its full
    // length.
    _nextSpawnCoolDown = spawnInterval;
  }
  _nextGirlSpawnCoolDown -= dt;
  if (_nextGirlSpawnCoolDown <= 0) {
    CreateGirl();
    // Restarted even if CreateGirl sent nobody, so a refusal costs a full interval.
    _nextGirlSpawnCoolDown = spawnGidrInterval;
  }
}

// ---- attackers ---------------------------------------------------------------------------

MainSceneEnemy* EnemyMainBase::Spawn(bool isBoss, float hpP) {
  if (!IsActive) return nullptr;
  DefenceDrawScope draws;
  // The boss has a point of its own. Ordinary attackers share the points, the order and the
  // running index with the girls.
  MainSceneSpawnPoint* point = isBoss ? BossSpawnPoint.Get() : TakeSpawnPoint(_spawnPoints, pointLoopType, _tempYoyoIndex);
  if (!point) {
    engine::Log::Warn("EnemyMainBase: nowhere to send an attacker from");
    return nullptr;
  }
  const engine::Vec3 at = Scatter(point->transform().position(), spawnRadius);
  const float h = Strength(batch_Index);
  engine::PrefabRef tpl;
  if (isBoss) tpl = batchData.boss;
  else if (!batchData.enemys.empty()) tpl = DefencePick(batchData.enemys);
  // Covers both a batch entry without a boss and one with an empty list of attackers.
  if (tpl.path.empty()) {
    engine::Log::Error("EnemyMainBase: batch {} has no {} template", batch_Index, isBoss ? "boss" : "attacker");
    return nullptr;
  }
  engine::SceneObject* root = world().Instantiate(tpl.path, at, engine::math::Identity(), tran_Enemy.Get());
  MainSceneEnemy* enemy = root ? root->GetComponentInChildren<MainSceneEnemy>(true) : nullptr;
  if (!enemy) {
    // A template without the enemy component is removed again, so that no idle object stays in the
    // scene.
    if (root) world().Destroy(root);
    return nullptr;
  }
  root->SetActive(true);
  enemy->object().SetActive(true);
  if (isBoss) {
    if (MainSceneSpawnPoint* to = RandomOf(_bossTargetPoints)) enemy->SetTarget(to->transform().position());
    // A share the store cannot mean (none left, or more than whole) brings the boss back whole.
    const float share = hpP > 0 && hpP <= 1 ? hpP : 1;
    // The boss has 20 times the strength in health: 280 in batch 2, against 14 for an ordinary
    // attacker.
    enemy->SetHp(static_cast<int>(20 * h), share);
    // A very small saved share can leave less than one point of health; the boss then gets the
    // share that equals a single point, so that it can still be fought and killed.
    if (enemy->Hp < 1) enemy->SetHp(enemy->MaxHp, 1.f / static_cast<float>(enemy->MaxHp));
    enemy->SetLevel(batch_Index);
    enemy->ED_OnEnemyKill += {this, &EnemyMainBase::OnBossKill};
    // Only the boss reports its hits here, because only its health is saved.
    enemy->ED_OnEnemyHit += {this, &EnemyMainBase::OnEnemyHit};
  } else {
    if (MainSceneSpawnPoint* to = RandomOf(_targetPoints)) enemy->SetTarget(to->transform().position());
    enemy->SetHp(static_cast<int>(h), 1);
    enemy->ED_OnEnemyKill += {this, &EnemyMainBase::OnEnemyKill};
    ++_totalSpawnCount;
  }
  QuindleUtils::InstantiatePrefab(kSpawnEffect, enemy->transform().position(), engine::math::Identity(), nullptr);
  // The attacker must be in this list before it can die, or its kill report would be ignored.
  _aliveEnemy.emplace_back(enemy);
  if (MainEnemyContainer* c = mainEnemyContainer.Get()) c->AddEnemy(enemy);
  return enemy;
}

void EnemyMainBase::OnEnemyKill(MainSceneEnemy* enemy) {
  if (!Listed(_aliveEnemy, enemy)) return;
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  ++i_KillEnemyCount;
  engine::Prefs::SetInt(kKillEnemyCount, i_KillEnemyCount);
  // The place moves from the attackers out to the kills, so their sum is unchanged and Update
  // sends no replacement.
  _totalSpawnCount = std::max(_totalSpawnCount - 1, 0);
  EraseRef(_aliveEnemy, enemy);
  if (i_KillEnemyCount >= BatchSize()) {
    // The saved share is set to whole before the new boss appears, so no value from an earlier
    // boss can be restored for it.
    engine::Prefs::SetFloat(kBatchBossHpP, 1);
    Spawn(true, 1);
  }
  UpdateKillEnemy();
  // Fractions add up over several kills: at 0.49 each, from zero, the sum goes 0.49, 0.98, 1.47,
  // so the third kill throws one coin and keeps 0.47.
  addCoin += CoinPerKill(batch_Index);
  const int whole = static_cast<int>(std::floor(addCoin));
  if (whole > 0) {
    addCoin -= static_cast<float>(whole);
    if (MainEnemyContainer* c = mainEnemyContainer.Get()) c->ThrowRes(LootObject::Coin, enemy->transform().position(), whole);
  }
}

// Saves the boss's remaining share at each hit, for InitBatch to restore after the scene is left.
void EnemyMainBase::OnEnemyHit(float hpFraction) {
  // The report after a death (0) must not replace the whole health stored for the next boss.
  if (hpFraction > 0) engine::Prefs::SetFloat(kBatchBossHpP, hpFraction);
}

void EnemyMainBase::OnBossKill(MainSceneEnemy* boss) {
  if (!Listed(_aliveEnemy, boss)) return;
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  EraseRef(_aliveEnemy, boss);
  engine::Prefs::SetFloat(kBatchBossHpP, 1);
  // The chest belongs to the batch just beaten, so its number is taken before InitBatch replaces
  // batch_Index.
  const int b = batch_Index;
  engine::Prefs::SetInt(kCreateCheatLevel, b);
  CreateCheat(b, boss->transform().position());
  // InitBatch reads the batch and the kills back from Prefs, so both have to be written before it
  // is called.
  engine::Prefs::SetInt(kBatch, NextBatch(b, GameDataLinks::MainStageLevel()));
  engine::Prefs::SetInt(kKillEnemyCount, 0);
  InitBatch();
}

// ---- the chest ---------------------------------------------------------------------------

MainSceneChestTrigger* EnemyMainBase::CreateCheat(int index, const engine::Vec3& position) {
  // The stored number now names the new chest: an older one still lying closed is counted
  // as unclaimed loot at once, so it is neither lost nor paid twice.
  if (MainSceneChestTrigger* older = storedChest.Get(); older && !older->worthCounted) {
    if (MainEnemyContainer* c = mainEnemyContainer.Get()) c->CountChest(*older);
  }
  // Cleared before anything can fail, so without a new chest the old one is no longer taken for
  // the stored one.
  storedChest.Reset();
  if (mainSceneChestTrigger.path.empty()) {
    engine::Log::Error("EnemyMainBase: no chest template");
    return nullptr;
  }
  DefenceDrawScope draws;
  engine::SceneObject* go = world().Instantiate(mainSceneChestTrigger.path, position, engine::math::Identity(), &transform());
  MainSceneChestTrigger* chest = go ? go->GetComponentInChildren<MainSceneChestTrigger>(true) : nullptr;
  if (!chest) return nullptr;
  go->transform().SetPosition(position);
  chest->batch = index;
  chest->SetLootObject(ChestCoins(index), ChestDiamonds(index));
  chest->ED_OnTrigger += {this, &EnemyMainBase::OnCheatTrigger};
  storedChest = chest;
  return chest;
}

void EnemyMainBase::OnCheatTrigger(MainSceneChestTrigger* chest) {
  // Only the chest named by the stored number may clear it. Opening an older one leaves the newer
  // one to be restored on the next visit.
  if (!chest || storedChest.Get() != chest) return;
  engine::Prefs::SetInt(kCreateCheatLevel, -1);
  storedChest.Reset();
}

// ---- girls -------------------------------------------------------------------------------

bool EnemyMainBase::AnyTowerHoldsAmmo() const {
  // False without a container or with every tower empty, and then CreateGirl sends nobody.
  const MainEnemyContainer* c = mainEnemyContainer.Get();
  if (!c) return false;
  for (const auto& r : c->torwes)
    if (const IDefenceTower* t = r.Get(); t && t->AmmoCount() > 0) return true;
  return false;
}

void EnemyMainBase::CreateGirl() {
  // i_GirlCount rises when a girl arrives and not when she is sent, so girls still on their way
  // are not in this comparison.
  if (i_MaxGirlCount <= static_cast<float>(i_GirlCount) || !AnyTowerHoldsAmmo()) return;
  DefenceDrawScope draws;
  MainSceneSpawnPoint* point = TakeSpawnPoint(_spawnPoints, pointLoopType, _tempYoyoIndex);
  if (!point || sceneGril.path.empty()) return;
  const engine::Vec3 at = Scatter(point->transform().position(), spawnRadius);
  engine::SceneObject* root = world().Instantiate(sceneGril.path, at, engine::math::Identity(), tran_Enemy.Get());
  MainSceneGril* girl = root ? root->GetComponentInChildren<MainSceneGril>(true) : nullptr;
  if (!girl) return;
  // All girls head for the same place, unlike the attackers, which each draw one of the target
  // points.
  girl->SetTarget(tran_WinTarget.Get());
  girl->ED_OnGirlWin += {this, &EnemyMainBase::OnGirlWin};
  mainSceneGrils.emplace_back(girl);
}

void EnemyMainBase::OnGirlWin(MainSceneGril* girl) {
  if (!Listed(mainSceneGrils, girl)) return;
  ++i_GirlCount;
  // Stored at each arrival, so entering the hub again on the same day goes on from this count.
  engine::Prefs::SetInt(kCreateGirlCount, i_GirlCount);
  EraseRef(mainSceneGrils, girl);
}

}  // namespace game
