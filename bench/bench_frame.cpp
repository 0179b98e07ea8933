// Whole-frame costs of the engine core, reported beside the 16.7 ms budget of 60 fps.
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

namespace {

// Times a whole world frame in which a thousand components each turn their own object, with scene
// loading and one first frame kept outside the measured loop.
struct Spinner : engine::Component {
  float angle = 0;
  void Update() override {
    // Scaled by frame time, so the turn is 90 degrees a second: 1.5 degrees in a 1/60 s frame.
    angle += 90.0f * world().time().deltaTime();
    transform().SetLocalEulerAngles({0, angle, 0});
  }
};

void BM_Frame_1000UpdatingObjects(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  world.scenes().Register("Bench", [](engine::World& w, engine::Scene&) {
    for (int i = 0; i < 1000; ++i) w.CreateObject("Spinner")->AddComponent<Spinner>();
  });
  world.scenes().LoadScene("Bench");
  world.Frame(1.0 / 60);
  for (auto _ : state) world.Frame(1.0 / 60);
  bench::ReportBudget(state);
}
BENCHMARK(BM_Frame_1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
