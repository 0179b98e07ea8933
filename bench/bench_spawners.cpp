// The frame spikes of a stage spawner: one spawn of a full enemy template (instantiation,
// registration in the container, preparation, the spawn effect) and its wake-up a second
// later, for a single spawn and for a batch of five, as shares of the 16.7 ms frame budget.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/enemies/spawners/EnemyNewSpawner.h"
#include "game/enemies/spawners/NewSpawnPoint.h"
#include "tests/support/combat/KindStage.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void SpawnAndWake(benchmark::State& state, int batch) {
  engine::Log::SetConsole(false);
  testing_support::KindStage s;
  s.Activate();
  engine::World& w = s.engineWorld();
  engine::SceneObject* go = w.CreateObjectInactive("Spawner", &s.container->transform());
  engine::SceneObject* point = w.CreateObject("Point", &w.CreateObject("SpawnPoints", &go->transform())->transform());
  point->transform().SetPosition({0, 0, 12});
  point->AddComponent<game::NewSpawnPoint>();
  w.CreateObject("Child", &go->transform());
  auto* spawner = go->AddComponent<game::EnemyNewSpawner>();
  spawner->enemyData = {game::EnemyData{{"Prefabs/AllItem/Enemy/Enemy_Soldier"}, 1}};
  spawner->limitEnemyNumbers = 1 << 30;
  spawner->startDelay = 1e9f;  // the benchmark calls the spawns itself
  go->SetActive(true);
  spawner->Active();
  s.container->needKillEnemyCount = 1 << 30;

  double spawnSeconds = 0, wakeSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < batch; ++i) spawner->Spawn();
    const auto t1 = Clock::now();
    // What the activation does a second later.
    for (const auto& ref : spawner->_aliveEnemy)
      if (game::EnemyBase* e = ref.Get()) {
        e->object().SetActive(true);
        e->SpawnEnemyActive();
      }
    const auto t2 = Clock::now();
    spawnSeconds += std::chrono::duration<double>(t1 - t0).count();
    wakeSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    // Untimed: the batch goes again, so every iteration spawns into the same part.
    for (const auto& ref : spawner->_aliveEnemy)
      if (game::EnemyBase* e = ref.Get()) w.Destroy(&e->transform().parent()->object());
    spawner->_aliveEnemy.clear();
    s.Step();
  }
  const double n = static_cast<double>(state.iterations());
  const double budget = 1.0 / 60.0;
  state.counters["spawn_us"] = n ? spawnSeconds / n * 1e6 : 0;
  state.counters["wake_us"] = n ? wakeSeconds / n * 1e6 : 0;
  state.counters["spawn_%"] = n ? spawnSeconds / n / budget * 100 : 0;
  state.counters["wake_%"] = n ? wakeSeconds / n / budget * 100 : 0;
}

void BM_Spawner_OneTemplate(benchmark::State& state) { SpawnAndWake(state, 1); }
void BM_Spawner_BatchOfFive(benchmark::State& state) { SpawnAndWake(state, 5); }

}  // namespace

BENCHMARK(BM_Spawner_OneTemplate)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Spawner_BatchOfFive)->UseManualTime()->Unit(benchmark::kMicrosecond);
