// The busiest Survive arena: day 50 (the widest enemy pool, a cap of 30 and a spawn a second)
// played by the stage pilot, the hero kept alive so that the run lasts the whole target time.
//
// BM_Survive_Day50 times whole headless frames of 1/60 s from 20 s after the clock started
// (the spawner has reached its cap) to the target time, and reports the median and the 99th
// percentile per frame, also as shares of the 16.7 ms frame budget (goal: median 1 ms, p99
// 2 ms on one core, release), heap allocations per frame and the enemies alive at the end.
#include "engine/core/Log.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/app/GameManager.h"
#include "tests/support/combat/StagePilot.h"
#include "tests/support/combat/SurviveRun.h"

#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

void KeepAlive() {
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  if (!pc) return;
  for (game::PlayerBase* p : {pc->MasterPlayer.Get(), pc->SlavePlayer.Get()})
    if (p && p->CurrentHp() * 2 < p->MaxHp()) p->RestoreFullHp();
}

void BM_Survive_Day50(benchmark::State& state) {
  engine::Log::SetConsole(false);
  std::vector<double> us;
  long allocs = 0, frames = 0;
  int alive = 0;
  for (auto _ : state) {
    testing_support::SurviveRun r(50);
    game::GameManager::Instance()->ChangeGameState(game::GameState::Playing);
    if (!r.EnterArena()) {
      state.SkipWithError("the clock never started");
      break;
    }
    testing_support::StagePilot pilot(r.world());
    game::SurviveStageManager* m = r.manager();
    pilot.PlayUntil([&] {
      KeepAlive();
      return m->StageTime >= 20;
    }, 40);
    while (game::GameManager::mGameState() == game::GameState::Playing && frames < 60 * 240) {
      KeepAlive();
      const long before = bench::AllocCount();
      const auto t0 = std::chrono::steady_clock::now();
      pilot.Step();
      const auto t1 = std::chrono::steady_clock::now();
      allocs += bench::AllocCount() - before;
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      ++frames;
    }
    if (game::EnemyContainer* c = game::EnemyContainer::Instance()) alive = static_cast<int>(c->aliveEnemyList.size());
  }
  if (us.empty()) return;
  bench::ReportFrameTimes(state, us);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["alive_at_end"] = alive;
}
BENCHMARK(BM_Survive_Day50)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
