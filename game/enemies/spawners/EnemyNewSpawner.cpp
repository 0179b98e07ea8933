/*
 * Runs a stage spawner as a countdown stepped once a frame. Active arms the countdown and the kill
 * listener; Update then either makes a batch through Spawn or, at the cap, waits another interval,
 * and CheckFinish decides when InActive ends the run and hands over to the child spawners. Spawn
 * creates enemies switched off, and CoSpawnEnemy wakes them after kWakeDelay. The cap, the end
 * test and the kill listener share _aliveEnemy, whose handles can go stale, so DropGone must run
 * before its size is trusted.
 */
#include "game/enemies/spawners/EnemyNewSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/data/save/GameData.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/spawners/NewSpawnPoint.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/hud/stage/IHpBarControl.h"

#include <algorithm>

namespace game {

static const bool kEnemyNewSpawnerReg = engine::RegisterComponent<EnemyNewSpawner>("EnemyNewSpawner");

// Tuning only: the counters, the living list and the handles found in Awake are runtime state and
// stay out.
void EnemyNewSpawner::Fields(engine::FieldList<EnemyNewSpawner>& f) {
  f.Field("IsBossSpawner", &EnemyNewSpawner::IsBossSpawner)
      .Field("IsDefaultSearchRange", &EnemyNewSpawner::IsDefaultSearchRange)
      .Field("startDelay", &EnemyNewSpawner::startDelay)
      .Field("spawnInterval", &EnemyNewSpawner::spawnInterval)
      .Field("onceSpawnCount", &EnemyNewSpawner::onceSpawnCount)
      .Field("spawnRadius", &EnemyNewSpawner::spawnRadius)
      .Field("pointLoopType", &EnemyNewSpawner::pointLoopType)
      .Field("enemyData", &EnemyNewSpawner::enemyData)
      .Field("finishType", &EnemyNewSpawner::finishType)
      .Field("limitEnemyNumbers", &EnemyNewSpawner::limitEnemyNumbers)
      .Field("finishTime", &EnemyNewSpawner::finishTime)
      .Field("finishSpawnCount", &EnemyNewSpawner::finishSpawnCount);
}

namespace {
bool CrazyMode() { return GameData::Instance().CurrentGameType == GameType::CrazyStage; }
}  // namespace

// Looks at direct children only, so a point or spawner nested deeper is not picked up. A missing
// node is logged and leaves its list empty; without points Spawn makes nothing.
void EnemyNewSpawner::Awake() {
  _theEnemyContainer = GetComponentInParent<EnemyContainer>(true);

  engine::Transform* points = transform().Find("SpawnPoints");
  if (!points) engine::Log::Error("EnemySpawner没有SpawnPoints节点");
  else
    for (engine::Transform* child : points->children())
      if (NewSpawnPoint* p = child->object().GetComponent<NewSpawnPoint>()) _spawnPoints.emplace_back(p);
  if (_spawnPoints.empty()) engine::Log::Error("EnemySpawner需要至少一个SpawnPoint");

  engine::Transform* children = transform().Find("Child");
  // The last spawner of a chain also needs a "Child" node, even an empty one, to avoid this error.
  if (!children) engine::Log::Error("EnemySpawner没有Child节点");
  else
    for (engine::Transform* child : children->children())
      if (EnemyNewSpawner* s = child->object().GetComponent<EnemyNewSpawner>()) _childSpawners.emplace_back(s);
}

// The registered callback is bound to this object, so it has to be removed before the object goes.
void EnemyNewSpawner::OnDestroy() {
  if (listening_)
    EventManager::StopListening(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &EnemyNewSpawner::OnEnemyKill));
  listening_ = false;
}

// Having no container counts as not clear, so such a spawner runs until its own time or count ends
// it.
bool EnemyNewSpawner::ContainerClear() const {
  const EnemyContainer* c = _theEnemyContainer.Get();
  return c && c->IsClear();
}

// False for every ByTime spawner, so finishSpawnCount does not limit a timed one.
bool EnemyNewSpawner::CountReached() const {
  return finishType == SpawnerFinishType::ByCount && _totalSpawnCount >= finishSpawnCount;
}

void EnemyNewSpawner::DropGone() {
  _aliveEnemy.erase(std::remove_if(_aliveEnemy.begin(), _aliveEnemy.end(), [](const auto& e) { return !e; }),
                    _aliveEnemy.end());
}

