#pragma once
// Sends pairs of a running girl and an attacker chasing her, one pair at a time by default;
// the attacker is a tower target like any other and keeps its template's health. When the
// girl arrives first, her pursuer gives up and walks to a point of the city; the pair is done
// when both have finished. The developer key "a" switches it on in developer builds.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/base/defence/SpawnPointCycle.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class MainEnemyContainer;
class MainSceneEnemy;
class MainSceneGril;
class NewSpawnPoint;

class RunGirlMainBase : public engine::Component {
 public:
  struct RunData {
    engine::Ref<MainSceneEnemy> sceneEnemy;
    engine::Ref<MainSceneGril> sceneGril;
    bool b_enemyDie = false;
    bool b_girlWin = false;
  };

  bool IsActive = false;
  float spawnInterval = 0.5f;
  int onceSpawnCount = 1;
  float spawnRadius = 3;
  int limitEnemyNumbers = 1;
  SpawnPointLoopType pointLoopType = SpawnPointLoopType::Loop;
  engine::PrefabRef go_Model;
  engine::Ref<engine::Transform> tran_Enemy;
  engine::Ref<engine::Transform> tran_WinTarget;
  engine::Ref<engine::Transform> SpawnPoints;
  engine::Ref<engine::Transform> TargetPoints;
  float _nextSpawnCoolDown = 0;
  std::vector<RunData> _aliveEnemy;
  std::vector<engine::Ref<NewSpawnPoint>> _spawnPoints;
  std::vector<engine::Ref<NewSpawnPoint>> _targetPoints;
  engine::Ref<MainEnemyContainer> mainEnemyContainer;
  int _tempYoyoIndex = 0;

  void Active() { IsActive = true; }
  void InActive() { IsActive = false; }
  void InitSpawnPoints();
  void Spawn();
  void OnEnemyKill(MainSceneEnemy* enemy);
  void OnGirlWin(MainSceneGril* girl);

  void Awake() override;
  void Update() override;
  static void Fields(engine::FieldList<RunGirlMainBase>& f);
};

}  // namespace game
