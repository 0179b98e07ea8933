#pragma once
// The attacker waves of the city defence: numbered batches of ordinary attackers and then a
// boss, growing with the batch number; each kill is worth a share of a coin, the boss drops
// a chest and moves the city to the next batch as far as the main campaign allows. Between
// the attackers it sends running girls while a tower holds rounds, up to a count per play
// day. Batch, kill count, the boss's health share, an unopened chest and the girl count
// survive restarts; each multi-key change is one commit (a kill; a boss death).
//
//   spawner->InitBatch();                 // on every enable
//   EnemyMainBase::Strength(10);          // 78: an ordinary attacker's health at batch 10
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/base/defence/SpawnPointCycle.h"
#include "game/framework/core/MulticastCallback.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class MainEnemyContainer;
class MainSceneChestTrigger;
class MainSceneEnemy;
class MainSceneGril;
class MainSceneSpawnPoint;

class EnemyMainBase : public engine::Component {
 public:
  static constexpr std::string_view kBatch = "MainEnemy_Batch";
  static constexpr std::string_view kKillEnemyCount = "MainEnemy_KillEnemyCount";
  static constexpr std::string_view kBatchBossHpP = "MainEnemy_BatchBossHpP";
  static constexpr std::string_view kCreateCheatLevel = "MainSceneCreateCheatLevel";
  static constexpr std::string_view kCreateGirlCount = "MainSceneCreateGirlCount";
  static constexpr std::string_view kMainSceneDay = "MainSceneDay";
  static constexpr std::string_view kSpawnEffect = "Effect/Prefabs/Enemy_Spawn_Hit_once";
  static constexpr int kMaxBatch = 200;
  static constexpr float kFirstRoundDelay = 3;  // seconds after the scene opens
  static constexpr int kMinBatchDatas = 4;

  struct BatchData {
    int i_BatchEnemyCount = 1;
    std::vector<engine::PrefabRef> enemys;
    engine::PrefabRef boss;
    static void Fields(engine::FieldList<BatchData>& f) {
      f.Field("i_BatchEnemyCount", &BatchData::i_BatchEnemyCount).Field("enemys", &BatchData::enemys).Field("boss", &BatchData::boss);
    }
  };

  bool IsActive = false;
  float spawnInterval = 0.5f;
  int onceSpawnCount = 1;
  float spawnGidrInterval = 0.5f;
  float i_MaxGirlCount = 500;
  float spawnRadius = 3;
  SpawnPointLoopType pointLoopType = SpawnPointLoopType::Loop;
  std::vector<BatchData> batchDatas;
  engine::Ref<engine::Transform> tran_Enemy;
  engine::Ref<engine::Transform> SpawnPoints;
  engine::Ref<engine::Transform> TargetPoints;
  engine::Ref<engine::Transform> BossTargetPoints;
  engine::Ref<MainSceneSpawnPoint> BossSpawnPoint;
  engine::Ref<engine::Transform> tran_WinTarget;
  engine::PrefabRef mainSceneChestTrigger;
  engine::PrefabRef sceneGril;
  MulticastCallback<float> ED_UpdateKillEnemy;

  int batch_Index = 1;
  BatchData batchData;
  int i_KillEnemyCount = 0;
  int limitEnemyNumbers = 12;
  int _totalSpawnCount = 0;
  float _nextSpawnCoolDown = 0;
  float _nextGirlSpawnCoolDown = 0;
  std::vector<engine::Ref<MainSceneEnemy>> _aliveEnemy;
  std::vector<engine::Ref<MainSceneGril>> mainSceneGrils;
  std::vector<engine::Ref<MainSceneSpawnPoint>> _spawnPoints;
  std::vector<engine::Ref<MainSceneSpawnPoint>> _targetPoints;
  std::vector<engine::Ref<MainSceneSpawnPoint>> _bossTargetPoints;
  engine::Ref<MainEnemyContainer> mainEnemyContainer;
  int i_GirlCount = 0;
  int _tempYoyoIndex = 0;
  float addCoin = 0;
  // The chest the stored batch number stands for (none once opened or taken over).
  engine::Ref<MainSceneChestTrigger> storedChest;

  // --- the batch rules --------------------------------------------------------------------
  // The entry of `batchDatas` (n entries) that batch b uses: b − 1 up to 3, then a cycle over
  // the rest.
  static int BatchIndex(int b, int n);
  static int LimitFor(int b);
  // H: an ordinary attacker's health at batch b (a boss has 20 H).
  static float Strength(int b);
  static float CoinPerKill(int b);
  static int ChestCoins(int b) { return 50 * b + 200; }
  static int ChestDiamonds(int b) { return 5 * b + 50; }
  // The batch after beating the boss of b at campaign level s.
  static int NextBatch(int b, int s);
  int BatchSize() const;

  void Active() { IsActive = true; }
  void InActive() { IsActive = false; }
  void InitBatch();
  MainSceneEnemy* Spawn(bool isBoss, float hpP);
  void CreateGirl();
  MainSceneChestTrigger* CreateCheat(int index, const engine::Vec3& position);
  void UpdateKillEnemy();
  void OnEnemyKill(MainSceneEnemy* enemy);
  void OnBossKill(MainSceneEnemy* boss);
  void OnEnemyHit(float hpFraction);
  void OnGirlWin(MainSceneGril* girl);
  void OnCheatTrigger(MainSceneChestTrigger* chest);
  // Whether any tower of the defence holds rounds.
  bool AnyTowerHoldsAmmo() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  static void Fields(engine::FieldList<EnemyMainBase>& f);

 private:
  void CollectPoints();
};

}  // namespace game