// Skips stale handles without erasing them, so the number is right between two prunings too.
int EnemyNewSpawner::AliveCount() const {
  return static_cast<int>(std::count_if(_aliveEnemy.begin(), _aliveEnemy.end(), [](const auto& e) { return bool(e); }));
}

void EnemyNewSpawner::Active() {
  // A repeated call while running leaves the countdown alone instead of starting the delay again.
  if (IsActive || ContainerClear()) return;
  IsActive = true;
  if (!listening_)
    EventManager::StartListening(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &EnemyNewSpawner::OnEnemyKill));
  listening_ = true;
  _nextSpawnCoolDown = startDelay;
  if (IsBossSpawner && !CrazyMode()) IHpBarControl::Instance().BossWarningShow();
}

void EnemyNewSpawner::Update() {
  if (!IsActive) return;
  const float dt = world().time().deltaTime();
  _activeTime += dt;
  _nextSpawnCoolDown -= dt;
  DropGone();
  // At the cap the cooldown is held at a full interval, so a freed place is filled spawnInterval
  // later, not at once. The cap is tested before a batch, not inside it: with 29 alive, a limit of
  // 30 and 5 spawns of one enemy each, 34 are alive afterwards.
  if (static_cast<int>(_aliveEnemy.size()) >= limitEnemyNumbers) {
    _nextSpawnCoolDown = spawnInterval;
  } else if (_nextSpawnCoolDown <= 0) {
    for (int i = 0; i < onceSpawnCount; ++i) {
      Spawn();
      // Can end the run in the middle of a batch, for instance when the time is up; the remaining
      // Spawn calls then return at once.
      CheckFinish();
    }
    // Set, not added, so a late frame is not made up for: a batch made at -0.1 with an interval of
    // 0.5 is followed by the next after 0.5 s, not 0.4 s.
    _nextSpawnCoolDown = spawnInterval;
  }
  // Also needed on frames without a batch, where a timed end or the loss of the last enemy is
  // noticed.
  CheckFinish();
}

void EnemyNewSpawner::CheckFinish() {
  if (!IsActive) return;
  if (ContainerClear()) {
    InActive();
    return;
  }
  if (finishType == SpawnerFinishType::ByTime) {
    // _activeTime starts with the activation, so the delay is added: a first run with the defaults
    // 30 and 1 ends at 31 s.
    if (_activeTime >= finishTime + startDelay) InActive();
  } else {
    // Reaching the count is not enough; the enemies must be gone as well. A stale handle left in
    // the list would keep it from being empty and the spawner from ending.
    DropGone();
    if (CountReached() && _aliveEnemy.empty()) InActive();
  }
}

void EnemyNewSpawner::InActive() {
  if (!IsActive) return;
  IsActive = false;
  if (listening_)
    EventManager::StopListening(EventNames::EVENT_KILL_ENEMY, Callback<EnemyBase*>(this, &EnemyNewSpawner::OnEnemyKill));
  listening_ = false;
  if (ContainerClear()) {
    StopSequence(pendingActivation_);
    return;
  }
  // A child may be gone with its object; the copy keeps the walk safe if one starts others.
  const std::vector<engine::Ref<EnemyNewSpawner>> children = _childSpawners;
  for (const auto& child : children)
    if (EnemyNewSpawner* s = child.Get()) s->Active();
}

NewSpawnPoint* EnemyNewSpawner::NextPoint() {
  _spawnPoints.erase(std::remove_if(_spawnPoints.begin(), _spawnPoints.end(), [](const auto& p) { return !p; }),
                     _spawnPoints.end());
  if (_spawnPoints.empty()) return nullptr;
  const int n = static_cast<int>(_spawnPoints.size());
  switch (pointLoopType) {
    // The list order itself is the state: the point used moves to the back, so A B C becomes B C
    // A.
    case SpawnPointLoopType::Loop: {
      engine::Ref<NewSpawnPoint> first = _spawnPoints.front();
      std::rotate(_spawnPoints.begin(), _spawnPoints.begin() + 1, _spawnPoints.end());
      return first.Get();
    }
    case SpawnPointLoopType::Random:
      return _spawnPoints[static_cast<size_t>(QuindleUtils::RandomInt(0, n - 1))].Get();
    // Walks the list and reverses it at the end, so the end points come twice in a row: A B C
    // gives A, B, C, C, B, A, A, B. The point is read before the reversal moves it.
    case SpawnPointLoopType::Yoyo: {
      if (_tempYoyoIndex >= n) _tempYoyoIndex = 0;  // a point went since the last turn
      NewSpawnPoint* p = _spawnPoints[static_cast<size_t>(_tempYoyoIndex)].Get();
      if (++_tempYoyoIndex >= n) {
        std::reverse(_spawnPoints.begin(), _spawnPoints.end());
        _tempYoyoIndex = 0;
      }
      return p;
    }
  }
  return nullptr;
}

