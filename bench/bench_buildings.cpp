// Broken buildings settling in a battle part: six houses in the first battle part of stage 1,
// swapped to their fragments and blown apart by one explosion each, so that about 200 loose
// fragments tumble, come to rest and shrink away. BM_Buildings_FrameWhileFragmentsSettle times
// whole headless frames over the first two seconds after the blasts (fragments leave only
// once asleep, so most of them stay for the measured frames). Reported per frame and as a
// share of the 16.7 ms frame budget.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/stages/buildings/Building.h"
#include "game/stages/buildings/ShatterPart.h"
#include "tests/support/combat/MainStageRun.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kHouses = 6;
constexpr int kFrames = 120;  // two seconds at 60 frames a second

struct BrokenTown {
  std::unique_ptr<testing_support::MainStageRun> stage;
  int loose = 0;

  BrokenTown() {
    engine::Log::SetConsole(false);
    stage = std::make_unique<testing_support::MainStageRun>(1);
    stage->Land();
    game::LevelPart* part = stage->Part("Battle_S_1");
    engine::Transform* at = part ? &part->transform() : nullptr;
    std::vector<game::Building*> houses;
    for (int i = 0; i < kHouses; ++i) {
      const engine::Vec3 pos = (at ? at->position() : engine::Vec3(0)) + engine::Vec3(i % 2 ? 3.5f : -3.5f, 0, 6 + 7 * (i / 2));
      engine::SceneObject* o = stage->world()->Instantiate("Prefabs/Stage/Building/Building_House", pos, engine::Quat(1, 0, 0, 0));
      houses.push_back(o->GetComponent<game::Building>());
    }
    stage->world().StepSeconds(0.6);  // the broken models are made within 0.5 s
    for (game::Building* b : houses) {
      const engine::Vec3 c = b->transform().position();
      b->ChangeToPartBuildingWithRayCast(c + engine::Vec3(0, 1, -4), 3, {0, 0, 1}, 20, engine::Vec3(20));
    }
    stage->world().StepSeconds(0.3);
    for (game::ShatterPart* p : stage->world()->FindObjectsOfType<game::ShatterPart>())
      if (p->object().layer() == 18) ++loose;
  }
};

void BM_Buildings_FrameWhileFragmentsSettle(benchmark::State& state) {
  BrokenTown town;
  state.counters["loose"] = town.loose;
  BudgetTimer budget(state);
  for (auto _ : state) town.stage->world().Step();
}
BENCHMARK(BM_Buildings_FrameWhileFragmentsSettle)->Unit(benchmark::kMicrosecond)->Iterations(kFrames)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
