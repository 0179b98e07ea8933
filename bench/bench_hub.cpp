// A hub frame: "Mainbase" as it plays, with the hero walking a loop past the home point, the
// rocket gate and the buildings' rings, and 30 rescued slimes following it (the farm still
// closed). The Crazy mode is bought and its city lies broken, so the Crazy widget counts the
// repair down every second; `crazy_refresh_allocs` is the heap allocations of one such
// refresh (goal: 0). BM_Hub_Frame times whole headless frames of 1/60 s after a warm-up and reports the
// median and the 99th percentile per frame (goal: median 0.3 ms on one core, release), both
// also as shares of the 16.7 ms frame budget, and the heap allocations per frame.
#include "bench/BenchBudget.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/fx/Renderer.h"
#include "engine/physics/Collider.h"
#include "game/base/BaseTrigger.h"
#include "game/base/HostageBase.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "engine/platform/DateTime.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/types/GameStatus.h"
#include "game/framework/core/DateUtils.h"
#include "game/stages/modes/crazy/CrazyTime.h"
#include "game/stages/MainStageManager.h"
#include "tests/support/GameHarness.h"

#include "bench/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kFollowers = 30;
constexpr int kTimedFrames = 3000;
constexpr int kWarmUpFrames = 300;

void BM_Hub_Frame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  testing_support::GameHarness game;
  // Stage 2 before the farm lesson: the rocket ring fills and fires but does not launch.
  game.store().SetInt(game::MainStageManager::kStageLevelKey, 2);
  game.store().SetInt(game::PrefsKeys::Process_FinishShowAllStage, 1);
  game.store().SetInt("Status_CrazyStage", static_cast<int>(game::GameStatus::Unlocked));
  game.store().SetInt(game::PrefsKeys::CITY_HP_KEY, 0);
  game.store().SetInt(game::PrefsKeys::CITY_BROKEN_STATUS, 1);
  auto run = game.NewRun();
  game.store().SetString(game::PrefsKeys::CITY_BROKEN_TIME, engine::DateTime::FormatStamp(game::DateUtils::GetDateTimeNowCheckCheat()));
  game.store().SetString(game::PrefsKeys::UNLOCK_CRAZYMODE_TIME, game.store().GetString(game::PrefsKeys::CITY_BROKEN_TIME));
  run->LoadScene("Mainbase");
  run->StepSeconds(2);
  game::CrazyTime* crazy = (*run)->FindObjectOfType<game::CrazyTime>();
  if (!crazy || !crazy->needRefreshTime) {
    state.SkipWithError("no Crazy countdown in the hub");
    return;
  }
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  game::PlayerBase* hero = pc ? pc->ControlledPlayerBase.Get() : nullptr;
  if (!hero) {
    state.SkipWithError("no hero in the hub");
    return;
  }
  for (int i = 0; i < kFollowers; ++i)
    game::HostageBase::LoadFollowHostage(game::HostageType::normal, hero->transform().position());
  auto* body = hero->GetComponent<engine::Rigidbody>();
  // A loop of radius 6 around (2, 0, -3) every 12 s: home, rocket ring, the front buildings.
  double t = 0;
  auto walk = [&] {
    t += 1.0 / 60.0;
    const float a = static_cast<float>(t * 2 * 3.14159265 / 12);
    const engine::Vec3 p(2 + 6 * std::sin(a), 0, -3 + 6 * std::cos(a));
    hero->transform().SetPosition(p);
    if (body) body->SetPosition(p);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) {
    walk();
    run->Step();
  }
  std::vector<double> us;
  us.reserve(kTimedFrames);
  long allocs = 0, frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTimedFrames; ++i) {
      walk();
      const long before = bench::AllocCount();
      const auto t0 = std::chrono::steady_clock::now();
      run->Step();
      const auto t1 = std::chrono::steady_clock::now();
      allocs += bench::AllocCount() - before;
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      ++frames;
    }
  }
  bench::ReportFrameTimes(state, us);
  constexpr int kRefreshes = 100;
  const long before = bench::AllocCount();
  for (int i = 0; i < kRefreshes; ++i) {
    game.device().AdvanceSeconds(1);
    crazy->RefreshTime();
  }
  state.counters["crazy_refresh_allocs"] = static_cast<double>(bench::AllocCount() - before) / kRefreshes;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["followers"] = pc->GetFollowerNumber();
  state.counters["rings"] = static_cast<double>((*run)->FindObjectsOfType<game::BaseTrigger>().size());
}
BENCHMARK(BM_Hub_Frame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
