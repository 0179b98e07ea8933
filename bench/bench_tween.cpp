// Cost of 1,000 live tweens per frame (moves, scales and values, endless yoyo loops so the
// set stays live), beside the 16.7 ms budget of 60 fps.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Frame_1000LiveTweens(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  float sink = 0;
  for (int i = 0; i < 1000; ++i) {
    auto* t = &world.CreateObject("Tweened")->transform();
    switch (i % 4) {
      case 0: engine::Tween::Move(t, engine::Vec3(1, 2, 3), 1.0f + i * 0.001f).SetLoops(-1, engine::LoopType::Yoyo); break;
      case 1: engine::Tween::Scale(t, 2.0f, 0.7f).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Yoyo); break;
      case 2: engine::Tween::LocalRotate(t, engine::Vec3(0, 90, 0), 0.9f).SetLoops(-1, engine::LoopType::Yoyo); break;
      default: engine::Tween::Float(0, 1, 0.5f, [&sink](float v) { sink += v; }).SetLoops(-1); break;
    }
  }
  world.Frame(1.0 / 60);
  for (auto _ : state) world.Frame(1.0 / 60);
  benchmark::DoNotOptimize(sink);
  state.counters["live"] = world.Service<engine::TweenManager>().activeCount();
  bench::ReportBudget(state);
}
BENCHMARK(BM_Frame_1000LiveTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
