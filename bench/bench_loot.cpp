// The loot of a busy stage: 500 pieces lying in the main stage and 50 flying to the hero.
// BM_Loot_PassWith500Lying times one collection pass over the lying pieces (the frame loop
// runs it every third frame); BM_Loot_FrameWith50Flying times whole headless frames while 50
// pieces fly (their flights, the passes, the rest of the stage). Reported per iteration and
// as a share of the 16.7 ms frame budget.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/stages/loot/LootControl.h"
#include "game/stages/loot/LootRes.h"
#include "tests/support/combat/MainStageRun.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct LootField {
  std::unique_ptr<testing_support::MainStageRun> stage;
  game::LootControl* loot = nullptr;
  engine::Transform* body = nullptr;

  LootField() {
    engine::Log::SetConsole(false);
    stage = std::make_unique<testing_support::MainStageRun>(1);
    stage->Land();
    loot = game::LootControl::Instance();
    body = stage->players()->ControlledPlayerTrans();
    // Out of reach of the pass: a grid ahead of the hero.
    for (int i = 0; i < 500; ++i)
      stage->world()->Instantiate(game::LootControl::kCoin, body->position() + engine::Vec3(-5 + (i % 10), 0, 10 + (i / 10) * 0.8f),
                                  engine::Quat(1, 0, 0, 0));
    stage->world().Step();
  }

  void Fly(int n) {
    for (int i = 0; i < n; ++i) {
      stage->world()->Instantiate(game::LootControl::kDiamond, body->position() + engine::Vec3(i % 5, 0, 30), engine::Quat(1, 0, 0, 0));
    }
    stage->world().Step();
    for (game::LootRes* r : stage->world()->FindObjectsOfType<game::LootRes>())
      if (r->lootObject == game::LootObject::Diamond) {
        r->CollectByRadius(body);
        r->collectTime = 1e6f;  // never arrives while measured
      }
  }
};

void BM_Loot_PassWith500Lying(benchmark::State& state) {
  LootField field;
  BudgetTimer budget(state);
  for (auto _ : state) field.loot->CollectPass();
}
BENCHMARK(BM_Loot_PassWith500Lying)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Loot_FrameWith50Flying(benchmark::State& state) {
  LootField field;
  field.Fly(50);
  BudgetTimer budget(state);
  for (auto _ : state) field.stage->world().Step();
}
BENCHMARK(BM_Loot_FrameWith50Flying)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
