// The busiest Crazy arena at its wave peak: the outside defence at its last row (the arena
// with the thickest crowd), every wave let out at once and the hero standing in the middle,
// kept alive by the developer switch, once the waves have filled to their caps.
//
// BM_Crazy_WavePeak times whole headless frames of 1/60 s and reports the median and the 99th
// percentile per frame, also as shares of the 16.7 ms frame budget (goal: median 1 ms, p99
// 2 ms on one core, release), heap allocations per frame and the enemies alive.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/spawners/EnemyNewSpawner.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/combat/StickDriver.h"

#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kTimedFrames = 3000;

void BM_Crazy_WavePeak(benchmark::State& state) {
  engine::Log::SetConsole(false);
  std::vector<double> us;
  long allocs = 0, frames = 0;
  size_t alive = 0;
  for (auto _ : state) {
    testing_support::GameHarness game;
    game.store().SetInt(game::CrazyStageManager::kStageLevelKey, 500);
    auto run = game.NewRun();
    game::CrazyStageManager::Instance()->CrazyBattleMode = game::CrazyBattleMode::OutsideDefense;
    run->LoadScene("CrazyStageOut");
    run->Step();
    game::JoystickControl* js = game::JoystickControl::Instance();
    game::PlayerContainer* pc = game::PlayerContainer::Instance();
    if (!js || !pc) {
      state.SkipWithError("no stick or player");
      break;
    }
    testing_support::StickDriver stick(*run, *js);
    stick.Hold({0, 60});
    run->Step(3);
    stick.LetGo();
    pc->IsPlayerDebug = true;
    for (game::EnemyNewSpawner* s : run->world().FindObjectsOfType<game::EnemyNewSpawner>(true))
      if (!s->IsBossSpawner) s->Active();
    run->StepSeconds(20);
    game::EnemyContainer* c = game::EnemyContainer::Instance();
    alive = c ? c->aliveEnemyList.size() : 0;
    for (int f = 0; f < kTimedFrames && game::GameManager::mGameState() == game::GameState::Playing; ++f) {
      const long before = bench::AllocCount();
      const auto t0 = std::chrono::steady_clock::now();
      run->Step();
      const auto t1 = std::chrono::steady_clock::now();
      allocs += bench::AllocCount() - before;
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      ++frames;
    }
  }
  if (us.empty()) return;
  bench::ReportFrameTimes(state, us);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["alive"] = static_cast<double>(alive);
}
BENCHMARK(BM_Crazy_WavePeak)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
