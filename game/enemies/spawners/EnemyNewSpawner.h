#pragma once
// A stage spawner: placed under a level part's enemy container, it makes enemies around its
// spawn points while the player fights there. Its trigger zone (or its parent spawner's end)
// starts it; it then makes a batch every interval from its templates, keeps its own living
// enemies under a cap, and ends after a time or a number of enemies, starting the spawners
// under its "Child" node. Enemies appear switched off with a spawn effect and wake 1 s later.
//
//   Spawner                 EnemyNewSpawner
//     SpawnPoints           (NewSpawnPoint on each direct child, used in child order)
//     Child                 (EnemyNewSpawner on each direct child, started in child order)
//     Trigger               EnemyNewSpawnerTrigger + a trigger collider
//
// Living enemies are held by handle: one destroyed without a kill notice (a shared template
// root taken by a sibling's death) no longer counts. Counters are never reset, so a spawner
// started again carries on where it ended.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/EnumNames.h"
#include "game/enemies/OneWaveEnemy.h"

#include <span>
#include <string_view>
#include <vector>

namespace game {

class EnemyBase;
class EnemyContainer;
class NewSpawnPoint;

class EnemyNewSpawner : public engine::Component {
 public:
  enum class SpawnerFinishType : int { ByTime = 0, ByCount = 1 };
  enum class SpawnPointLoopType : int { Loop = 0, Random = 1, Yoyo = 2 };

  static constexpr std::string_view kSpawnEffect = "Effect/Prefabs/Enemy_Spawn_Hit_once";
  static constexpr double kWakeDelay = 1;  // seconds of game time from the effect to the enemy

  bool IsActive = false;  // running; written only here
  bool IsBossSpawner = false;
  bool IsDefaultSearchRange = false;
  float startDelay = 1;       // seconds to the first batch
  float spawnInterval = 0.5f;  // seconds between batches
  int onceSpawnCount = 1;     // spawns per batch
  float spawnRadius = 3;      // units around a point
  SpawnPointLoopType pointLoopType = SpawnPointLoopType::Loop;
  std::vector<EnemyData> enemyData;
  SpawnerFinishType finishType = SpawnerFinishType::ByTime;
  int limitEnemyNumbers = 30;
  float finishTime = 30;      // seconds after the start delay (ByTime)
  int finishSpawnCount = 50;  // enemies in all (ByCount)

  int _totalSpawnCount = 0;
  float _activeTime = 0;  // seconds of game time while active, over every activation
  float _nextSpawnCoolDown = 0;
  std::vector<engine::Ref<EnemyBase>> _aliveEnemy;
  std::vector<engine::Ref<NewSpawnPoint>> _spawnPoints;
  std::vector<engine::Ref<EnemyNewSpawner>> _childSpawners;
  engine::Ref<EnemyContainer> _theEnemyContainer;
  int _tempYoyoIndex = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Starts it; nothing when it runs already or its container is clear.
  void Active();
  // Stops it and starts its children, unless the container is clear: then the latest pending
  // wake-up is stopped and the children stay off.
  void InActive();
  void CheckFinish();
  // One template around the next point; its enemies switched off and woken 1 s later.
  void Spawn();
  void OnEnemyKill(EnemyBase* enemy);

  // Living enemies still in the world.
  int AliveCount() const;
  bool HasPendingActivation() const { return pendingActivation_.IsRunning(); }

  static void Fields(engine::FieldList<EnemyNewSpawner>& f);

 private:
  engine::Co CoSpawnEnemy(std::vector<engine::Ref<EnemyBase>> enemies, uint64_t batch);
  NewSpawnPoint* NextPoint();
  bool ContainerClear() const;
  bool CountReached() const;
  void DropGone();

  engine::SequenceHandle pendingActivation_;
  uint64_t batchSerial_ = 0;
  uint64_t pendingBatch_ = 0;
  bool listening_ = false;
  std::vector<EnemyBase*> spawned_;  // reused per spawn
};

inline constexpr EnumEntry<EnemyNewSpawner::SpawnerFinishType> kSpawnerFinishTypeNames[] = {
    {EnemyNewSpawner::SpawnerFinishType::ByTime, "ByTime"},
    {EnemyNewSpawner::SpawnerFinishType::ByCount, "ByCount"},
};
constexpr std::span<const EnumEntry<EnemyNewSpawner::SpawnerFinishType>> EnumEntries(EnemyNewSpawner::SpawnerFinishType) {
  return kSpawnerFinishTypeNames;
}

inline constexpr EnumEntry<EnemyNewSpawner::SpawnPointLoopType> kSpawnerPointLoopTypeNames[] = {
    {EnemyNewSpawner::SpawnPointLoopType::Loop, "Loop"},
    {EnemyNewSpawner::SpawnPointLoopType::Random, "Random"},
    {EnemyNewSpawner::SpawnPointLoopType::Yoyo, "Yoyo"},
};
constexpr std::span<const EnumEntry<EnemyNewSpawner::SpawnPointLoopType>> EnumEntries(EnemyNewSpawner::SpawnPointLoopType) {
  return kSpawnerPointLoopTypeNames;
}

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Levels write the spawner's kinds by name.
template <>
struct EnumText<game::EnemyNewSpawner::SpawnerFinishType> {
  static bool Parse(std::string_view t, game::EnemyNewSpawner::SpawnerFinishType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::EnemyNewSpawner::SpawnerFinishType v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::EnemyNewSpawner::SpawnPointLoopType> {
  static bool Parse(std::string_view t, game::EnemyNewSpawner::SpawnPointLoopType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::EnemyNewSpawner::SpawnPointLoopType v) { return game::EnumName(v); }
};
}  // namespace engine
