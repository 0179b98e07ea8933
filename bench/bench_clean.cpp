// The largest cleaning stage (Sweeping 20: the widest floor, six spawners, the most rubbish)
// with the robot driving in circles and making a stroke every second, and the girl walking.
//
// BM_Clean_LargestStage times whole headless frames of 1/60 s and reports the median and the
// 99th percentile per frame, also as shares of the 16.7 ms frame budget (goal: median 1 ms,
// p99 2 ms on one core, release), heap allocations per frame, and the pieces on the floor.
// BM_Clean_HoleUpdate times the floor's per-frame hole update with the hole moving (its mesh
// and collider taken in place) and counts its allocations (goal: none).
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/clean/PlayerClearRubbish.h"
#include "game/stages/modes/clean/Ring.h"
#include "game/stages/modes/race/RaceScore.h"
#include "tests/support/combat/CleanRun.h"
#include "tests/support/combat/StickDriver.h"

#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

void BM_Clean_LargestStage(benchmark::State& state) {
  engine::Log::SetConsole(false);
  std::vector<double> us;
  long allocs = 0, frames = 0;
  int pieces = 0;
  for (auto _ : state) {
    testing_support::CleanRun r(game::CleanType::Sweeping, 20);
    pieces = static_cast<int>(r.world()->FindObjectsOfType<game::RaceScore>().size());
    testing_support::StickDriver stick(r.world(), *game::JoystickControl::Instance());
    for (int f = 0; f < 60 * 20 && game::GameManager::mGameState() == game::GameState::Playing; ++f) {
      // Round and round, lifting the finger once a second for a stroke.
      const float a = static_cast<float>(f) / 60.f;
      if (f % 60 == 0) {
        stick.Press(stick.Center());
        continue;
      }
      if (f % 60 == 59) {
        stick.LetGo();
        continue;
      }
      const long before = bench::AllocCount();
      const auto t0 = std::chrono::steady_clock::now();
      stick.Move(stick.Center() + engine::Vec2(std::sin(a), std::cos(a)) * 80.f);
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
  state.counters["pieces"] = pieces;
}
BENCHMARK(BM_Clean_LargestStage)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Clean_HoleUpdate(benchmark::State& state) {
  engine::Log::SetConsole(false);
  testing_support::CleanRun r(game::CleanType::Clean, 20);
  game::Ring* ring = r.ring();
  engine::Transform* hole = ring->tran_Target.Get();
  const engine::Vec3 at = hole->position();
  long allocs = 0, updates = 0;
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    hole->SetPosition(at + engine::Vec3(std::sin(t) * 0.2f, 0, 0));
    const long before = bench::AllocCount();
    ring->Update();
    allocs += bench::AllocCount() - before;
    ++updates;
  }
  bench::ReportBudget(state);
  state.counters["allocs_per_update"] = static_cast<double>(allocs) / static_cast<double>(updates);
}
BENCHMARK(BM_Clean_HoleUpdate);

}  // namespace
