// The hero's aim on a stage of 300 enemies: the per-frame step while the stick is held on a
// pick (candidates, the two passes, line and circle, the container's in-range refresh), with
// the heap allocations a warm frame makes.
#include "engine/core/Log.h"
#include "game/combat/actor/JoystickControl.h"
#include "tests/support/combat/SwallowStage.h"

#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_Swallow_AimAmong300Enemies(benchmark::State& state) {
  engine::Log::SetConsole(false);
  testing_support::SwallowStage s;
  // Rings of enemies around the hero; a few dozen within its swallow range.
  for (int i = 0; i < 300; ++i) {
    const float degrees = static_cast<float>((i * 37) % 360) - 180;
    const float distance = 2 + static_cast<float>(i % 25) * 0.8f;
    s.EnemyAt(degrees, distance);
  }
  s.Activate();
  s.Step();
  game::JoystickControl* stick = s.joystick;
  stick->IsTouching = true;
  stick->mDirection = {0, 1};
  stick->mValue = 1;
  game::GloobPlayer* hero = s.hero;
  for (int i = 0; i < 200; ++i) hero->Update();
  if (!hero->mCurrentSwallowTarget) state.SkipWithError("no pick");
  const long before = bench::AllocCount();
  long frames = 0;
  for (auto _ : state) {
    hero->Update();
    ++frames;
  }
  bench::ReportBudget(state);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(bench::AllocCount() - before) / static_cast<double>(frames) : 0;
  stick->IsTouching = false;
}
BENCHMARK(BM_Swallow_AimAmong300Enemies)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