void EnemyNewSpawner::Spawn() {
  if (!IsActive || CountReached()) return;
  // Without a point there is nowhere to put an enemy.
  NewSpawnPoint* point = NextPoint();
  if (!point) return;
  const EnemyData data = QuindleUtils::RandomList(enemyData);
  // The point's turn is already used up here, so an empty template skips that point.
  if (data.enemy.empty()) return;

  const engine::Vec3 u = QuindleUtils::RandomOnSphere(1, true);
  // Only x and z scatter; the enemy stays on the point's height.
  const engine::Vec3 at = point->transform().position() + engine::Vec3(u.x * spawnRadius, 0, u.z * spawnRadius);
  const engine::Quat none = engine::math::Identity();
  EnemyContainer* container = _theEnemyContainer.Get();
  engine::World::InstantiateOptions options;
  options.parent = container ? &container->transform() : &transform();
  options.position = &at;
  options.rotation = &none;
  engine::SceneObject* go = world().Instantiate(data.enemy.path, options);
  if (!go) return;

  spawned_.clear();
  go->GetComponentsInChildren<EnemyBase>(spawned_, true);
  std::vector<engine::Ref<EnemyBase>> batch;
  batch.reserve(spawned_.size());
  for (EnemyBase* enemy : spawned_) {
    // Tested for each enemy, since one template can hold several: at 49 of 50, a template with
    // three keeps the first and turns the other two away.
    if (CountReached()) {
      // Beyond the count: switched off for good, and out of the container's lists so that
      // it neither holds the part's support enemies back nor waits for a kill.
      enemy->object().SetActive(false);
      if (container) container->ForgetEnemy(enemy);
      continue;
    }
    enemy->InitSpawnEnemy(data.level, IsDefaultSearchRange);
    enemy->object().SetActive(false);
    if (IsBossSpawner) {
      enemy->CrazyStageBoss();
      IHpBarControl::Instance().BossWarningShow();
    }
    if (engine::SceneObject* fx = QuindleUtils::InstantiatePrefab(kSpawnEffect))
      fx->transform().SetPosition(enemy->transform().position());
    // Counts as alive from here, not from its waking, so the cap and the end test already include
    // enemies still switched off.
    _aliveEnemy.emplace_back(enemy);
    batch.emplace_back(enemy);
    ++_totalSpawnCount;
  }
  spawned_.clear();
  // Batches can overlap: with an interval of 0.5 s and a wake delay of 1 s, a new one starts
  // before the last has woken. The number tells a finishing sequence whether the stored handle is
  // still its own.
  pendingBatch_ = ++batchSerial_;
  pendingActivation_ = StartSequence(CoSpawnEnemy(std::move(batch), pendingBatch_));
}

// The list is taken by value so that it lives in the coroutine across the wait, after Spawn has
// returned.
engine::Co EnemyNewSpawner::CoSpawnEnemy(std::vector<engine::Ref<EnemyBase>> enemies, uint64_t batch) {
  co_await engine::Wait::Seconds(kWakeDelay);
  for (const auto& ref : enemies) {
    EnemyBase* enemy = ref.Get();
    // An enemy may be destroyed or killed during the wait; it must not be switched on again.
    if (!enemy || enemy->IsDead()) continue;
    enemy->object().SetActive(true);
    enemy->SpawnEnemyActive();
  }
  if (pendingBatch_ == batch) pendingActivation_ = {};
}

// The kill event is not tied to one spawner; an enemy made elsewhere matches nothing here. The
// total stays as it is, and the next Update checks whether the spawner has ended.
void EnemyNewSpawner::OnEnemyKill(EnemyBase* enemy) {
  _aliveEnemy.erase(std::remove_if(_aliveEnemy.begin(), _aliveEnemy.end(),
                                   [enemy](const auto& e) { return !e || e.Get() == enemy; }),
                    _aliveEnemy.end());
}

}  // namespace game
