// The enemy container's target queries in a busy part: 250 awake enemies, a few walls, and
// per frame what the bodies, weapons and bullets ask of it (20 nearest-target searches with
// their line-of-sight rays, one swallow-candidate list, two in-range refreshes), with the
// heap allocations a warm frame makes.
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/combat/EnemyStage.h"

#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

namespace {

void BM_EnemyContainer_QueriesOf250Enemies(benchmark::State& state) {
  engine::Log::SetConsole(false);
  testing_support::EnemyStage stage;
  engine::World& w = stage.engineWorld();
  engine::Random& random = w.random();
  for (int i = 0; i < 250; ++i)
    stage.AddEnemy({.position = {random.Range(-30.0f, 30.0f), 0, random.Range(-30.0f, 30.0f)}});
  for (int i = 0; i < 8; ++i) {
    engine::SceneObject* wall = w.CreateObject("Wall");
    wall->SetLayer(engine::Layers::kWall);
    wall->transform().SetPosition({random.Range(-25.0f, 25.0f), 1, random.Range(-25.0f, 25.0f)});
    wall->AddComponent<engine::BoxCollider>()->SetSize({6, 2, 0.5f});
  }
  stage.world().Step();
  stage.Activate();
  game::EnemyContainer& c = *stage.container;
  std::vector<engine::Vec3> askers;
  for (int i = 0; i < 20; ++i) askers.push_back({random.Range(-30.0f, 30.0f), 0, random.Range(-30.0f, 30.0f)});
  engine::SceneObject* hero = stage.world().Create("Hero");
  engine::SceneObject* body = stage.world().Create("Body");
  body->transform().SetPosition({5, 0, 5});

  size_t found = 0;
  auto frame = [&] {
    for (const engine::Vec3& p : askers) found += c.GetNearestTarget(p, 10, nullptr) != nullptr;
    found += c.GetAllTargetInRange(hero->transform(), 6, 30).size();
    c.RefreshTargetEnemy(hero->transform(), 6);
    c.RefreshTargetEnemy(body->transform(), 8);
    found += c.enemyTargetsInRange.size();
  };
  for (int i = 0; i < 50; ++i) frame();
  const long before = bench::AllocCount();
  long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  bench::ReportBudget(state);
  benchmark::DoNotOptimize(found);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(bench::AllocCount() - before) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_EnemyContainer_QueriesOf250Enemies)->Unit(benchmark::kMicrosecond);

}  // namespace
