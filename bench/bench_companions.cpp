// Thirty armed companions among three hundred enemies: the companions' own per-frame work
// (target upkeep and search, destination, facing, attacks, their guns' turrets and the
// formation), with a few targets changing hands every frame so that searches keep running;
// and the whole headless frame of that world for comparison.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/combat/companions/PlayerFollowGroup.h"
#include "game/combat/companions/SmallRangeWeapon.h"
#include "game/combat/companions/SonSlime.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/framework/core/QuindleUtils.h"
#include "tests/support/combat/CompanionWorld.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct CompanionCrowd {
  std::unique_ptr<testing_support::CompanionWorld> w;
  std::vector<game::SonSlime*> slimes;
  std::vector<game::SmallRangeWeapon*> guns;
  std::vector<testing_support::HitDummy*> enemies;
  int turn = 0;

  CompanionCrowd() {
    engine::Log::SetConsole(false);
    testing_support::CompanionWorldOptions o;
    o.topLevel = 1;
    w = std::make_unique<testing_support::CompanionWorld>(o);
    w->StepSeconds(0.2);
    for (int i = 0; i < 300; ++i) {
      const float a = static_cast<float>(i) * 2.39996f, r = 4 + static_cast<float>(i % 25) * 1.3f;
      enemies.push_back(w->AddEnemy({std::cos(a) * r, 0, std::sin(a) * r}));
    }
    for (int i = 0; i < 30; ++i) {
      engine::SceneObject* go = game::QuindleUtils::InstantiatePrefab("Prefabs/AllItem/Hostage/SonSlime");
      auto* s = go->GetComponent<game::SonSlime>();
      const float a = static_cast<float>(i) * 0.2094f;
      go->transform().SetPosition({std::cos(a) * 6, 0, std::sin(a) * 6});
      s->currentPos = go->transform().position();
      s->SetTargetPos(go->transform().position());
      s->GetDefaultSmallWeapon(i % 2 ? game::LootObject::Pistol : game::LootObject::Claw, 1 + i % 5);
      slimes.push_back(s);
    }
    w->Play();
    w->StepSeconds(1.5);  // agents started, weapons landed, targets taken
    for (game::SonSlime* s : slimes)
      if (auto* g = dynamic_cast<game::SmallRangeWeapon*>(s->_smallWeaponBase.Get())) guns.push_back(g);
  }
  // Three enemies are taken over and three freed again: their chasers search anew.
  void Shuffle() {
    for (int k = 0; k < 3; ++k) {
      enemies[static_cast<size_t>(turn % 300)]->controlled = !enemies[static_cast<size_t>(turn % 300)]->controlled;
      turn += 7;
    }
  }
  void CompanionWork() {
    Shuffle();
    for (game::SonSlime* s : slimes) s->UpdatePos();
    for (game::SmallRangeWeapon* g : guns) g->Update();
    w->sons->FollowGroup->Update();
    w->sons->FixedUpdate();
  }
};

void BM_Companions_30ArmedAmong300Enemies(benchmark::State& state) {
  CompanionCrowd crowd;
  for (int i = 0; i < 200; ++i) crowd.CompanionWork();
  for (auto _ : state) crowd.CompanionWork();
  bench::ReportBudget(state);
}
BENCHMARK(BM_Companions_30ArmedAmong300Enemies)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Companions_WholeFrame(benchmark::State& state) {
  CompanionCrowd crowd;
  for (auto _ : state) {
    crowd.Shuffle();
    crowd.w->Step();
  }
  bench::ReportBudget(state);
}
BENCHMARK(BM_Companions_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
