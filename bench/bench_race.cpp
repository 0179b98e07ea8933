// The longest race at boosted top speed: track 20 (six race parts, about a hundred targets,
// slow-down buildings, pads and barrels) driven by the armoured race car, its turret firing,
// boosted again every four seconds, from the moment the car is taken to the finish line.
//
// BM_Race_LongestTrackBoosted times whole headless frames of 1/60 s and reports the median and
// the 99th percentile per frame, also as shares of the 16.7 ms frame budget (goal: median 1 ms,
// p99 2 ms on one core, release), heap allocations per frame, and what the run scored.
// BM_Race_CarStep times the car's own physics step (goal: 0.05 ms).
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/tables/RaceStageTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/race/RaceScore.h"
#include "tests/support/combat/RaceRun.h"

#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Strike = game::RacePlayer::StrikeType;

void LongestTrack() {
  game::ConfigManager::Initialize();
  game::RaceStageTemplate::SetSerializeCsv("1%^%Prefabs/Race/%^%Race_20%^%10,20,30,40%^%1,2,3,4%^%0,1,1,2%^%300%^%RaceArmoredCar");
}

void BM_Race_LongestTrackBoosted(benchmark::State& state) {
  engine::Log::SetConsole(false);
  std::vector<double> us;
  long allocs = 0, frames = 0;
  int targets = 0, score = 0;
  for (auto _ : state) {
    testing_support::RaceRun r(1, {}, LongestTrack);
    targets = static_cast<int>(r.world()->FindObjectsOfType<game::RaceScore>().size());
    if (!r.TakeCar()) {
      state.SkipWithError("no car");
      break;
    }
    game::RacePlayer* car = r.car();
    for (int f = 0; f < 60 * 40 && game::GameManager::mGameState() == game::GameState::Playing; ++f) {
      if (f % 240 == 0) car->Strike(Strike::AddSpeed, 0, nullptr);
      const long before = bench::AllocCount();
      const auto t0 = std::chrono::steady_clock::now();
      r.world().Step();
      const auto t1 = std::chrono::steady_clock::now();
      allocs += bench::AllocCount() - before;
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      ++frames;
    }
    score = r.manager()->StageScore;
    game::ConfigManager::Reset();
  }
  if (us.empty()) return;
  bench::ReportFrameTimes(state, us);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["targets"] = targets;
  state.counters["score"] = score;
}
BENCHMARK(BM_Race_LongestTrackBoosted)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Race_CarStep(benchmark::State& state) {
  engine::Log::SetConsole(false);
  testing_support::RaceRun r(1, {}, LongestTrack);
  if (!r.TakeCar()) {
    state.SkipWithError("no car");
    return;
  }
  game::RacePlayer* car = r.car();
  for (auto _ : state) car->FixedUpdate();
  bench::ReportBudget(state);
  game::ConfigManager::Reset();
}
BENCHMARK(BM_Race_CarStep)->Unit(benchmark::kMicrosecond);

}  // namespace
