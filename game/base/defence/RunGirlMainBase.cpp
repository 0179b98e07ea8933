/*
 * Spawns chase pairs and keeps a RunData record of each until both halves are finished. Awake
 * gathers the points and switches spawning on, Update paces it, and Spawn creates a pair and
 * subscribes to its two events. OnEnemyKill and OnGirlWin may come in either order: the first sets
 * its flag, the second removes the record. The number of records is what limitEnemyNumbers bounds,
 * so a half-finished pair still holds its place.
 */
#include "game/base/defence/RunGirlMainBase.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneEnemy.h"
#include "game/base/defence/MainSceneGril.h"
#include "game/enemies/spawners/NewSpawnPoint.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>

namespace game {

static const bool kRunGirlMainBaseReg = engine::RegisterComponent<RunGirlMainBase>("RunGirlMainBase");

void RunGirlMainBase::Fields(engine::FieldList<RunGirlMainBase>& f) {
  f.Field("spawnInterval", &RunGirlMainBase::spawnInterval)
      .Field("onceSpawnCount", &RunGirlMainBase::onceSpawnCount)
      .Field("spawnRadius", &RunGirlMainBase::spawnRadius)
      .Field("limitEnemyNumbers", &RunGirlMainBase::limitEnemyNumbers)
      .Field("pointLoopType", &RunGirlMainBase::pointLoopType)
      .Field("go_Model", &RunGirlMainBase::go_Model)
      .Field("tran_Enemy", &RunGirlMainBase::tran_Enemy)
      .Field("tran_WinTarget", &RunGirlMainBase::tran_WinTarget)
      .Field("SpawnPoints", &RunGirlMainBase::SpawnPoints)
      .Field("TargetPoints", &RunGirlMainBase::TargetPoints);
}

void RunGirlMainBase::Awake() {
  mainEnemyContainer = GetComponentInParent<MainEnemyContainer>(true);
  const int t = static_cast<int>(pointLoopType);
  // The order comes from stored fields and may hold a number outside the enum, so it is checked
  // before Spawn first uses it.
  if (t < 0 || t > 2) {
    engine::Log::Error("RunGirlMainBase: unknown spawn point order {}; taking them in a loop", t);
    pointLoopType = SpawnPointLoopType::Loop;
  }
  InitSpawnPoints();
  IsActive = true;
}

void RunGirlMainBase::InitSpawnPoints() {
  auto gather = [](engine::Transform* holder, std::vector<engine::Ref<NewSpawnPoint>>& out) {
    out.clear();
    if (holder)
      for (NewSpawnPoint* p : holder->object().GetComponentsInChildren<NewSpawnPoint>(true)) out.emplace_back(p);
  };
  gather(SpawnPoints.Get(), _spawnPoints);
  gather(TargetPoints.Get(), _targetPoints);
  // The old index belonged to the previous list, so it starts over with the new one.
  _tempYoyoIndex = 0;
  if (_spawnPoints.empty()) engine::Log::Error("EnemySpawner需要至少一个SpawnPoint");
  if (_targetPoints.empty()) engine::Log::Error("EnemySpawner需要至少一个TargetPoints");
}

void RunGirlMainBase::Update() {
#ifndef NDEBUG
  if (world().Service<engine::Input>().GetKeyDown(engine::Key::A)) IsActive = true;
#endif
  if (!IsActive) return;
  _nextSpawnCoolDown -= world().time().deltaTime();
  if (_nextSpawnCoolDown <= 0) {
    // The limit is tested before each pair: a batch of 3 with a limit of 1 makes one pair.
    for (int i = 0; i < onceSpawnCount; ++i)
      if (static_cast<int>(_aliveEnemy.size()) < limitEnemyNumbers) Spawn();
    _nextSpawnCoolDown = spawnInterval;
  } else if (static_cast<int>(_aliveEnemy.size()) >= limitEnemyNumbers) {
    // While the limit is reached the cooldown is held at its full length, so after a pair is done
    // the next comes a whole spawnInterval later, not at once.
    _nextSpawnCoolDown = spawnInterval;
  }
}

void RunGirlMainBase::Spawn() {
  if (!IsActive) return;
  // Puts the world's random stream back when Spawn returns, so draws made here do not shift other
  // systems' results.
  DefenceDrawScope draws;
  NewSpawnPoint* point = TakeSpawnPoint(_spawnPoints, pointLoopType, _tempYoyoIndex);
  if (!point || go_Model.path.empty()) return;
  const engine::Vec3 at = Scatter(point->transform().position(), spawnRadius);
  engine::SceneObject* root = world().Instantiate(go_Model.path, at, engine::math::Identity(), tran_Enemy.Get());
  if (!root) return;
  root->SetActive(true);
  MainSceneEnemy* enemy = root->GetComponentInChildren<MainSceneEnemy>(true);
  MainSceneGril* girl = root->GetComponentInChildren<MainSceneGril>(true);
  // An incomplete template leaves no record, so it takes no place under the limit and is tried
  // again after the cooldown.
  if (!enemy || !girl) {
    engine::Log::Error("RunGirlMainBase: the pair template needs an attacker and a girl");
    world().Destroy(root);
    return;
  }
  enemy->ED_OnEnemyKill += {this, &RunGirlMainBase::OnEnemyKill};
  if (MainEnemyContainer* c = mainEnemyContainer.Get()) c->AddEnemy(enemy);
  girl->SetTarget(tran_WinTarget.Get());
  girl->ED_OnGirlWin += {this, &RunGirlMainBase::OnGirlWin};
  // Both handlers find the pair through this record; an event raised before this point would match
  // nothing.
  _aliveEnemy.push_back(RunData{enemy, girl, false, false});
}

void RunGirlMainBase::OnEnemyKill(MainSceneEnemy* enemy) {
  for (size_t i = 0; i < _aliveEnemy.size(); ++i) {
    RunData& d = _aliveEnemy[i];
    if (d.sceneEnemy.Get() != enemy) continue;
    d.b_enemyDie = true;
    // The erase invalidates d and shifts the later records, so the function must leave right after
    // it.
    if (d.b_girlWin) _aliveEnemy.erase(_aliveEnemy.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void RunGirlMainBase::OnGirlWin(MainSceneGril* girl) {
  for (size_t i = 0; i < _aliveEnemy.size(); ++i) {
    RunData& d = _aliveEnemy[i];
    if (d.sceneGril.Get() != girl) continue;
    d.b_girlWin = true;
    if (d.b_enemyDie) {
      _aliveEnemy.erase(_aliveEnemy.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    if (MainSceneEnemy* e = d.sceneEnemy.Get()) {
      // Ends the chase before the fixed target is set, as she is about to vanish. With no target
      // points the attacker gets no new destination.
      e->b_Follow = false;
      if (!_targetPoints.empty()) e->SetTarget(DefencePick(_targetPoints)->transform().position());
    }
    return;
  }
}

}  // namespace game
