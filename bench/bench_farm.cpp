// The busiest farm: 120 slimes wandering with automatic merging on, 300 droppings lying,
// eight eggs counting down in their nests with the lesson's hand sliding between two of them,
// the sweeper at work and a finger holding a slime and dragging it about. Whole headless
// frames, each timed on its own: the median and the 99th percentile per frame, and the
// share of the 16.7 ms budget.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/DateTime.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/MergeGuide.h"
#include "game/base/farm/MergeGuideHand.h"
#include "game/base/farm/SlimeEgg.h"
#include "game/base/farm/SlimeNest.h"
#include "game/base/farm/MergeSlime.h"
#include "game/base/farm/MergeSweep.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/DateUtils.h"
#include "tests/support/GameHarness.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

void BM_Farm_FrameWith120SlimesAnd300Droppings(benchmark::State& state) {
  engine::Log::SetConsole(false);
  testing_support::GameHarness game;
  game.device().SetLocalNow(2026, 3, 7, 12);
  game.store().SetInt("Process_FinishLearnMerge", 1);
  game.store().SetInt("MergeTopLevel", 12);
  game.store().SetInt("MergeNestCount", 8);
  game.store().SetInt("Process_FinishGetEgg", 1);
  game::DateUtils::InitDate();
  game::MergeGameData farm;
  farm.DataKey = "MergeGameData";
  for (int n = 1; n <= 8; ++n) farm.hatchingEggDatas.push_back({n, n, engine::DateTime::AddSeconds(game::DateUtils::GetDateTimeNowCheckCheat(), 36000)});
  for (int i = 0; i < 120; ++i) farm.slimeLevelList.push_back(1 + i % 12);
  for (int i = 0; i < 300; ++i) farm.shitLevelList.push_back(1 + i % 12);
  farm.SaveDataWithDict();
  auto run = game.NewRun();
  engine::Log::SetEnabled(false);
  game::DateUtils::InitDate();
  (*run)->Service<engine::Screen>().SetSize(540, 960);
  run->LoadScene("MergeScene");
  run->StepSeconds(0.5);
  game::MergeControl* control = game::MergeControl::Find();
  control->IsAutoMergeEnable = true;
  if (auto* sweep = (*run)->FindObjectOfType<game::MergeSweep>()) sweep->Active();
  // The hand slides from the first nest's egg to the last nest, the lesson's hints shown.
  if (game::MergeGuide* guide = control->mergeGuide.Get()) {
    guide->object().SetActive(true);
    if (game::MergeGuideHand* hand = guide->guideHand.Get()) {
      auto nest = [&](int i) { return (*run)->Find("MergeControl/EggRoot/nest" + std::to_string(i))->GetComponent<game::SlimeNest>(); };
      hand->followTrans = &nest(1)->hatchingEgg->transform();
      hand->targetTrans = &nest(8)->transform();
      hand->DragTip();
    }
  }
  // A finger on one slime, moving in a circle from then on.
  engine::Input& input = (*run)->Service<engine::Input>();
  engine::Camera* cam = engine::Camera::Main(run->world());
  auto screen = [&](const engine::Vec3& p) {
    const engine::Vec3 s = cam->WorldToScreenPoint(p);
    return engine::Vec2(s.x, s.y);
  };
  game::MergeSlime* held = control->mergeSlimeLists.front().Get();
  input.Queue(engine::InputCommand::Down(0, screen(held->transform().position() + engine::Vec3(0, 0.3f, 0))));
  run->Step();

  std::vector<double> frames;
  frames.reserve(4096);
  int n = 0;
  for (auto _ : state) {
    const float a = 0.05f * static_cast<float>(n++);
    input.Queue(engine::InputCommand::Move(0, screen(engine::Vec3(3 * std::cos(a), 0, 3 * std::sin(a)))));
    const auto t0 = std::chrono::steady_clock::now();
    run->world().Frame(1.0 / 60);
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  state.counters["slimes"] = static_cast<double>(control->mergeSlimeLists.size());
  state.counters["droppings"] = static_cast<double>(control->slimeShitList.size());
  state.counters["nests"] = static_cast<double>(control->SlimeNests.size());
  bench::ReportBudget(state);
}
BENCHMARK(BM_Farm_FrameWith120SlimesAnd300Droppings)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
