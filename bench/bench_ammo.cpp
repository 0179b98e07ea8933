// The hub's defence under fire with its ammunition moving: "Mainbase" at campaign level 25,
// every tower stocked and firing at the waves, and (argument 1) the hero standing in the depot
// taking boxes, the reload robot working its loop and 20 boxes in flight at all times
// (argument 0: the same wave with nothing carried). Whole headless frames of 1/60 s after a
// warm-up: median and 99th percentile per frame, as shares of the 16.7 ms budget, and the
// heap allocations per frame; the two arguments side by side show what the carrying costs.
#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/defence/EnemyMainBase.h"
#include "game/base/defence/FlyAmmoBox.h"
#include "game/base/defence/MainBaseArmorzone.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneReload.h"
#include "game/base/defence/towers/MainSceneTowerContainer.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/PrefsKeys.h"
#include "tests/support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kTimedFrames = 3000;
constexpr int kWarmUpFrames = 600;
constexpr int kFlying = 20;

void BM_Defence_WaveWithAmmo(benchmark::State& state) {
  const bool carrying = state.range(0) != 0;
  engine::Log::SetConsole(false);
  testing_support::GameHarness game;
  for (std::string_view k : {game::PrefsKeys::Process_FinishLearning, game::PrefsKeys::Process_FinishMainBaseCG,
                             game::PrefsKeys::Process_FinishShowAllStage, game::PrefsKeys::Process_FinishFirstStage})
    game.store().SetInt(k, 1);
  game.store().SetInt("StageLevel", 25);
  if (carrying) game.store().SetInt("MainSceneReloadTime", 0);
  auto run = game.NewRun();
  run->LoadScene("Mainbase");
  run->StepSeconds(2);
  game::MainEnemyContainer* defence = game::MainEnemyContainer::Instance();
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  game::PlayerBase* hero = pc ? pc->ControlledPlayerBase.Get() : nullptr;
  auto* depot = defence ? defence->GetComponentInChildren<game::MainBaseArmorzone>(true) : nullptr;
  if (!defence || !hero || !depot || !defence->ammoBoxModel) {
    state.SkipWithError("no defence, hero or depot in the hub");
    return;
  }
  const std::vector<game::MainSceneTowerContainer*> towers =
      defence->object().GetComponentsInChildren<game::MainSceneTowerContainer>(true);
  const engine::Vec3 at = carrying ? depot->transform().position() : engine::Vec3(12.5f, 0, -8);
  hero->transform().SetPosition(at);
  if (auto* body = hero->GetComponent<engine::Rigidbody>()) body->SetPosition(at);

  // Extra boxes from the far side of the city keep kFlying in the air; the hero never fills.
  std::vector<engine::Ref<game::FlyAmmoBox>> extra;
  auto keepUp = [&](int frame) {
    if (frame % 60 == 0)
      for (auto* t : towers) t->SetAmmoCount(t->MaxAmmoCount());
    if (!carrying) return;
    defence->i_NowAmmo = defence->i_MaxAmmo / 2;
    int flying = defence->i_flyCount + defence->i_flyCountBOT;
    for (auto* t : towers) flying += t->i_flyCount;
    std::erase_if(extra, [](const auto& r) { return !r; });
    for (int n = flying + static_cast<int>(extra.size()); n < kFlying; ++n) {
      const engine::Vec3 from(24, 1, -6 + static_cast<float>(n % 8) * 2);
      if (game::FlyAmmoBox* box = game::MainEnemyContainer::LaunchBox(defence->ammoBoxModel.Get(), from, &hero->transform())) {
        box->b_CurrentSpeed = 0.4f;
        extra.emplace_back(box);
      }
    }
  };
  for (int i = 0; i < kWarmUpFrames; ++i) {
    keepUp(i);
    run->Step();
  }
  std::vector<double> us;
  us.reserve(kTimedFrames);
  long allocs = 0, frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTimedFrames; ++i) {
      keepUp(i);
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
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["attackers"] = static_cast<double>(defence->lis_enemyMainScenes.size());
  state.counters["boxes"] = static_cast<double>((*run)->FindObjectsOfType<game::FlyAmmoBox>().size());
  auto* robot = defence->GetComponentInChildren<game::MainSceneReload>(true);
  state.counters["robot_working"] = robot && robot->IsActive ? 1 : 0;
}
BENCHMARK(BM_Defence_WaveWithAmmo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
